// The game model: one character and the few things of the game that the
// system asks about.
#include "sim/model/model.h"

#include "sim/core/codec.h"
#include "sim/core/host.h"
#include "src/host/native_list.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace sim::model {
namespace {

using native::Id;

constexpr std::uint32_t PLAYER_PED = 1;
constexpr std::array<float, 3> START_POSITION = {-1037.5f, -2737.25f, 20.125f};
constexpr float START_HEADING = 330.0f;
constexpr const char* GAME_VERSION = "1.0.3411.0";
// The texture dictionaries the game has; others never load.
constexpr std::array<std::string_view, 1> TEXTURE_DICTIONARIES = {"CommonMenu"};
// The system passes 0 here to have the scenario's entry animation played.
constexpr std::size_t WITHOUT_ENTRY_ANIMATION_ARGUMENT = 8;

// Apart from the world, since every native call asks for it.
constinit bool modelOn = false;

struct World {
    std::array<float, 3> position = START_POSITION;
    float heading = START_HEADING;
    std::string scenario;  // empty while idle
    bool entryAnimation = false;
    std::array<std::optional<std::uint64_t>, TEXTURE_DICTIONARIES.size()> requestedInFrame{};
};

World& world() {
    static World instance;
    return instance;
}

const char* textAt(std::uint64_t slot) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
}

std::uint32_t low(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

float floatAt(std::uint64_t slot) { return std::bit_cast<float>(low(slot)); }

std::optional<std::size_t> dictionaryIndex(std::uint64_t slot) {
    const char* name = textAt(slot);
    if (name == nullptr) return std::nullopt;
    for (std::size_t index = 0; index < TEXTURE_DICTIONARIES.size(); ++index) {
        if (TEXTURE_DICTIONARIES[index] == name) return index;
    }
    return std::nullopt;
}

void writeFloat(std::uint64_t* slot, float value) {
    *slot = 0;
    std::memcpy(slot, &value, sizeof value);
}

}  // namespace

void setEnabled(bool on) { modelOn = on; }
bool enabled() { return modelOn; }

void reset() {
    world() = World{};
    modelOn = false;
}

void onCall(std::uint64_t hash, std::span<const std::uint64_t> arguments, std::uint64_t* area) {
    if (!modelOn) return;
    World& w = world();
    const auto row = codec::nativeRow(hash);
    // The stand-in refuses calls that differ from the definition; the model
    // never reads beyond what the game defines.
    if (!row || arguments.size() != native::NATIVES[*row].parameterCount) return;
    const auto id = static_cast<Id>(*row);
    const bool onPlayer = !arguments.empty() && low(arguments[0]) == PLAYER_PED;

    // Effects, whether or not a session answer stands for the call.
    switch (id) {
        case Id::TASK_START_SCENARIO_AT_POSITION:
            if (onPlayer && textAt(arguments[1]) != nullptr) {
                w.scenario = textAt(arguments[1]);
                w.position = {floatAt(arguments[2]), floatAt(arguments[3]), floatAt(arguments[4])};
                w.heading = floatAt(arguments[5]);
                w.entryAnimation = low(arguments[WITHOUT_ENTRY_ANIMATION_ARGUMENT]) == 0;
            }
            break;
        case Id::CLEAR_PED_TASKS:
            if (onPlayer) w.scenario.clear();
            break;
        case Id::REQUEST_STREAMED_TEXTURE_DICT:
            if (const auto index = dictionaryIndex(arguments[0])) {
                if (!w.requestedInFrame[*index]) w.requestedInFrame[*index] = currentFrame();
            }
            break;
        default: break;
    }
    if (area == nullptr) return;

    switch (id) {
        case Id::PLAYER_PED_ID: area[0] = PLAYER_PED; break;
        case Id::DOES_ENTITY_EXIST: area[0] = onPlayer ? 1 : 0; break;
        case Id::GET_ENTITY_COORDS:
            if (onPlayer) {
                for (std::size_t axis = 0; axis < w.position.size(); ++axis) {
                    writeFloat(&area[axis], w.position[axis]);
                }
            }
            break;
        case Id::GET_ENTITY_HEADING:
            if (onPlayer) writeFloat(&area[0], w.heading);
            break;
        case Id::IS_PED_USING_ANY_SCENARIO:
            area[0] = onPlayer && !w.scenario.empty() ? 1 : 0;
            break;
        case Id::HAS_STREAMED_TEXTURE_DICT_LOADED: {
            const auto index = dictionaryIndex(arguments[0]);
            const auto requested = index ? w.requestedInFrame[*index] : std::nullopt;
            area[0] = requested && currentFrame() > *requested ? 1 : 0;
            break;
        }
        case Id::GET_ONLINE_VERSION:
            area[0] = reinterpret_cast<std::uintptr_t>(GAME_VERSION);
            break;
        default: break;
    }
}

std::string caption() {
    const World& w = world();
    if (w.scenario.empty()) return "idle";
    return w.entryAnimation ? w.scenario + " (entry animation)" : w.scenario;
}

}  // namespace sim::model
