// The index of answers. An entry is one native's patterns, the answer and the
// pulse set with them; a call is looked up once for each shape (which of its
// arguments a pattern fixes) that the native's answers have, the most fixed
// first, since the most specific match wins.
#include "sim/host/answers.h"

#include "sim/trace/codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <string_view>

namespace sim {
namespace {

constexpr std::size_t NULL_TEXT = 0x6E756C6C;

std::size_t mix(std::size_t seed, std::size_t value) {
    return (seed ^ value) * 0x9E3779B97F4A7C15ULL + (seed >> 29);
}

const char* textAt(std::uint64_t slot) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
}

std::size_t textHash(const char* text) { return std::hash<std::string_view>()(text); }

std::size_t patternHash(const ArgPattern& pattern) {
    switch (pattern.kind) {
        case ArgPattern::Kind::Bits: return pattern.bits;
        case ArgPattern::Kind::Text: return textHash(pattern.text);
        default: return NULL_TEXT;
    }
}

bool samePattern(const ArgPattern& one, const ArgPattern& other) {
    return one.kind == other.kind && one.bits == other.bits &&
           (one.kind != ArgPattern::Kind::Text || std::strcmp(one.text, other.text) == 0);
}

bool matches(const ArgPattern& pattern, std::uint64_t slot) {
    switch (pattern.kind) {
        case ArgPattern::Kind::Any: return true;
        case ArgPattern::Kind::Bits: return static_cast<std::uint32_t>(slot) == pattern.bits;
        case ArgPattern::Kind::Null: return slot == 0;
        case ArgPattern::Kind::Text:
            return slot != 0 && std::strcmp(textAt(slot), pattern.text) == 0;
    }
    return false;
}

std::size_t rowOf(const Answer& answer) { return *codec::nativeRow(answer.hash); }

std::uint32_t shapeOf(std::span<const ArgPattern> patterns) {
    std::uint32_t shape = 0;
    for (std::size_t index = 0; index < patterns.size(); ++index) {
        if (patterns[index].kind != ArgPattern::Kind::Any) shape |= std::uint32_t{1} << index;
    }
    return shape;
}

// The arguments a shape fixes, by their index.
template <typename Each>
bool eachFixed(std::uint32_t shape, Each each) {
    for (std::uint32_t left = shape; left != 0; left &= left - 1) {
        if (!each(static_cast<std::size_t>(std::countr_zero(left)))) return false;
    }
    return true;
}

template <typename Uses>
auto findShape(Uses& shapes, std::uint32_t shape) {
    return std::find_if(shapes.begin(), shapes.end(),
                        [&](const auto& use) { return use.shape == shape; });
}

}  // namespace

std::size_t AnswerIndex::Hasher::operator()(const Key& key) const {
    const std::span<const ArgPattern> patterns = key.session->arguments(*key.answer);
    std::size_t hash = mix(rowOf(*key.answer), key.shape);
    eachFixed(key.shape, [&](std::size_t index) {
        hash = mix(hash, patternHash(patterns[index]));
        return true;
    });
    return hash;
}

std::size_t AnswerIndex::Hasher::operator()(const CallKey& key) const {
    const native::Signature& signature = native::NATIVES[key.row];
    std::size_t hash = mix(key.row, key.shape);
    eachFixed(key.shape, [&](std::size_t index) {
        const std::uint64_t slot = key.arguments[index];
        std::size_t value = static_cast<std::uint32_t>(slot);
        if (signature.parameters[index].kind == native::Kind::Text) {
            value = slot == 0 ? NULL_TEXT : textHash(textAt(slot));
        }
        hash = mix(hash, value);
        return true;
    });
    return hash;
}

bool AnswerIndex::Equal::operator()(const Key& one, const Key& other) const {
    if (one.answer->hash != other.answer->hash || one.shape != other.shape) return false;
    const std::span<const ArgPattern> mine = one.session->arguments(*one.answer);
    const std::span<const ArgPattern> theirs = other.session->arguments(*other.answer);
    return eachFixed(one.shape,
                     [&](std::size_t index) { return samePattern(mine[index], theirs[index]); });
}

bool AnswerIndex::Equal::operator()(const Key& key, const CallKey& call) const {
    if (rowOf(*key.answer) != call.row || key.shape != call.shape) return false;
    const std::span<const ArgPattern> patterns = key.session->arguments(*key.answer);
    return eachFixed(key.shape, [&](std::size_t index) {
        return matches(patterns[index], call.arguments[index]);
    });
}

void AnswerIndex::set(const ParsedSession& session, const Answer& answer, bool pulse) {
    const std::size_t row = rowOf(answer);
    const Key key{&session, &answer, shapeOf(session.arguments(answer))};
    const auto [entry, added] = entries_.try_emplace(key);
    if (added) {
        std::vector<ShapeUse>& shapes = shapes_[row];
        const auto found = findShape(shapes, key.shape);
        if (found != shapes.end()) {
            ++found->entries;
        } else {
            const int fixed = std::popcount(key.shape);
            const auto after = std::find_if(shapes.begin(), shapes.end(), [&](const ShapeUse& use) {
                return std::popcount(use.shape) < fixed;
            });
            shapes.insert(after, ShapeUse{key.shape, 1});
        }
        answeredRows_ |= std::uint64_t{1} << row;
    }
    Setting& setting = pulse ? entry->second.pulse : entry->second.answer;
    setting = Setting{&answer, nextOrder_++};
    if (pulse) pulses_.push_back(entry->first);
}

const Answer* AnswerIndex::find(std::size_t row, std::span<const std::uint64_t> arguments) const {
    if (arguments.size() != native::NATIVES[row].parameterCount) return nullptr;
    const Setting* best = nullptr;
    int bestFixed = 0;
    for (const ShapeUse& use : shapes_[row]) {
        const int fixed = std::popcount(use.shape);
        if (best != nullptr && fixed < bestFixed) break;
        const auto entry = entries_.find(CallKey{row, arguments, use.shape});
        if (entry == entries_.end()) continue;
        for (const Setting* setting : {&entry->second.answer, &entry->second.pulse}) {
            if (setting->answer != nullptr && (best == nullptr || setting->order > best->order)) {
                best = setting;
                bestFixed = fixed;
            }
        }
    }
    return best == nullptr ? nullptr : best->answer;
}

void AnswerIndex::forget(const Key& key, std::size_t row) {
    entries_.erase(key);
    std::vector<ShapeUse>& shapes = shapes_[row];
    const auto found = findShape(shapes, key.shape);
    if (--found->entries == 0) shapes.erase(found);
    if (shapes.empty()) answeredRows_ &= ~(std::uint64_t{1} << row);
}

void AnswerIndex::dropPulses() {
    for (const Key& key : pulses_) {
        const auto entry = entries_.find(key);
        if (entry == entries_.end()) continue;
        entry->second.pulse = Setting{};
        if (entry->second.answer.answer == nullptr) forget(key, rowOf(*key.answer));
    }
    pulses_.clear();
}

void AnswerIndex::clear() {
    entries_.clear();
    for (std::vector<ShapeUse>& shapes : shapes_) shapes.clear();
    pulses_.clear();
    answeredRows_ = 0;
    nextOrder_ = 0;
}

}  // namespace sim
