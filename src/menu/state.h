// All run-time state of the menu, in one record with one instance, and the
// page stack that Back walks.
#pragma once

#include <cstdint>

using MenuId = std::uint16_t;

constexpr MenuId MENU_CLOSED = 0;
constexpr MenuId MENU_MAIN = 1;
constexpr MenuId MENU_SETTINGS = 2;
constexpr MenuId MENU_ALL = 7;
constexpr MenuId MENU_HUMAN = 8;
constexpr MenuId MENU_ANIMAL = 9;

// Entry 0 is never written, so at most MENU_STACK_CAPACITY - 1 pages can be
// saved below the current one.
constexpr int MENU_STACK_CAPACITY = 20;

struct MenuState {
    MenuId currentMenu;           // page shown; MENU_CLOSED while closed
    std::uint16_t currentOption;  // highlighted row, from 1, in drawing order
    std::uint16_t optionCount;    // rows the page drew in its latest pass
    std::uint16_t optionCounter;  // rows drawn so far in the running pass
    bool optionPressed;           // the highlighted option row was activated
    std::int32_t pendingMenu;     // page to enter after this pass; 0 = none
    std::int16_t stackTop;        // pages saved, and the index of the top entry
    std::int32_t stackMenus[MENU_STACK_CAPACITY];
    std::int32_t stackOptions[MENU_STACK_CAPACITY];
    float rowY;   // y of the row laid out last; 0 when hidden
    float menuX;  // horizontal offset of the whole menu
    bool centreTitle;
    bool centreOptions;
    bool playEnterAnim;
    bool showWelcome;  // the welcome message is still due
    // The menu closed while the open key was held; the key opens it again
    // only after a frame in which it is up.
    bool openKeyAwaitsRelease;
    // The scenario started last, still to be checked for having started;
    // null when no check is pending.
    const char* startCheckScenario;
    std::uint32_t startCheckFrom;  // the tick of its start
};

// The values every load starts from: closed, welcome due, titles centred.
constexpr MenuState MENU_STATE_AT_LOAD = {
    .currentMenu = MENU_CLOSED,
    .currentOption = 0,
    .optionCount = 0,
    .optionCounter = 0,
    .optionPressed = false,
    .pendingMenu = 0,
    .stackTop = 0,
    .stackMenus = {},
    .stackOptions = {},
    .rowY = 0.0f,
    .menuX = 0.0f,
    .centreTitle = true,
    .centreOptions = false,
    .playEnterAnim = false,
    .showWelcome = true,
    .openKeyAwaitsRelease = false,
    .startCheckScenario = nullptr,
    .startCheckFrom = 0,
};

extern MenuState menuState;

struct SavedPage {
    MenuId menu;
    std::uint16_t option;
};

// Saves a page and its row; false, saving nothing, when the stack is full.
bool pushMenu(MenuId menu, std::uint16_t option);

// Takes the top saved page. Below the bottom entry there is nothing to take:
// the result is then the closed page at row 0 and the stack stays as it is.
SavedPage popMenu();
