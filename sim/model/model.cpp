// The game model: one character and the few things of the game that the
// system asks about.
#include "sim/model/model.h"

#include "sim/fonts/glyph_advances.h"
#include "sim/host/host.h"
#include "sim/model/scenario_table.h"
#include "sim/trace/codec.h"
#include "src/host/native_list.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sim::model {
namespace {

using native::Id;

constexpr std::uint32_t PLAYER_PED = 1;
constexpr std::array<float, 3> START_POSITION = {-1037.5f, -2737.25f, 20.125f};
constexpr float START_HEADING = 330.0f;
// The game's online version text, as the game answers it (not its build).
constexpr const char* GAME_VERSION = "1.70";
// The texture dictionaries the game has; others never load.
constexpr std::array<std::string_view, 1> TEXTURE_DICTIONARIES = {"CommonMenu"};
// The system passes 0 here to have the scenario's entry animation played.
constexpr std::size_t WITHOUT_ENTRY_ANIMATION_ARGUMENT = 8;

// The texts of the game's text labels that the system gives the keyboard as
// its title; another label shows its own name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> KEYBOARD_TITLES = {{
    {"FMMC_KEY_TIP8", "Enter Message"},
}};

// What UPDATE_ONSCREEN_KEYBOARD answers.
enum class KeyboardState : std::uint8_t { Editing = 0, Done = 1, Cancelled = 2, Inactive = 3 };

// The arguments of DISPLAY_ONSCREEN_KEYBOARD the model reads.
constexpr std::size_t KEYBOARD_TITLE_ARGUMENT = 1, KEYBOARD_TEXT_ARGUMENT = 3,
                      KEYBOARD_LENGTH_ARGUMENT = 7;

// Apart from the world, since every native call asks for it.
constinit bool modelOn = false;

// The screen outlives a reset, as the pictures' size or the window does.
constinit int screenWidth = 1280;
constinit int screenHeight = 720;

// The game's text style for the next text, as far as a width depends on it:
// set by the style natives, back to the defaults after a text is drawn.
struct TextState {
    int font = 0;
    float scale = 1.0f;
    bool measuring = false;
    std::string measured;  // the components of the text being measured
};

