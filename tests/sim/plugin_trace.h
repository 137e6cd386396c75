// The trace lines that one pass of the test plug-in's script writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace simtest {

struct PluginPass {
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
    const std::string f = std::to_string(p.frame) + " ";
    std::vector<std::string> lines = {
        f + "0x03B504CF259931BC " + std::to_string(p.counter),
        f + "0xD80958FC74E988A6",
        f + "0x3FEF770D40960D5A " + p.player + " 1",
        f + "0xCD015E5BB0D96A57 " + p.x + " " + p.y,
        f + "0xE83D4F9BA2A38914 " + p.player,
        f + "0x07C837F9A01C34C9 " + p.z + " " + p.heading,
        f + "0xFCA9373EF340AC0A",
        f + "0x6C188BE134E074AA " + p.version,
    };
    if (p.outline) {
        lines.push_back(f + "0x441603240D202FA6 " + *p.outline);
        lines.push_back(f + "0x9D77056A530643F6 " + p.subtitle.value_or("0 0"));
    }
    lines.push_back(f + "0xF3A21BCD95725A4A 0 999");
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
// "Counter Base=10" in the settings file.
inline constexpr const char* WHOLE_SESSION =
    "# a session of every kind of command\n"
    "answer 0xD80958FC74E988A6 = 3\n"
    "answer 0x3FEF770D40960D5A * * = 0.16 0.1765 -1\n"
    "pulse 0xFCA9373EF340AC0A = \"1.0\"\n"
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

// The trace of WHOLE_SESSION, with `loadAt` the lines of a load in a frame:
// the Linux stand-in traces the settings read, the platform's own does not.
template <typename LoadLines>
std::vector<std::string> wholeSessionTrace(LoadLines loadAt) {
    PluginPass answered = pass(1, 11);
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

}  // namespace simtest
