// Scenario playback and stop. The character's handle is asked for anew
// before every native that takes it; none is kept between calls.
#include "scenarios/playback.h"

#include "host/natives.h"
#include "host/platform.h"
#include "messages/messages.h"
#include "state/system_state.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* PLAY_MESSAGE_FORMAT = "Playing scenario: ~b~%s";
// Every name of the catalogue fits the confirmation whole.
static_assert(std::char_traits<char>::length(PLAY_MESSAGE_FORMAT) - 2 + MAX_SCENARIO_NAME_LENGTH <
              MESSAGE_CAPACITY);

// How long the game has to put the character into the scenario.
constexpr std::uint32_t START_CHECK_DELAY_MS = 1000;

std::uint32_t tickNow() { return static_cast<std::uint32_t>(GetTickCount()); }

}  // namespace

void playSelectedScenario(const ScenarioList& list) {
    const std::size_t row = menuState.currentOption;
    if (row < 1 || row > list.length) return;
    playScenario(list.entries[row - 1].scenarioName);
}

void playScenario(const char* name) {
    const Coordinate position = native::entityPosition(native::playerCharacter(), 1);
    const float heading = native::entityHeading(native::playerCharacter());
    if (!native::entityExists(native::playerCharacter())) return;

    // A scenario already running ends before the new one starts.
    native::clearTasks(native::playerCharacter());
    native::startScenarioAtPosition(native::playerCharacter(), name, position.x, position.y,
                                    position.z, heading, 0, 0, menuState.playEnterAnim ? 0 : 1);

    char message[MESSAGE_CAPACITY];
    formatMessage(message, sizeof message, PLAY_MESSAGE_FORMAT, name);
    showSubtitle(message);

    // The game tells nothing of the start: whether it took is seen later,
    // in a frame that then has only to show what is made here.
    formatDidNotStart(systemState.startCheck.message, sizeof systemState.startCheck.message, name,
                      menuState.playEnterAnim);
    systemState.startCheck.from = tickNow();
}

// Only a due check calls anything, so that every other frame stays as it is.
void checkScenarioStarted() {
    StartCheck& check = systemState.startCheck;
    if (check.message[0] == '\0' || tickNow() - check.from < START_CHECK_DELAY_MS) return;
    if (!native::isUsingAnyScenario(native::playerCharacter())) showSubtitle(check.message);
    check.message[0] = '\0';
}

void stopScenario() {
    systemState.startCheck.message[0] = '\0';
    if (!native::isUsingAnyScenario(native::playerCharacter())) {
        showSubtitle("~r~Error: ~s~You are not using any Scenario");
        return;
    }
    native::clearTasks(native::playerCharacter());
}

void formatDidNotStart(char* buffer, std::size_t capacity, const char* name,
                       bool withEntryAnimation) {
    const std::size_t length = formatMessage(buffer, capacity, DID_NOT_START_FORMAT, name);
    const ScenarioFacts* facts = findScenarioFacts(name);
    if (facts == nullptr) return;
    const StartReason reason = startReason(*facts, withEntryAnimation);
    if (reason == StartReason::None) return;
    const char* type = facts->kind == ScenarioKind::Variant
                           ? allScenarios.entries[facts->typeRow].scenarioName
                           : nullptr;
    formatMessage(buffer + length, capacity - length,
                  START_REASON_WORDS[static_cast<std::size_t>(reason)], type);
}
