// The game's natives that the system calls, one row each, as the game's
// current builds define them: hash, namespace, name, parameters in push
// order and result. This table is the only place where a native's hash or
// signature is written; the system's wrappers, the stand-in host, its
// renderer, the fuzzers and the tests all read it. The system's code takes
// only the hashes from it.
//
// The parameters and the result are written in the game's own types, so a
// row reads exactly like the game's list of natives; each type maps to one
// kind of value, and a type the system has no kind for does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// X(HASH, NAMESPACE, NAME, "PARAMETERS", "RESULT")
// clang-format off
#define KORVANDEL_NATIVES(X) \
    X(0x0145F696AAAAD2E4, GRAPHICS, HAS_STREAMED_TEXTURE_DICT_LOADED, "const char* textureDict", "BOOL") \
    X(0x03B504CF259931BC, HUD, ADD_TEXT_COMPONENT_INTEGER, "int value", "void") \
    X(0x07C837F9A01C34C9, HUD, SET_TEXT_SCALE, "float scale, float size", "void") \
    X(0x096EF57A0C999BBA, HUD, SET_RADAR_ZOOM, "int zoomLevel", "void") \
    X(0x202709F4C58A0424, HUD, BEGIN_TEXT_COMMAND_THEFEED_POST, "const char* text", "void") \
    X(0x25FBB336DF1804CB, HUD, BEGIN_TEXT_COMMAND_DISPLAY_TEXT, "const char* text", "void") \
    X(0x2ED7843F8F801023, HUD, END_TEXT_COMMAND_THEFEED_POST_TICKER, "BOOL blink, BOOL p1", "int") \
    X(0x3A618A217E5154F0, GRAPHICS, DRAW_RECT, "float x, float y, float width, float height, int r, int g, int b, int a, BOOL p8", "void") \
    X(0x3FEF770D40960D5A, ENTITY, GET_ENTITY_COORDS, "Entity entity, BOOL alive", "Vector3") \
    X(0x441603240D202FA6, HUD, SET_TEXT_EDGE, "int p0, int r, int g, int b, int a", "void") \
    X(0x44FA03975424A0EE, HUD, END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED, "BOOL blink, BOOL p1", "int") \
    X(0x465C84BC39F1C351, HUD, SET_TEXT_DROPSHADOW, "int distance, int r, int g, int b, int a", "void") \
    X(0x50F940259D3841E6, PAD, IS_CONTROL_JUST_RELEASED, "int control, int action", "BOOL") \
    X(0x57AB4A3080F85143, PED, IS_PED_USING_ANY_SCENARIO, "Ped ped", "BOOL") \
    X(0x580417101DDB492F, PAD, IS_CONTROL_JUST_PRESSED, "int control, int action", "BOOL") \
    X(0x5F68520888E69014, HUD, ADD_TEXT_COMPONENT_SUBSTRING_KEYBOARD_DISPLAY, "const char* string", "void") \
    X(0x63145D9C883A1A70, HUD, SET_TEXT_WRAP, "float start, float end", "void") \
    X(0x66E0276CC5F6B9DA, HUD, SET_TEXT_FONT, "int fontType", "void") \
    X(0x67C540AA08E4A6F5, AUDIO, PLAY_SOUND_FRONTEND, "int soundId, const char* audioName, const char* audioRef, BOOL p3", "void") \
    X(0x693A5C6D6734085B, MOBILE, SET_MOBILE_PHONE_POSITION, "float posX, float posY, float posZ", "void") \
    X(0x6C188BE134E074AA, HUD, ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME, "const char* text", "void") \
    X(0x7239B21A38F536BA, ENTITY, DOES_ENTITY_EXIST, "Entity entity", "BOOL") \
    X(0x9D77056A530643F6, HUD, END_TEXT_COMMAND_PRINT, "int duration, BOOL drawImmediately", "void") \
    X(0xA5FFE9B05F199DE7, PAD, ENABLE_ALL_CONTROL_ACTIONS, "int control", "void") \
    X(0xB0034A223497FFCB, HUD, IS_PAUSE_MENU_ACTIVE, "", "BOOL") \
    X(0xB87A37EEB7FAA67D, HUD, BEGIN_TEXT_COMMAND_PRINT, "const char* GxtEntry", "void") \
    X(0xBE6B23FFA53FB442, HUD, SET_TEXT_COLOUR, "int red, int green, int blue, int alpha", "void") \
    X(0xC02F4DBFB51D988B, HUD, SET_TEXT_CENTRE, "BOOL align", "void") \
    X(0xCD015E5BB0D96A57, HUD, END_TEXT_COMMAND_DISPLAY_TEXT, "float x, float y, int p2", "void") \
    X(0xD46923FC481CA285, HUD, HIDE_HELP_TEXT_THIS_FRAME, "", "void") \
    X(0xD80958FC74E988A6, PLAYER, PLAYER_PED_ID, "", "Ped") \
    X(0xDFA2EF8E04127DD5, GRAPHICS, REQUEST_STREAMED_TEXTURE_DICT, "const char* textureDict, BOOL p1", "void") \
    X(0xE1EF3C1216AFF2CD, TASK, CLEAR_PED_TASKS, "Ped ped", "void") \
    X(0xE7DCB5B874BCD96E, HUD, ADD_TEXT_COMPONENT_FLOAT, "float value, int decimalPlaces", "void") \
    X(0xE7FFAE5EBF23D890, GRAPHICS, DRAW_SPRITE, "const char* textureDict, const char* textureName, float screenX, float screenY, float width, float height, float heading, int red, int green, int blue, int alpha, BOOL p11, Any p12", "void") \
    X(0xE83D4F9BA2A38914, ENTITY, GET_ENTITY_HEADING, "Entity entity", "float") \
    X(0xEDE476E5EE29EDB1, PAD, SET_INPUT_EXCLUSIVE, "int control, int action", "void") \
    X(0xF3A21BCD95725A4A, PAD, IS_CONTROL_PRESSED, "int control, int action", "BOOL") \
    X(0xFA4EFC79F69D4F07, TASK, TASK_START_SCENARIO_AT_POSITION, "Ped ped, const char* scenarioName, float x, float y, float z, float heading, int duration, BOOL sittingScenario, BOOL teleport", "void") \
    X(0xFCA9373EF340AC0A, NETWORK, GET_ONLINE_VERSION, "", "const char*") \
    X(0xFE99B66D079CF6BC, PAD, DISABLE_CONTROL_ACTION, "int control, int action, BOOL disableRelatedActions", "void")
