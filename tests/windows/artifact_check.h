// The check of Korvandel.asi: what `objdump -p` says of the image, and
// whether that is a DLL the real host can load without anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImportedDll {
    std::string name;
    std::vector<std::string> functions;
};

struct PeDescription {
    std::string fileFormat;
    std::optional<std::uint32_t> magic;
    std::optional<std::uint32_t> characteristics;
    std::vector<ImportedDll> imports;
};

// The names under which "ScriptHookV.dll" exports its eight functions.
extern const std::vector<std::string> SCRIPT_HOOK_IMPORTS;

// Runs `OBJDUMP -p IMAGE` and returns what it wrote; throws when it fails.
std::string describeImage(const std::string& objdump, const std::string& image);

PeDescription parseObjdump(std::string_view text);

// One line per fault; none for a good image.
std::vector<std::string> artifactProblems(const PeDescription& image);
