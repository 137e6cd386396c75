// On-screen messages, the system's only way of telling the player anything,
// and the bounded composition of their texts.
#pragma once

#include <cstddef>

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

// Writes `format` into `buffer` with its one "%s" replaced by `text`. The
// result is cut to capacity - 1 bytes and always NUL-terminated; a null
// text counts as empty.
void formatMessage(char* buffer, std::size_t capacity, const char* format, const char* text);
