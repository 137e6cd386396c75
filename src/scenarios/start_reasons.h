// What the game's scenario data says of a name, and why a name did not
// start where the data knows, in words a player understands. Constants
// only, so that the catalogue checks its messages against them at compile
// time.
#pragma once

#include <cstddef>
#include <cstdint>

// What a name is to the game's scenario data.
enum class ScenarioKind : std::uint16_t {
    Type,     // a scenario type, which the game can start
    Variant,  // one animation inside a type
    Group,    // a group of types
    Effect,   // a particle effect's name
    Other,
};

// What the game's data says of one name of the catalogue, in two bytes a
// name: every field is of one width, since the Windows build's layout puts
// bit-fields of different widths into units of their own.
struct ScenarioFacts {
    ScenarioKind kind : 3;
    std::uint16_t needsVehicle : 1;    // a type played in a vehicle
    std::uint16_t animals : 1;         // a type for animals
    std::uint16_t entryAnimation : 1;  // a type with an entry animation
    std::uint16_t typeRow : 10;        // a variant's type, as its index in allScenarios
};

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
