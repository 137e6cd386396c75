// The main page: the entry-animation toggle, the stop row and the links to
// the three lists and the settings.
#include "menu/frame.h"
#include "menu/messages.h"
#include "menu/rows.h"
#include "menu/state.h"
#include "pages/pages.h"
#include "scenarios/playback.h"

namespace {

constexpr LinkLabel ALL_LINK = linkLabel("All");
constexpr LinkLabel HUMAN_LINK = linkLabel("Human");
constexpr LinkLabel ANIMAL_LINK = linkLabel("Animal");
constexpr LinkLabel SETTINGS_LINK = linkLabel("Settings");

}  // namespace

void drawMainPage() {
    addTitle("Korvandel");
    const bool switchedOn = addToggle("Play enter anim", menuState.playEnterAnim) &&
                            menuState.playEnterAnim;
    addOption("Stop Scenario", stopScenario, NO_LINK);
    addPageLink(ALL_LINK, MENU_ALL);
    addPageLink(HUMAN_LINK, MENU_HUMAN);
    addPageLink(ANIMAL_LINK, MENU_ANIMAL);
    addPageLink(SETTINGS_LINK, MENU_SETTINGS);

    // Once per load, after the rows of the first frame the page is drawn.
    if (menuState.showWelcome) {
        showWelcomeMessage();
        menuState.showWelcome = false;
    }
    if (switchedOn) showSubtitle("Note: This will cause some scenarios cannot be played!");
}
