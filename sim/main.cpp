// korvandel-sim: runs the system from a session file and writes its trace.
//
//   korvandel-sim SESSION [--trace FILE] [--names] [--snapshots DIR] [--size WxH] [--plugin PATH]
//   [--model] korvandel-sim --window [--size WxH] [--trace FILE] [--names] [--record FILE]
//   [--plugin PATH] [--no-model] korvandel-sim --help
#include "sim/core/host.h"
#include "sim/core/leave.h"
#include "sim/core/sanitizer.h"
#include "sim/core/session.h"
#include "sim/core/trace.h"

#ifdef KORVANDEL_SIM_SNAPSHOTS
#include "sim/render/render.h"
#include "sim/window/game_status.h"
#endif
#ifdef KORVANDEL_SIM_WINDOW
#include "sim/window/window_sdl.h"
#endif

#ifdef KORVANDEL_ASAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr const char* USAGE =
    "usage: korvandel-sim SESSION [--trace FILE] [--names] [--snapshots DIR] [--size WxH] "
    "[--plugin PATH] [--model]\n"
    "       korvandel-sim --window [--size WxH] [--trace FILE] [--names] [--record FILE] "
    "[--plugin PATH] [--no-model]\n"
    "       korvandel-sim --help";

constexpr int DEFAULT_PICTURE_WIDTH = 1280;
constexpr int DEFAULT_PICTURE_HEIGHT = 720;

void printHelp() {
    struct ExitCode {
        int code;
        std::string meaning;
    };
    const ExitCode exitCodes[] = {
        {sim::EXIT_SESSION_RAN, "the session ran to its end"},
        {sim::EXIT_RUN_FAILED,
         "the plug-in could not be loaded or unloaded, or a file not written"},
        {sim::EXIT_MALFORMED, "bad arguments, or the session file unreadable or malformed"},
        {sim::EXIT_CRASHED, "the plug-in crashed"},
        {sim::EXIT_HUNG, "a call into the plug-in did not come back within " +
                             std::to_string(sim::WATCHDOG_SECONDS) + " s"},
        {sim::EXIT_REFUSED,
         "the plug-in called a native the game does not have, or one with another number\n"
         "     of arguments than the game reads, or gave an integer, boolean or handle with\n"
         "     its high 32 bits not zero, or waited with anything but scriptWait(0)"},
        {sim::EXIT_LEAKED,
         "sanitizer builds only: LeakSanitizer found a leak at the end of the run"},
    };
    std::cout << USAGE << "\n\n"
              << "Runs the system from a session file and writes its trace.\n\n"
              << "  --trace FILE     write the trace to FILE, not to standard output\n"
              << "  --names          trace each native by its name in place of its hash\n"
              << "  --snapshots DIR  draw the pictures of `snapshot` into DIR (Linux only)\n"
              << "  --size WxH       the pictures' size (default " << DEFAULT_PICTURE_WIDTH << 'x'
              << DEFAULT_PICTURE_HEIGHT << ")\n"
              << "  --plugin PATH    the system's library (default: the one beside this program)\n"
              << "  --model          answer the game's side with the small game model (a session\n"
              << "                   may also say `model on`); its own answers still win\n"
              << "  --window         play the menu live in a window, with the game model on\n"
              << "  --no-model       the window without the game model\n"
              << "  --record FILE    with --window: write what the run received as a session\n"
              << "\nexit codes:\n";
    for (const ExitCode& exit : exitCodes) {
        std::cout << "  " << exit.code << "  " << exit.meaning << '\n';
    }
}

struct Options {
    std::string session;
    std::optional<std::string> trace;
    std::optional<std::string> snapshots;
    std::optional<std::string> plugin;
    std::optional<std::string> size;
    bool names = false;
    bool help = false;
    std::optional<std::string> record;
    bool window = false;
    std::optional<bool> model;  // none: on in the window, off for a session
    bool modelGiven = false;
    int width = DEFAULT_PICTURE_WIDTH;
    int height = DEFAULT_PICTURE_HEIGHT;
};

// "WxH" with both sides from 16 to 8192 pixels.
bool readSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

std::optional<Options> readOptions(int argc, char** argv) {
    Options options;
    bool haveSession = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        std::optional<std::string>* target = argument == "--trace"       ? &options.trace
                                             : argument == "--snapshots" ? &options.snapshots
                                             : argument == "--plugin"    ? &options.plugin
                                             : argument == "--size"      ? &options.size
                                             : argument == "--record"    ? &options.record
                                                                         : nullptr;
        if (argument == "--window" || argument == "--model" || argument == "--no-model") {
            bool& seen = argument == "--window" ? options.window : options.modelGiven;
            if (seen) return std::nullopt;
            seen = true;
            if (argument != "--window") options.model = argument == "--model";
        } else if (target != nullptr) {
            if (index + 1 >= argc || target->has_value()) return std::nullopt;
            *target = argv[++index];
        } else if (argument == "--names") {
            options.names = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument.starts_with("--") || haveSession) {
            return std::nullopt;
        } else {
            options.session = argument;
            haveSession = true;
        }
    }
    if (options.help) return options;
    if (haveSession == options.window) return std::nullopt;
    if (options.window ? options.snapshots.has_value() : options.record.has_value()) {
        return std::nullopt;
    }
    if (options.size && !readSize(*options.size, options.width, options.height)) {
        return std::nullopt;
    }
    return options;
}

