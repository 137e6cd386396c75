// The list pages, one row per entry of their list.
#include "pages/list_pages.h"

#include "menu/fitting.h"
#include "menu/frame.h"
#include "menu/rows.h"
#include "state/system_state.h"

namespace {

template <bool FITTED>
void addListRows(const ScenarioList& list, RowRange visible, RowAction play) {
    const std::uint16_t slots = FITTED ? listTextSlots(list) : 0;
    const RowPlace place = rowPlace<FITTED>(false);
    for (std::size_t i = visible.first; i < visible.last; ++i) {
        addRowAt<FITTED>(list.entries[i].label, play, NO_LINK,
                         static_cast<std::uint16_t>(slots + i), &place, false);
    }
}

}  // namespace

// Every entry counts as a row; row n plays entry n - 1. Only the rows in
// the visible window are added; the others are only counted.
void drawListPage(const char* title, const ScenarioList& list, RowAction play) {
    addTitle(title);
    const RowRange visible = visibleRows(list.length);
    skipRows(visible.first);
    if (isMenuFitted()) {
        addListRows<true>(list, visible, play);
    } else {
        addListRows<false>(list, visible, play);
    }
    skipRows(list.length - visible.last);
}
