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
// own once its script has stopped, while the host runs frames without one.
// The refusal's message is "PROGRAM: refused in frame " and then `tail`.
struct OutsideCall {
    const char* what;
    std::string session;
    std::string tail;
    bool threaded;  // frame 2 reads the thread's value, and the script stops
};

inline const std::string OUTSIDE_SCRIPT_RULE =
    ", a call the game would not take: the game takes calls only from the script\n";
inline const std::string PLAYER_PED_ID_TEXT =
    "PLAYER_PED_ID (" + nativeText(native::Id::PLAYER_PED_ID, Naming::Hash) + ")";

// The settings with which the test plug-in's DllMain calls PLAYER_PED_ID,
// and the end of the refusal's message.
inline constexpr const char* DLLMAIN_CALL_SETTINGS = "[Test]\nCounter Base=4242\n";
inline const std::string DLLMAIN_CALL_FAULT =
    ": " + PLAYER_PED_ID_TEXT + " called outside the script" + OUTSIDE_SCRIPT_RULE;

inline std::vector<OutsideCall> outsideCalls() {
    const std::string& rule = OUTSIDE_SCRIPT_RULE;
    const std::string& player = PLAYER_PED_ID_TEXT;
    const auto thread = [&](int waits) {
        return "frame\n" + modeLine(13) + "\n" + valueLines(static_cast<std::uint64_t>(waits)) +
               "\nframe\nframe 4294967295\n";
    };
    return {
        {"a native from the keyboard handler",
         "frame\n" + modeLine(14) + "\nframe\nkey 65 down\nframe\n",
         "2, in the keyboard handler: " + player + " called outside the script" + rule, false},
        {"a native from a thread", thread(0),
         ", in the host: " + player + " called from a thread of its own" + rule, true},
        {"scriptWait from a thread", thread(1),
         ", in the host: scriptWait(0) called from a thread of its own" + rule, true},
    };
}

// A misbehaviour that the stand-in refuses, by both hosts' words after
// "refused in frame 2, running the script: ".
struct Refusal {
    int mode;
    std::uint64_t value;
    std::string fault;
};

// Each check at its edges: the high half of an integer, boolean, handle or
// float with one bit set or all; a boolean of 2 or -1; one argument too few
// and too many; a scriptWait of anything but 0.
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
    return {
        {4, 1, wait("1")},
        {4, 2, wait("2")},
        {4, 0xFFFFFFFF, wait("4294967295")},
        {7, 2, miscount(2, "0.5 0.25")},
        {7, 4, miscount(4, "0.5 0.25 0 0x0000000000000000")},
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
    };
}

}  // namespace simtest