struct World {
    std::array<float, 3> position = START_POSITION;
    float heading = START_HEADING;
    Character character = Character::Human;
    std::string scenario;  // empty while idle
    bool entryAnimation = false;
    std::string refused;  // the last start the game refused, and why
    std::array<std::optional<std::uint64_t>, TEXTURE_DICTIONARIES.size()> requestedInFrame{};
    float safeZoneSize = DEFAULT_SAFE_ZONE_SIZE;
    TextState text;
    KeyboardState keyboardState = KeyboardState::Inactive;
    Keyboard keyboard;
    // The finished text, which the result gives only in the frame whose
    // update answered done.
    std::string result;
    std::optional<std::uint64_t> resultFrame;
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

// One name of the scenario table.
struct Scenario {
    std::string_view lists;  // "All", "All,Human", "All,Animal"
    std::string_view kind;   // "type", "variant of TYPE[,TYPE...]", "group", "effect", "other"
    std::string_view klass;  // a type's class: PlayAnims, Vehicle, Wandering ...
    bool onPlayer;           // a human story character on foot plays it in place
    std::string_view conditions;
};

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

const std::unordered_map<std::string_view, Scenario>& scenarios() {
    static const auto table = [] {
        std::unordered_map<std::string_view, Scenario> byName;
        bool header = true;
        for (std::string_view line : split(SCENARIO_TABLE, '\n')) {
            if (line.empty() || line.starts_with('#')) continue;
            const std::vector<std::string_view> fields = split(line, '\t');
            if (std::exchange(header, false) || fields.size() != 6) continue;
            byName[fields[0]] = {fields[1], fields[2], fields[3], fields[4] == "yes", fields[5]};
        }
        return byName;
    }();
    return table;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A type for animals: one of the Animal list, or one for an animal's model.
bool forAnimals(const Scenario& s) {
    return contains(s.lists, "Animal") || contains(s.conditions, "models=ANIMAL_");
}

// Some animation of the type has an entry clip ("with-enter-clip=N", N > 0).
bool hasEntryAnimation(const Scenario& s) {
    constexpr std::string_view FIELD = "with-enter-clip=";
    const std::size_t at = s.conditions.find(FIELD);
    if (at == std::string_view::npos) return false;
    const std::string_view count = s.conditions.substr(at + FIELD.size());
    return !count.empty() && count.front() >= '1' && count.front() <= '9';
}

// Why a human story character does not play a type of the table in place.
std::string whyNotForHuman(const Scenario& s) {
    if (forAnimals(s)) return "an animal's scenario";
    if (s.onPlayer) return "";
    if (s.klass != "PlayAnims") return "moves the character";
    if (contains(s.conditions, "NO_ANIMS")) return "has no animation";
    if (contains(s.conditions, "FEMALE_ONLY")) return "for female characters only";
    if (contains(s.conditions, "models=")) return "needs a model the player never has";
    return "not for the story character";
}

// Why the model's animal, which stands on land, does not play a type of the
// table in place: it plays the animals' types that have animations.
std::string whyNotForAnimal(const Scenario& s) {
    if (!forAnimals(s)) return "not an animal's scenario";
    if (s.klass != "PlayAnims") return "an animal's scenario that moves the character";
    if (contains(s.conditions, "NO_ANIMS")) return "an animal's scenario with no animation";
    return "";
}

std::string keyboardTitle(const char* label) {
    if (label == nullptr) return {};
    for (const auto& [name, text] : KEYBOARD_TITLES) {
        if (name == label) return std::string(text);
    }
    return label;
}

bool editing() { return world().keyboardState == KeyboardState::Editing; }

}  // namespace

void setEnabled(bool on) { modelOn = on; }
bool enabled() { return modelOn; }

void setCharacter(Character character) { world().character = character; }
Character character() { return world().character; }

std::string whyNotPlayed(std::string_view scenario, Character character, bool entryAnimation) {
    const auto found = scenarios().find(scenario);
    if (found == scenarios().end()) return "not a scenario of the game";
    const Scenario& s = found->second;
    if (s.kind == "effect") return "a particle effect, not a scenario";
    if (s.kind == "group") return "a group of scenarios, not a scenario";
    if (s.kind.starts_with("variant of ")) {
        std::string types(s.kind.substr(std::string_view("variant of ").size()));
        for (std::size_t comma; (comma = types.find(',')) != std::string::npos;) {
            types.replace(comma, 1, " or ");
        }
        return "an animation of " + types + ", not a scenario";
    }
    if (s.kind != "type") return "not a scenario type";
    if (s.klass == "Vehicle" || s.klass == "VehiclePark") return "needs a vehicle";
    if (entryAnimation && !hasEntryAnimation(s)) return "no entry animation";
    return character == Character::Animal ? whyNotForAnimal(s) : whyNotForHuman(s);
}

namespace {
float aspectRatio() { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }

// The text's width as a fraction of the screen's: its ems at the font's
// pixel size (scale x height x TEXT_EM_PER_SCALE) over the screen's width.
float textWidth(const TextState& text) {
    return static_cast<float>(fonts::textWidthInEms(text.measured, text.font) * text.scale *
                              fonts::TEXT_EM_PER_SCALE / aspectRatio());
}
}  // namespace

void setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void setSafeZoneSize(float size) { world().safeZoneSize = size; }

std::optional<Keyboard> keyboard() {
    const World& w = world();
    if (w.keyboardState == KeyboardState::Inactive) return std::nullopt;
    return w.keyboard;
}

bool keyboardEditing() { return editing(); }

bool finishKeyboard(std::string_view text) {
    if (!editing()) return false;
    World& w = world();
    w.keyboard.text = std::string(text.substr(0, w.keyboard.maxLength));
    w.keyboardState = KeyboardState::Done;
    return true;
}

bool cancelKeyboard() {
    if (!editing()) return false;
    world().keyboardState = KeyboardState::Cancelled;
    return true;
}

bool typeIntoKeyboard(char character) {
    Keyboard& keyboard = world().keyboard;
    if (!editing() || keyboard.text.size() >= keyboard.maxLength) return false;
    keyboard.text += character;
    return true;
}

bool eraseFromKeyboard() {
    Keyboard& keyboard = world().keyboard;
    if (!editing() || keyboard.text.empty()) return false;
    keyboard.text.pop_back();
    return true;
}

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
    KeyboardState keyboardAnswer = KeyboardState::Inactive;

