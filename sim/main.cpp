// korvandel-sim: runs the system from a session file and writes its trace,
// or plays it live in a window; korvandel-host.exe is the same program for
// the Windows build. `--help` lists the options and the exit codes.
#include "sim/host/host.h"
#include "sim/host/leave.h"
#include "sim/host/sanitizer.h"
#include "sim/model/model.h"
#include "sim/platform/guard.h"
#include "sim/session/commands.h"
#include "sim/session/session.h"
#include "sim/trace/trace.h"

#ifdef KORVANDEL_SIM_SNAPSHOTS
#include "sim/pictures/snapshots.h"
#endif
#ifdef KORVANDEL_SIM_WINDOW
#include "sim/window/launch.h"
#endif

#ifdef KORVANDEL_ASAN
#include <sanitizer/lsan_interface.h>
#endif

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

namespace {

constexpr const char* PROGRAM = "korvandel-sim";
constexpr int DEFAULT_PICTURE_WIDTH = 1280;
constexpr int DEFAULT_PICTURE_HEIGHT = 720;
constexpr int SMALLEST_PICTURE_SIDE = 16;
constexpr int LARGEST_PICTURE_SIDE = 8192;

struct Options {
    std::string session;
    std::optional<std::string> trace;
    std::optional<std::string> snapshots;
    std::optional<std::string> plugin;
    std::optional<std::string> record;
    bool names = false;
    bool window = false;
    bool model = false;
    bool noModel = false;
    int width = DEFAULT_PICTURE_WIDTH;
    int height = DEFAULT_PICTURE_HEIGHT;
};

// "WxH": the empty text when it is one, what is wrong otherwise.
std::string readSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' ||
        std::min(w, h) < SMALLEST_PICTURE_SIDE || std::max(w, h) > LARGEST_PICTURE_SIDE) {
        return "the size is WxH, each side " + std::to_string(SMALLEST_PICTURE_SIDE) + " to " +
               std::to_string(LARGEST_PICTURE_SIDE) + " pixels";
    }
    width = w;
    height = h;
    return {};
}

// The two ways to run first, then what the program does, then each option
// with the name of its value alone: which options go together their texts
// say.
class Help : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string name) const override {
        return "usage: " + name + " SESSION [OPTIONS]\n       " + name + " --window [OPTIONS]\n";
    }
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return make_usage(app, name) + "\n" + app->get_description() + "\n" +
               make_positionals(app) + make_groups(app, mode) + "\n" + make_footer(app);
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        const std::string& value = option->get_option_text();
        return value.empty() ? std::string() : " " + value;
    }
};

// Every option of the command line, once, with the text --help prints.
void describeOptions(CLI::App& app, Options& options) {
    // A session's path may begin with a slash, under Wine too.
    app.allow_windows_style_options(false);
    CLI::Option* session =
        app.add_option("SESSION", options.session, "the session file to run")->option_text("");
    // An empty name is no file nor folder, and no way to say "here".
    const auto named = [](const std::string& name) {
        return name.empty() ? std::string("an empty name names nothing") : std::string();
    };
    app.add_option("--trace", options.trace, "write the trace to FILE, not to standard output")
        ->option_text("FILE")
        ->check(named);
    app.add_flag("--names", options.names, "trace each native by its name in place of its hash");
    CLI::Option* snapshots = app.add_option("--snapshots", options.snapshots,
                                            "draw the pictures of `snapshot` into DIR (Linux only)")
                                 ->option_text("DIR")
                                 ->check(named);
    app.add_option_function<std::string>(
           "--size",
           [&options](const std::string& size) {
               if (const std::string error = readSize(size, options.width, options.height);
                   !error.empty()) {
                   throw CLI::ValidationError("--size", error);
               }
           },
           "the pictures' size (default " + std::to_string(DEFAULT_PICTURE_WIDTH) + "x" +
               std::to_string(DEFAULT_PICTURE_HEIGHT) + ")")
        ->option_text("WxH");
    app.add_option("--plugin", options.plugin,
                   "the system's library (default: the one beside this program)")
        ->option_text("PATH");
    CLI::Option* model = app.add_flag("--model", options.model,
                                      "answer the game's side with the small game model (a "
                                      "session may also say `model on`); its own answers still "
                                      "win");
    CLI::Option* window = app.add_flag("--window", options.window,
                                       "play the menu live in a window, with the game model on, "
                                       "in place of a session; the system reads ./Korvandel.ini "
                                       "of the working directory, where `[Menu]` with "
                                       "`Fast Scrolling=1` makes held Up and Down repeat and "
                                       "Left and Right jump 14 rows on the lists, "
                                       "`Remember Settings=1` and `Favourites=1` keep settings "
                                       "and favourites there between runs, and `Search=1` adds "
                                       "the search; while the game's on-screen keyboard is "
                                       "open, typed characters, Backspace, Enter (done) and "
                                       "Escape (cancel) go to it");
    CLI::Option* noModel =
        app.add_flag("--no-model", options.noModel, "the window without the game model")
            ->excludes(model);
    app.add_option("--record", options.record,
                   "with --window: write what the run received as a session")
        ->option_text("FILE")
        ->needs(window);
    for (CLI::Option* flag : {model, noModel, window}) {
        flag->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }
    window->excludes(session)->excludes(snapshots);

    std::string footer = "exit codes:";
    for (const sim::ExitCode& exit : sim::exitCodes()) {
        footer += "\n  " + std::to_string(exit.code) + "  " + exit.meaning;
    }
    app.footer(footer);
}

