// Everything the system keeps from one frame to the next, in one record with
// one instance and one load value. Only the keyboard handler's key table
// (input/keyboard.h) stands apart: the handler writes it from outside the
// script.
#pragma once

#include "host/platform.h"
#include "state/layout.h"

#include <cstddef>
#include <cstdint>

using MenuId = std::uint16_t;

constexpr MenuId MENU_CLOSED = 0;
constexpr MenuId MENU_MAIN = 1;  // the page the menu opens on; the others are the page table's

// Entry 0 is never written, so at most MENU_STACK_CAPACITY - 1 pages can be
// saved below the current one.
constexpr int MENU_STACK_CAPACITY = 20;

struct MenuState {
    MenuId currentMenu;           // page shown; MENU_CLOSED while closed
    std::uint16_t currentOption;  // highlighted row, from 1, in drawing order
    std::uint16_t optionCount;    // rows the page drew in its latest pass
    // Rows drawn so far in the running pass; after a page change, the
    // entered page's rows.
    std::uint16_t optionCounter;
    bool optionPressed;        // the highlighted option row was activated
    std::int32_t pendingMenu;  // page to enter after this pass; 0 = none
    std::int16_t stackTop;     // pages saved, and the index of the top entry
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
};

// The seven keyboard keys that drive the menu, read from the settings file.
struct KeyBindings {
    DWORD openMenuKey;
    DWORD backKey;
    DWORD upKey;
    DWORD selectKey;
    DWORD downKey;
    DWORD leftKey;
    DWORD rightKey;
    DWORD favouriteKey;  // read only with favourites on
};

// The settings file's section "Menu".
struct MenuSettings {
    // Up and Down repeat while held, and Left and Right jump a page on the
    // scenario lists.
    bool fastScrolling;
    // The main page's "Search" row finds scenarios by a text typed into the
    // game's on-screen keyboard.
    bool search;
    // The settings the player made are kept in the file between games.
    bool rememberSettings;
    // The player's favourite scenarios, marked on the lists, on a page of
    // their own and kept in the file.
    bool favourites;
    // Texts too wide for their room are drawn smaller, or cut; the counter
    // ends at the footer's right edge.
    bool fitText;
    // The panel keeps its shape in pixels on any screen, inside the safe zone.
    bool fitScreen;
};

// The catalogue's sizes that fixed storage here is sized by; the catalogue
// (scenarios/catalogue.h) is held to them at compile time.
constexpr std::size_t ALL_SCENARIO_COUNT = 457;
// The play message is formatted into a fixed buffer sized for this bound.
constexpr std::size_t MAX_SCENARIO_NAME_LENGTH = 53;

// Some entries of a list, in its order: row n of their page shows entry
// rows[n - 1] of the list.
struct ListPicks {
    std::uint16_t count;
    std::uint16_t rows[ALL_SCENARIO_COUNT];
};

// A search's text: as long as the longest name, and its NUL.
constexpr std::size_t SEARCH_TEXT_CAPACITY = MAX_SCENARIO_NAME_LENGTH + 1;

struct SearchState {
    // The game's on-screen keyboard is up: the menu is not drawn and takes
    // no key until the keyboard is answered.
    bool keyboardOpen;
    char text[SEARCH_TEXT_CAPACITY];  // the last search's text, as typed
    ListPicks results;                // its matches, indexes into All
};

// The settings kept in the file (pages/kept_settings.h has their rows).
constexpr int KEPT_SETTING_COUNT = 4;

// What the settings file holds of what the system writes to it, as read at
// load or as last written, so that only a change is written.
struct SettingsFile {
    int keptValues[KEPT_SETTING_COUNT];
    bool failureTold;  // a failed write is told once a game
};

// One direction's hold: the tick at which a frame first found it held, and
// the moves it has repeated since.
struct HeldDirection {
    std::uint32_t since;
    std::uint32_t steps;
    bool held;
};

struct HeldScroll {
    HeldDirection up;
    HeldDirection down;
};

// The longest "Did not start" message of the catalogue and its NUL; the
// catalogue checks it against its names at compile time.
constexpr std::size_t DID_NOT_START_CAPACITY = 123;

// The scenario started last, still to be checked for having started.
struct StartCheck {
    // What the check tells the player when the start did not take, made
    // when the scenario was started; empty when no check is pending.
    char message[DID_NOT_START_CAPACITY];
    std::uint32_t from;  // the tick of its start
};

// An entry of the scenario catalogue's lists (scenarios/catalogue.h).
struct ScenarioEntry {
    const char* label;         // text of the entry's row
    const char* scenarioName;  // handed to the game unchanged
};

// Row n of a list page, counted from 1, shows entries[n - 1], whose name
// stands in row allRows[n - 1] of the All list.
struct ScenarioList {
    const ScenarioEntry* entries;
    std::size_t length;
    const std::uint16_t* allRows;
};

// At most this many favourites, in fixed storage.
constexpr std::size_t FAVOURITES_CAPACITY = 64;

// The favourites, each the row of its name in the All list, in the order
// they were added, and listed as the Favourites page shows them, each by its
// name; and what of them the settings file holds: `inFile` for each
// favourite, `dropped` the names taken out since the last save that the
// file still holds.
struct Favourites {
    std::uint16_t rows[FAVOURITES_CAPACITY];
    ScenarioEntry entries[FAVOURITES_CAPACITY];  // All's entries of the rows
    ScenarioList list;                           // the two, and their count
    bool inFile[FAVOURITES_CAPACITY];
    std::uint16_t dropped[FAVOURITES_CAPACITY];
    std::uint16_t droppedCount;
    bool marked[ALL_SCENARIO_COUNT];  // by All-list row: is a favourite
};

