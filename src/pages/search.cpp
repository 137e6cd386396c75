// The search and its results.
#include "pages/search.h"

#include "host/natives.h"
#include "menu/navigation.h"
#include "messages/messages.h"
#include "pages/pages.h"
#include "scenarios/catalogue.h"
#include "scenarios/playback.h"
#include "state/system_state.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The keyboard takes as many characters as the longest name.
constexpr int SEARCH_MAX_LENGTH = static_cast<int>(MAX_SCENARIO_NAME_LENGTH);
constexpr int KEYBOARD_ENGLISH = 0;

// What UPDATE_ONSCREEN_KEYBOARD answers.
constexpr int KEYBOARD_EDITING = 0;
constexpr int KEYBOARD_DONE = 1;

constexpr const char* NO_MATCH_FORMAT = "~r~No scenario matches: ~s~%s";
static_assert(std::char_traits<char>::length(NO_MATCH_FORMAT) - 2 + MAX_SCENARIO_NAME_LENGTH <
              MESSAGE_CAPACITY);

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct Text {
    const char* start;
    std::size_t length;
};

Text withoutOuterBlanks(Text text) {
    while (text.length > 0 && isBlank(text.start[0])) {
        ++text.start;
        --text.length;
    }
    while (text.length > 0 && isBlank(text.start[text.length - 1])) --text.length;
    return text;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool holds(const char* name, const char* text, std::size_t length) {
    for (const char* start = name; *start != '\0'; ++start) {
        std::size_t i = 0;
        while (i < length && start[i] != '\0' && upper(start[i]) == upper(text[i])) ++i;
        if (i == length) return true;
    }
    return false;
}

// The keyboard's text, never read past the buffer's bound: a longer one
// keeps what fits.
void copyResult(const char* result, char (&text)[SEARCH_TEXT_CAPACITY]) {
    std::size_t length = 0;
    while (length < SEARCH_TEXT_CAPACITY - 1 && result[length] != '\0') {
        text[length] = result[length];
        ++length;
    }
    text[length] = '\0';
}

}  // namespace

void openSearchKeyboard() {
    native::displayOnscreenKeyboard(KEYBOARD_ENGLISH, SEARCH_KEYBOARD_TITLE, "", searchState.text,
                                    SEARCH_MAX_LENGTH);
    searchState.keyboardOpen = true;
}

void findScenarios(const char* text, std::size_t length, ListPicks& results) {
    const Text wanted = withoutOuterBlanks({text, length});
    results.count = 0;
    if (wanted.length == 0) return;
    for (std::size_t i = 0; i < allScenarios.length; ++i) {
        if (holds(allScenarios.entries[i].scenarioName, wanted.start, wanted.length)) {
            results.rows[results.count++] = static_cast<std::uint16_t>(i);
        }
    }
}

void updateSearchKeyboard() {
    const int answer = native::updateOnscreenKeyboard();
    if (answer == KEYBOARD_EDITING) return;
    searchState.keyboardOpen = false;
    if (answer != KEYBOARD_DONE) return;
    const char* result = native::onscreenKeyboardResult();
    if (result == nullptr) return;
    char typed[SEARCH_TEXT_CAPACITY];
    copyResult(result, typed);
    const Text wanted = withoutOuterBlanks({typed, std::char_traits<char>::length(typed)});
    // Blanks alone are a cancel: the last search's text stays.
    if (wanted.length == 0) return;
    copyResult(typed, searchState.text);

    findScenarios(wanted.start, wanted.length, searchState.results);
    if (searchState.results.count == 0) {
        char trimmed[SEARCH_TEXT_CAPACITY] = {};
        for (std::size_t i = 0; i < wanted.length; ++i) trimmed[i] = wanted.start[i];
        char message[MESSAGE_CAPACITY];
        formatMessage(message, sizeof message, NO_MATCH_FORMAT, trimmed);
        showSubtitle(message);
        return;
    }
    menuState.pendingMenu = MENU_RESULTS;
    applyPendingMenu(pageRowCount);
    // No navigation follows in the keyboard's frame to take the entered
    // page's rows as its count: the page's first frame counts from 0.
    menuState.optionCounter = 0;
}

void playSearchResult() {
    const std::size_t row = menuState.currentOption;
    if (row < 1 || row > searchState.results.count) return;
    playScenario(allScenarios.entries[searchState.results.rows[row - 1]].scenarioName);
}
