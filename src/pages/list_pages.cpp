// The three scenario list pages: All, Human and Animal.
#include "pages/list_pages.h"

#include "menu/frame.h"
#include "menu/rows.h"
#include "menu/state.h"
#include "scenarios/playback.h"

#include <cstddef>
#include <cstdint>

namespace {

void playAllScenario() { playSelectedScenario(allScenarios); }
void playHumanScenario() { playSelectedScenario(humanScenarios); }
void playAnimalScenario() { playSelectedScenario(animalScenarios); }

}  // namespace

// Every entry counts as a row, but only the rows in the window are laid out
// and drawn: the ones before and after it are counted in one step each, and
// the ones in it take one slot after another. Row by row it draws what
// addOption would, with the count, the current row and the text's place
// held in locals: the only call that could read or change them is the
// current row's, so the menu's state is brought up to date before it and
// read again after it.
void drawListPage(const char* title, const ScenarioList& list, RowAction play) {
    addTitle(title);
    const RowRange visible = visibleRows(list.length);
    skipRows(visible.first);
    std::uint16_t row = menuState.optionCounter;
    std::uint16_t current = menuState.currentOption;
    OptionText text = optionText();
    const float* y = &ROW_TEXT_YS[static_cast<std::size_t>(rowSlot(row + 1, current))];
    const ScenarioEntry* const end = list.entries + visible.last;
    for (const ScenarioEntry* entry = list.entries + visible.first; entry != end; ++entry, ++y) {
        ++row;
        applyBaseTextStyle();
        native::setTextFont(FONT_BODY);
        setTextColour(menuStyle.optionTextColour);
        if (row == current) {
            menuState.optionCounter = row;
            menuState.rowY = *y;
            styleCurrentRow(play, NO_LINK);
            current = menuState.currentOption;
            text = optionText();
        }
        if (text.centre) native::setTextCentre(1);
        drawText(entry->label, text.x, *y);
    }
    if (visible.last > visible.first) {
        menuState.optionCounter = row;
        menuState.rowY = y[-1];
    }
    skipRows(list.length - visible.last);
}

void drawAllPage() { drawListPage("All", allScenarios, playAllScenario); }
void drawHumanPage() { drawListPage("Human", humanScenarios, playHumanScenario); }
void drawAnimalPage() { drawListPage("Animal", animalScenarios, playAnimalScenario); }
