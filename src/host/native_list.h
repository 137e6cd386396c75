// The game's natives that the system calls, one row each, as the game's
// current builds define them: hash, namespace, name, parameters in push
// order and result. The rows are made by the build from the game's list,
// game-data/natives.tsv, the only place where a native's hash or signature
// is written; the system's wrappers, the stand-in host, its renderer, the
// fuzzers and the tests all read this table. The system's code takes only
// the hashes from it.
//
// The parameters and the result are in the game's own types, as the game's
// list writes them; each type maps to one kind of value, and a type the
// system has no kind for does not compile.
#pragma once

#include "host/native_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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
