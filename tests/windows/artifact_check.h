// The check of Korvandel.asi: what `objdump -p` says of the image, and
// whether that is a DLL the real host can load without anything else; and
// the version resource that Windows shows in the file's properties; and,
// from `objdump -d`, whether its calls into the script hook read the import
// slots directly; and whether the file is small and free of the natives'
// names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImportedDll {
    std::string name;
    std::vector<std::string> functions;      // in the order of their import slots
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

// The version resource (VS_VERSIONINFO) of an image: the numbers of its
// fixed part and the texts of its first string table.
struct VersionResource {
    std::array<std::uint16_t, 4> fileVersion{};
    std::array<std::uint16_t, 4> productVersion{};
    std::map<std::string, std::string> strings;
};

// None when the image has no version resource; throws when the image or
// the resource is damaged.
std::optional<VersionResource> readVersionResource(std::string_view image);

// What the resource must say: the version as "MAJOR.MINOR.PATCH", the
// product's name, and the file's name ("NAME.asi").
struct ExpectedVersion {
    std::string version;
    std::string productName;
    std::string fileName;
};

// One line per fault of the image's version resource; none for a good one.
std::vector<std::string> versionProblems(std::string_view image, const ExpectedVersion& expected);

// The most bytes Korvandel.asi may take.
inline constexpr std::size_t MAX_IMAGE_BYTES = 96 * 1024;

// One line per fault of the file's bytes: more than MAX_IMAGE_BYTES, or a
// native's name or parameter text from the table of natives, which the DLL
// has no use for (it calls each native by its hash alone).
std::vector<std::string> contentProblems(std::string_view image);

// The whole file, as bytes; throws when it cannot be read.
std::string readImageFile(const std::string& path);

// One line per jump stub of a script hook function that the code calls:
// a function declared without dllimport is called through a stub that
// jumps through its import slot, one more jump per call.
std::vector<std::string> stubProblems(const PeDescription& image, std::string_view disassembly);
