// The answers a session has set, indexed by native and patterns, so that
// setting one and finding the one for a call each cost a lookup however many
// there are.
#pragma once

#include "sim/session/session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace sim {

class AnswerIndex {
public:
    // From now on `answer` of `session` answers its native (for a pulse, until
    // dropPulses). It replaces an earlier answer of the same kind with the
    // same patterns.
    void set(const ParsedSession& session, const Answer& answer, bool pulse);

    // The answer to a call of the native in row `row` of the definition:
    // of those that match, the one with the most patterns other than *, then
    // the latest set; nullptr for none.
    const Answer* find(std::size_t row, std::span<const std::uint64_t> arguments) const;

    // Whether any answer is set for the native in `row`: most calls have
    // none, and skip the lookup.
    bool answers(std::size_t row) const { return (answeredRows_ >> row & 1) != 0; }

    void dropPulses();
    void clear();

private:
    // The patterns of a set answer: the bits of `shape` tell which arguments
    // have one other than *.
    struct Key {
        const ParsedSession* session;
        const Answer* answer;
        std::uint32_t shape;
    };
    // A call's arguments read through a shape.
    struct CallKey {
        std::size_t row;
        std::span<const std::uint64_t> arguments;
        std::uint32_t shape;
    };
    struct Hasher {
        using is_transparent = void;
        std::size_t operator()(const Key& key) const;
        std::size_t operator()(const CallKey& key) const;
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(const Key& one, const Key& other) const;
        bool operator()(const Key& key, const CallKey& call) const;
        bool operator()(const CallKey& call, const Key& key) const { return (*this)(key, call); }
    };
    // The answer and the pulse set with the same patterns, each with when it
    // was set; `answer` nullptr when none is set.
    struct Setting {
        const Answer* answer = nullptr;
        std::uint64_t order = 0;
    };
    struct Both {
        Setting answer;
        Setting pulse;
    };
    // A native's shapes in use, the most patterns first, each with how many
    // entries of the index have it.
    struct ShapeUse {
        std::uint32_t shape;
        std::size_t entries;
    };

    void forget(const Key& key, std::size_t row);

    static_assert(native::NATIVES.size() <= 64, "one bit of a 64-bit mask per native");
    std::uint64_t answeredRows_ = 0;
    std::unordered_map<Key, Both, Hasher, Equal> entries_;
    std::array<std::vector<ShapeUse>, native::NATIVES.size()> shapes_;
    std::vector<Key> pulses_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace sim
