// The check of Korvandel.asi, read from the headers and import tables that
// `objdump -p` prints and the code that `objdump -d` prints, and of its
// version resource and the rest of its bytes, read from the file itself.
#include "artifact_check.h"
#include "support/run.h"

#include "host/native_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

const std::vector<std::string> SCRIPT_HOOK_IMPORTS = {
    "?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z",
    "?scriptUnregister@@YAXP6AXXZ@Z",
    "?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z",
    "?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z",
    "?scriptWait@@YAXK@Z",
    "?nativeInit@@YAX_K@Z",
    "?nativePush64@@YAX_K@Z",
    "?nativeCall@@YAPEA_KXZ",
};

namespace {

constexpr std::string_view X86_64_FORMAT = "pei-x86-64";
constexpr std::uint32_t PE32_PLUS_MAGIC = 0x20b;
constexpr std::uint32_t IMAGE_FILE_DLL = 0x2000;
constexpr std::string_view SCRIPT_HOOK_DLL = "scripthookv.dll";

// Windows' own DLLs the plug-in may use: nothing a player has to install.
constexpr std::array<std::string_view, 4> SYSTEM_DLLS = {"kernel32.dll", "shell32.dll",
                                                         "user32.dll", "msvcrt.dll"};
constexpr std::string_view UCRT_API_SET_PREFIX = "api-ms-win-crt-";

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool isAllowedDll(const std::string& name) {
    const std::string lower = lowerCase(name);
    return lower == SCRIPT_HOOK_DLL ||
           std::find(SYSTEM_DLLS.begin(), SYSTEM_DLLS.end(), lower) != SYSTEM_DLLS.end() ||
           lower.starts_with(UCRT_API_SET_PREFIX);
}

std::string hex(std::uint64_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// Little-endian reads that refuse to leave the file.
struct Bytes {
    std::string_view data;

    std::uint32_t read(std::size_t at, std::size_t size) const {
        if (at > data.size() || size > data.size() - at) {
            throw std::runtime_error("damaged image: a read at " +
                                     hex(static_cast<std::uint32_t>(at)) + " passes its end");
        }
        std::uint32_t value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(data[at + i]);
        return value;
    }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(read(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return read(at, 4); }
};

constexpr std::uint32_t PE_SIGNATURE = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t RT_VERSION = 16;
constexpr std::uint32_t RESOURCE_DIRECTORY_INDEX = 2;
constexpr std::uint32_t SUBDIRECTORY_FLAG = 0x80000000;
constexpr std::uint32_t FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD;

// The file offset of an address of the loaded image.
std::size_t fileOffset(const Bytes& file, std::size_t sections, std::size_t count,
                       std::uint32_t rva) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t header = sections + 40 * i;
        const std::uint32_t address = file.u32(header + 12);
        const std::uint32_t size = std::max(file.u32(header + 8), file.u32(header + 16));
        if (rva >= address && rva - address < size) return file.u32(header + 20) + (rva - address);
    }
    throw std::runtime_error("damaged image: address " + hex(rva) + " lies in no section");
}

// The first entry of a resource directory, or the entry with the given id.
std::optional<std::uint32_t> resourceEntry(const Bytes& file, std::size_t resources,
                                           std::uint32_t directory,
                                           std::optional<std::uint16_t> id) {
    const std::size_t at = resources + directory;
    const std::size_t entries = std::size_t{file.u16(at + 12)} + file.u16(at + 14);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = at + 16 + 8 * i;
        const std::uint32_t name = file.u32(entry);
        if (!id || ((name & SUBDIRECTORY_FLAG) == 0 && name == *id)) return file.u32(entry + 4);
    }
    return std::nullopt;
}

// One node of VS_VERSIONINFO: length, value length, type, key, value and
// children, each part aligned to 32 bits from the start of the resource.
struct VersionNode {
    std::size_t start;
    std::size_t end;
    std::string key;
    std::size_t value;
    std::size_t valueLength;  // in bytes for binary values, in characters for texts
    bool isText;
    std::size_t children;
};

std::size_t aligned(std::size_t offset, std::size_t base) {
    return base + (offset - base + 3) / 4 * 4;
}

