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

// Every entry counts as a row; row n plays entry n - 1.
void drawListPage(const char* title, const ScenarioList& list, RowAction play) {
    addTitle(title);
    addOptionRun(list.entries, list.length, [play](const ScenarioEntry& entry) {
        return OptionRow{entry.label, play, NO_LINK};
    });
}

void drawAllPage() { drawListPage("All", allScenarios, playAllScenario); }
void drawHumanPage() { drawListPage("Human", humanScenarios, playHumanScenario); }
void drawAnimalPage() { drawListPage("Animal", animalScenarios, playAnimalScenario); }
