// Settings files of any content, read at load: the input is written as
// ./Korvandel.ini and loadKeyBindings reads it through the stand-in's
// GetPrivateProfileIntA. Whatever the file holds, each key gets what its
// value stands for, or its default; a file that names no section
// "Controls" gives every default; the trace has one line per read; and a
// key bound to any code is held and released as the keyboard table says.
#include "targets.h"

#include "input/bindings.h"
#include "input/keyboard.h"
#include "sim/core/host.h"
#include "sim/core/ini.h"
#include "sim/core/trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

char scratchPattern[] = "/tmp/korvandel-fuzz-settings-XXXXXX";

void removeScratchFolder() {
    const std::string file = std::string(scratchPattern) + "/" + SETTINGS_FILE;
    std::remove(file.c_str());
    rmdir(scratchPattern);
}

// A folder of the run's own, made once and removed at exit, where the
// settings file is written.
const std::string& scratchFolder() {
    static const std::string folder = [] {
        fuzzCheck(mkdtemp(scratchPattern) != nullptr, "a scratch folder can be made");
        std::atexit(removeScratchFolder);
        return std::string(scratchPattern);
    }();
    return folder;
}

bool mentionsControls(std::string_view text) {
    constexpr std::string_view name = "controls";
    for (std::size_t at = 0; at + name.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < name.size() && (text[at + i] | 0x20) == name[i]) ++i;
        if (i == name.size()) return true;
    }
    return false;
}

void readInFolder(const std::string& folder) {
    char previous[4096];
    fuzzCheck(getcwd(previous, sizeof previous) != nullptr, "the working folder is known");
    fuzzCheck(chdir(folder.c_str()) == 0, "the scratch folder can be entered");
    loadKeyBindings();
    fuzzCheck(chdir(previous) == 0, "the working folder can be entered again");
}

}  // namespace

int fuzzSettings(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string& folder = scratchFolder();
    const std::string path = folder + "/" + SETTINGS_FILE;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    fuzzCheck(file != nullptr, "the settings file can be written");
    fuzzCheck(std::fwrite(text.data(), 1, text.size(), file) == text.size(),
              "the settings file is written whole");
    std::fclose(file);

    sim::takeTrace();
    readInFolder(folder);
    const std::vector<std::string> trace = sim::takeTrace();
    fuzzCheck(trace.size() == std::size(BINDING_ROWS), "one trace line per key read");

    const bool noSection = !mentionsControls(text);
    for (std::size_t i = 0; i < std::size(BINDING_ROWS); ++i) {
        const BindingRow& b = BINDING_ROWS[i];
        const DWORD bound = keyBindings.*b.field;
        const auto value = sim::findProfileValue(text, SETTINGS_SECTION, b.name);
        const unsigned expected = value ? sim::profileValueToInt(*value, b.defaultKey)
                                        : static_cast<unsigned>(b.defaultKey);
        fuzzCheck(bound == expected, "each key is stored as the file gives it");
        if (noSection) {
            fuzzCheck(bound == static_cast<unsigned>(b.defaultKey),
                      "without a section Controls every key has its default");
        }
        const std::string line = "GetPrivateProfileIntA \"Controls\" \"" + std::string(b.name) +
                                 "\" " + std::to_string(b.defaultKey) +
                                 " \"./Korvandel.ini\" = " + std::to_string(bound);
        fuzzCheck(trace[i].substr(trace[i].find(' ') + 1) == line, "the trace names each read");

        resetKeyState(bound);
        onKeyboardMessage(bound, 1, 0, 0, 0, 0, 0);
        fuzzCheck(isKeyDown(bound) == (bound < KEY_TABLE_SIZE), "a bound key below 255 is held");
        onKeyboardMessage(bound, 1, 0, 0, 0, 1, 1);
        fuzzCheck(isKeyJustUp(bound) == (bound < KEY_TABLE_SIZE),
                  "a bound key below 255 is released");
        resetKeyState(bound);
    }
    return 0;
}