// Pictures are drawn by the Linux build only; elsewhere `snapshot` draws
// nothing.
void installSnapshots(const Options& options) {
    if (!options.snapshots) return;
    std::error_code ignored;
    std::filesystem::create_directories(*options.snapshots, ignored);
#ifdef KORVANDEL_SIM_SNAPSHOTS
    static sim::render::Screen screen;
    const int width = options.width;
    const int height = options.height;
    sim::setFrameHook([](const std::vector<std::string>& lines, std::uint32_t tickNow) {
        sim::render::feedFrame(screen, lines, tickNow);
        screen.game = sim::gameStatus();
    });
    sim::setSnapshots(*options.snapshots,
                      [width, height](const std::string& path, std::uint32_t tickNow) {
                          std::string error;
                          sim::render::drawPng(screen, tickNow, path, width, height, &error);
                          return error;
                      });
#endif
}

// Reads all of PATH into TEXT; the reason when it cannot be opened or a read
// fails (on Linux a directory opens and fails its first read, and so does
// /proc/self/mem).
std::string readWholeFile(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::strerror(errno);
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int reason = errno;
    std::fclose(file);
    return failed ? std::strerror(reason) : std::string();
}

// The process leaves through sim::leaveProcess, which skips LeakSanitizer's check
// at exit: a sanitizer build checks here instead. True when it found leaks.
bool leaksFound() {
#ifdef KORVANDEL_ASAN
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

[[noreturn]] void failRun(int exitCode, const std::string& message) {
    sim::flushTrace();
    std::cerr << "korvandel-sim: " << message << '\n';
    sim::leaveProcess(exitCode);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) {
        std::cerr << USAGE << '\n';
        return sim::EXIT_MALFORMED;
    }
    if (options->help) {
        printHelp();
        return sim::EXIT_SESSION_RAN;
    }
    const std::string plugin = options->plugin.value_or(sim::defaultPluginPath());
    if (options->window) {
#ifdef KORVANDEL_SIM_WINDOW
        sim::setTraceNames(options->names);
        sim::installGuards();
        const int exitCode =
            sim::window::run({options->width, options->height, options->trace, options->record,
                              plugin, options->model.value_or(true)});
        sim::leaveProcess(exitCode);
#else
        std::cerr << "korvandel-sim: this build has no window\n";
        return sim::EXIT_MALFORMED;
#endif
    }

    std::string text;
    if (const std::string error = readWholeFile(options->session, text); !error.empty()) {
        std::cerr << "korvandel-sim: cannot read the session file " << options->session << ": "
                  << error << '\n';
        return sim::EXIT_MALFORMED;
    }
    const sim::ParsedSession session = sim::parseSession(text);
    if (session.error) {
        std::cerr << options->session << ':' << session.error->line << ": "
                  << session.error->message << '\n';
        return sim::EXIT_MALFORMED;
    }

    std::FILE* output = stdout;
    if (options->trace) {
        output = std::fopen(options->trace->c_str(), "wb");
        if (output == nullptr) {
            std::cerr << "korvandel-sim: cannot write the trace file " << *options->trace << '\n';
            return sim::EXIT_RUN_FAILED;
        }
    }
    sim::setTraceOutput(output);
    sim::setTraceNames(options->names);
    installSnapshots(*options);
    sim::installGuards();

    if (const std::string error = sim::load(plugin); !error.empty()) {
        failRun(sim::EXIT_RUN_FAILED, error);
    }
    if (options->model.value_or(false)) sim::runLine("model on");
    for (const sim::Command& command : session.commands) {
        if (const std::string error = sim::execute(session, command); !error.empty()) {
            failRun(sim::EXIT_RUN_FAILED,
                    options->session + ":" + std::to_string(command.line) + ": " + error);
        }
    }
    // A session without unload ends with the system still loaded, as the
    // game's process ends: no detach, no library destructors.
    if (const std::string error = sim::closeTrace(); !error.empty()) {
        failRun(sim::EXIT_RUN_FAILED, error);
    }
    if (leaksFound()) failRun(sim::EXIT_LEAKED, "LeakSanitizer found leaks");
    sim::leaveProcess(sim::EXIT_SESSION_RAN);
}
