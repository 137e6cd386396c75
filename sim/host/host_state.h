// The host's record, kept by its life (host.cpp) and read and written by
// the script hook's functions (sim/imports/script_hook.cpp).
#pragma once

#include "sim/host/answers.h"
#include "sim/host/host.h"
#include "sim/host/instance.h"
#include "src/host/platform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace sim {

inline constexpr std::size_t RESULT_SLOTS = 8;
inline constexpr std::size_t COORDINATE_AXES = 3;
// What the host is doing, compared by address: each is one array for every
// file, where a pointer to a literal might differ from file to file.
inline constexpr char IDLE[] = "in the host";
inline constexpr char RUNNING_SCRIPT[] = "running the script";

using DllEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

// Whether a native called now is taken: on the host's thread while the
// script runs or the host itself calls (a test), never in another call into
// the plug-in; never on another thread. Read by every call, so it is one
// load of the thread's own.
[[gnu::tls_model("initial-exec")]] extern constinit thread_local bool nativesTaken;

struct Host {
    Host() { nativesTaken = true; }

    // The thread that plays the game: the script runs on it, and a test's
    // calls come from it.
    std::thread::id thread = std::this_thread::get_id();
    std::uint32_t clock = START_CLOCK;
    std::uint64_t frame = 0;
    const char* activity = IDLE;

    AnswerIndex answers;

    std::uint64_t resultArea[RESULT_SLOTS] = {};

    ScriptFunction script = nullptr;
    bool scriptStarted = false;
    std::vector<KeyboardHandler> handlers;

    void* library = nullptr;
    std::string libraryPath;
    DllEntry entry = nullptr;

    FrameHook frameHook;
    std::string snapshotDirectory;
    SnapshotHook drawSnapshot;
};

inline Host& host() { return Instance<Host>::get(); }

// `row` is the native's row in the definition, as codec::nativeRow finds it.
inline const Answer* findAnswer(const Host& h, std::optional<std::size_t> row,
                                std::span<const std::uint64_t> arguments) {
    if (!row || !h.answers.answers(*row)) return nullptr;
    return h.answers.find(*row, arguments);
}

inline void writeResult(const Answer& answer, std::uint64_t* area) {
    switch (answer.result) {
        case native::Kind::None: break;
        case native::Kind::Integer:
        case native::Kind::Boolean:
        case native::Kind::Handle:
        case native::Kind::Float: area[0] = answer.bits[0]; break;
        case native::Kind::Coordinate: std::copy_n(answer.bits, COORDINATE_AXES, area); break;
        case native::Kind::Text: area[0] = reinterpret_cast<std::uintptr_t>(answer.text); break;
    }
}

inline bool pluginIsCalling() { return host().activity != IDLE; }

inline bool onHostThread(const Host& h) { return std::this_thread::get_id() == h.thread; }

}  // namespace sim
