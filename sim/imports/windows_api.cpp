// The Windows functions the system uses, where the stand-in provides them
// (on Windows the platform's own run and leave no trace line).
#include "sim/host/host.h"
#include "sim/imports/ini.h"
#include "sim/trace/trace.h"
#include "src/host/platform.h"

#include <initializer_list>

namespace {

// ShellExecuteA reports success with a value above 32.
constexpr std::uintptr_t SHELL_EXECUTE_DONE = 42;

// Each text after a blank, `null` for a null one.
void writeTexts(sim::codec::LineBuffer& line, std::initializer_list<LPCSTR> texts) {
    for (LPCSTR text : texts) {
        line.push(' ');
        sim::codec::writeText(line, text);
    }
}

}  // namespace

DWORD GetTickCount() { return sim::tickClock(); }

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    const UINT result = sim::readProfileInt(section, key, defaultValue, fileName);
    sim::codec::LineBuffer& line = sim::beginTraceLine();
    line.append("GetPrivateProfileIntA ");
    sim::codec::writeText(line, section);
    line.push(' ');
    sim::codec::writeText(line, key);
    line.push(' ');
    sim::codec::writeInt(line, defaultValue);
    line.push(' ');
    sim::codec::writeText(line, fileName);
    line.append(" = ");
    sim::codec::writeUnsigned(line, result);
    sim::endTraceLine();
    return result;
}

// Like GetTickCount, it leaves no trace line: the trace holds the key-binding
// reads only, so that the menu's settings change no trace of a run without
// them.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
    return sim::readProfileString(section, key, defaultValue, buffer, size, fileName);
}

// The settings file changes on disk at once, as under Windows.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    const BOOL result = sim::writeProfileString(section, key, value, fileName) ? 1 : 0;
    sim::codec::LineBuffer& line = sim::beginTraceLine();
    line.append("WritePrivateProfileStringA");
    writeTexts(line, {section, key, value, fileName});
    line.append(" = ");
    sim::codec::writeInt(line, result);
    sim::endTraceLine();
    return result;
}

HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCommand) {
    sim::codec::LineBuffer& line = sim::beginTraceLine();
    line.append("ShellExecuteA ");
    if (window == nullptr) {
        line.append(sim::codec::NULL_WORD);
    } else {
        sim::codec::writeHex64(line, reinterpret_cast<std::uintptr_t>(window));
    }
    writeTexts(line, {verb, file, parameters, directory});
    line.push(' ');
    sim::codec::writeInt(line, showCommand);
    sim::endTraceLine();
    return reinterpret_cast<HINSTANCE>(SHELL_EXECUTE_DONE);
}
