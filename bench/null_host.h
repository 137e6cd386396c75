// A host that answers every native with zeros and does nothing else: the
// script hook's eight functions and the five Windows functions, for the
// benchmarks, the allocation and thread tests and the frame fuzzer, which
// must see the system's own costs and behaviour without the stand-in's
// tracing. It counts the calls made into it and lets its user see each
// native call and fill in its results.
//
// Everything is fixed-size static storage; nothing here allocates.
#pragma once

#include "host/platform.h"

#include <cstddef>
#include <cstdint>

namespace nullhost {

inline constexpr std::uint32_t START_CLOCK = 1000000;
inline constexpr std::size_t MAX_ARGUMENTS = 16;  // more are dropped
inline constexpr std::size_t RESULT_SLOTS = 4;    // a coordinate takes three

struct Counts {
    std::uint64_t nativeInit;
    std::uint64_t nativePush64;
    std::uint64_t nativeCall;
    std::uint64_t scriptRegister;
    std::uint64_t scriptUnregister;
    std::uint64_t keyboardHandlerRegister;
    std::uint64_t keyboardHandlerUnregister;
    std::uint64_t scriptWait;
    std::uint64_t getTickCount;
    std::uint64_t getPrivateProfileInt;
    std::uint64_t getPrivateProfileString;
    std::uint64_t writePrivateProfileString;
    std::uint64_t shellExecute;

    bool operator==(const Counts&) const = default;
};

struct NativeCall {
    std::uint64_t hash;
    std::size_t argumentCount;
    std::uint64_t arguments[MAX_ARGUMENTS];
};

// Fills in the result of a native call; the result area is all zero when it
// is called, and stays so without a hook.
using AnswerHook = void (*)(const NativeCall& call, std::uint64_t* result);
// Answers GetPrivateProfileIntA; without a hook every key gets its default.
using ProfileHook = UINT (*)(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// No hooks, all counts 0, the clock at START_CLOCK.
void reset();

// A snapshot of the calls made into the host since the last reset.
Counts counts();
void resetCounts();

// The tick clock GetTickCount reads. Safe to read and move from any thread.
std::uint32_t clock();
void setClock(std::uint32_t time);
void advanceClock(std::uint32_t milliseconds);

void setAnswerHook(AnswerHook hook);
void setProfileHook(ProfileHook hook);

// What the system registered, or nullptr.
ScriptFunction registeredScript();
KeyboardHandler registeredKeyboardHandler();

}  // namespace nullhost