// UTF-16 text up to its NUL; characters beyond ASCII read as '?'.
std::string utf16Text(const Bytes& file, std::size_t at, std::size_t end, std::size_t& after) {
    std::string text;
    for (;; at += 2) {
        if (at + 2 > end)
            throw std::runtime_error("damaged version resource: a text without its end");
        const std::uint16_t unit = file.u16(at);
        if (unit == 0) break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    after = at + 2;
    return text;
}

VersionNode versionNode(const Bytes& file, std::size_t at, std::size_t limit, std::size_t base) {
    VersionNode node{};
    node.start = at;
    const std::uint16_t length = file.u16(at);
    if (length < 6 || length > limit - at) {
        throw std::runtime_error("damaged version resource: a node of length " +
                                 std::to_string(length));
    }
    node.end = at + length;
    node.valueLength = file.u16(at + 2);
    node.isText = file.u16(at + 4) == 1;
    std::size_t afterKey = 0;
    node.key = utf16Text(file, at + 6, node.end, afterKey);
    node.value = aligned(afterKey, base);
    const std::size_t valueBytes = node.isText ? 2 * node.valueLength : node.valueLength;
    if (node.value + valueBytes > node.end) {
        throw std::runtime_error("damaged version resource: the value of \"" + node.key +
                                 "\" passes its node");
    }
    node.children = aligned(node.value + valueBytes, base);
    return node;
}

template <typename Visit>
void forEachChild(const Bytes& file, const VersionNode& parent, std::size_t base, Visit visit) {
    for (std::size_t at = parent.children; at + 6 <= parent.end;) {
        const VersionNode child = versionNode(file, at, parent.end, base);
        visit(child);
        at = aligned(child.end, base);
    }
}

std::array<std::uint16_t, 4> versionNumbers(std::uint32_t high, std::uint32_t low) {
    return {static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high),
            static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low)};
}

std::string versionText(const std::array<std::uint16_t, 4>& numbers) {
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
           std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
}

// Runs `OBJDUMP OPTION IMAGE` and returns what it wrote.
std::string runObjdump(const std::string& objdump, const std::string& option,
                       const std::string& image) {
    const support::RunResult run = support::run({{objdump, option, image}});
    if (run.exitCode == support::NOT_STARTED) throw std::runtime_error("cannot run " + objdump);
    if (run.exitCode != 0) {
        throw std::runtime_error(objdump + " " + option + " " + image + " failed: " + run.err);
    }
    return run.out;
}

}  // namespace

std::string describeImage(const std::string& objdump, const std::string& image) {
    return runObjdump(objdump, "-p", image);
}

std::string disassembleImage(const std::string& objdump, const std::string& image) {
    return runObjdump(objdump, "-d", image);
}

PeDescription parseObjdump(std::string_view text) {
    static const std::regex fileFormat(R"(^\S.*:\s+file format (\S+)\s*$)");
    static const std::regex characteristics(R"(^Characteristics\s+0x([0-9a-fA-F]+))");
    static const std::regex magic(R"(^Magic\s+([0-9a-fA-F]+))");
    static const std::regex imageBase(R"(^ImageBase\s+([0-9a-fA-F]+))");
    // A row of the import directory, before its DLL's name: the last
    // column is the address of the DLL's first import slot.
    static const std::regex directoryRow(
        R"(^ [0-9a-fA-F]{8}\t[0-9a-fA-F]{8} [0-9a-fA-F]{8} [0-9a-fA-F]{8} [0-9a-fA-F]{8} ([0-9a-fA-F]{8}))");
    static const std::regex dllName(R"(^\tDLL Name: (.+?)\s*$)");
    static const std::regex importedFunction(R"(^\t[0-9a-fA-F]+\s+\d+\s+(\S+))");

    PeDescription image;
    ImportedDll* currentDll = nullptr;
    std::optional<std::uint32_t> nextFirstSlot;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            currentDll = nullptr;
        } else if (std::regex_search(line, match, dllName)) {
            currentDll =
                &image.imports.emplace_back(ImportedDll{match[1].str(), {}, nextFirstSlot});
            nextFirstSlot.reset();
        } else if (std::regex_search(line, match, directoryRow)) {
            nextFirstSlot = static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16));
        } else if (currentDll != nullptr) {
            if (std::regex_search(line, match, importedFunction)) {
                currentDll->functions.push_back(match[1].str());
            }
        } else if (std::regex_search(line, match, fileFormat)) {
            image.fileFormat = match[1].str();
        } else if (std::regex_search(line, match, characteristics)) {
            image.characteristics =
                static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16));
        } else if (std::regex_search(line, match, magic)) {
            image.magic = static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16));
        } else if (std::regex_search(line, match, imageBase)) {
            image.imageBase = std::stoull(match[1].str(), nullptr, 16);
        }
    }
    return image;
}