// clang-format on

namespace native {

// How a value travels: integers, booleans and handles as 32 bits in the low
// half of a slot, a float as its 32-bit pattern, a text as an address; a
// coordinate is only ever a result.
enum class Kind : std::uint8_t { None, Integer, Boolean, Handle, Float, Text, Coordinate };

inline constexpr std::size_t MAX_PARAMETERS = 13;

struct Parameter {
    Kind kind = Kind::None;
    std::string_view type;
    std::string_view name;
};

struct Signature {
    std::uint64_t hash = 0;
    std::string_view nameSpace;
    std::string_view name;
    std::string_view parameterText;  // as the game writes it
    std::string_view resultType;
    Kind result = Kind::None;
    std::size_t parameterCount = 0;
    std::array<Parameter, MAX_PARAMETERS> parameters{};
};

namespace detail {

// Not constexpr: reaching it while the table is built stops the build.
void unknownTypeInNativeTable();
void tooManyParametersInNativeTable();

consteval Kind kindOf(std::string_view type) {
    if (type == "int" || type == "Any") return Kind::Integer;
    if (type == "BOOL") return Kind::Boolean;
    if (type == "Entity" || type == "Ped") return Kind::Handle;
    if (type == "float") return Kind::Float;
    if (type == "const char*") return Kind::Text;
    if (type == "Vector3") return Kind::Coordinate;
    if (type == "void") return Kind::None;
    unknownTypeInNativeTable();
    return Kind::None;
}

consteval std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// "float x, const char* name": each parameter is its type, a blank, its name.
consteval Signature define(std::uint64_t hash, std::string_view nameSpace, std::string_view name,
                           std::string_view parameters, std::string_view result) {
    Signature signature;
    signature.hash = hash;
    signature.nameSpace = nameSpace;
    signature.name = name;
    signature.parameterText = parameters;
    signature.resultType = result;
    signature.result = kindOf(result);
    while (!trimmed(parameters).empty()) {
        const std::size_t comma = parameters.find(',');
        const std::string_view item = trimmed(parameters.substr(0, comma));
        parameters =
            comma == std::string_view::npos ? std::string_view() : parameters.substr(comma + 1);
        const std::size_t blank = item.rfind(' ');
        if (signature.parameterCount == MAX_PARAMETERS) tooManyParametersInNativeTable();
        Parameter& parameter = signature.parameters[signature.parameterCount++];
        parameter.type = trimmed(item.substr(0, blank));
        parameter.name = item.substr(blank + 1);
        parameter.kind = kindOf(parameter.type);
        if (parameter.kind == Kind::None || parameter.kind == Kind::Coordinate) {
            unknownTypeInNativeTable();
        }
    }
    return signature;
}

}  // namespace detail

enum class Id : std::uint8_t {
#define KORVANDEL_NATIVE_ID(hash, space, name, parameters, result) name,
    KORVANDEL_NATIVES(KORVANDEL_NATIVE_ID)
#undef KORVANDEL_NATIVE_ID
};

inline constexpr std::array NATIVES = {
#define KORVANDEL_NATIVE_ROW(hash, space, name, parameters, result) \
    detail::define(hash##ULL, #space, #name, parameters, result),
    KORVANDEL_NATIVES(KORVANDEL_NATIVE_ROW)
#undef KORVANDEL_NATIVE_ROW
};

constexpr const Signature& signature(Id id) { return NATIVES[static_cast<std::size_t>(id)]; }

}  // namespace native
