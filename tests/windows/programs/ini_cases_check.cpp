// Holds the INI tables of the stand-in's GetPrivateProfileIntA and
// GetPrivateProfileStringA against the platform's own: each case's text is
// written to a file of its own in the working directory and read back
// through Windows. Prints every case that disagrees and exits 1 if any does.
//
// usage: ini_cases_check.exe ZERO_DEVICE_LINK
//
// ZERO_DEVICE_LINK is a symbolic link to /dev/zero, made beforehand: a
// Windows program cannot make one.
#include "ini_cases.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

bool isCharacterDevice(const char* path) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool device = GetFileType(file) == FILE_TYPE_CHAR;
    CloseHandle(file);
    return device;
}

// A file name per case: Windows may keep a file it read in a cache.
std::string caseFile(int number) {
    std::string path = "./ini-case-" + std::to_string(number) + ".ini";
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.c_str());
    return path;
}

bool writeCase(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::printf("cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !isCharacterDevice(argv[1])) {
        std::printf("usage: ini_cases_check.exe ZERO_DEVICE_LINK (a link to /dev/zero)\n");
        return 2;
    }
    const std::string zeroDeviceLink = argv[1];
    int disagreements = 0;
    int number = 0;
    for (const IniCase& c : INI_CASES) {
        std::string path = caseFile(++number);
        if (c.path == IniPath::ZeroDeviceLink) path = zeroDeviceLink;
        if (c.path == IniPath::Folder && !CreateDirectoryA(path.c_str(), nullptr)) {
            std::printf("cannot make the folder %s\n", path.c_str());
            return 2;
        }
        if (c.text != nullptr && !writeCase(path, iniFileBytes(c))) return 2;
        const UINT result = GetPrivateProfileIntA(c.section, c.key, c.defaultValue, path.c_str());
        if (c.path == IniPath::Folder) {
            RemoveDirectoryA(path.c_str());
        } else if (c.path == IniPath::File) {
            DeleteFileA(path.c_str());
        }
        if (result != c.expected) {
            std::printf("%s: Windows gives %u, the table %u\n", c.what, result, c.expected);
            ++disagreements;
        }
    }
    for (const IniStringCase& c : INI_STRING_CASES) {
        const std::string path = caseFile(++number);
        if (c.text != nullptr && !writeCase(path, c.text)) return 2;
        char buffer[64] = "unwritten";
        const DWORD length = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer,
                                                      c.size, path.c_str());
        DeleteFileA(path.c_str());
        if (std::strcmp(buffer, c.expected) != 0 || length != std::strlen(c.expected)) {
            std::printf("%s: Windows gives \"%s\" (%lu), the table \"%s\"\n", c.what, buffer,
                        static_cast<unsigned long>(length), c.expected);
            ++disagreements;
        }
    }
    std::printf("%d of %d cases agree\n", number - disagreements, number);
    return disagreements == 0 ? 0 : 1;
}
