// The list pages, one row per entry of their list.
#include "pages/list_pages.h"

#include "menu/frame.h"
#include "menu/navigation.h"
#include "menu/rows.h"
#include "menu/sounds.h"
#include "messages/messages.h"
#include "pages/page.h"
#include "scenarios/favourites.h"
#include "state/system_state.h"

namespace {

constexpr const char* ADDED_FORMAT = "Added to favourites: ~b~%s";
constexpr const char* TAKEN_OUT_FORMAT = "Taken out of favourites: ~b~%s";
constexpr const char* FULL_TEXT = "~r~Favourites full: ~s~take one out first";

// The highlighted row's scenario in or out. A row taken out of the list
// shown leaves the highlight on the row that takes its place, or on the
// last.
void toggleHighlightedFavourite(const ScenarioList& list) {
    const std::size_t index = menuState.currentOption - 1U;
    if (index >= list.length) return;
    const std::uint16_t allRow = list.allRows[index];
    const char* name = list.entries[index].scenarioName;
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
    if (list.length > 0 && menuState.currentOption > list.length) {
        menuState.currentOption = static_cast<std::uint16_t>(list.length);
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
    const bool marks = page.favouriteKey && menuSettings.favourites;
    const RowRange visible = visibleRows(list.length);
    skipRows(visible.first);
    for (std::size_t i = visible.first; i < visible.last; ++i) {
        addOption(list.entries[i].label, page.play, NO_LINK);
        if (marks && isFavourite(list.allRows[i])) drawFavouriteMark();
    }
    skipRows(list.length - visible.last);
    if (marks && isFavouritePressed()) toggleHighlightedFavourite(list);
}

void playFavourite() { playSelectedScenario(systemState.favourites.list); }
