// The list pages, one row per entry of their list.
#include "pages/list_pages.h"

#include "menu/frame.h"
#include "menu/rows.h"
#include "state/system_state.h"

// Every entry counts as a row; row n plays entry n - 1. Only the rows in
// the visible window are added; the others are only counted.
void drawListPage(const char* title, const ScenarioList& list, RowAction play) {
    addTitle(title);
    const RowRange visible = visibleRows(list.length);
    skipRows(visible.first);
    for (std::size_t i = visible.first; i < visible.last; ++i) {
        addOption(list.entries[i].label, play, NO_LINK);
    }
    skipRows(list.length - visible.last);
}

void drawPickedListPage(const char* title, const ScenarioList& list, const ListPicks& picks,
                        RowAction play) {
    addTitle(title);
    const RowRange visible = visibleRows(picks.count);
    skipRows(visible.first);
    for (std::size_t i = visible.first; i < visible.last; ++i) {
        addOption(list.entries[picks.rows[i]].label, play, NO_LINK);
    }
    skipRows(picks.count - visible.last);
}
