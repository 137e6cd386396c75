// The three scenario list pages: All, Human and Animal.
#include "pages/list_pages.h"

#include "menu/frame.h"
#include "menu/rows.h"
#include "menu/state.h"
#include "scenarios/playback.h"

namespace {

void playAllScenario() { playSelectedScenario(allScenarios); }
void playHumanScenario() { playSelectedScenario(humanScenarios); }
void playAnimalScenario() { playSelectedScenario(animalScenarios); }

}  // namespace

// Every entry counts as a row, but only the rows in the window are laid out
// and drawn: the ones before and after it are counted in one step each, and
// the ones in it take one slot after another.
void drawListPage(const char* title, const ScenarioList& list, RowAction play) {
    addTitle(title);
    const RowRange visible = visibleRows(list.length);
    skipRows(visible.first);
    int slot = rowSlot(menuState.optionCounter + 1, menuState.currentOption);
    const ScenarioEntry* const end = list.entries + visible.last;
    for (const ScenarioEntry* entry = list.entries + visible.first; entry != end; ++entry) {
        ++menuState.optionCounter;
        drawOptionRow(entry->label, play, NO_LINK, slot++);
    }
    skipRows(list.length - visible.last);
}

void drawAllPage() { drawListPage("All", allScenarios, playAllScenario); }
void drawHumanPage() { drawListPage("Human", humanScenarios, playHumanScenario); }
void drawAnimalPage() { drawListPage("Animal", animalScenarios, playAnimalScenario); }
