// What Windows sends for each key of the keyboard: its virtual-key code, its
// scan code and whether it is an extended key. Keys are the physical keys
// (SDL scan codes) of a US layout; the numeric keypad gives its digits, as
// Windows does with Num Lock on.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <span>

namespace sim::keymap {

struct WindowsKey {
    SDL_Scancode key;
    std::uint8_t virtualKey;
    std::uint8_t scanCode;
    bool extended;
};

std::span<const WindowsKey> table();

// None for a key Windows has no code for.
const WindowsKey* find(SDL_Scancode key);

}  // namespace sim::keymap