std::vector<std::string> artifactProblems(const PeDescription& image) {
    std::vector<std::string> problems;
    if (image.fileFormat != X86_64_FORMAT) {
        problems.push_back("not a PE image for x86-64: file format \"" + image.fileFormat + "\"");
    }
    if (image.magic != PE32_PLUS_MAGIC) {
        problems.push_back("not PE32+: optional header magic " +
                           (image.magic ? hex(*image.magic) : std::string("missing")));
    }
    if (!image.characteristics || (*image.characteristics & IMAGE_FILE_DLL) == 0) {
        problems.push_back("not a DLL: characteristics " + (image.characteristics
                                                                ? hex(*image.characteristics)
                                                                : std::string("missing")));
    }

    const ImportedDll* scriptHook = nullptr;
    for (const ImportedDll& dll : image.imports) {
        if (!isAllowedDll(dll.name)) {
            problems.push_back("imports " + dll.name + ", which is not one of Windows' own DLLs");
        }
        if (lowerCase(dll.name) == SCRIPT_HOOK_DLL) {
            if (scriptHook != nullptr) problems.push_back("imports " + dll.name + " twice");
            scriptHook = &dll;
        }
    }
    if (scriptHook == nullptr) {
        problems.push_back("does not import ScriptHookV.dll");
        return problems;
    }
    for (const std::string& expected : SCRIPT_HOOK_IMPORTS) {
        const auto count =
            std::count(scriptHook->functions.begin(), scriptHook->functions.end(), expected);
        if (count == 0) problems.push_back("does not import " + expected + " from ScriptHookV.dll");
        if (count > 1) problems.push_back("imports " + expected + " more than once");
    }
    for (const std::string& function : scriptHook->functions) {
        if (std::find(SCRIPT_HOOK_IMPORTS.begin(), SCRIPT_HOOK_IMPORTS.end(), function) ==
            SCRIPT_HOOK_IMPORTS.end()) {
            problems.push_back("imports " + function +
                               " from ScriptHookV.dll, which it does not export");
        }
    }
    return problems;
}

std::optional<VersionResource> readVersionResource(std::string_view image) {
    const Bytes file{image};
    if (file.u16(0) != 0x5A4D) throw std::runtime_error("not a PE image: no MZ header");
    const std::size_t pe = file.u32(0x3C);
    if (file.u32(pe) != PE_SIGNATURE) throw std::runtime_error("not a PE image: no PE signature");
    const std::size_t sectionCount = file.u16(pe + 6);
    const std::size_t optionalHeader = pe + 24;
    const std::size_t sections = optionalHeader + file.u16(pe + 20);
    if (file.u16(optionalHeader) != PE32_PLUS_MAGIC) throw std::runtime_error("not a PE32+ image");
    if (file.u32(optionalHeader + 108) <= RESOURCE_DIRECTORY_INDEX) return std::nullopt;
    const std::uint32_t resourceRva = file.u32(optionalHeader + 112 + 8 * RESOURCE_DIRECTORY_INDEX);
    if (resourceRva == 0) return std::nullopt;
    const std::size_t resources = fileOffset(file, sections, sectionCount, resourceRva);

    // Type, then name, then language: the first of each below RT_VERSION.
    std::optional<std::uint32_t> entry = resourceEntry(file, resources, 0, RT_VERSION);
    for (int level = 0; level < 2 && entry; ++level) {
        if ((*entry & SUBDIRECTORY_FLAG) == 0)
            throw std::runtime_error("damaged resource directory");
        entry = resourceEntry(file, resources, *entry & ~SUBDIRECTORY_FLAG, std::nullopt);
    }
    if (!entry) return std::nullopt;
    if ((*entry & SUBDIRECTORY_FLAG) != 0) throw std::runtime_error("damaged resource directory");
    const std::size_t start =
        fileOffset(file, sections, sectionCount, file.u32(resources + *entry));
    const std::size_t size = file.u32(resources + *entry + 4);
    if (start > image.size() || size > image.size() - start) {
        throw std::runtime_error("damaged image: the version resource passes its end");
    }

    const VersionNode root = versionNode(file, start, start + size, start);
    if (root.key != "VS_VERSION_INFO")
        throw std::runtime_error("the version resource is no VS_VERSIONINFO");
    if (root.valueLength < 52 || file.u32(root.value) != FIXED_FILE_INFO_SIGNATURE) {
        throw std::runtime_error("the version resource has no VS_FIXEDFILEINFO");
    }
    VersionResource version;
    version.fileVersion = versionNumbers(file.u32(root.value + 8), file.u32(root.value + 12));
    version.productVersion = versionNumbers(file.u32(root.value + 16), file.u32(root.value + 20));
    bool tableRead = false;
    forEachChild(file, root, start, [&](const VersionNode& info) {
        if (info.key != "StringFileInfo") return;
        forEachChild(file, info, start, [&](const VersionNode& table) {
            if (tableRead) return;
            tableRead = true;
            forEachChild(file, table, start, [&](const VersionNode& text) {
                std::size_t after = 0;
                version.strings[text.key] = text.valueLength == 0
                                                ? std::string()
                                                : utf16Text(file, text.value, text.end, after);
            });
        });
    });
    return version;
}

