// Text that fits its room and a panel that fits the screen, the menu's two
// settings of the section "Menu" (`Fit Text`, `Fit Screen`).
//
// A text's width is asked of the game once per text and screen shape and
// kept in the state's slots: one per name of All (by its row of All, so that
// any row labelled with a catalogue name finds its entry), per label of
// Human and Animal, per page title and per row of a drawn page. A text that
// does not fit is drawn at a smaller scale, down to minTextScale, and below
// that cut to end in "...".
#pragma once

#include "scenarios/catalogue.h"
#include "state/layout.h"
#include "state/system_state.h"

#include <cstddef>
#include <cstdint>

// Either fitting setting: the frame fits the menu to the screen first.
inline bool isMenuFitted() { return menuSettings.fitText || menuSettings.fitScreen; }

// The text slots: All's names, Human's and Animal's labels, then the pages'
// (pages/dispatcher.cpp lays those out from the page table).
constexpr std::uint16_t HUMAN_TEXT_SLOTS = ALL_SCENARIO_COUNT;
constexpr std::uint16_t ANIMAL_TEXT_SLOTS = HUMAN_TEXT_SLOTS + HUMAN_SCENARIO_COUNT;
constexpr std::uint16_t PAGE_TEXT_SLOTS = ANIMAL_TEXT_SLOTS + ANIMAL_SCENARIO_COUNT;

// The text slot of each entry of a list: Human's and Animal's own, and for
// any other list, whose labels are All's names, the entry's row of All.
const std::uint16_t* listTextSlots(const ScenarioList& list);

// Once a frame while the menu is drawn, before any of it: the screen's
// aspect ratio (the widths kept are measured again when it changes), the
// safe zone and the panel's places with Fit Screen, and the texts' rooms.
void fitMenuToScreen();

// A text as drawn: its text, and the scale it is drawn at, or 0 where it
// fits at the scale it is drawn with without Fit Text.
struct FittedText {
    const char* text;
    float scale;
};

// Around a page in a fitted frame: a drawn page whose title and rows were
// all drawn as is in an earlier frame, in these rooms and centred the same,
// is drawn without a decision a text; one whose texts all were in this
// frame, begun centred as `centred` and `titleCentred` and its options'
// centring unchanged, is from the next.
void beginPageFitting(MenuId page);
void endPageFitting(MenuId page, bool centred, bool titleCentred);

// Measures the text when its width is not kept yet, and decides how it is
// drawn in `room`.
FittedText fitNewText(const char* text, std::uint16_t slot, int font, float scale, float room,
                      std::uint32_t key);

// The text's first `length` bytes and "...", kept as the slot's cut text.
const char* cutLabel(const char* text, std::size_t length, std::uint16_t slot);

// The text of `slot`, drawn in `font` at `scale`, in `room` (from where it
// starts to where it must end, or, centred, twice its half). A steady frame
// asks the game nothing.
inline FittedText fitText(const char* text, std::uint16_t slot, int font, float scale,
                          const TextRoom& room) {
    const MeasuredText& kept = fitting.measured[slot];
    if (kept.decidedFor == room.key) [[likely]] {
        return {kept.drawn, kept.scale};
    }
    return fitNewText(text, slot, font, scale, room.room, room.key);
}
