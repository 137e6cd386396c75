// The message of a start the game did not take.
#include "scenarios/start_reasons.h"

#include "menu/messages.h"

#include <cstring>

void formatDidNotStart(char* buffer, std::size_t capacity, const char* name,
                       bool withEntryAnimation) {
    formatMessage(buffer, capacity, DID_NOT_START_FORMAT, name);
    const ScenarioFacts* facts = findScenarioFacts(name);
    if (facts == nullptr) return;
    const StartReason reason = startReason(*facts, withEntryAnimation);
    if (reason == StartReason::None) return;
    const std::size_t length = std::strlen(buffer);
    const char* type = facts->kind == ScenarioKind::Variant
                           ? allScenarios.entries[facts->typeRow].scenarioName
                           : nullptr;
    formatMessage(buffer + length, capacity - length,
                  START_REASON_WORDS[static_cast<std::size_t>(reason)], type);
}
