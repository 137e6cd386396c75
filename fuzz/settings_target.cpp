// Settings files of any content, read at load: loadKeyBindings reads the
// input through the null host, which answers each GetPrivateProfileIntA
// with the stand-in's INI reader run on the input in memory. Whatever the
// file holds, each key gets what its value stands for, or its default; a
// file that names no section "Controls" gives every default; each key is
// read once, in the table's order, from the settings file; and a key bound
// to any code is held and released as the keyboard table says.
#include "targets.h"

#include "input/bindings.h"
#include "input/keyboard.h"
#include "null_host.h"
#include "sim/imports/ini.h"
#include "sim/trace/trace.h"

#include <cstring>
#include <string_view>

namespace {

struct Read {
    LPCSTR section;
    LPCSTR key;
    int defaultValue;
    LPCSTR fileName;
};

std::string_view fileBytes;
Read reads[std::size(BINDING_ROWS)];
std::size_t readCount = 0;

UINT readFromInput(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    if (readCount < std::size(reads)) reads[readCount] = {section, key, defaultValue, fileName};
    ++readCount;
    return sim::readProfileIntFromBytes(fileBytes, section, key, defaultValue);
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

bool same(LPCSTR a, LPCSTR b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

int fuzzSettings(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nullhost::reset();
    nullhost::setProfileHook(readFromInput);
    fileBytes = text;
    readCount = 0;
    loadKeyBindings();
    fuzzCheck(readCount == std::size(BINDING_ROWS), "each key is read once");

    const bool noSection = !mentionsControls(text);
    for (std::size_t i = 0; i < std::size(BINDING_ROWS); ++i) {
        const BindingRow& b = BINDING_ROWS[i];
        const Read& read = reads[i];
        fuzzCheck(same(read.section, SETTINGS_SECTION) && same(read.key, b.name) &&
                      read.defaultValue == b.defaultKey && same(read.fileName, SETTINGS_FILE),
                  "each read names the section, the key, its default and the settings file");
        const DWORD bound = keyBindings.*b.field;
        const unsigned expected =
            sim::readProfileIntFromBytes(text, SETTINGS_SECTION, b.name, b.defaultKey);
        fuzzCheck(bound == expected, "each key is stored as the file gives it");
        if (noSection) {
            fuzzCheck(bound == static_cast<unsigned>(b.defaultKey),
                      "without a section Controls every key has its default");
        }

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