// The options, or the exit code when the run ends here: after --help, or
// with a message on bad arguments.
std::variant<Options, int> readOptions(int argc, char** argv) {
    CLI::App app("Runs the system from a session file, or live in a window, and writes its trace.",
                 PROGRAM);
    const auto help = std::make_shared<Help>();
    help->column_width(20);
    app.formatter(help);
    Options options;
    describeOptions(app, options);
    try {
        app.parse(argc, argv);
        if (options.session.empty() != options.window) {
            throw CLI::ArgumentMismatch("a session file or --window, and not both");
        }
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return sim::EXIT_SESSION_RAN;
    } catch (const CLI::ParseError& error) {
        std::cerr << PROGRAM << ": " << error.what() << "\n"
                  << help->make_usage(&app, PROGRAM) << "(--help lists the options)\n";
        return sim::EXIT_MALFORMED;
    }
    return options;
}

// Pictures are drawn by the Linux build only; elsewhere `snapshot` draws
// nothing. What went wrong, or an empty text.
std::string installSnapshots(const Options& options) {
    if (!options.snapshots) return {};
    std::error_code ignored;
    std::filesystem::create_directories(*options.snapshots, ignored);
#ifdef KORVANDEL_SIM_SNAPSHOTS
    return sim::pictures::installSnapshots({*options.snapshots, options.width, options.height});
#else
    return {};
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
    std::cerr << PROGRAM << ": " << message << '\n';
    sim::leaveProcess(exitCode);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // Before anything is loaded, so that a stop in the run's first moments
    // still writes what there is.
    sim::guard::installStopSignals();
#endif
    const std::variant<Options, int> read = readOptions(argc, argv);
    if (const int* exitCode = std::get_if<int>(&read)) return *exitCode;
    const Options* options = &std::get<Options>(read);
#ifndef _WIN32
    sim::guard::settleStops(options->window);
#endif
    const std::string plugin = options->plugin.value_or(sim::defaultPluginPath());
    // The game draws on a screen of the pictures' size, or the window's.
    sim::model::setScreenSize(options->width, options->height);
    if (options->window) {
#ifdef KORVANDEL_SIM_WINDOW
        sim::setTraceNames(options->names);
        sim::installGuards();
        const int exitCode = sim::window::launch({options->width, options->height, options->trace,
                                                  options->record, plugin, !options->noModel});
        sim::leaveProcess(exitCode);
#else
        std::cerr << PROGRAM << ": this build has no window\n";
        return sim::EXIT_MALFORMED;
#endif
    }

    std::string text;
    if (const std::string error = readWholeFile(options->session, text); !error.empty()) {
        std::cerr << PROGRAM << ": cannot read the session file " << options->session << ": "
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
            std::cerr << PROGRAM << ": cannot write the trace file " << *options->trace << ": "
                      << std::strerror(errno) << '\n';
            return sim::EXIT_RUN_FAILED;
        }
    }
    sim::setTraceOutput(output);
    sim::setTraceNames(options->names);
    if (const std::string error = installSnapshots(*options); !error.empty()) {
        failRun(sim::EXIT_RUN_FAILED, error);
    }
    sim::installGuards();

    const auto runCommand = [&](const sim::Command& command) {
        int exitCode = sim::EXIT_RUN_FAILED;
        if (const std::string error = sim::execute(session, command, &exitCode); !error.empty()) {
            failRun(exitCode,
                    options->session + ":" + std::to_string(command.line()) + ": " + error);
        }
    };
    // Only the first command can be one to carry out before the load.
    const bool firstBeforeLoad =
        !session.commands.empty() && sim::commandRow(session.commands.front()).beforeLoad;
    if (firstBeforeLoad) runCommand(session.commands.front());
    if (const std::string error = sim::load(plugin); !error.empty()) {
        failRun(sim::EXIT_RUN_FAILED, error);
    }
    if (options->model) sim::runLine("model on");
    for (const sim::Command& command : session.commands) {
        if (&command != &session.commands.front() || !firstBeforeLoad) runCommand(command);
    }
    // A session without unload ends with the system still loaded, as the
    // game's process ends: no detach, no library destructors.
    if (const std::string error = sim::closeTrace(); !error.empty()) {
        failRun(sim::EXIT_RUN_FAILED, error);
    }
    if (leaksFound()) failRun(sim::EXIT_LEAKED, "LeakSanitizer found leaks");
    sim::leaveProcess(sim::EXIT_SESSION_RAN);
}
