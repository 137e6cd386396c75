// The stand-in host's core, as korvandel-sim and the tests drive it.
//
// The core plays the script hook and the game: it loads the system, runs its
// script one frame at a time on a stack of its own, delivers keyboard
// messages and answers natives from the answers a session sets; the trace
// writes down every call into the game. It is one instance per process;
// every function here works on that instance from the host's context (never
// from inside the script).
#pragma once

#include "sim/host/exit_codes.h"
#include "sim/session/session.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr std::uint32_t START_CLOCK = 1000000;

// ---- The game's side ------------------------------------------------------

// Back to the state at the start of a session: the clock at START_CLOCK,
// frame 0, no answers, an empty trace. A loaded plug-in is unloaded and
// loaded again, so that its state too starts afresh. Returns what went
// wrong, or an empty text.
std::string reset();

// Runs `count` frames: each resumes the script until its next scriptWait.
void runFrames(std::uint32_t count);

// Hands the message to every registered keyboard handler.
void deliverKey(const KeyMessage& message);

// From now on `answer` of `session` answers its native (once, for a pulse:
// the next frame only). It replaces an earlier answer of the same kind with
// the same patterns; of the answers that match a call, the one with the
// most patterns other than * wins, then the latest.
void setAnswer(const ParsedSession& session, const Answer& answer, bool pulse);

// The low 32 bits of what the session's answers give a call of the native
// with these arguments now, pulses included; none when no answer matches.
// Nothing is called or traced.
std::optional<std::uint32_t> answeredBits(std::uint64_t hash,
                                          std::span<const std::uint64_t> arguments);

// The tick clock that GetTickCount reads.
std::uint32_t tickClock();
void setTickClock(std::uint32_t time);

// The number of the last frame run; 0 before the first.
std::uint64_t currentFrame();

// What the host is doing in the plug-in right now ("loading", "running the
// script", ...), for the message of a crash or a hang.
const char* currentActivity();

// ---- The plug-in ----------------------------------------------------------

// Loads the library (its load-time initialisation runs), calls its DllMain
// with process attach, and runs the registered script to its first yield.
std::string load(const std::string& path);

// DllMain with process detach, then frees the library and checks that it is
// really gone.
std::string unload();

// Unloads the plug-in and loads it again from the same path.
std::string reload();

bool isLoaded();

// Where korvandel-sim looks for the system when no --plugin is given: the
// system's library in the folder of the running executable.
std::string defaultPluginPath();

// Installs the crash handlers and enables the watchdog that fails a call into
// the plug-in that does not come back within WATCHDOG_SECONDS. Both end the
// process with EXIT_CRASHED or EXIT_HUNG and a message naming the frame.
void installGuards();

// ---- Frames and pictures --------------------------------------------------

// Sees every frame's trace lines as the frame ends, with the tick clock: the
// pictures of snapshots and the live window are drawn from them. The frame is
// seen with the answers it ran with, pulses included.
using FrameHook =
    std::function<void(const std::vector<std::string>& frameLines, std::uint32_t tickNow)>;
void setFrameHook(FrameHook hook);

// Draws the picture of the screen as it stands into a file, with the tick
// clock; returns what went wrong, or an empty text.
using SnapshotHook = std::function<std::string(const std::string& path, std::uint32_t tickNow)>;

// With a directory and a hook set, `snapshot FILE` has the hook draw
// DIRECTORY/FILE; otherwise it does nothing. The hook returns what went
// wrong, without the path, which the error names as messages show a word.
// The trace's file and the recording's are never drawn onto.
void setSnapshots(const std::string& directory, SnapshotHook draw);
std::string takeSnapshot(std::string_view fileName);

}  // namespace sim
