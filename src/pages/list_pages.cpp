// The three scenario list pages: All, Human and Animal.
#include "pages/list_pages.h"

#include "menu/frame.h"
#include "scenarios/playback.h"

namespace {

void playAllScenario() { playSelectedScenario(allScenarios); }
void playHumanScenario() { playSelectedScenario(humanScenarios); }
void playAnimalScenario() { playSelectedScenario(animalScenarios); }

}  // namespace

void drawListPage(const char* title, const ScenarioList& list, RowAction play) {
    addTitle(title);
    for (std::size_t i = 0; i < list.length; ++i) addOption(list.entries[i].label, play, NO_LINK);
}

void drawAllPage() { drawListPage("All", allScenarios, playAllScenario); }
void drawHumanPage() { drawListPage("Human", humanScenarios, playHumanScenario); }
void drawAnimalPage() { drawListPage("Animal", animalScenarios, playAnimalScenario); }
