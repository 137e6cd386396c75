// Why a name of the catalogue did not start, where the game's scenario data
// knows, in words a player understands; and the message that says so.
#pragma once

#include "scenarios/catalogue.h"

#include <cstddef>
#include <cstdint>

enum class StartReason : std::uint8_t {
    None,  // the data says it plays: the game refused it for a reason of its own
    NeedsVehicle,
    NoEntryAnimation,
    AnimalsScenario,
    AnimationOfType,
    Group,
    Effect,
};

// Each reason's words, after the name; "%s" stands for a variant's type.
constexpr const char* START_REASON_WORDS[] = {
    "",
    " (needs a vehicle)",
    " (no entry animation: turn Play enter anim off)",
    " (an animal's scenario)",
    " (an animation of %s)",
    " (a group of scenarios)",
    " (an effect, not a scenario)",
};

constexpr StartReason startReason(const ScenarioFacts& facts, bool withEntryAnimation) {
    switch (facts.kind) {
        case ScenarioKind::Variant: return StartReason::AnimationOfType;
        case ScenarioKind::Group: return StartReason::Group;
        case ScenarioKind::Effect: return StartReason::Effect;
        case ScenarioKind::Other: return StartReason::None;
        case ScenarioKind::Type: break;
    }
    // A vehicle's type has no animation of its own, so it has no entry
    // animation either; the vehicle is the reason.
    if (facts.needsVehicle) return StartReason::NeedsVehicle;
    if (withEntryAnimation && !facts.entryAnimation) return StartReason::NoEntryAnimation;
    if (facts.animals) return StartReason::AnimalsScenario;
    return StartReason::None;
}

constexpr const char* DID_NOT_START_FORMAT = "~r~Did not start: ~s~%s";

// The longest message of the catalogue and its NUL; the catalogue checks it
// against its names at compile time.
constexpr std::size_t DID_NOT_START_CAPACITY = 123;

// "~r~Did not start: ~s~NAME", and the reason where the data knows one;
// `withEntryAnimation` tells how the name was started.
void formatDidNotStart(char* buffer, std::size_t capacity, const char* name,
                       bool withEntryAnimation);
