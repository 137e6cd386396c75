// The stand-in host's core, as korvandel-sim and the tests drive it.
//
// The core plays the script hook and the game: it loads the system, runs its
// script one frame at a time on a stack of its own, delivers keyboard
// messages, answers natives from the answers a session sets, and writes down
// every call into the game as one trace line. It is one instance per
// process; every function here works on that instance from the host's
// context (never from inside the script).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr std::uint32_t START_CLOCK = 1000000;
inline constexpr unsigned WATCHDOG_SECONDS = 5;

// Exit codes of korvandel-sim.
inline constexpr int EXIT_SESSION_RAN = 0;
inline constexpr int EXIT_RUN_FAILED = 1;  // the plug-in could not be loaded or unloaded
inline constexpr int EXIT_MALFORMED = 2;   // bad arguments, unreadable or malformed session
inline constexpr int EXIT_CRASHED = 3;
inline constexpr int EXIT_HUNG = 4;

// ---- The table of natives -------------------------------------------------

// Argument types, one letter each: I a 32-bit integer, handle or boolean,
// F a 32-bit float, S the address of text.
inline constexpr char ARG_INT = 'I';
inline constexpr char ARG_FLOAT = 'F';
inline constexpr char ARG_TEXT = 'S';

enum class ResultType : char { None = '-', Int = 'I', Float = 'F', Coordinate = 'C', Text = 'S' };

struct NativeInfo {
    std::uint64_t hash;
    const char* name;       // for readers of the table; the trace prints the hash
    const char* arguments;  // one letter per argument in push order
    ResultType result;
};

std::span<const NativeInfo> nativeTable();
const NativeInfo* findNative(std::uint64_t hash);

// ---- Session commands -----------------------------------------------------

// One argument of an answer: any value, a 32-bit pattern (integer or float),
// a text or the null address.
struct ArgPattern {
    enum class Kind { Any, Bits, Text, Null };
    Kind kind = Kind::Any;
    std::uint32_t bits = 0;
    std::string text;

    bool operator==(const ArgPattern&) const = default;
};

// An answer's result, already converted to the native's result type.
struct AnswerResult {
    ResultType type = ResultType::None;
    std::uint32_t bits = 0;                     // Int, Float
    float coordinate[3] = {0.0f, 0.0f, 0.0f};  // Coordinate
    std::optional<std::string> text;            // Text; none for null
};

struct Command {
    enum class Kind { Frame, Wait, Clock, Key, KeyMessage, Answer, Pulse, Reload, Unload, Snapshot, Model };
    Kind kind = Kind::Frame;
    int line = 0;
    std::uint32_t value = 0;  // Frame: count; Wait: milliseconds; Clock: time; Model: on
    // Key, KeyMessage: the handler's seven arguments.
    std::uint32_t key = 0;
    std::uint16_t repeats = 0;
    std::uint8_t scanCode = 0;
    int isExtended = 0;
    int isWithAlt = 0;
    int wasDownBefore = 0;
    int isUpNow = 0;
    // Answer, Pulse.
    std::uint64_t hash = 0;
    std::vector<ArgPattern> arguments;
    AnswerResult result;
    // Snapshot.
    std::string fileName;
};

struct SessionError {
    int line = 0;
    std::string message;
};

struct ParsedSession {
    std::vector<Command> commands;
    std::optional<SessionError> error;  // set when a line is malformed; commands then is empty
};

// Reads and checks a whole session; lines are numbered from 1.
ParsedSession parseSession(std::string_view text);

// Carries out one command. Returns what went wrong, or an empty text.
std::string execute(const Command& command);

// Parses one session line and carries it out. Returns what is wrong with the
// line or what went wrong running it, or an empty text.
std::string runLine(std::string_view line);

// ---- Host state -----------------------------------------------------------

// Back to the state at the start of a session: the clock at START_CLOCK,
// frame 0, no answers, an empty trace. A loaded plug-in is unloaded and
// loaded again, so that its state too starts afresh. Returns what went
// wrong, or an empty text.
std::string reset();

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

// The trace lines recorded since the last call, each with its frame number.
// With a trace output set, lines go there instead and nothing is recorded.
std::vector<std::string> takeTrace();
void setTraceOutput(std::FILE* output);  // nullptr: record for takeTrace
void flushTrace();

// ---- The plug-in ----------------------------------------------------------

// Loads the library (its load-time initialisation runs), calls its DllMain
// with process attach, and runs the registered script to its first yield.
std::string load(const std::string& path);

// DllMain with process detach, then frees the library and checks that it is
// really gone.
std::string unload();

bool isLoaded();

// Where korvandel-sim looks for the system when no --plugin is given: the
// system's library in the folder of the running executable.
std::string defaultPluginPath();

// Installs the crash handlers and enables the watchdog that fails a call into
// the plug-in that does not come back within WATCHDOG_SECONDS. Both end the
// process with EXIT_CRASHED or EXIT_HUNG and a message naming the frame.
void installGuards();

// ---- Snapshots ------------------------------------------------------------

// How pictures of the screen are made. With a snapshot directory set, the
// host hands each frame's trace lines, as the frame ends, to `frameEnded`,
// and `snapshot FILE` asks `draw` for DIRECTORY/FILE. Both get the tick
// clock. `draw` returns what went wrong, or an empty text. Without a
// directory, or without hooks, `snapshot` does nothing.
struct SnapshotHooks {
    std::function<void(const std::vector<std::string>& frameLines, std::uint32_t tickNow)>
        frameEnded;
    std::function<std::string(const std::string& path, std::uint32_t tickNow)> draw;
};

void setSnapshotDirectory(const std::string& directory);
void setSnapshotHooks(SnapshotHooks hooks);

// Sees every frame's trace lines as the frame ends, whatever the snapshot
// directory: the live window draws each frame from them.
using FrameObserver =
    std::function<void(const std::vector<std::string>& frameLines, std::uint32_t tickNow)>;
void setFrameObserver(FrameObserver observer);

}  // namespace sim
