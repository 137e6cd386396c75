// The trace lines that one pass of the test plug-in's script writes.
#pragma once

#include "host/native_list.h"
#include "support/natives.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simtest {

// How a session or a trace names a native: by its hash, as the protocol
// does by default, or by its name, as with --names.
enum class Naming { Hash, Name };

inline std::string nativeText(native::Id id, Naming naming) {
    return naming == Naming::Name ? std::string(native::signature(id).name) : support::hashText(id);
}

struct PluginPass {
    Naming naming = Naming::Hash;
    int frame = 1;
    int counter = 1;
    std::string player = "0";
    std::string x = "0", y = "0", z = "0";
    std::string heading = "0";
    std::string version = "null";
    // The last keyboard message, shown in the first pass after it came.
    std::optional<std::string> outline;   // key repeats scan extended alt
    std::optional<std::string> subtitle;  // wasDown isUp
};

inline PluginPass pass(int frame, int counter) {
    PluginPass p;
    p.frame = frame;
    p.counter = counter;
    return p;
}

inline PluginPass keyPass(int frame, int counter, const std::string& outline,
                          const std::string& subtitle) {
    PluginPass p = pass(frame, counter);
    p.outline = outline;
    p.subtitle = subtitle;
    return p;
}

inline std::vector<std::string> passLines(const PluginPass& p) {
    using native::Id;
    const auto line = [&p](Id id, const std::string& arguments = "") {
        return std::to_string(p.frame) + " " + nativeText(id, p.naming) +
               (arguments.empty() ? "" : " " + arguments);
    };
    std::vector<std::string> lines = {
        line(Id::ADD_TEXT_COMPONENT_INTEGER, std::to_string(p.counter)),
        line(Id::PLAYER_PED_ID),
        line(Id::GET_ENTITY_COORDS, p.player + " 1"),
        line(Id::END_TEXT_COMMAND_DISPLAY_TEXT, p.x + " " + p.y + " 0"),
        line(Id::GET_ENTITY_HEADING, p.player),
        line(Id::SET_TEXT_SCALE, p.z + " " + p.heading),
        line(Id::GET_ONLINE_VERSION),
        line(Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME, p.version),
    };
    if (p.outline) {
        lines.push_back(line(Id::SET_TEXT_EDGE, *p.outline));
        lines.push_back(line(Id::END_TEXT_COMMAND_PRINT, p.subtitle.value_or("0 0")));
    }
    lines.push_back(line(Id::IS_CONTROL_PRESSED, "0 999"));
    return lines;
}

inline std::vector<std::string> loadLines(int frame, unsigned counterBase) {
    const std::string f = std::to_string(frame) + " ";
    return {
        f + "GetPrivateProfileIntA \"Test\" \"Counter Base\" 0 \"./Korvandel.ini\" = " +
            std::to_string(counterBase),
        f + "scriptRegister",
        f + "keyboardHandlerRegister",
    };
}

inline std::vector<std::string> unloadLines(int frame) {
    const std::string f = std::to_string(frame) + " ";
    return {f + "scriptUnregister", f + "keyboardHandlerUnregister"};
}

inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A session of every kind of command, run by the tests of both hosts with
// "Counter Base=10" in the settings file, naming its natives as `naming` says.
inline std::string wholeSession(Naming naming) {
    using native::Id;
    return "# a session of every kind of command\n"
           "answer " +
           nativeText(Id::PLAYER_PED_ID, naming) +
           " = 3\n"
           "answer " +
           nativeText(Id::GET_ENTITY_COORDS, naming) +
           " * * = 0.16 0.1765 -1\n"
           "pulse " +
           nativeText(Id::GET_ONLINE_VERSION, naming) +
           " = \"1.0\"\n"
           "frame 2\n"
           "wait 100\n"
           "clock 5\n"
           "key 119 down   # F8\n"
           "snapshot ignored.png\n"
           "frame\n"
           "keymsg 98 3 80 1 0 1 1\n"
           "reload\n"
           "frame\n"
           "unload\n"
           "# only comments now\n";
}

