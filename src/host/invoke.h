// The call sequence behind every call into the game.
//
// A native is begun by its hash, given its arguments one 64-bit slot each,
// first argument first, and run; its result area is then read at once,
// before the next native begins, because the host reuses it.
#pragma once

#include "host/native_list.h"
#include "host/platform.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Integers, booleans and floats travel as their 32-bit pattern in the low
// half with the high half zero: -1 goes as 0x00000000FFFFFFFF, not
// sign-extended. Text travels as the address of NUL-terminated bytes.
inline std::uint64_t nativeArgument(int value) { return static_cast<std::uint32_t>(value); }
inline std::uint64_t nativeArgument(float value) { return std::bit_cast<std::uint32_t>(value); }
inline std::uint64_t nativeArgument(const char* text) {
    return reinterpret_cast<std::uintptr_t>(text);
}

inline std::uint64_t nativeArgument(bool value) { return value ? 1 : 0; }

// Which of the system's argument types may stand for a parameter of a kind.
template <typename T>
constexpr bool fitsParameter(native::Kind kind) {
    using native::Kind;
    switch (kind) {
        case Kind::Integer:
        case Kind::Handle: return std::is_same_v<T, int>;
        case Kind::Boolean: return std::is_same_v<T, bool>;
        case Kind::Float: return std::is_same_v<T, float>;
        case Kind::Text: return std::is_same_v<T, const char*>;
        default: return false;
    }
}

template <typename... Args, std::size_t... Index>
constexpr bool fitsSignature(const native::Signature& signature, std::index_sequence<Index...>) {
    return (fitsParameter<Args>(signature.parameters[Index].kind) && ...);
}

// Calls native ID with exactly the parameters the game reads, each of the
// type its kind asks for; anything else does not compile. Only the hash is
// taken from the definition into the code.
template <native::Id ID, typename... Args>
const std::uint64_t* invokeNative(Args... args) {
    constexpr const native::Signature& signature = native::signature(ID);
    static_assert(sizeof...(Args) == signature.parameterCount,
                  "a native gets every parameter the game reads");
    static_assert(fitsSignature<Args...>(signature, std::index_sequence_for<Args...>{}),
                  "an argument's type does not fit the native's parameter");
    constexpr std::uint64_t hash = signature.hash;
    nativeInit(hash);
    (nativePush64(nativeArgument(args)), ...);
    return nativeCall();
}

struct Coordinate {
    float x;
    float y;
    float z;
};

inline int resultInt(const std::uint64_t* area) {
    std::uint32_t low;
    std::memcpy(&low, area, sizeof low);
    return static_cast<int>(low);
}

inline float resultFloat(const std::uint64_t* area) {
    float value;
    std::memcpy(&value, area, sizeof value);
    return value;
}

inline const char* resultText(const std::uint64_t* area) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(area[0]));
}

// A coordinate fills three 8-byte slots, one float at the start of each.
inline Coordinate resultCoordinate(const std::uint64_t* area) {
    Coordinate c;
    std::memcpy(&c.x, &area[0], sizeof c.x);
    std::memcpy(&c.y, &area[1], sizeof c.y);
    std::memcpy(&c.z, &area[2], sizeof c.z);
    return c;
}
