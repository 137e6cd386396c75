// The call sequence behind every call into the game.
//
// A native is begun by its hash, given its arguments one 64-bit slot each,
// first argument first, and run; its result area is then read at once,
// before the next native begins, because the host reuses it.
#pragma once

#include "host/platform.h"

#include <bit>
#include <cstdint>
#include <cstring>

// Integers, booleans and floats travel as their 32-bit pattern in the low
// half with the high half zero: -1 goes as 0x00000000FFFFFFFF, not
// sign-extended. Text travels as the address of NUL-terminated bytes.
inline std::uint64_t nativeArgument(int value) { return static_cast<std::uint32_t>(value); }
inline std::uint64_t nativeArgument(float value) { return std::bit_cast<std::uint32_t>(value); }
inline std::uint64_t nativeArgument(const char* text) {
    return reinterpret_cast<std::uintptr_t>(text);
}

template <typename... Args>
const std::uint64_t* invokeNative(std::uint64_t hash, Args... args) {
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
