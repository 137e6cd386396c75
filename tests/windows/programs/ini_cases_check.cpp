// Holds the INI tables of the stand-in's GetPrivateProfileIntA,
// GetPrivateProfileStringA and WritePrivateProfileStringA against the
// platform's own: each case's text is written to a file of its own in the
// working directory, read back or written through Windows, and the written
// file read back byte for byte. Holds the stand-in's ANSI code page against
// the platform's too. Prints every case that disagrees and exits 1 if any
// does.
//
// usage: ini_cases_check.exe ZERO_DEVICE_LINK FIFO
//
// ZERO_DEVICE_LINK is a symbolic link to /dev/zero and FIFO a FIFO, both
// made beforehand: a Windows program cannot make them.
#include "ini_cases.h"
#include "sim/imports/code_page_1252.h"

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

// The file's bytes; none when it does not exist.
bool readCase(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.clear();
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.append(block, got);
    }
    std::fclose(file);
    return true;
}

// A text with its bytes outside printable ASCII as \xNN.
std::string shown(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char escape[8];
        if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\n') {
            text += "\\n";
        } else if (byte < ' ' || byte > '~' || byte == '\\') {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return text;
}

int checkIntCases(int& number, const std::string& zeroDeviceLink, const std::string& fifo) {
    int disagreements = 0;
    for (const IniCase& c : INI_CASES) {
        std::string path = caseFile(++number);
        if (c.path == IniPath::ZeroDeviceLink) path = zeroDeviceLink;
        if (c.path == IniPath::Fifo) path = fifo;
        if (c.path == IniPath::Folder && !CreateDirectoryA(path.c_str(), nullptr)) {
            std::printf("cannot make the folder %s\n", path.c_str());
            return -1;
        }
        if (c.text != nullptr && !writeCase(path, iniFileBytes(c))) return -1;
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
    return disagreements;
}

int checkStringCases(int& number) {
    int disagreements = 0;
    for (const IniStringCase& c : INI_STRING_CASES) {
        const std::string path = caseFile(++number);
        if (c.text != nullptr && !writeCase(path, iniFileBytes(c))) return -1;
        char buffer[64] = "unwritten";
        const DWORD length =
            GetPrivateProfileStringA(c.section, c.key, c.defaultValue,
                                     c.nullBuffer ? nullptr : buffer, c.size, path.c_str());
        DeleteFileA(path.c_str());
        const std::string_view got(buffer, expectedBuffer(c).size());
        if (got != expectedBuffer(c) || length != expectedResult(c)) {
            std::printf("%s: Windows gives \"%s\" (%lu), the table \"%s\" (%u)\n", c.what,
                        shown(got).c_str(), static_cast<unsigned long>(length),
                        shown(expectedBuffer(c)).c_str(), expectedResult(c));
            ++disagreements;
        }
    }
    return disagreements;
}

int checkWriteCases(int& number) {
    int disagreements = 0;
    for (const IniWriteCase& c : INI_WRITE_CASES) {
        const std::string path = caseFile(++number);
        if (c.path == IniPath::Folder && !CreateDirectoryA(path.c_str(), nullptr)) {
            std::printf("cannot make the folder %s\n", path.c_str());
            return -1;
        }
        if (c.before != nullptr && !writeCase(path, bytesBefore(c))) return -1;
        for (std::size_t i = 0; i < writeCount(c); ++i) {
            const IniWrite& w = c.writes[i];
            const BOOL result = WritePrivateProfileStringA(w.section, w.key, w.value, path.c_str());
            if (result != w.result) {
                std::printf("%s: write %u gives %d on Windows, %d in the table\n", c.what,
                            static_cast<unsigned>(i + 1), result, w.result);
                ++disagreements;
            }
        }
        if (c.path == IniPath::Folder) {
            RemoveDirectoryA(path.c_str());
            continue;
        }
        std::string after;
        const bool exists = readCase(path, after);
        DeleteFileA(path.c_str());
        const bool expectedToExist = c.before != nullptr || c.after != nullptr;
        if (exists != expectedToExist || (exists && after != bytesAfter(c))) {
            const std::string left = exists ? shown(after) : "(no file)";
            const std::string wanted = expectedToExist ? shown(bytesAfter(c)) : "(no file)";
            std::printf("%s: Windows leaves \"%s\", the table \"%s\"\n", c.what, left.c_str(),
                        wanted.c_str());
            ++disagreements;
        }
    }
    return disagreements;
}

// Every character of the Basic Multilingual Plane and every byte, through
// the platform's conversions and the stand-in's table.
int checkCodePage(int& number) {
    int disagreements = 0;
    for (unsigned code = 1; code <= 0xFFFF; ++code) {
        const WCHAR character = static_cast<WCHAR>(code);
        char byte = 0;
        ++number;
        if (WideCharToMultiByte(1252, 0, &character, 1, &byte, 1, nullptr, nullptr) != 1 ||
            static_cast<std::uint8_t>(byte) != sim::cp1252::fromUnicode(character)) {
            std::printf("U+%04X: Windows gives byte 0x%02X, the table 0x%02X\n", code,
                        static_cast<std::uint8_t>(byte), sim::cp1252::fromUnicode(character));
            ++disagreements;
        }
    }
    for (unsigned value = 1; value <= 0xFF; ++value) {
        const char byte = static_cast<char>(value);
        WCHAR character = 0;
        ++number;
        if (MultiByteToWideChar(1252, 0, &byte, 1, &character, 1) != 1 ||
            character != sim::cp1252::toUnicode(static_cast<std::uint8_t>(value))) {
            std::printf("byte 0x%02X: Windows gives U+%04X, the table U+%04X\n", value, character,
                        sim::cp1252::toUnicode(static_cast<std::uint8_t>(value)));
            ++disagreements;
        }
    }
    return disagreements;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !isCharacterDevice(argv[1])) {
        std::printf(
            "usage: ini_cases_check.exe ZERO_DEVICE_LINK FIFO (a link to /dev/zero, a FIFO)\n");
        return 2;
    }
    if (GetACP() != 1252) {
        std::printf("the ANSI code page is %u, not the table's 1252\n", GetACP());
        return 2;
    }
    int number = 0;
    int disagreements = 0;
    for (const int found : {checkIntCases(number, argv[1], argv[2]), checkStringCases(number),
                            checkWriteCases(number), checkCodePage(number)}) {
        if (found < 0) return 2;
        disagreements += found;
    }
    std::printf("%d of %d cases agree\n", number - disagreements, number);
    return disagreements == 0 ? 0 : 1;
}
