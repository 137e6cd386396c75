// korvandel-sim: runs the system from a session file and writes its trace.
//
//   korvandel-sim SESSION [--trace FILE] [--snapshots DIR] [--size WxH] [--plugin PATH] [--model]
//   korvandel-sim --window [--size WxH] [--trace FILE] [--record FILE] [--plugin PATH] [--no-model]
#include "host.h"

#ifdef KORVANDEL_SIM_SNAPSHOTS
#include "game_status.h"
#include "render/render.h"
#endif
#ifdef KORVANDEL_SIM_WINDOW
#include "window_sdl.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr const char* USAGE =
    "usage: korvandel-sim SESSION [--trace FILE] [--snapshots DIR] [--size WxH] [--plugin PATH] [--model]\n"
    "       korvandel-sim --window [--size WxH] [--trace FILE] [--record FILE] [--plugin PATH] [--no-model]";

constexpr int DEFAULT_PICTURE_WIDTH = 1280;
constexpr int DEFAULT_PICTURE_HEIGHT = 720;

struct Options {
    std::string session;
    std::optional<std::string> trace;
    std::optional<std::string> snapshots;
    std::optional<std::string> plugin;
    std::optional<std::string> size;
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
        } else if (argument.starts_with("--") || haveSession) {
            return std::nullopt;
        } else {
            options.session = argument;
            haveSession = true;
        }
    }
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
    sim::setSnapshotDirectory(*options.snapshots);
#ifdef KORVANDEL_SIM_SNAPSHOTS
    static sim::render::Screen screen;
    const int width = options.width;
    const int height = options.height;
    sim::setSnapshotHooks({
        [](const std::vector<std::string>& lines, std::uint32_t tickNow) {
            sim::render::feedFrame(screen, lines, tickNow);
            screen.game = sim::gameStatus();
        },
        [width, height](const std::string& path, std::uint32_t tickNow) {
            std::string error;
            sim::render::drawPng(screen, tickNow, path, width, height, &error);
            return error;
        },
    });
#endif
}

[[noreturn]] void failRun(int exitCode, const std::string& message) {
    sim::flushTrace();
    std::cerr << "korvandel-sim: " << message << '\n';
    std::_Exit(exitCode);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) {
        std::cerr << USAGE << '\n';
        return sim::EXIT_MALFORMED;
    }
    const std::string plugin = options->plugin.value_or(sim::defaultPluginPath());
    if (options->window) {
#ifdef KORVANDEL_SIM_WINDOW
        sim::installGuards();
        const int exitCode = sim::window::run({options->width, options->height, options->trace,
                                               options->record, plugin, options->model.value_or(true)});
        std::_Exit(exitCode);
#else
        std::cerr << "korvandel-sim: this build has no window\n";
        return sim::EXIT_MALFORMED;
#endif
    }

    std::ifstream file(options->session, std::ios::binary);
    if (!file) {
        std::cerr << "korvandel-sim: cannot read the session file " << options->session << '\n';
        return sim::EXIT_MALFORMED;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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
    installSnapshots(*options);
    sim::installGuards();

    if (const std::string error = sim::load(plugin); !error.empty()) {
        failRun(sim::EXIT_RUN_FAILED, error);
    }
    if (options->model.value_or(false)) sim::runLine("model on");
    for (const sim::Command& command : session.commands) {
        if (const std::string error = sim::execute(command); !error.empty()) {
            failRun(sim::EXIT_RUN_FAILED,
                    options->session + ":" + std::to_string(command.line) + ": " + error);
        }
    }
    // A session without unload ends with the system still loaded, as the
    // game's process ends: no detach, no library destructors.
    sim::flushTrace();
    std::_Exit(sim::EXIT_SESSION_RAN);
}
