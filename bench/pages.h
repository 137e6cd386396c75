// The frames the benchmarks measure, each a page open at one row with what
// else the frame needs, and how a driver puts the system on one with the
// null host.
#pragma once

#include "host/native_list.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/page_stack.h"
#include "menu/scrolling.h"
#include "null_host.h"
#include "pages/page_table.h"
#include "pages/search.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"
#include "scenarios/catalogue.h"
#include "scenarios/favourites.h"
#include "scenarios/playback.h"

#include <cstdint>
#include <cstring>

#include <string_view>

struct PageCase {
    const char* name;
    MenuId menu;  // MENU_CLOSED for the closed menu
    std::uint16_t row;
    // Run before each frame, on the floor's side too, and left out of its
    // count: what makes the frame the same every time. Null for nothing.
    void (*arrange)();
    std::uint16_t step;  // rows the frame moves the highlight down
    // 0: the frame is held to the ratio over its floor; else to this many
    // instructions.
    unsigned maxInstructions;
    // With the search on and this text's results, or null: the search off.
    const char* search = nullptr;
    // Every switch of the menu's section on, and the favourites full.
    bool features = false;
    // Fit Text and Fit Screen on, on the screen fittedScreen answers for.
    bool fitted = false;
};

// Down held by its key with fast scrolling on, its next repeat due, from
// row 200 of the list.
inline void holdDown() {
    menuSettings.fastScrolling = true;
    onKeyboardMessage(keyBindings.downKey, 1, 0, 0, 0, 0, 0);
    heldScroll.down = {nullhost::clock() - HOLD_REPEAT_DELAY_MS, 0, true};
    menuState.currentOption = 200;
}

// The start of row 103 of All checked and found not taken: the catalogue's
// longest message, a variant named with its type, in a frame of the page
// it was started from.
inline void startCheckDue() {
    formatDidNotStart(systemState.startCheck.message, sizeof systemState.startCheck.message,
                      allScenarios.entries[102].scenarioName, false);
    systemState.startCheck.from = nullhost::clock() - 1000;
}

inline constexpr PageCase PAGE_CASES[] = {
    {"main", MENU_MAIN, 1, nullptr, 0, 0},
    {"all/row1", MENU_ALL, 1, nullptr, 0, 0},
    {"all/row457", MENU_ALL, 457, nullptr, 0, 0},
    {"human", MENU_HUMAN, 1, nullptr, 0, 0},
    {"animal", MENU_ANIMAL, 1, nullptr, 0, 0},
    {"settings", MENU_SETTINGS, 1, nullptr, 0, 0},
    {"all/held down", MENU_ALL, 200, holdDown, 1, 0},
    {"all/start check", MENU_ALL, 103, startCheckDue, 0, 0},
    // One call, the open test's, of 9 instructions in the floor: the tests
    // of the state around it cost more than half of that whatever the code,
    // so the closed frame is held to a count of its own.
    {"closed", MENU_CLOSED, 0, nullptr, 0, 100},
    {"main/search", MENU_MAIN, 1, nullptr, 0, 0, "seat"},
    {"results/row1", MENU_RESULTS, 1, nullptr, 0, 0, "seat"},
    {"results/row116", MENU_RESULTS, 116, nullptr, 0, 0, "seat"},
    {"main/features", MENU_MAIN, 1, nullptr, 0, 0, nullptr, true},
    {"all/row1/features", MENU_ALL, 1, nullptr, 0, 0, nullptr, true},
    {"all/row457/features", MENU_ALL, 457, nullptr, 0, 0, nullptr, true},
    {"human/features", MENU_HUMAN, 1, nullptr, 0, 0, nullptr, true},
    {"animal/features", MENU_ANIMAL, 1, nullptr, 0, 0, nullptr, true},
    {"favourites/features", MENU_FAVOURITES, 1, nullptr, 0, 0, nullptr, true},
    {"results/row1/features", MENU_RESULTS, 1, nullptr, 0, 0, "seat", true},
    {"settings/features", MENU_SETTINGS, 1, nullptr, 0, 0, nullptr, true},
    {"main/fitted", MENU_MAIN, 1, nullptr, 0, 0, nullptr, true, true},
    {"all/row1/fitted", MENU_ALL, 1, nullptr, 0, 0, nullptr, true, true},
    {"all/row457/fitted", MENU_ALL, 457, nullptr, 0, 0, nullptr, true, true},
    {"human/fitted", MENU_HUMAN, 1, nullptr, 0, 0, nullptr, true, true},
    {"animal/fitted", MENU_ANIMAL, 1, nullptr, 0, 0, nullptr, true, true},
    {"favourites/fitted", MENU_FAVOURITES, 1, nullptr, 0, 0, nullptr, true, true},
    {"results/row1/fitted", MENU_RESULTS, 1, nullptr, 0, 0, "seat", true, true},
    {"settings/fitted", MENU_SETTINGS, 1, nullptr, 0, 0, nullptr, true, true},
};

// The screen of the fitted frames: 21:9, the safe zone at 0.9, and each
// text 0.0075 of the screen's width a byte, so that most of All's names are
// drawn smaller or cut. Any other native keeps its zeros.
inline void fittedScreen(const nullhost::NativeCall& call, std::uint64_t* result) {
    static std::size_t measuredLength = 0;
    const auto answer = [result](float value) { std::memcpy(result, &value, sizeof value); };
    const auto hashOf = [](native::Id id) { return native::signature(id).hash; };
    if (call.hash == hashOf(native::Id::GET_ASPECT_RATIO)) {
        answer(21.0f / 9.0f);
    } else if (call.hash == hashOf(native::Id::GET_SAFE_ZONE_SIZE)) {
        answer(0.9f);
    } else if (call.hash == hashOf(native::Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME)) {
        measuredLength = std::strlen(
            reinterpret_cast<const char*>(static_cast<std::uintptr_t>(call.arguments[0])));
    } else if (call.hash == hashOf(native::Id::END_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT)) {
        answer(0.0075f * static_cast<float>(measuredLength));
    }
}

// Every switch on, and the favourites full: every other name of the All
// list from its first, so that half the rows of its first window are
// marked.
inline void switchFeaturesOn() {
    menuSettings.search = true;
    menuSettings.rememberSettings = true;
    menuSettings.favourites = true;
    for (std::uint16_t allRow = 0; allRow < 2 * FAVOURITES_CAPACITY; allRow += 2) {
        toggleFavourite(allRow);
    }
}

inline void arrangeFrame(const PageCase& page) {
    if (page.arrange != nullptr) page.arrange();
}

// The page open at its row, as after any frame but the first: the welcome
// message is behind it and optionCount holds the page's rows.
inline MenuState openPage(const PageCase& page) {
    nullhost::reset();
    resetSystem();
    if (page.features) switchFeaturesOn();
    if (page.fitted) {
        menuSettings.fitText = true;
        menuSettings.fitScreen = true;
        nullhost::setAnswerHook(fittedScreen);
    }
    menuState.showWelcome = false;
    if (page.search != nullptr) {
        menuSettings.search = true;
        findScenarios(page.search, std::string_view(page.search).size(), searchState.results);
    }
    menuState.currentMenu = page.menu;
    if (page.menu != MENU_MAIN && page.menu != MENU_CLOSED) {
        pushMenu(MENU_MAIN, 3);
    }
    menuState.currentOption = page.row;
    arrangeFrame(page);
    runFramePass();
    return menuState;
}

inline bool stillOn(const PageCase& page) {
    return menuState.currentMenu == page.menu && menuState.currentOption == page.row + page.step;
}
