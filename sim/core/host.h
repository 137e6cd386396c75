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
#include <deque>
#include <functional>
#include <memory>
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
inline constexpr int EXIT_REFUSED = 5;  // the plug-in called something the game would read wrongly
inline constexpr int EXIT_LEAKED = 6;   // sanitizer builds: LeakSanitizer found a leak at the end

// ---- The table of natives -------------------------------------------------

// Argument types, one letter each: I a 32-bit integer, handle or boolean,
// F a 32-bit float, S the address of text.
inline constexpr char ARG_INT = 'I';
inline constexpr char ARG_FLOAT = 'F';
inline constexpr char ARG_TEXT = 'S';

enum class ResultType : char { None = '-', Int = 'I', Float = 'F', Coordinate = 'C', Text = 'S' };

struct NativeInfo {
    std::uint64_t hash;
    const char* name;       // as the game names it; the trace prints it with names on
    const char* arguments;  // one letter per argument in push order
    ResultType result;
};

std::span<const NativeInfo> nativeTable();
const NativeInfo* findNative(std::uint64_t hash);
const NativeInfo* findNativeNamed(std::string_view name);

// ---- Session commands -----------------------------------------------------

// One argument of an answer: any value, a 32-bit pattern (integer or float),
// a text or the null address.
struct ArgPattern {
    enum class Kind : std::uint8_t { Any, Bits, Text, Null };
    Kind kind = Kind::Any;
    std::uint32_t bits = 0;
    std::string text;

    bool operator==(const ArgPattern&) const = default;
};

// An answer's result, already converted to the native's result type.
struct AnswerResult {
    ResultType type = ResultType::None;
    std::uint32_t bits = 0;                    // Int, Float
    float coordinate[3] = {0.0f, 0.0f, 0.0f};  // Coordinate
    std::optional<std::string> text;           // Text; none for null
};

// The keyboard handler's seven arguments.
struct KeyMessage {
    std::uint32_t key = 0;
    std::uint16_t repeats = 0;
    std::uint8_t scanCode = 0;
    int isExtended = 0;
    int isWithAlt = 0;
    int wasDownBefore = 0;
    int isUpNow = 0;
};

// An answer or a pulse.
struct AnswerCommand {
    std::uint64_t hash = 0;
    std::vector<ArgPattern> arguments;
    AnswerResult result;
};

// One command in 12 bytes, so that a long session stays small: what a
// command needs beyond one number is a row of one of the session's tables,
// which ParsedSession reads out.
struct Command {
    enum class Kind : std::uint8_t {
        Frame,
        Wait,
        Clock,
        Key,
        KeyMessage,
        Answer,
        Pulse,
        Reload,
        Unload,
        Snapshot,
        Model
    };
    int line = 0;
    // Frame: count; Wait: milliseconds; Clock: time; Key: the key code; Model: on;
    // KeyMessage, Answer, Pulse, Snapshot: the row of its table.
    std::uint32_t value = 0;
    Kind kind = Kind::Frame;
    bool up = false;  // Key: a release
};

struct SessionError {
    int line = 0;
    std::string message;
};

// Texts, each kept NUL-terminated, in blocks that never move.
class TextStore {
public:
    const char* add(std::string_view text);

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

struct ParsedSession {
    std::deque<Command> commands;
    std::optional<SessionError> error;  // set when a line is malformed; commands then is empty

    KeyMessage keyMessage(const Command& command) const;      // Key, KeyMessage
    AnswerCommand answer(const Command& command) const;       // Answer, Pulse
    std::string_view fileName(const Command& command) const;  // Snapshot

    // The tables, in rows of a few bytes each.
    struct Pattern {
        const char* text = nullptr;  // Text
        std::uint32_t bits = 0;      // Bits
        ArgPattern::Kind kind = ArgPattern::Kind::Any;
    };
    struct Answer {
        std::uint64_t hash = 0;
        std::uint32_t firstPattern = 0;
        std::uint8_t patternCount = 0;
        ResultType type = ResultType::None;
        std::uint32_t bits[3] = {};  // Int and Float: the first; Coordinate: x, y and z
        const char* text = nullptr;  // Text; nullptr for null
    };
    std::deque<KeyMessage> keyMessages;
    std::deque<Answer> answers;
    std::deque<Pattern> patterns;
    std::deque<std::string_view> fileNames;  // whole, though a word may hold a NUL byte
    TextStore texts;
};

// Reads and checks a whole session; lines are numbered from 1.
ParsedSession parseSession(std::string_view text);

// Carries out one command of `session`. Returns what went wrong, or an empty text.
std::string execute(const ParsedSession& session, const Command& command);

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
// With names on, a native's name stands in a trace line in place of its hash.
void setTraceNames(bool names);

// Lines go out to the trace output in large blocks. flushTrace writes out
// every complete line and flushes the output; closeTrace does that and
// closes it. After a failed write nothing more is written, and execute and
// closeTrace return what failed.
void flushTrace();
std::string closeTrace();

// For the crash and hang handlers, which may have stopped the host anywhere:
// the complete trace lines not yet written out and the stream they go to
// (nullptr for none). Every earlier line has gone out, the stream flushed,
// so the handlers write these with the system's own write call.
struct PendingTrace {
    std::string_view lines;
    std::FILE* output = nullptr;
};
PendingTrace pendingTrace();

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