    // Effects, whether or not a session answer stands for the call.
    switch (id) {
        case Id::TASK_START_SCENARIO_AT_POSITION:
            if (onPlayer && textAt(arguments[1]) != nullptr) {
                const std::string name = textAt(arguments[1]);
                const bool entryAnimation = low(arguments[WITHOUT_ENTRY_ANIMATION_ARGUMENT]) == 0;
                // A scenario the character cannot play leaves it as it stands.
                if (std::string why = whyNotPlayed(name, w.character, entryAnimation);
                    !why.empty()) {
                    w.refused = name + ": " + why;
                    break;
                }
                w.refused.clear();
                w.scenario = name;
                w.position = {floatAt(arguments[2]), floatAt(arguments[3]), floatAt(arguments[4])};
                w.heading = floatAt(arguments[5]);
                w.entryAnimation = entryAnimation;
            }
            break;
        case Id::CLEAR_PED_TASKS:
            if (onPlayer) {
                w.scenario.clear();
                w.refused.clear();
            }
            break;
        case Id::SET_TEXT_FONT: w.text.font = static_cast<int>(low(arguments[0])); break;
        case Id::SET_TEXT_SCALE: w.text.scale = floatAt(arguments[1]); break;
        case Id::END_TEXT_COMMAND_DISPLAY_TEXT: w.text = TextState{}; break;
        case Id::BEGIN_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT:
            w.text.measuring = true;
            w.text.measured.clear();
            break;
        case Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME:
            if (w.text.measuring && textAt(arguments[0]) != nullptr) {
                w.text.measured += textAt(arguments[0]);
            }
            break;
        case Id::REQUEST_STREAMED_TEXTURE_DICT:
            if (const auto index = dictionaryIndex(arguments[0])) {
                if (!w.requestedInFrame[*index]) w.requestedInFrame[*index] = currentFrame();
            }
            break;
        case Id::DISPLAY_ONSCREEN_KEYBOARD: {
            const char* text = textAt(arguments[KEYBOARD_TEXT_ARGUMENT]);
            w.keyboard.title = keyboardTitle(textAt(arguments[KEYBOARD_TITLE_ARGUMENT]));
            w.keyboard.maxLength = low(arguments[KEYBOARD_LENGTH_ARGUMENT]);
            w.keyboard.text =
                std::string(text == nullptr ? "" : text).substr(0, w.keyboard.maxLength);
            w.keyboardState = KeyboardState::Editing;
            w.resultFrame.reset();
            break;
        }
        case Id::UPDATE_ONSCREEN_KEYBOARD:
            keyboardAnswer = w.keyboardState;
            // Done and cancelled are answered once; the keyboard is then gone.
            if (w.keyboardState == KeyboardState::Done) {
                w.result = w.keyboard.text;
                w.resultFrame = currentFrame();
            }
            if (w.keyboardState != KeyboardState::Editing)
                w.keyboardState = KeyboardState::Inactive;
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
        case Id::END_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT:
            if (w.text.measuring) writeFloat(&area[0], textWidth(w.text));
            break;
        case Id::GET_ASPECT_RATIO: writeFloat(&area[0], aspectRatio()); break;
        case Id::GET_SAFE_ZONE_SIZE: writeFloat(&area[0], w.safeZoneSize); break;
        case Id::UPDATE_ONSCREEN_KEYBOARD:
            area[0] = static_cast<std::uint64_t>(keyboardAnswer);
            break;
        case Id::GET_ONSCREEN_KEYBOARD_RESULT:
            area[0] = w.resultFrame == currentFrame()
                          ? reinterpret_cast<std::uintptr_t>(w.result.c_str())
                          : 0;
            break;
        default: break;
    }
}

std::string caption() {
    const World& w = world();
    if (!w.refused.empty()) return w.refused;
    if (w.scenario.empty()) return "idle";
    return w.entryAnimation ? w.scenario + " (entry animation)" : w.scenario;
}

}  // namespace sim::model
