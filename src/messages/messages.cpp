// On-screen messages: each a fixed sequence of three natives.
#include "messages/messages.h"

#include "host/natives.h"

#include <algorithm>
#include <cstring>

void showSubtitle(const char* text) {
    native::beginSubtitle("STRING");
    native::addTextComponentString(text);
    native::endSubtitle(SUBTITLE_DURATION_MS, 1);
}

void showWelcomeMessage() {
    native::beginNotification("STRING");
    native::addNotificationText(WELCOME_TEXT);
    native::postNotificationTicker(1, 1);
}

void showVersionMessage(const char* text) {
    native::beginNotification("STRING");
    native::addTextComponentString(text);
    native::postNotificationMessage(0, 1);
}

namespace {

// Appends as much of `piece` as fits before the NUL's byte.
void append(char* buffer, std::size_t capacity, std::size_t& length, std::string_view piece) {
    const std::size_t count = std::min(piece.size(), capacity - 1 - length);
    std::memcpy(buffer + length, piece.data(), count);
    length += count;
}

}  // namespace

std::size_t formatMessage(char* buffer, std::size_t capacity, std::string_view format,
                          const char* text) {
    if (capacity == 0) return 0;
    std::size_t length = 0;
    const std::size_t mark = format.find("%s");
    if (mark == std::string_view::npos) {
        append(buffer, capacity, length, format);
    } else {
        // Pieces made by hand: substr would bring in its exception's code.
        append(buffer, capacity, length, {format.data(), mark});
        if (text != nullptr) append(buffer, capacity, length, text);
        append(buffer, capacity, length, {format.data() + mark + 2, format.size() - mark - 2});
    }
    buffer[length] = '\0';
    return length;
}
