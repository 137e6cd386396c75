// The main page: the entry-animation toggle, the stop row and the links its
// row of the page table names.
#include "pages/main_page.h"
#include "menu/frame.h"
#include "menu/rows.h"
#include "messages/messages.h"
#include "pages/page.h"
#include "pages/pages.h"
#include "scenarios/playback.h"
#include "state/system_state.h"

void drawMainPage(const Page& page) {
    addTitle(page.title, page.largeTitle);
    const bool switchedOn =
        addToggle("Play enter anim", menuState.playEnterAnim) && menuState.playEnterAnim;
    addActionRow("Stop Scenario", stopScenario);
    addPageLinks(page);

    // Once per load, after the rows of the first frame the page is drawn.
    if (menuState.showWelcome) {
        showWelcomeMessage();
        menuState.showWelcome = false;
    }
    if (switchedOn) showSubtitle("Note: some scenarios cannot start with their entry animation.");
}
