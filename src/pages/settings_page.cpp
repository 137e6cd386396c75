// The settings page.
#include "pages/settings_page.h"
#include "host/natives.h"
#include "menu/fitting.h"
#include "menu/frame.h"
#include "menu/rows.h"
#include "messages/messages.h"
#include "pages/kept_settings.h"
#include "pages/page.h"
#include "state/layout.h"
#include "state/system_state.h"

namespace {

// Fixed at build time; nothing from outside can change it at run time.
constexpr const char* PRODUCT_PAGE = KORVANDEL_PRODUCT_PAGE;

void openProductPage() { ShellExecuteA(nullptr, nullptr, PRODUCT_PAGE, nullptr, nullptr, SW_SHOW); }

void showGameVersion() {
    char message[VERSION_MESSAGE_CAPACITY];
    formatMessage(message, sizeof message, "Game Version: %s", native::gameVersionText());
    showVersionMessage(message);
}

// The rows after the position's, one place for both: they change no
// setting.
struct ActionRow {
    const char* label;
    RowAction action;
};
constexpr ActionRow ACTION_ROWS[] = {
    {"Check for Menu Update", openProductPage},
    {"Check Game Version", showGameVersion},
};

// Applied after all rows, so the move shows from the next frame.
void adjustMenuPosition(bool increaseRequested, bool decreaseRequested) {
    if (increaseRequested) {
        if (menuState.menuX < fitting.horizontal.menuXRightLimit) {
            menuState.menuX += menuLayout.menuXStep;
        }
    } else if (decreaseRequested) {
        if (menuState.menuX > menuLayout.menuXLeftLimit) menuState.menuX -= menuLayout.menuXStep;
    }
}

}  // namespace

void drawSettingsPage(const Page& page) {
    bool increaseRequested = false;
    bool decreaseRequested = false;
    addTitle(page.title, page.largeTitle);
    addToggle("Centre Title", menuState.centreTitle);
    addToggle("Centre Options", menuState.centreOptions);
    addPositionItem(static_cast<float>(menuPositionNumber()), increaseRequested, decreaseRequested);
    const RowPlace place = rowPlace(false);
    for (const ActionRow& row : ACTION_ROWS) addRowAt(row.label, row.action, NO_LINK, place);
    adjustMenuPosition(increaseRequested, decreaseRequested);
}