std::vector<std::string> versionProblems(std::string_view image, const ExpectedVersion& expected) {
    std::optional<VersionResource> version;
    try {
        version = readVersionResource(image);
    } catch (const std::exception& error) {
        return {error.what()};
    }
    if (!version) return {"has no version resource"};

    std::vector<std::string> problems;
    const std::string fixed = expected.version + ".0";
    if (versionText(version->fileVersion) != fixed) {
        problems.push_back("file version " + versionText(version->fileVersion) + ", not " + fixed);
    }
    if (versionText(version->productVersion) != fixed) {
        problems.push_back("product version " + versionText(version->productVersion) + ", not " +
                           fixed);
    }
    const std::pair<const char*, std::string> texts[] = {
        {"FileVersion", expected.version},
        {"ProductVersion", expected.version},
        {"ProductName", expected.productName},
        {"OriginalFilename", expected.fileName},
    };
    for (const auto& [key, wanted] : texts) {
        const auto found = version->strings.find(key);
        if (found == version->strings.end()) {
            problems.push_back(std::string("no ") + key + " text");
        } else if (found->second != wanted) {
            problems.push_back(std::string(key) + " \"" + found->second + "\", not \"" + wanted +
                               "\"");
        }
    }
    const auto description = version->strings.find("FileDescription");
    if (description == version->strings.end() || description->second.empty()) {
        problems.push_back("no FileDescription text");
    }
    const auto copyright = version->strings.find("LegalCopyright");
    if (copyright == version->strings.end() ||
        copyright->second.find("MIT License") == std::string::npos) {
        problems.push_back("LegalCopyright does not name the MIT License");
    }
    return problems;
}

std::vector<std::string> contentProblems(std::string_view image) {
    std::vector<std::string> problems;
    if (image.size() > MAX_IMAGE_BYTES) {
        problems.push_back(std::to_string(image.size()) + " bytes, more than the " +
                           std::to_string(MAX_IMAGE_BYTES) + " allowed");
    }
    for (const native::Signature& signature : native::NATIVES) {
        if (image.find(signature.name) != std::string_view::npos) {
            problems.push_back("holds the name of native " + std::string(signature.name));
        }
        if (!signature.parameterText.empty() &&
            image.find(signature.parameterText) != std::string_view::npos) {
            problems.push_back("holds the parameter text of native " + std::string(signature.name));
        }
    }
    return problems;
}

std::string readImageFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> stubProblems(const PeDescription& image, std::string_view disassembly) {
    constexpr std::uint64_t SLOT_BYTES = 8;
    // The script hook's import slots, each with the function it holds.
    std::map<std::uint64_t, std::string> slots;
    for (const ImportedDll& dll : image.imports) {
        if (lowerCase(dll.name) != SCRIPT_HOOK_DLL || !dll.firstSlot || !image.imageBase) continue;
        for (std::size_t index = 0; index < dll.functions.size(); ++index) {
            slots[*image.imageBase + *dll.firstSlot + index * SLOT_BYTES] = dll.functions[index];
        }
    }
    if (slots.empty()) return {"cannot find the import slots of ScriptHookV.dll"};

    // "ADDRESS: BYTES jmp *OFFSET(%rip) # SLOT" jumps through a slot: a stub
    // if other code calls or jumps to ADDRESS, else a tail call.
    static const std::regex slotJump(
        R"(^\s*([0-9a-f]+):\s[^\t]*\t(?:rex\.W )?jmp\s+\*-?0x[0-9a-f]+\(%rip\)\s+# 0x([0-9a-f]+))");
    static const std::regex directTransfer(R"(\t(?:call|jmp)\s+0x([0-9a-f]+)\s*$)");
    std::map<std::uint64_t, std::string> jumpsThroughSlots;
    std::map<std::uint64_t, int> transfersTo;
    std::istringstream lines{std::string(disassembly)};
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, slotJump)) {
            const auto slot = slots.find(std::stoull(match[2].str(), nullptr, 16));
            if (slot != slots.end()) {
                jumpsThroughSlots[std::stoull(match[1].str(), nullptr, 16)] = slot->second;
            }
        } else if (std::regex_search(line, match, directTransfer)) {
            ++transfersTo[std::stoull(match[1].str(), nullptr, 16)];
        }
    }
    std::vector<std::string> problems;
    for (const auto& [address, function] : jumpsThroughSlots) {
        const auto callers = transfersTo.find(address);
        if (callers == transfersTo.end()) continue;
        problems.push_back("calls " + function + " through a jump stub at " + hex(address) +
                           ", from " + std::to_string(callers->second) + " places");
    }
    return problems;
}