// The trace of wholeSession, with `loadAt` the lines of a load in a frame
// (the Linux stand-in traces the settings read, the platform's own does
// not), naming its natives as `naming` says.
template <typename LoadLines>
std::vector<std::string> wholeSessionTrace(LoadLines loadAt, Naming naming) {
    PluginPass answered = pass(1, 11);
    answered.naming = naming;
    answered.player = "3";
    answered.x = "0.16";
    answered.y = "0.1765";
    answered.z = "-1";
    answered.version = "\"1.0\"";
    PluginPass second = answered;
    second.frame = 2;
    second.counter = 12;
    second.version = "null";
    PluginPass third = second;
    third.frame = 3;
    third.counter = 13;
    third.outline = "119 1 0 0 0";
    // The reload drops the keyboard message the old load saw last.
    PluginPass afterReload = second;
    afterReload.frame = 4;
    afterReload.counter = 11;
    return joined({loadAt(0), passLines(answered), passLines(second), passLines(third),
                   unloadLines(3), loadAt(3), passLines(afterReload), unloadLines(4)});
}

// The session line that picks the test plug-in's misbehaviour for the next
// frame.
inline std::string modeLine(int mode) {
    return "pulse IS_CONTROL_PRESSED 0 999 = " + std::to_string(mode);
}

// The session lines that give the next frame's misbehaviour its value.
inline std::string valueLines(std::uint64_t value) {
    return "pulse IS_CONTROL_PRESSED 0 997 = " + std::to_string(value >> 32) +
           "\npulse IS_CONTROL_PRESSED 0 998 = " + std::to_string(value & 0xFFFFFFFFu);
}

// The trace lines of a misbehaviour reading its value in `frame`.
inline std::vector<std::string> valueReadLines(int frame) {
    const std::string line =
        std::to_string(frame) + " " + nativeText(native::Id::IS_CONTROL_PRESSED, Naming::Hash);
    return {line + " 0 997", line + " 0 998"};
}

// A call that the test plug-in makes from outside its script: from its
// keyboard handler, in frame 2, the last to run; or from a thread of its
// own once its script has stopped, while the host runs frames without one;
// or, in a storm, from eight threads at once while the script goes on. The
// refusal's message is "PROGRAM: refused in frame " and then `tail`.
struct OutsideCall {
    std::string what;
    std::string session;
    std::string tail;
    // The lines after frame 2's pass; in a storm, the host's thread is
    // stopped anywhere, and the trace is whole lines of the run it would be.
    std::vector<std::string> traced;
    bool storm = false;
};

inline const std::string SCRIPT_ONLY_RULE =
    ", a call the game would not take: the game takes calls only from the script\n";
inline const std::string GAME_THREAD_RULE =
    ", a call the hook would not take: it takes calls only on the game's thread\n";
inline const std::string PLAYER_PED_ID_TEXT =
    "PLAYER_PED_ID (" + nativeText(native::Id::PLAYER_PED_ID, Naming::Hash) + ")";

// The calls the test plug-in makes from outside its script, by the number
// its value gives each, with the rule that refuses it.
struct ForeignCall {
    std::string call;
    const std::string& rule;
};
inline const ForeignCall FOREIGN_CALLS[] = {
    {PLAYER_PED_ID_TEXT, SCRIPT_ONLY_RULE},
    {"scriptWait(0)", SCRIPT_ONLY_RULE},
    {"nativePush64", SCRIPT_ONLY_RULE},
    {"nativeCall", SCRIPT_ONLY_RULE},
    {"keyboardHandlerRegister", GAME_THREAD_RULE},
    {"keyboardHandlerUnregister", GAME_THREAD_RULE},
    {"scriptRegister", GAME_THREAD_RULE},
    {"scriptUnregister", GAME_THREAD_RULE},
};
inline constexpr std::uint64_t THREAD_STORM = 0x100;
inline constexpr std::size_t HANDLER_CALLS = 3;  // the first three, from the keyboard handler

inline std::vector<OutsideCall> outsideCalls() {
    const auto thread = [](std::uint64_t value) {
        return "frame\n" + modeLine(13) + "\n" + valueLines(value) + "\nframe\nframe 4294967295\n";
    };
    std::vector<OutsideCall> calls;
    for (std::size_t which = 0; which < std::size(FOREIGN_CALLS); ++which) {
        const ForeignCall& c = FOREIGN_CALLS[which];
        if (which < HANDLER_CALLS) {
            calls.push_back(
                {c.call + " from the keyboard handler",
                 "frame\n" + modeLine(14) + "\n" + valueLines(which) +
                     "\nframe\nkey 65 down\nframe\n",
                 "2, in the keyboard handler: " + c.call + " called outside the script" + c.rule,
                 valueReadLines(2)});
        }
        calls.push_back({c.call + " from a thread", thread(which),
                         ", in the host: " + c.call + " called from a thread of its own" + c.rule,
                         joined({valueReadLines(2), {"2 scriptUnregister"}})});
        calls.push_back({c.call + " from a storm of threads", thread(which | THREAD_STORM),
                         ": " + c.call + " called from a thread of its own" + c.rule,
                         valueReadLines(2), true});
    }
    return calls;
}

