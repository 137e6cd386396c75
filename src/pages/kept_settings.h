// The settings kept in the settings file between games, when the menu's
// section switches it on: one row each, a key of the menu's section.
#pragma once

#include "state/layout.h"
#include "state/system_state.h"

#include <cstddef>
#include <iterator>

struct KeptSettingRow {
    const char* key;
    int highest;  // the values are 0 to highest
    int (*value)();
    void (*apply)(int value);
};

// The steps "Menu Position" takes from the menu's place at load to its
// right limit, each added as the row adds it.
constexpr int menuPositionSteps() {
    float x = SYSTEM_STATE_AT_LOAD.menu.menuX;
    int steps = 0;
    while (x < menuLayout.menuXRightLimit) {
        x += menuLayout.menuXStep;
        ++steps;
    }
    return steps;
}

// The number "Menu Position" shows for the menu's place.
int menuPositionNumber();
// Puts the menu where `steps` steps right from its place at load put it,
// to the last bit.
void placeMenuAt(int steps);

template <bool MenuState::*FLAG>
int flagValue() {
    return menuState.*FLAG ? 1 : 0;
}

template <bool MenuState::*FLAG>
void applyFlag(int value) {
    menuState.*FLAG = value == 1;
}

// In the order they are read and written.
constexpr KeptSettingRow KEPT_SETTING_ROWS[] = {
    {"Centre Title", 1, flagValue<&MenuState::centreTitle>, applyFlag<&MenuState::centreTitle>},
    {"Centre Options", 1, flagValue<&MenuState::centreOptions>,
     applyFlag<&MenuState::centreOptions>},
    {"Menu Position", menuPositionSteps(), menuPositionNumber, placeMenuAt},
    {"Play Enter Anim", 1, flagValue<&MenuState::playEnterAnim>,
     applyFlag<&MenuState::playEnterAnim>},
};
static_assert(std::size(KEPT_SETTING_ROWS) == KEPT_SETTING_COUNT);

// A kept value's text: decimal digits alone, 0 to `highest`; -1 for any
// other text.
int parseKeptValue(const char* text, int highest);

// Gives each setting whose key holds a valid value that value; the others
// keep their load values. Runs at load, after the menu's section is read.
void loadKeptSettings();

// Writes each kept value that differs from what the file holds. Returns
// false when a write failed; that value is tried again at the next save.
bool saveKeptSettings();
