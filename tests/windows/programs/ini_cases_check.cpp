// Holds the INI table of the stand-in's GetPrivateProfileIntA against the
// platform's own: each case's text is written to a file of its own in the
// working directory and read back through Windows. Prints every case that
// disagrees and exits 1 if any does.
//
// usage: ini_cases_check.exe
#include "ini_cases.h"

#include <cstdio>
#include <string>
#include <windows.h>

int main() {
    int disagreements = 0;
    int number = 0;
    for (const IniCase& c : INI_CASES) {
        // A file name per case: Windows may keep a file it read in a cache.
        const std::string path = "./ini-case-" + std::to_string(++number) + ".ini";
        DeleteFileA(path.c_str());
        if (c.text != nullptr) {
            const std::string_view bytes = iniFileBytes(c);
            std::FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
                std::fclose(file) != 0) {
                std::printf("cannot write %s\n", path.c_str());
                return 2;
            }
        }
        const UINT result = GetPrivateProfileIntA(c.section, c.key, c.defaultValue, path.c_str());
        DeleteFileA(path.c_str());
        if (result != c.expected) {
            std::printf("%s: Windows gives %u, the table %u\n", c.what, result, c.expected);
            ++disagreements;
        }
    }
    std::printf("%d of %d cases agree\n", number - disagreements, number);
    return disagreements == 0 ? 0 : 1;
}
