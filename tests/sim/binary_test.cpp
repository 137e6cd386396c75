// korvandel-sim as a program: a whole session's trace, the trace file,
// malformed sessions, crashes and hangs, and where it finds the system.
#include "plugin_trace.h"
#include "test_support.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using simtest::joined;
using simtest::loadLines;
using simtest::pass;
using simtest::passLines;
using simtest::PluginPass;
using simtest::runSession;
using support::readFile;
using support::ScratchFolder;
using support::splitLines;

TEST(KorvandelSim, RunsAWholeSessionAndWritesItsTraceByHashOrWithNamesByName) {
    using simtest::Naming;
    for (const Naming naming : {Naming::Hash, Naming::Name}) {
        const ScratchFolder folder;
        support::writeFile(folder / "Korvandel.ini", "[Test]\nCounter Base=10\n");
        const support::RunResult run =
            runSession(folder, simtest::wholeSession(naming),
                       naming == Naming::Name ? std::vector<std::string>{"--names"}
                                              : std::vector<std::string>{});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(splitLines(run.out), simtest::wholeSessionTrace(
                                           [](int frame) { return loadLines(frame, 10); }, naming));
    }
}

TEST(KorvandelSim, EndsWithoutUnloadingWhenTheSessionHasNoUnload) {
    const ScratchFolder folder;
    const support::RunResult run = runSession(folder, "frame\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(splitLines(run.out), joined({loadLines(0, 0), passLines(pass(1, 1))}));
}

TEST(KorvandelSim, WritesTheTraceToAFileWhenAsked) {
    const ScratchFolder folder;
    const support::RunResult run = runSession(folder, "frame\n", {"--trace", "out.trace"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(splitLines(readFile(folder / "out.trace")),
              joined({loadLines(0, 0), passLines(pass(1, 1))}));
}

// A trace that cannot be written fails the run, whether the write that
// fails is a block in the middle of the run (2000 frames fill several) or
// the last one.
TEST(KorvandelSim, ATraceThatCannotBeWrittenFailsTheRun) {
    for (const char* session : simtest::TRACE_WRITE_SESSIONS) {
        for (const simtest::TraceWriteFailure& c : simtest::TRACE_WRITE_FAILURES) {
            const ScratchFolder folder;
            const support::RunResult run =
                runSession(folder, session, c.arguments, SIM_TEST_PLUGIN, c.output);
            EXPECT_EQ(run.exitCode, sim::EXIT_RUN_FAILED) << c.what << ": " << run.err;
            EXPECT_NE(run.err.find("cannot write the trace"), std::string::npos)
                << c.what << ": " << run.err;
        }
    }
}

TEST(KorvandelSim, AMalformedLineExitsWith2NamingFileAndLineAndRunsNothing) {
    const std::pair<const char*, int> cases[] = {
        {"fram\n", 1},
        {"frame\n\n# fine so far\nanswer 0x1234 = 1\nframe\n", 4},
        {"frame\nunload\nframe\n", 3},
        {"frame\nkey 119 sideways\n", 2},
        {"answer GET_ONLINE_VERSION = \"open\n", 1},
        {"frame\npulse IS_CONTROL_PRESSED_NOW 0 999 = 1\n", 2},
    };
    for (const auto& [session, line] : cases) {
        const ScratchFolder folder;
        const support::RunResult run = runSession(folder, session, {"--trace", "out.trace"});
        EXPECT_EQ(run.exitCode, sim::EXIT_MALFORMED) << session;
        EXPECT_EQ(run.err.rfind("test.session:" + std::to_string(line) + ": ", 0), 0u)
            << session << "\n  said: " << run.err;
        EXPECT_EQ(run.out, "") << session;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.trace")) << session;
    }
}

// The exit codes as --help prints them ("  CODE  MEANING" after "exit
// codes:"), and as the README's table gives them ("| CODE | MEANING |" after
// its "| exit | meaning |" heading), each as "CODE MEANING".
std::vector<std::string> helpExitCodes(const std::string& help) {
    std::vector<std::string> codes;
    bool inList = false;
    for (const std::string& line : splitLines(help)) {
        if (line == "exit codes:") {
            inList = true;
        } else if (inList && line.starts_with("  ")) {
            const std::size_t gap = line.find("  ", 2);
            codes.push_back(line.substr(2, gap - 2) + " " + line.substr(gap + 2));
        } else {
            inList = false;
        }
    }
    return codes;
}

std::vector<std::string> readmeExitCodes(const std::string& readme) {
    std::vector<std::string> codes;
    bool inTable = false;
    for (const std::string& line : splitLines(readme)) {
        if (line == "| exit | meaning |") {
            inTable = true;
        } else if (inTable && line.starts_with("| ") && line.ends_with(" |") &&
                   line != "|---|---|") {
            const std::size_t bar = line.find(" | ");
            codes.push_back(line.substr(2, bar - 2) + " " +
                            line.substr(bar + 3, line.size() - bar - 5));
        } else if (line != "|---|---|") {
            inTable = false;
        }
    }
    return codes;
}

// A file of a million NUL bytes is one word that is no command: the
// message shows 60 of them and says how long it is, not all of it.
TEST(KorvandelSim, AMalformedLinesMessageShowsAWordCutShort) {
    const ScratchFolder folder;
    const support::RunResult run = runSession(folder, std::string(1000000, '\0'));
    EXPECT_EQ(run.exitCode, sim::EXIT_MALFORMED);
    EXPECT_EQ(run.err.rfind("test.session:1: unknown command '\\x00", 0), 0u)
        << run.err.substr(0, 200);
    EXPECT_NE(run.err.find("\\x00...' (1000000 bytes)"), std::string::npos)
        << run.err.substr(0, 400);
    EXPECT_LT(run.err.size(), 400u);
}

TEST(KorvandelSim, HelpPrintsTheUsageAndEveryExitCodeAsTheReadmeGivesThem) {
    const ScratchFolder folder;
    const support::RunResult run = simtest::runSim(folder.path(), {"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("usage: korvandel-sim SESSION", 0), 0u) << run.out;
    for (const char* option : {"--trace", "--names", "--snapshots", "--size", "--plugin", "--model",
                               "--window", "--no-model", "--record"}) {
        EXPECT_NE(run.out.find(std::string("\n  ") + option + " "), std::string::npos)
            << option << "\n"
            << run.out;
    }
    const std::vector<std::string> printed = helpExitCodes(run.out);
    std::vector<std::string> codes;
    for (const sim::ExitCode& exit : sim::exitCodes()) {
        codes.push_back(std::to_string(exit.code) + " " + exit.meaning);
    }
    EXPECT_EQ(printed, codes) << run.out;
    EXPECT_EQ(readmeExitCodes(readFile(KORVANDEL_README)), printed);
}

TEST(KorvandelSim, AnUnreadableSessionOrBadArgumentsExitWith2) {
    const ScratchFolder folder;
    simtest::makeUnreadableSessions(folder.path());
    for (const char* session : simtest::UNREADABLE_SESSIONS) {
        const support::RunResult run =
            simtest::runSim(folder.path(), {session, "--trace", "out.trace"});
        EXPECT_EQ(run.exitCode, sim::EXIT_MALFORMED) << session << ": " << run.err;
        EXPECT_EQ(run.err.rfind(simtest::unreadableSessionMessage(session), 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << session;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.trace")) << session;
    }

    support::writeFile(folder / "ok.session", "frame\n");
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"ok.session", "--trace"},
        {"ok.session", "--colour", "x"},
        {"ok.session", "two"},
        // The window runs no session, and takes no snapshots; only it records.
        {"ok.session", "--window"},
        {"--window", "--snapshots", "pictures"},
        {"ok.session", "--record", "r.session"},
        {"--window", "--window"},
        {"ok.session", "--model", "--no-model"},
        {"ok.session", "--model", "--model"},
        {"ok.session", "--snapshots", ""},
        {"ok.session", "--trace", ""}};
    for (const auto& arguments : wrong) {
        const support::RunResult run = simtest::runSim(folder.path(), arguments);
        EXPECT_EQ(run.exitCode, sim::EXIT_MALFORMED);
        EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(KorvandelSim, ASessionWithoutReadPermissionExitsWith2) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    const ScratchFolder folder;
    support::writeFile(folder / "test.session", "frame\n");
    std::filesystem::permissions(folder / "test.session", std::filesystem::perms::none);
    const support::RunResult run = simtest::runSim(folder.path(), {"test.session"});
    EXPECT_EQ(run.exitCode, sim::EXIT_MALFORMED);
    EXPECT_EQ(run.err,
              "korvandel-sim: cannot read the session file test.session: "
              "Permission denied\n");
    EXPECT_EQ(run.out, "");
}

TEST(KorvandelSim, ASettingsFileThatIsAFolderOrALinkToDevZeroGivesTheDefaults) {
    for (const bool isFolder : {true, false}) {
        const ScratchFolder folder;
        if (isFolder) {
            std::filesystem::create_directory(folder / "Korvandel.ini");
        } else {
            std::filesystem::create_symlink("/dev/zero", folder / "Korvandel.ini");
        }
        const support::RunResult run = runSession(folder, "frame\n");
        EXPECT_EQ(run.exitCode, 0) << isFolder << ": " << run.err;
        EXPECT_EQ(splitLines(run.out), joined({loadLines(0, 0), passLines(pass(1, 1))}));
    }
}

TEST(KorvandelSim, APluginThatCrashesHangsOrMakesACallTheGameWouldMisreadFailsTheRun) {
    struct Case {
        int mode;
        int exitCode;
        std::string message;  // all of it after "PROGRAM: "
    };
    const Case cases[] = {
        {1, sim::EXIT_CRASHED, "the plug-in crashed with SIGSEGV in frame 2, running the script\n"},
        {3, sim::EXIT_CRASHED, "the plug-in crashed with SIGABRT in frame 2, running the script\n"},
        {6, sim::EXIT_CRASHED, "the plug-in crashed with SIGSEGV in frame 2, running the script\n"},
        {2, sim::EXIT_HUNG,
         "the plug-in did not come back within 5 s in frame 2, running the script\n"},
        {8, sim::EXIT_REFUSED,
         "refused in frame 2, running the script: 0x000000000BADC0DE is no native of the game (1 "
         "argument pushed)\n  the call: 0x000000000BADC0DE 0x0000000000000001\n"},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        const support::RunResult run =
            runSession(folder, "frame\n" + simtest::modeLine(c.mode) + "\nframe\nframe\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.mode << ": " << run.err;
        EXPECT_EQ(run.err, "korvandel-sim: " + c.message);
        // Frame 2 is traced up to the call that chose the fault; frame 3 never ran.
        EXPECT_EQ(splitLines(run.out),
                  joined({loadLines(0, 0), passLines(pass(1, 1)), passLines(pass(2, 2))}))
            << c.mode;
    }
}

// A stop signal ends a session run as it ends a program, with the trace
// written out up to the moment it came, as a crash writes it.
TEST(KorvandelSim, AStopSignalEndsTheRunWithTheTraceSoFar) {
    constexpr int STOP_SIGNAL_MODE = 22;
    const ScratchFolder folder;
    const support::RunResult run =
        runSession(folder, "frame\n" + simtest::modeLine(STOP_SIGNAL_MODE) + "\nframe\nframe\n");
    EXPECT_EQ(run.exitCode, support::SIGNALLED + SIGTERM) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(splitLines(run.out),
              joined({loadLines(0, 0), passLines(pass(1, 1)), passLines(pass(2, 2))}));
}

TEST(KorvandelSim, RefusesEachCallAtTheEdgesOfWhatTheGameReads) {
    for (const simtest::Refusal& c : simtest::refusals()) {
        const ScratchFolder folder;
        const support::RunResult run =
            runSession(folder, "frame\n" + simtest::modeLine(c.mode) + "\n" +
                                   simtest::valueLines(c.value) + "\nframe\nframe\n");
        EXPECT_EQ(run.exitCode, sim::EXIT_REFUSED) << c.fault << "\n  said: " << run.err;
        EXPECT_EQ(run.err, "korvandel-sim: refused in frame 2, running the script: " + c.fault +
                               (c.fault.ends_with('\n') ? "" : "\n"));
        // The refused call stays out of the trace.
        EXPECT_EQ(splitLines(run.out),
                  joined({loadLines(0, 0), passLines(pass(1, 1)), passLines(pass(2, 2)),
                          simtest::valueReadLines(2), c.traced}))
            << c.fault;
    }
}

// A thread's call comes once the script has stopped, and the host's thread,
// running frames, is stopped wherever it is; in a storm, while the script
// runs.
TEST(KorvandelSim, RefusesACallFromTheKeyboardHandlerOrFromAThreadOfThePlugInsOwn) {
    for (const simtest::OutsideCall& c : simtest::outsideCalls()) {
        SCOPED_TRACE(c.what);
        const ScratchFolder folder;
        const support::RunResult run = runSession(folder, c.session);
        EXPECT_EQ(run.exitCode, sim::EXIT_REFUSED) << run.err;
        EXPECT_EQ(run.err.rfind("korvandel-sim: refused in frame ", 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with(c.tail)) << run.err;
        const std::vector<std::string> first =
            joined({loadLines(0, 0), passLines(pass(1, 1)), passLines(pass(2, 2)), c.traced});
        const std::vector<std::string> lines = splitLines(run.out);
        EXPECT_EQ(lines, c.storm ? simtest::runUpTo(lines, first) : first);
    }
}

// DllMain runs while the plug-in loads, before any frame, and at `unload`.
TEST(KorvandelSim, RefusesWhatDllMainDoesWrongAndGuardsItByTheWatchdog) {
    for (const simtest::DllMainFault& c : simtest::dllMainFaults()) {
        SCOPED_TRACE(c.what);
        const ScratchFolder folder;
        support::writeFile(folder / "Korvandel.ini", simtest::dllMainSettings(c.base));
        const support::RunResult run = runSession(folder, c.detach ? "frame\nunload\n" : "frame\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err, "korvandel-sim: " +
                               simtest::withWords(c.message,
                                                  c.detach ? "1, in DllMain (process detach)"
                                                           : "0, in DllMain (process attach)",
                                                  SIM_TEST_PLUGIN));
        const std::vector<std::string> attach = {loadLines(0, c.base).front()};
        EXPECT_EQ(splitLines(run.out),
                  c.detach ? joined({loadLines(0, c.base), passLines(pass(1, c.base + 1))})
                           : joined({attach, c.unregisters ? simtest::unloadLines(0)
                                                           : std::vector<std::string>{}}));
    }
}

// The watchdog guards each call, not the run: a run of 6 s whose calls each
// come back goes on, and a hang after it is caught.
TEST(KorvandelSim, TheWatchdogGuardsEachCallPastTheFirstFiveSeconds) {
    const ScratchFolder folder;
    const support::RunResult run = runSession(folder, simtest::slowThenHangSession(100, 61));
    EXPECT_EQ(run.exitCode, sim::EXIT_HUNG) << run.err;
    EXPECT_EQ(run.err,
              "korvandel-sim: the plug-in did not come back within 5 s in frame 64, running the "
              "script\n");
    EXPECT_EQ(splitLines(run.out),
              simtest::passesTo(64, joined({loadLines(0, 0), passLines(pass(1, 1)),
                                            passLines(pass(2, 2)), simtest::valueReadLines(2)})));
}

// The calls just inside each edge go through.
TEST(KorvandelSim, TakesTheCallsJustInsideTheEdges) {
    using native::Id;
    const auto line = [](int frame, Id id, const std::string& arguments) {
        return std::to_string(frame) + " " + simtest::nativeText(id, simtest::Naming::Hash) + " " +
               arguments;
    };
    struct Case {
        int mode;
        std::uint64_t value;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> third = passLines(pass(3, 3));
    const Case cases[] = {
        {7, 3, joined({{line(2, Id::END_TEXT_COMMAND_DISPLAY_TEXT, "0.5 0.25 0")}, third})},
        {9, 0xFFFFFFFF, joined({{line(2, Id::ADD_TEXT_COMPONENT_INTEGER, "-1")}, third})},
        {11, 0x3F000000, joined({{line(2, Id::SET_TEXT_SCALE, "0.5 0.5")}, third})},
        {12, 0, joined({{line(2, Id::GET_ENTITY_COORDS, "0 0")}, third})},
        {12, 1, joined({{line(2, Id::GET_ENTITY_COORDS, "0 1")}, third})},
        // scriptWait(0) lets one frame pass: the rest of the pass is frame 3.
        {4, 0, {line(3, Id::ADD_TEXT_COMPONENT_INTEGER, "-4")}},
        {15, 13, third},
        {19, 0, joined({{"2 scriptUnregister"}, third})},
        {20, 0, joined({{line(2, Id::SET_TEXT_CENTRE, "0")}, third})},
        {20, 1, joined({{line(2, Id::SET_TEXT_CENTRE, "1")}, third})},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        const support::RunResult run =
            runSession(folder, "frame\n" + simtest::modeLine(c.mode) + "\n" +
                                   simtest::valueLines(c.value) + "\nframe 2\n");
        EXPECT_EQ(run.exitCode, 0) << c.mode << ": " << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(splitLines(run.out),
                  joined({loadLines(0, 0), passLines(pass(1, 1)), passLines(pass(2, 2)),
                          simtest::valueReadLines(2), c.lines}))
            << c.mode;
    }
}

TEST(KorvandelSim, APluginThatCannotBeLoadedOrStaysLoadedFailsTheRun) {
    const ScratchFolder folder;
    const support::RunResult absent = runSession(folder, "frame\n", {}, "/nonexistent/plugin.so");
    EXPECT_EQ(absent.exitCode, sim::EXIT_RUN_FAILED);
    EXPECT_NE(absent.err.find("cannot load /nonexistent/plugin.so"), std::string::npos)
        << absent.err;

    const support::RunResult pinned =
        runSession(folder, "frame\nreload\nframe\n", {}, SIM_TEST_PLUGIN_PINNED);
    EXPECT_EQ(pinned.exitCode, sim::EXIT_RUN_FAILED);
    EXPECT_NE(pinned.err.find("test.session:2: "), std::string::npos) << pinned.err;
    EXPECT_NE(pinned.err.find("stayed loaded"), std::string::npos) << pinned.err;
    EXPECT_EQ(splitLines(pinned.out),
              joined({loadLines(0, 0), passLines(pass(1, 1)), simtest::unloadLines(1)}));
}

TEST(KorvandelSim, FindsTheSystemBesideItselfByDefault) {
    const ScratchFolder folder;
    std::filesystem::copy_file(KORVANDEL_SIM, folder / "korvandel-sim");
    std::filesystem::copy_file(SIM_TEST_PLUGIN, folder / "Korvandel.so");
    support::writeFile(folder / "test.session", "frame\n");
    const std::filesystem::path elsewhere = folder / "run";
    std::filesystem::create_directory(elsewhere);
    support::writeFile(elsewhere / "Korvandel.ini", "[Test]\nCounter Base=4\n");
    const support::RunResult run = support::run(
        {{(folder / "korvandel-sim").string(), (folder / "test.session").string()}, elsewhere});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(splitLines(run.out), joined({loadLines(0, 4), passLines(pass(1, 5))}));
}

// Pictures need the renderer's module beside the program; a run without
// pictures does not.
TEST(KorvandelSim, WithoutTheRenderersModuleARunWithPicturesFails) {
    const ScratchFolder folder;
    std::filesystem::copy_file(KORVANDEL_SIM, folder / "korvandel-sim");
    support::writeFile(folder / "test.session", "frame\nsnapshot menu.png\n");
    const std::vector<std::string> run = {(folder / "korvandel-sim").string(), "test.session",
                                          "--plugin", SIM_TEST_PLUGIN};
    EXPECT_EQ(support::run({run, folder.path()}).exitCode, 0);
    std::vector<std::string> withPictures = run;
    withPictures.insert(withPictures.end(), {"--snapshots", "pictures"});
    const support::RunResult failed = support::run({withPictures, folder.path()});
    EXPECT_EQ(failed.exitCode, sim::EXIT_RUN_FAILED);
    EXPECT_NE(failed.err.find("the renderer's module: cannot load " + folder.path().string() +
                              "/korvandel-pictures.so"),
              std::string::npos)
        << failed.err;
    EXPECT_EQ(failed.out, "") << "nothing ran";
}

TEST(KorvandelSim, ASnapshotWritesAPictureAndNoTraceLine) {
    const ScratchFolder folder;
    const support::RunResult plain = runSession(folder, "frame\n", {});
    const support::RunResult run = runSession(folder, "frame\nsnapshot menu.png\n",
                                              {"--snapshots", "pictures", "--size", "320x180"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, plain.out);
    std::ifstream picture(folder / "pictures" / "menu.png", std::ios::binary);
    char signature[8] = {};
    picture.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, sizeof signature), "\x89PNG\r\n\x1a\n");
}

// The file name of every shared library that the dynamic loader loaded
// into a run with LD_DEBUG=files, by its own account on standard error; the
// sanitizers' runtimes are the build's, not the program's, and left out.
std::vector<std::string> librariesLoaded(const std::string& loaderAccount) {
    std::vector<std::string> libraries;
    for (const std::string& line : splitLines(loaderAccount)) {
        const std::size_t file = line.find("file=");
        if (file == std::string::npos || line.find("generating link map") == std::string::npos)
            continue;
        const std::size_t start = file + std::string("file=").size();
        const std::string path = line.substr(start, line.find(' ', start) - start);
        const std::string name = std::filesystem::path(path).filename().string();
        if (!name.starts_with("libasan") && !name.starts_with("libubsan") &&
            !name.starts_with("libtsan")) {
            libraries.push_back(name);
        }
    }
    return libraries;
}

bool hasLibrary(const std::vector<std::string>& libraries, const std::string& prefix) {
    return std::any_of(libraries.begin(), libraries.end(),
                       [&](const std::string& name) { return name.starts_with(prefix); });
}

// Libraries come with what needs them: a session run loads the program's
// few, the renderer and Cairo only with pictures, SDL and the window's
// module with the window alone.
TEST(KorvandelSim, ASessionRunLoadsTheRenderersLibrariesOnlyForPictures) {
    constexpr std::size_t MOST_WITHOUT_PICTURES = 8;
    const char* const renderers[] = {"korvandel-pictures", "libcairo", "libX11",
                                     "libfontconfig",      "libpng",   "libfreetype"};
    for (const bool pictures : {false, true}) {
        const ScratchFolder folder;
        support::writeFile(folder / "test.session", "frame\nsnapshot menu.png\n");
        std::vector<std::string> arguments = {KORVANDEL_SIM, "test.session", "--plugin",
                                              SIM_TEST_PLUGIN};
        if (pictures)
            arguments.insert(arguments.end(), {"--snapshots", "pictures", "--size", "320x180"});
        const support::RunResult run = support::run(
            {.arguments = arguments, .folder = folder.path(), .environment = {"LD_DEBUG=files"}});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> libraries = librariesLoaded(run.err);
        const std::string loaded = ::testing::PrintToString(libraries);
        EXPECT_TRUE(hasLibrary(libraries, "libScriptHookV")) << "the loader's account is there";
        EXPECT_EQ(std::filesystem::exists(folder / "pictures" / "menu.png"), pictures);
        for (const char* library : renderers) {
            EXPECT_EQ(hasLibrary(libraries, library), pictures) << library << " in " << loaded;
        }
        for (const char* library : {"libSDL2", "korvandel-window"}) {
            EXPECT_FALSE(hasLibrary(libraries, library)) << library << " in " << loaded;
        }
        if (!pictures) {
            EXPECT_LE(libraries.size(), MOST_WITHOUT_PICTURES) << loaded;
        }
    }
}

// A session names only files in the snapshots folder, and overwrites none
// but its own pictures: not through a symbolic link, nor the trace's file,
// nor with a NUL cutting its name short.
TEST(KorvandelSim, ASnapshotWritesNoFileButItsOwn) {
    const std::string prefix =
        "korvandel-sim: test.session:2: cannot draw the snapshot 'menu.png' "
        "in 'pictures': ";
    {
        const ScratchFolder folder;
        std::filesystem::create_directory(folder / "pictures");
        support::writeFile(folder / "target.txt", "kept\n");
        std::filesystem::create_symlink("../target.txt", folder / "pictures" / "menu.png");
        const support::RunResult run = runSession(folder, "frame\nsnapshot menu.png\n",
                                                  {"--snapshots", "pictures", "--size", "320x180"});
        EXPECT_EQ(run.exitCode, sim::EXIT_RUN_FAILED);
        EXPECT_EQ(run.err, prefix + "it is a symbolic link, which is not followed\n");
        EXPECT_EQ(readFile(folder / "target.txt"), "kept\n");
    }
    {
        const ScratchFolder folder;
        std::filesystem::create_directory(folder / "pictures");
        const support::RunResult run =
            runSession(folder, "frame\nsnapshot menu.png\n",
                       {"--snapshots", "pictures", "--trace", "pictures/menu.png"});
        EXPECT_EQ(run.exitCode, sim::EXIT_RUN_FAILED);
        EXPECT_EQ(run.err, prefix + "it is the file the trace or the recording goes to\n");
        EXPECT_EQ(splitLines(readFile(folder / "pictures" / "menu.png")),
                  joined({loadLines(0, 0), passLines(pass(1, 1))}));
    }
    {
        const ScratchFolder folder;
        const support::RunResult run =
            runSession(folder, std::string("frame\nsnapshot trace.txt\0.png\n", 31),
                       {"--snapshots", ".", "--trace", "trace.txt"});
        EXPECT_EQ(run.exitCode, sim::EXIT_MALFORMED);
        EXPECT_EQ(run.err.rfind("test.session:2: ", 0), 0u) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "trace.txt"));
    }
}

// A message of the run shows a long name cut short, as the parser's do.
TEST(KorvandelSim, ARunTimeMessageShowsANameCutShort) {
    const ScratchFolder folder;
    const std::string name(300000, 'a');
    const support::RunResult run = runSession(folder, "frame\nsnapshot " + name + ".png\n",
                                              {"--snapshots", "pictures", "--size", "320x180"});
    EXPECT_EQ(run.exitCode, sim::EXIT_RUN_FAILED);
    EXPECT_EQ(run.err, "korvandel-sim: test.session:2: cannot draw the snapshot '" +
                           name.substr(0, 60) +
                           "...' (300004 bytes) in 'pictures': File name too long\n");
}

TEST(KorvandelSim, ATraceFileThatCannotBeOpenedFailsTheRunBeforeItStarts) {
    const ScratchFolder folder;
    const support::RunResult run = runSession(folder, "frame\n", {"--trace", "absent/out.trace"});
    EXPECT_EQ(run.exitCode, sim::EXIT_RUN_FAILED);
    EXPECT_EQ(run.err,
              "korvandel-sim: cannot write the trace file absent/out.trace: No such file or "
              "directory\n");
    EXPECT_EQ(run.out, "");
}

TEST(KorvandelSim, WithoutASnapshotFolderASnapshotDrawsNothing) {
    const ScratchFolder folder;
    const support::RunResult run = runSession(folder, "frame\nsnapshot menu.png\n", {});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "menu.png"));
}

TEST(KorvandelSim, ABadPictureSizeIsABadArgument) {
    const ScratchFolder folder;
    for (const char* size : {"0x0", "1280", "1280x", "x720", "1280x720x", "99999x720"}) {
        EXPECT_EQ(runSession(folder, "frame\n", {"--size", size}).exitCode, 2) << size;
    }
}

}  // namespace