// `first`, and then the plug-in's passes from frame 3 to `last`.
inline std::vector<std::string> passesTo(int last, std::vector<std::string> first) {
    for (int frame = 3; frame <= last; ++frame)
        first = joined({first, passLines(pass(frame, frame))});
    return first;
}

// The run's trace, `first` and then the plug-in's passes from frame 3 on,
// as far as `lines` goes: that `lines` is whole lines of it.
inline std::vector<std::string> runUpTo(const std::vector<std::string>& lines,
                                        std::vector<std::string> first) {
    for (int frame = 3; first.size() < lines.size(); ++frame) {
        first = joined({first, passLines(pass(frame, frame))});
    }
    first.resize(lines.size());
    return first;
}

// What the test plug-in's DllMain does wrong with a counter base from 4242
// on: the session, the exit, and the message after "PROGRAM: " with WHERE
// for what the host was doing (each host names its own) and PLUGIN for the
// plug-in's path.
struct DllMainFault {
    const char* what;
    unsigned base;
    bool detach;  // the fault is in the detach of `unload`, after one frame
    int exitCode;
    std::string message;
    bool unregisters = false;  // the attach fails, and the detach follows at once
};

inline std::string dllMainSettings(unsigned base) {
    return "[Test]\nCounter Base=" + std::to_string(base) + "\n";
}

inline std::vector<DllMainFault> dllMainFaults() {
    const auto refused = [](const std::string& call) {
        return "refused in frame WHERE: " + call + " called outside the script" + SCRIPT_ONLY_RULE;
    };
    const std::string hung = "the plug-in did not come back within 5 s in frame WHERE\n";
    return {
        {"a native at the attach", 4242, false, 5, refused(PLAYER_PED_ID_TEXT)},
        {"nativePush64 at the attach", 4243, false, 5, refused("nativePush64")},
        {"scriptWait at the attach", 4244, false, 5, refused("scriptWait(0)")},
        {"a native at the detach", 4245, true, 5, refused(PLAYER_PED_ID_TEXT)},
        {"an attach that returns FALSE", 4246, false, 1,
         "cannot load PLUGIN: its DllMain returned FALSE for the process attach\n", true},
        {"an attach that hangs", 4247, false, 4, hung},
        {"a detach that hangs", 4248, true, 4, hung},
    };
}

inline std::string withWords(std::string message, const std::string& where,
                             const std::string& plugin) {
    for (const auto& [word, text] :
         {std::pair<std::string, std::string>{"WHERE", where}, {"PLUGIN", plugin}}) {
        if (const std::size_t at = message.find(word); at != std::string::npos) {
            message.replace(at, word.size(), text);
        }
    }
    return message;
}

// The session lines of a run whose passes sleep `milliseconds` each from
// frame 3 on, for `frames` frames, and whose next frame then hangs.
inline std::string slowThenHangSession(std::uint64_t milliseconds, int frames) {
    return "frame\n" + modeLine(21) + "\n" + valueLines(milliseconds) + "\nframe\nframe " +
           std::to_string(frames) + "\n" + modeLine(2) + "\nframe\n";
}

// A misbehaviour that the stand-in refuses, by both hosts' words after
// "refused in frame 2, running the script: ".
struct Refusal {
    int mode;
    std::uint64_t value;
    std::string fault;
    std::vector<std::string> traced = {};  // after the value is read
};

