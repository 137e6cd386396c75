// The main page: the entry-animation toggle, the stop row and the links to
// the three lists and the settings.
#include "menu/frame.h"
#include "menu/messages.h"
#include "menu/rows.h"
#include "pages/pages.h"
#include "scenarios/playback.h"
#include "state/system_state.h"

namespace {

constexpr LinkLabel ALL_LINK = linkLabel("All");
constexpr LinkLabel HUMAN_LINK = linkLabel("Human");
constexpr LinkLabel ANIMAL_LINK = linkLabel("Animal");
constexpr LinkLabel SETTINGS_LINK = linkLabel("Settings");

constexpr OptionRow OPTIONS[] = {
    {"Stop Scenario", stopScenario, NO_LINK},      {ALL_LINK.text, noAction, MENU_ALL},
    {HUMAN_LINK.text, noAction, MENU_HUMAN},       {ANIMAL_LINK.text, noAction, MENU_ANIMAL},
    {SETTINGS_LINK.text, noAction, MENU_SETTINGS},
};

}  // namespace

void drawMainPage() {
    addTitle("Korvandel");
    const bool switchedOn =
        addToggle("Play enter anim", menuState.playEnterAnim) && menuState.playEnterAnim;
    addOptions(OPTIONS);

    // Once per load, after the rows of the first frame the page is drawn.
    if (menuState.showWelcome) {
        showWelcomeMessage();
        menuState.showWelcome = false;
    }
    if (switchedOn) showSubtitle("Note: This will cause some scenarios cannot be played!");
}
