// On-screen messages, the system's only way of telling the player anything,
// and the bounded composition of their texts.
#pragma once

#include <cstddef>
#include <string_view>

constexpr int SUBTITLE_DURATION_MS = 3000;
constexpr std::size_t MESSAGE_CAPACITY = 256;
constexpr std::size_t VERSION_MESSAGE_CAPACITY = 32;

constexpr const char* WELCOME_TEXT =
    "Welcome to ~b~Korvandel~s~.~n~~c~Version " KORVANDEL_MENU_VERSION;

constexpr const char* SETTINGS_NOT_SAVED_TEXT =
    "~r~Settings not saved: ~s~Korvandel.ini cannot be written";

void showSubtitle(const char* text);
void showWelcomeMessage();
void showVersionMessage(const char* text);

// Writes `format` into `buffer` with its first "%s" replaced by `text`, and
// gives the length written. The result is cut to capacity - 1 bytes and
// always NUL-terminated; a null text counts as empty.
std::size_t formatMessage(char* buffer, std::size_t capacity, std::string_view format,
                          const char* text);
