// The check of Korvandel.asi: what `objdump -p` says of the image, and
// whether that is a DLL the real host can load without anything else; and
// from `objdump -d`, whether its calls into the script hook read the import
// slots directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImportedDll {
    std::string name;
    std::vector<std::string> functions;  // in the order of their import slots
    std::optional<std::uint32_t> firstSlot;  // the address of the first slot, from the image base
};

struct PeDescription {
    std::string fileFormat;
    std::optional<std::uint32_t> magic;
    std::optional<std::uint32_t> characteristics;
    std::optional<std::uint64_t> imageBase;
    std::vector<ImportedDll> imports;
};

// The names under which "ScriptHookV.dll" exports its eight functions.
extern const std::vector<std::string> SCRIPT_HOOK_IMPORTS;

// Runs `OBJDUMP -p IMAGE` and returns what it wrote; throws when it fails.
std::string describeImage(const std::string& objdump, const std::string& image);

// The same for `OBJDUMP -d IMAGE`.
std::string disassembleImage(const std::string& objdump, const std::string& image);

PeDescription parseObjdump(std::string_view text);

// One line per fault; none for a good image.
std::vector<std::string> artifactProblems(const PeDescription& image);

// One line per jump stub of a script hook function that the code calls:
// a function declared without dllimport is called through a stub that
// jumps through its import slot, one more jump per call.
std::vector<std::string> stubProblems(const PeDescription& image, std::string_view disassembly);
