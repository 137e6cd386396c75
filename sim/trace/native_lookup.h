// The stand-in's lookup of a native in the system's table of natives, by
// the hash a call begins with or by the name a session gives.
#pragma once

#include "src/host/native_list.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sim {

namespace detail {

// Every call is looked up: a multiplicative hash, with a factor chosen as
// the table is built so that no two natives share a slot, finds it in one
// probe.
inline constexpr unsigned HASH_SLOT_BITS = 9;
inline constexpr std::size_t HASH_SLOTS = std::size_t{1} << HASH_SLOT_BITS;
static_assert(native::NATIVES.size() < 255, "a slot holds a row plus one in a byte");

constexpr std::size_t slotOf(std::uint64_t hash, std::uint64_t factor) {
    return static_cast<std::size_t>((hash * factor) >> (64 - HASH_SLOT_BITS));
}

// Not constexpr: reaching it while the table is built stops the build.
void noFactorKeepsTheNativesApart();

inline constexpr std::uint64_t HASH_FACTOR = [] {
    constexpr std::uint64_t FIRST_FACTOR = 0x9E3779B97F4A7C15ULL;
    constexpr int TRIES = 1000;
    for (std::uint64_t factor = FIRST_FACTOR, tried = 0; tried < TRIES; factor += 2, ++tried) {
        std::array<bool, HASH_SLOTS> taken{};
        bool apart = true;
        for (const native::Signature& signature : native::NATIVES) {
            bool& slot = taken[slotOf(signature.hash, factor)];
            apart = apart && !slot;
            slot = true;
        }
        if (apart) return factor;
    }
    noFactorKeepsTheNativesApart();
    return FIRST_FACTOR;
}();

// Each slot's row plus one; 0 for an empty slot.
inline constexpr auto ROW_BY_SLOT = [] {
    std::array<std::uint8_t, HASH_SLOTS> rows{};
    for (std::size_t row = 0; row < native::NATIVES.size(); ++row) {
        rows[slotOf(native::NATIVES[row].hash, HASH_FACTOR)] = static_cast<std::uint8_t>(row + 1);
    }
    return rows;
}();

}  // namespace detail

constexpr const native::Signature* findNative(std::uint64_t hash) {
    const std::uint8_t row = detail::ROW_BY_SLOT[detail::slotOf(hash, detail::HASH_FACTOR)];
    if (row == 0 || native::NATIVES[row - 1].hash != hash) return nullptr;
    return &native::NATIVES[row - 1];
}

constexpr const native::Signature* findNative(std::string_view name) {
    for (const native::Signature& signature : native::NATIVES) {
        if (signature.name == name) return &signature;
    }
    return nullptr;
}

}  // namespace sim
