// The list pages, one row per entry of their list.
#include "pages/list_pages.h"

#include "menu/fitting.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "menu/rows.h"
#include "menu/sounds.h"
#include "messages/messages.h"
#include "pages/page.h"
#include "scenarios/catalogue.h"
#include "scenarios/favourites.h"
#include "state/system_state.h"

namespace {

constexpr const char* ADDED_FORMAT = "Added to favourites: ~b~%s";
constexpr const char* TAKEN_OUT_FORMAT = "Taken out of favourites: ~b~%s";
constexpr const char* FULL_TEXT = "~r~Favourites full: ~s~take one out first";

// The highlighted row's scenario, All-list row `allRow`, in or out.
void toggleHighlightedFavourite(std::uint16_t allRow) {
    const char* name = allScenarios.entries[allRow].scenarioName;
    const FavouriteChange change = toggleFavourite(allRow);
    if (change == FavouriteChange::Full) {
        playMenuSound("ERROR");
        showSubtitle(FULL_TEXT);
        return;
    }
    playMenuSound("SELECT");
    char message[MESSAGE_CAPACITY];
    formatMessage(message, sizeof message,
                  change == FavouriteChange::Added ? ADDED_FORMAT : TAKEN_OUT_FORMAT, name);
    showSubtitle(message);
}

// A row taken out of the list shown leaves the highlight on the row that
// takes its place, or on the last of the `rows` left.
void keepHighlightWithin(std::size_t rows) {
    if (rows > 0 && menuState.currentOption > rows) {
        menuState.currentOption = static_cast<std::uint16_t>(rows);
    }
}

bool marksFavourites(const Page& page) { return page.favouriteKey && menuSettings.favourites; }

// Row i of the window shows entry entryOf(i) of the list; a favourite's row
// is marked with MARKS, and FITS_TEXT fits each row's text to its room.
// The rows are counted and placed as a drawn page's rows are (addOption),
// all of them inside the window: the place, the rooms and the current row
// are worked out once for all of them.
template <bool MARKS, bool FITS_TEXT, typename EntryOf>
void addListRowsAs(const ScenarioList& list, RowRange visible, const RowPlace& place,
                   RowAction play, EntryOf entryOf) {
    const std::uint16_t* slots = FITS_TEXT ? listTextSlots(list) : nullptr;
    const int current = menuState.currentOption;
    int row = menuState.optionCounter;
    const float* y = &ROW_TEXT_Y[windowSlot(row + 1)];
    for (std::size_t i = visible.first; i < visible.last; ++i, ++y) {
        const std::size_t entry = entryOf(i);
        const char* label = list.entries[entry].label;
        if (FITS_TEXT) {
            const FittedText text =
                fitText(label, slots[entry], FONT_BODY, menuLayout.textScale, place.room);
            drawRowText<true>(text, ++row == current, play, NO_LINK, place, *y);
        } else {
            drawRowText<false>({label, 0.0f}, ++row == current, play, NO_LINK, place, *y);
        }
        if (MARKS && isFavourite(list.allRows[entry])) drawFavouriteMark(*y);
    }
    menuState.optionCounter = static_cast<std::uint16_t>(row);
    menuState.rowY = y[-1];
}

// Four loops, so that a frame without favourites or Fit Text tests nothing
// a row.
template <typename EntryOf>
void addListRows(const ScenarioList& list, RowRange visible, RowAction play, bool marks,
                 EntryOf entryOf) {
    if (visible.first == visible.last) return;
    const RowPlace place = rowPlace(false);
    const bool fits = place.room.key != 0;
    if (marks) {
        if (fits) {
            addListRowsAs<true, true>(list, visible, place, play, entryOf);
        } else {
            addListRowsAs<true, false>(list, visible, place, play, entryOf);
        }
    } else if (fits) {
        addListRowsAs<false, true>(list, visible, place, play, entryOf);
    } else {
        addListRowsAs<false, false>(list, visible, place, play, entryOf);
    }
}

}  // namespace

// Every entry counts as a row; row n plays entry n - 1. Only the rows in
// the visible window are added; the others are only counted.
void drawListPage(const Page& page) {
    const ScenarioList& list = *page.list;
    addTitle(page.title, page.largeTitle);
    if (list.length == 0) {
        addActionRow(page.emptyRow, noAction);
        return;
    }
    const bool marks = marksFavourites(page);
    const RowRange visible = visibleRows(list.length);
    skipRows(visible.first);
    addListRows(list, visible, page.play, marks, [](std::size_t i) { return i; });
    skipRows(list.length - visible.last);
    if (marks && isFavouritePressed()) {
        const std::size_t index = menuState.currentOption - 1U;
        if (index < list.length) {
            toggleHighlightedFavourite(list.allRows[index]);
            keepHighlightWithin(list.length);
        }
    }
}

// The same for a page of some entries of All, which are their own rows of it.
void drawPickedListPage(const Page& page) {
    const ScenarioList& list = *page.list;
    const ListPicks& picks = *page.picks;
    addTitle(page.title, page.largeTitle);
    const bool marks = marksFavourites(page);
    const RowRange visible = visibleRows(picks.count);
    skipRows(visible.first);
    addListRows(list, visible, page.play, marks,
                [&picks](std::size_t i) -> std::size_t { return picks.rows[i]; });
    skipRows(picks.count - visible.last);
    if (marks && isFavouritePressed()) {
        const std::size_t index = menuState.currentOption - 1U;
        if (index < picks.count) toggleHighlightedFavourite(list.allRows[picks.rows[index]]);
    }
}

void playFavourite() { playSelectedScenario(systemState.favourites.list); }