// A key's last message, as the key table holds it (input/keyboard.h).
using KeyRecord = std::uint64_t;
constexpr DWORD KEY_TABLE_SIZE = 255;

// Room for a page-link label, its suffix and the NUL.
constexpr std::size_t LINK_LABEL_BUFFER_SIZE = 69;

struct LinkLabel {
    char text[LINK_LABEL_BUFFER_SIZE];
};

// Room for the width of every row of the catalogue's lists and of the
// pages, and every page's title; the page table is held to it.
constexpr std::size_t TEXT_WIDTH_SLOTS = 640;

// A text's width at the scale it is drawn with, measured at the fitting's
// generation, and how it is drawn in the room of the decision `decidedFor`:
// at `scale` (0: as without Fit Text), as `drawn`, the label itself or its
// slot's cut text.
struct MeasuredText {
    const char* drawn;
    float width;
    float scale;
    std::uint32_t decidedFor;  // 0: never decided
    std::uint16_t generation;  // 0: never measured
};

// Room for the longest label, "..." and the NUL.
constexpr std::size_t FITTED_LABEL_SIZE = LINK_LABEL_BUFFER_SIZE + 3;

// The text slots of the page drawn: its title's, and its own rows' and
// links' from the first.
struct PageTextSlots {
    std::uint16_t title;
    std::uint16_t rows;
};

// A text's room and the key of the decisions made for it (0: Fit Text off).
struct TextRoom {
    float room;
    std::uint32_t key;
};

struct Fitting {
    // What the places and rooms were fitted to: the screen's aspect ratio,
    // as the widths were measured at, the safe zone and menuX.
    float aspectRatio;
    float safeZoneSize;
    float menuX;
    std::uint16_t generation;  // of the widths measured at aspectRatio
    // Counts the rooms' changes: a decision's key is it and the room's kind.
    std::uint32_t rooms;
    PageTextSlots pageSlots;
    // The drawn page whose title and rows were all drawn as is, in the rooms
    // of the rooms' count `asIsRooms`, its options and title centred as
    // `asIsCentred` and `asIsTitleCentred` (MENU_CLOSED: none). While it is
    // drawn so again its title and rows ask for no decision.
    MenuId asIsPage;
    std::uint32_t asIsRooms;
    bool asIsCentred;
    bool asIsTitleCentred;
    bool allAsIs;                 // every text decided in this frame is drawn as is
    HorizontalLayout horizontal;  // this frame's: the layout's, or Fit Screen's
    // The room a row's text has, by [with a check box or number][centred],
    // and a title's, by [centred], this frame.
    TextRoom rowRooms[2][2];
    TextRoom titleRooms[2];
    // rowRooms and titleRooms as this frame reads them: with a key of 0, for
    // no decision, in the centrings of a page drawn as is.
    TextRoom frameRowRooms[2][2];
    TextRoom frameTitleRooms[2];
    // The ends of the item counter's wrap, at the footer's edges less the
    // margin: where it ends, right-justified, with Fit Text.
    float counterWrap[2];
    MeasuredText measured[TEXT_WIDTH_SLOTS];
    // Each slot's text as cut, when its decision cuts it.
    char cutLabels[TEXT_WIDTH_SLOTS][FITTED_LABEL_SIZE];
};

struct SystemState {
    MenuState menu;
    KeyBindings keyBindings;    // read at load
    MenuSettings menuSettings;  // read at load
    SettingsFile settingsFile;
    Favourites favourites;
    HeldScroll heldScroll;
    StartCheck startCheck;
    SearchState search;
    // The record in which isKeyJustUp last found a release, per key, or 0;
    // the script's own, the handler never sees it.
    KeyRecord reportedRelease[KEY_TABLE_SIZE];
    Fitting fitting;
};

extern SystemState systemState;

// The values every load starts from: closed, welcome due, titles centred,
// nothing held, checked or reported; the settings file not yet read.
constexpr SystemState SYSTEM_STATE_AT_LOAD = {
    .menu =
        {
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
        },
    .keyBindings = {},
    .menuSettings = {.fastScrolling = false,
                     .search = false,
                     .rememberSettings = false,
                     .favourites = false,
                     .fitText = false,
                     .fitScreen = false},
    .settingsFile = {.keptValues = {}, .failureTold = false},
    .favourites = {.rows = {},
                   .entries = {},
                   .list = {systemState.favourites.entries, 0, systemState.favourites.rows},
                   .inFile = {},
                   .dropped = {},
                   .droppedCount = 0,
                   .marked = {}},
    .heldScroll = {},
    .startCheck = {.message = {}, .from = 0},
    .search = {.keyboardOpen = false, .text = {}, .results = {}},
    .reportedRelease = {},
    .fitting = {.aspectRatio = -1.0f,
                .safeZoneSize = 0.0f,
                .menuX = 0.0f,
                .generation = 1,
                .rooms = 1,
                .pageSlots = {},
                .asIsPage = MENU_CLOSED,
                .asIsRooms = 0,
                .asIsCentred = false,
                .asIsTitleCentred = false,
                .allAsIs = false,
                .horizontal = LAYOUT_HORIZONTAL,
                .rowRooms = {},
                .titleRooms = {},
                .frameRowRooms = {},
                .frameTitleRooms = {},
                .counterWrap = {},
                .measured = {},
                .cutLabels = {}},
};

// The parts by the names the code reads them under.
inline constexpr MenuState& menuState = systemState.menu;
inline constexpr KeyBindings& keyBindings = systemState.keyBindings;
inline constexpr MenuSettings& menuSettings = systemState.menuSettings;
inline constexpr HeldScroll& heldScroll = systemState.heldScroll;
inline constexpr SearchState& searchState = systemState.search;
inline constexpr Fitting& fitting = systemState.fitting;
