// The natives the system calls, with the types the host decodes their
// arguments by and converts their answers to, all read from the system's
// one table of natives, row for row.
#include "sim/core/host.h"

#include "host/native_list.h"
#include "sim/core/codec.h"

#include <array>

namespace sim {
namespace {

// Argument letters of one native, zero-filled. The slot beyond MAX_PARAMETERS keeps a terminator
// after even the longest list, so text.data() can serve as a C string.
struct Letters {
    std::array<char, native::MAX_PARAMETERS + 1> text{};
};

// Every kind but Float and Text falls through to ARG_INT, so a kind added to the native list is
// decoded as an integer without a compile error.
constexpr char argumentLetter(native::Kind kind) {
    switch (kind) {
        case native::Kind::Float: return ARG_FLOAT;
        case native::Kind::Text: return ARG_TEXT;
        default: return ARG_INT;
    }
}

constexpr ResultType resultType(native::Kind kind) {
    switch (kind) {
        case native::Kind::None: return ResultType::None;
        case native::Kind::Float: return ResultType::Float;
        case native::Kind::Text: return ResultType::Text;
        case native::Kind::Coordinate: return ResultType::Coordinate;
        default: return ResultType::Int;
    }
}

// NATIVE_INFOS stores pointers into these rows, so they need static storage; being constexpr, they
// are complete before any run-time initialisation.
constexpr auto LETTERS = [] {
    std::array<Letters, native::NATIVES.size()> all{};
    for (std::size_t row = 0; row < native::NATIVES.size(); ++row) {
        const native::Signature& signature = native::NATIVES[row];
        for (std::size_t index = 0; index < signature.parameterCount; ++index) {
            all[row].text[index] = argumentLetter(signature.parameters[index].kind);
        }
    }
    return all;
}();

// Row N describes row N of native::NATIVES. The trace uses one row number for both tables, so
// neither may be sorted or filtered alone.
const auto NATIVE_INFOS = [] {
    std::array<NativeInfo, native::NATIVES.size()> all{};
    for (std::size_t row = 0; row < native::NATIVES.size(); ++row) {
        const native::Signature& signature = native::NATIVES[row];
        all[row] = NativeInfo{signature.hash, signature.name.data(), LETTERS[row].text.data(),
                              resultType(signature.result)};
    }
    return all;
}();

}  // namespace

std::span<const NativeInfo> nativeTable() { return NATIVE_INFOS; }

const NativeInfo* findNative(std::uint64_t hash) {
    const auto row = codec::nativeRow(hash);
    return row ? &NATIVE_INFOS[*row] : nullptr;
}

const NativeInfo* findNativeNamed(std::string_view name) {
    const native::Signature* signature = native::findNative(name);
    // The pointer's distance from the start of NATIVES is the row, which requires
    // native::findNative to return an element of that array and not a copy.
    return signature == nullptr ? nullptr : &NATIVE_INFOS[signature - native::NATIVES.data()];
}

}  // namespace sim