// Each check at its edges: the high half of an integer, boolean, handle or
// float with one bit set or all; a boolean of 2 or -1, the first argument
// too; one argument too few and too many, as many as a native may take, and
// one push more, with a call or without; a push or a call without
// nativeInit; a native after the script's scriptUnregister; a second
// scriptRegister; a scriptWait of anything but 0.
inline std::vector<Refusal> refusals() {
    using native::Id;
    const std::string displayText = nativeText(Id::END_TEXT_COMMAND_DISPLAY_TEXT, Naming::Hash);
    const std::string integer = "ADD_TEXT_COMPONENT_INTEGER (" +
                                nativeText(Id::ADD_TEXT_COMPONENT_INTEGER, Naming::Hash) +
                                ") argument 1 (int value) is ";
    const std::string highHalf =
        "; an integer, boolean or handle goes with its high 32 bits zero\n  the call: " +
        nativeText(Id::ADD_TEXT_COMPONENT_INTEGER, Naming::Hash) + " ";
    const auto argument = [](Id id, int index, const std::string& parameter,
                             const std::string& slot, const std::string& rule,
                             const std::string& arguments) {
        return std::string(native::signature(id).name) + " (" + nativeText(id, Naming::Hash) +
               ") argument " + std::to_string(index) + " (" + parameter + ") is " + slot + "; " +
               rule + "\n  the call: " + nativeText(id, Naming::Hash) + " " + arguments + "\n";
    };
    const std::string floatRule = "a float goes as its 32-bit pattern with the high 32 bits zero";
    const std::string booleanRule = "a boolean is 0 or 1";
    const std::string highRule = "an integer, boolean or handle goes with its high 32 bits zero";
    const auto wait = [](const std::string& value) {
        return "scriptWait(" + value + "); the script waits with 0, which is one frame";
    };
    const auto miscount = [&](int count, const std::string& arguments) {
        return "END_TEXT_COMMAND_DISPLAY_TEXT (" + displayText + ") got " + std::to_string(count) +
               " arguments, the game reads 3\n  the call: " + displayText + " " + arguments + "\n";
    };
    const auto pushPast = [](Id id) {
        return "nativePush64 of argument 14 for " + std::string(native::signature(id).name) + " (" +
               nativeText(id, Naming::Hash) + "); no native of the game reads more than 13";
    };
    std::string thirteen = "0.5 0.25 0";
    for (int extra = 3; extra < 13; ++extra) thirteen += " 0x0000000000000000";
    return {
        {4, 1, wait("1")},
        {4, 2, wait("2")},
        {4, 0xFFFFFFFF, wait("4294967295")},
        {7, 2, miscount(2, "0.5 0.25")},
        {7, 4, miscount(4, "0.5 0.25 0 0x0000000000000000")},
        {7, 13, miscount(13, thirteen)},
        {7, 14, pushPast(Id::END_TEXT_COMMAND_DISPLAY_TEXT)},
        {7, 40, pushPast(Id::END_TEXT_COMMAND_DISPLAY_TEXT)},
        {15, 14, pushPast(Id::ADD_TEXT_COMPONENT_INTEGER)},
        {15, 40, pushPast(Id::ADD_TEXT_COMPONENT_INTEGER)},
        {16, 0, "nativeCall without a nativeInit before it"},
        {16, 1, "nativePush64 without a nativeInit before it"},
        {17,
         0,
         PLAYER_PED_ID_TEXT + " called after the script's scriptUnregister" + SCRIPT_ONLY_RULE,
         {"2 scriptUnregister"}},
        {18, 0,
         "scriptRegister while a script is registered; the hook runs one script per plug-in"},
        {9, std::uint64_t{1} << 32, integer + "0x0000000100000000" + highHalf + "0\n"},
        {9, std::uint64_t{1} << 48, integer + "0x0001000000000000" + highHalf + "0\n"},
        {9, std::uint64_t{1} << 63, integer + "0x8000000000000000" + highHalf + "0\n"},
        {9, 0xFFFFFFFF00000000, integer + "0xFFFFFFFF00000000" + highHalf + "0\n"},
        {9, 0xFFFFFFFFFFFFFFF7, integer + "0xFFFFFFFFFFFFFFF7" + highHalf + "-9\n"},
        {11, 0xDEADBEEF3F000000,
         argument(Id::SET_TEXT_SCALE, 1, "float scale", "0xDEADBEEF3F000000", floatRule,
                  "0.5 0.5")},
        {11, std::uint64_t{1} << 32,
         argument(Id::SET_TEXT_SCALE, 1, "float scale", "0x0000000100000000", floatRule, "0 0.5")},
        {11, std::uint64_t{1} << 63,
         argument(Id::SET_TEXT_SCALE, 1, "float scale", "0x8000000000000000", floatRule, "0 0.5")},
        {12, 2,
         argument(Id::GET_ENTITY_COORDS, 2, "BOOL alive", "0x0000000000000002", booleanRule,
                  "0 2")},
        {12, 0xFFFFFFFF,
         argument(Id::GET_ENTITY_COORDS, 2, "BOOL alive", "0x00000000FFFFFFFF", booleanRule,
                  "0 -1")},
        {12, std::uint64_t{1} << 32 | 1,
         argument(Id::GET_ENTITY_COORDS, 2, "BOOL alive", "0x0000000100000001", highRule, "0 1")},
        {20, 2,
         argument(Id::SET_TEXT_CENTRE, 1, "BOOL align", "0x0000000000000002", booleanRule, "2")},
    };
}

}  // namespace simtest
