// On-screen messages: each a fixed sequence of three natives.
#include "messages/messages.h"

#include "host/natives.h"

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

void formatMessage(char* buffer, std::size_t capacity, const char* format, const char* text) {
    if (capacity == 0) return;
    if (text == nullptr) text = "";
    std::size_t length = 0;
    bool textUsed = false;
    for (const char* f = format; *f != '\0' && length + 1 < capacity; ++f) {
        if (!textUsed && f[0] == '%' && f[1] == 's') {
            for (const char* t = text; *t != '\0' && length + 1 < capacity; ++t) {
                buffer[length++] = *t;
            }
            textUsed = true;
            ++f;
            continue;
        }
        buffer[length++] = *f;
    }
    buffer[length] = '\0';
}
