// The keyboard table: each physical key once, told apart by its scan code
// and extended flag as Windows tells them apart, and every key the system
// binds by default reachable from the keyboard.
#include "sim/window/keymap.h"

#include "input/bindings.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(KeyMap, EachKeyOnceWithItsOwnScanCode) {
    std::set<SDL_Scancode> keys;
    std::set<std::pair<int, bool>> scanCodes;
    for (const sim::keymap::WindowsKey& row : sim::keymap::table()) {
        EXPECT_TRUE(keys.insert(row.key).second) << SDL_GetScancodeName(row.key) << " twice";
        EXPECT_TRUE(scanCodes.insert({row.scanCode, row.extended}).second)
            << SDL_GetScancodeName(row.key) << " shares scan code " << int(row.scanCode);
        EXPECT_EQ(sim::keymap::find(row.key), &row);
    }
    EXPECT_EQ(sim::keymap::find(SDL_SCANCODE_UNKNOWN), nullptr);
}

TEST(KeyMap, EveryDefaultBindingHasAKey) {
    for (const BindingRow& binding : BINDING_ROWS) {
        bool found = false;
        for (const sim::keymap::WindowsKey& row : sim::keymap::table()) {
            found = found || row.virtualKey == binding.defaultKey;
        }
        EXPECT_TRUE(found) << binding.name << " (" << binding.defaultKey << ")";
    }
}

}  // namespace
