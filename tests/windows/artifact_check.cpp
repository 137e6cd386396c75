// The check of Korvandel.asi, read from the headers and import tables that
// `objdump -p` prints and the code that `objdump -d` prints.
#include "artifact_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// Runs `OBJDUMP OPTION IMAGE` and returns what it wrote.
std::string runObjdump(const std::string& objdump, const std::string& option,
                       const std::string& image) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string tool = objdump, flag = option, file = image;
    char* argv[] = {tool.data(), flag.data(), file.data(), nullptr};
    pid_t child;
    const int spawned = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot run " + objdump);
    }
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(objdump + " " + option + " " + image + " failed");
    }
    return text;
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
            image.characteristics = static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16));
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
        problems.push_back("not a DLL: characteristics " +
                           (image.characteristics ? hex(*image.characteristics) : std::string("missing")));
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
        const auto count = std::count(scriptHook->functions.begin(), scriptHook->functions.end(), expected);
        if (count == 0) problems.push_back("does not import " + expected + " from ScriptHookV.dll");
        if (count > 1) problems.push_back("imports " + expected + " more than once");
    }
    for (const std::string& function : scriptHook->functions) {
        if (std::find(SCRIPT_HOOK_IMPORTS.begin(), SCRIPT_HOOK_IMPORTS.end(), function) ==
            SCRIPT_HOOK_IMPORTS.end()) {
            problems.push_back("imports " + function + " from ScriptHookV.dll, which it does not export");
        }
    }
    return problems;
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
