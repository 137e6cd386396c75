// korvandel-host.exe under Wine, with the stand-in host's test plug-in
// built as a Windows DLL: the session commands, the end of a session without
// unload, the trace file, malformed and unreadable sessions, crashes and
// hangs. Under Wine the platform's own GetPrivateProfileIntA reads the
// settings file and leaves no trace line.
#include "sim/host/host.h"
#include "plugin_trace.h"
#include "run_cases.h"
#include "support/run.h"
#include "support/scratch.h"
#include "support/wine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using simtest::joined;
using simtest::pass;
using simtest::passLines;
using simtest::PluginPass;
using simtest::unloadLines;
using support::readFile;
using support::RunResult;
using support::ScratchFolder;
using support::splitLines;
using support::writeFile;

using sim::EXIT_CRASHED;
using sim::EXIT_HUNG;
using sim::EXIT_MALFORMED;
using sim::EXIT_REFUSED;
using sim::EXIT_RUN_FAILED;
using simtest::Naming;

// The lines of a load without the settings read, which only the Linux
// stand-in traces.
std::vector<std::string> loadLines(int frame) {
    const std::string f = std::to_string(frame) + " ";
    return {f + "scriptRegister", f + "keyboardHandlerRegister"};
}

// Runs `korvandel-host.exe arguments...` under Wine in `folder`, its
// standard output going to `output`.
RunResult runHost(const fs::path& folder, std::vector<std::string> arguments,
                  const support::Stream& output = support::caught()) {
    if (std::getenv("WINEPREFIX") == nullptr) {
        ADD_FAILURE() << "WINEPREFIX is not set; Wine would make its prefix in the home";
        return {};
    }
    arguments.insert(arguments.begin(), KORVANDEL_HOST_EXE);
    return support::runUnderWine({.arguments = arguments, .folder = folder, .out = output});
}

// Writes `session` to FOLDER/test.session and runs korvandel-host.exe on it
// with the test plug-in and the extra arguments.
RunResult runSession(const ScratchFolder& folder, const std::string& session,
                     const std::vector<std::string>& extra = {},
                     const std::string& plugin = TEST_PLUGIN_DLL,
                     const support::Stream& output = support::caught()) {
    writeFile(folder / "test.session", session);
    std::vector<std::string> arguments = {"test.session", "--plugin", plugin};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runHost(folder.path(), arguments, output);
}

TEST(KorvandelHost, RunsAWholeSessionAsTheLinuxHostDoesByHashOrWithNamesByName) {
    for (const Naming naming : {Naming::Hash, Naming::Name}) {
        const ScratchFolder folder;
        writeFile(folder / "Korvandel.ini", "[Test]\r\nCounter Base=10\r\n");
        const RunResult run =
            runSession(folder, simtest::wholeSession(naming),
                       naming == Naming::Name ? std::vector<std::string>{"--names"}
                                              : std::vector<std::string>{});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(splitLines(run.out), simtest::wholeSessionTrace(loadLines, naming));
        EXPECT_EQ(run.out.find('\r'), std::string::npos) << "the trace has Linux line ends";
    }
}

TEST(KorvandelHost, HelpListsTheExitCodes) {
    const ScratchFolder folder;
    const RunResult run = runHost(folder.path(), {"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\n  " + std::to_string(EXIT_REFUSED) + "  the plug-in made a call"),
              std::string::npos)
        << run.out;
}

TEST(KorvandelHost, TheEndOfASessionWithoutUnloadIsNotTraced) {
    const ScratchFolder folder;
    const RunResult run = runSession(folder, "frame\nkey 98 up\nframe\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(splitLines(run.out),
              joined({loadLines(0), passLines(pass(1, 1)),
                      passLines(simtest::keyPass(2, 2, "98 1 0 0 0", "1 1"))}));
}

TEST(KorvandelHost, AScriptThatStopsIsNotResumedAsOnLinux) {
    const ScratchFolder folder;
    const RunResult run = runSession(folder, simtest::modeLine(5) + "\nframe 3\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Frame 1's script unregisters itself, and the frames after it run no script.
    EXPECT_EQ(splitLines(run.out),
              joined({loadLines(0), passLines(pass(1, 1)), {"1 scriptUnregister"}}));
}

TEST(KorvandelHost, WritesTheTraceToAFileWhenAsked) {
    const ScratchFolder folder;
    const RunResult run = runSession(folder, "frame\n", {"--trace", "out.trace"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(splitLines(readFile(folder / "out.trace")),
              joined({loadLines(0), passLines(pass(1, 1))}));
}

// Wine hands the program its standard output as the Unix descriptor it
// got, so /dev/full and a closed descriptor fail its writes as on Linux.
TEST(KorvandelHost, ATraceThatCannotBeWrittenFailsTheRun) {
    for (const char* session : simtest::TRACE_WRITE_SESSIONS) {
        for (const simtest::TraceWriteFailure& c : simtest::TRACE_WRITE_FAILURES) {
            const ScratchFolder folder;
            const RunResult run =
                runSession(folder, session, c.arguments, TEST_PLUGIN_DLL, c.output);
            EXPECT_EQ(run.exitCode, EXIT_RUN_FAILED) << c.what << ": " << run.err;
            EXPECT_NE(run.err.find("cannot write the trace"), std::string::npos)
                << c.what << ": " << run.err;
        }
    }
}

TEST(KorvandelHost, AMalformedSessionExitsWith2AndRunsNothing) {
    const ScratchFolder folder;
    const RunResult run =
        runSession(folder, "frame\n\nkey 119 sideways\nframe\n", {"--trace", "out.trace"});
    EXPECT_EQ(run.exitCode, EXIT_MALFORMED);
    EXPECT_EQ(run.err.rfind("test.session:3: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(folder / "out.trace"));
}

TEST(KorvandelHost, AnUnreadableSessionExitsWith2AndRunsNothing) {
    const ScratchFolder folder;
    simtest::makeUnreadableSessions(folder.path());
    for (const char* session : simtest::UNREADABLE_SESSIONS) {
        const RunResult run =
            runHost(folder.path(), {session, "--plugin", TEST_PLUGIN_DLL, "--trace", "out.trace"});
        EXPECT_EQ(run.exitCode, EXIT_MALFORMED) << session << ": " << run.err;
        EXPECT_EQ(run.err.rfind(simtest::unreadableSessionMessage(session), 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << session;
        EXPECT_FALSE(fs::exists(folder / "out.trace")) << session;
    }
}

TEST(KorvandelHost, ASettingsFileThatIsAFolderOrALinkToDevZeroGivesTheDefaults) {
    for (const bool isFolder : {true, false}) {
        const ScratchFolder folder;
        if (isFolder) {
            fs::create_directory(folder / "Korvandel.ini");
        } else {
            fs::create_symlink("/dev/zero", folder / "Korvandel.ini");
        }
        const RunResult run = runSession(folder, "frame\n");
        EXPECT_EQ(run.exitCode, 0) << isFolder << ": " << run.err;
        EXPECT_EQ(splitLines(run.out), joined({loadLines(0), passLines(pass(1, 1))}));
    }
}

TEST(KorvandelHost, ASnapshotDrawsNothingAndLeavesNoLine) {
    const ScratchFolder folder;
    fs::create_directory(folder / "pictures");
    const RunResult run =
        runSession(folder, "frame\nsnapshot menu.png\nframe\n", {"--snapshots", "pictures"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_empty(folder / "pictures"));
    EXPECT_EQ(splitLines(run.out),
              joined({loadLines(0), passLines(pass(1, 1)), passLines(pass(2, 2))}));
}

TEST(KorvandelHost, APluginThatCannotBeLoadedOrStaysLoadedFailsTheRun) {
    const ScratchFolder folder;
    const RunResult absent = runSession(folder, "frame\n", {}, "absent.dll");
    EXPECT_EQ(absent.exitCode, EXIT_RUN_FAILED);
    EXPECT_NE(absent.err.find("cannot load absent.dll"), std::string::npos) << absent.err;
    EXPECT_EQ(absent.out, "");

    const RunResult pinned =
        runSession(folder, "frame\nreload\nframe\n", {}, TEST_PLUGIN_PINNED_DLL);
    EXPECT_EQ(pinned.exitCode, EXIT_RUN_FAILED);
    EXPECT_NE(pinned.err.find("test.session:2: "), std::string::npos) << pinned.err;
    EXPECT_NE(pinned.err.find("stayed loaded"), std::string::npos) << pinned.err;
    // Windows gives a library that stays loaded no detach, so unlike on
    // Linux nothing is unregistered.
    EXPECT_EQ(splitLines(pinned.out), joined({loadLines(0), passLines(pass(1, 1))}));
}

TEST(KorvandelHost, APluginThatCrashesHangsOrMakesACallTheGameWouldMisreadFailsTheRun) {
    struct Case {
        int mode;
        int exitCode;
        std::string message;  // all of it after "PROGRAM: "
    };
    const Case cases[] = {
        {1, EXIT_CRASHED,
         "the plug-in crashed with EXCEPTION_ACCESS_VIOLATION in frame 2, running the script\n"},
        {3, EXIT_CRASHED, "the plug-in crashed with SIGABRT in frame 2, running the script\n"},
        {6, EXIT_CRASHED,
         "the plug-in crashed with EXCEPTION_STACK_OVERFLOW in frame 2, running the script\n"},
        {2, EXIT_HUNG, "the plug-in did not come back within 5 s in frame 2, running the script\n"},
        {8, EXIT_REFUSED,
         "refused in frame 2, running the script: 0x000000000BADC0DE is no native of the game (1 "
         "argument pushed)\n  the call: 0x000000000BADC0DE 0x0000000000000001\n"},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        const RunResult run =
            runSession(folder, "frame\n" + simtest::modeLine(c.mode) + "\nframe\nframe\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.mode << ": " << run.err;
        EXPECT_EQ(run.err, "korvandel-host: " + c.message);
        // Frame 2 is traced up to the call that chose the fault; frame 3
        // never ran, and the process ended without any detach.
        EXPECT_EQ(splitLines(run.out),
                  joined({loadLines(0), passLines(pass(1, 1)), passLines(pass(2, 2))}))
            << c.mode;
    }
}

TEST(KorvandelHost, RefusesACallFromTheKeyboardHandlerOrFromAThreadOfThePlugInsOwn) {
    for (const simtest::OutsideCall& c : simtest::outsideCalls()) {
        SCOPED_TRACE(c.what);
        const ScratchFolder folder;
        const RunResult run = runSession(folder, c.session);
        EXPECT_EQ(run.exitCode, EXIT_REFUSED) << run.err;
        EXPECT_EQ(run.err.rfind("korvandel-host: refused in frame ", 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with(c.tail)) << run.err;
        const std::vector<std::string> first =
            joined({loadLines(0), passLines(pass(1, 1)), passLines(pass(2, 2)), c.traced});
        const std::vector<std::string> lines = splitLines(run.out);
        EXPECT_EQ(lines, c.storm ? simtest::runUpTo(lines, first) : first);
    }
}

// Windows calls DllMain itself, inside the load and the free of the
// library; a detach that hangs at `unload` is caught as on Linux.
TEST(KorvandelHost, RefusesWhatDllMainDoesWrongAndGuardsItByTheWatchdogAsOnLinux) {
    for (const simtest::DllMainFault& c : simtest::dllMainFaults()) {
        SCOPED_TRACE(c.what);
        const ScratchFolder folder;
        support::writeFile(folder / "Korvandel.ini", simtest::dllMainSettings(c.base));
        const RunResult run = runSession(folder, c.detach ? "frame\nunload\n" : "frame\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // The plug-in could not be loaded: the message is the session's, as on Linux.
        const std::string program =
            c.exitCode == EXIT_RUN_FAILED ? "korvandel-sim" : "korvandel-host";
        EXPECT_EQ(run.err,
                  program + ": " +
                      simtest::withWords(
                          c.message, c.detach ? "1, freeing the plug-in" : "0, loading the plug-in",
                          TEST_PLUGIN_DLL));
        EXPECT_EQ(splitLines(run.out),
                  c.detach
                      ? joined({loadLines(0), passLines(pass(1, static_cast<int>(c.base) + 1))})
                      : (c.unregisters ? unloadLines(0) : std::vector<std::string>{}));
    }
}

// As on Linux, the process ends with no detach, which could hang where no
// watchdog is left to catch it.
TEST(KorvandelHost, ASessionWithoutUnloadEndsWithoutTheDetach) {
    const ScratchFolder folder;
    support::writeFile(folder / "Korvandel.ini", simtest::dllMainSettings(4248));
    const RunResult run = runSession(folder, "frame\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(splitLines(run.out), joined({loadLines(0), passLines(pass(1, 4249))}));
}

TEST(KorvandelHost, TheWatchdogGuardsEachCallPastTheFirstFiveSecondsAsOnLinux) {
    const ScratchFolder folder;
    const RunResult run = runSession(folder, simtest::slowThenHangSession(100, 61));
    EXPECT_EQ(run.exitCode, EXIT_HUNG) << run.err;
    EXPECT_EQ(run.err,
              "korvandel-host: the plug-in did not come back within 5 s in frame 64, running the "
              "script\n");
    EXPECT_EQ(splitLines(run.out),
              simtest::passesTo(64, joined({loadLines(0), passLines(pass(1, 1)),
                                            passLines(pass(2, 2)), simtest::valueReadLines(2)})));
}

TEST(KorvandelHost, RefusesEachCallAtTheEdgesOfWhatTheGameReadsAsOnLinux) {
    for (const simtest::Refusal& c : simtest::refusals()) {
        const ScratchFolder folder;
        const RunResult run =
            runSession(folder, "frame\n" + simtest::modeLine(c.mode) + "\n" +
                                   simtest::valueLines(c.value) + "\nframe\nframe\n");
        EXPECT_EQ(run.exitCode, EXIT_REFUSED) << c.fault << "\n  said: " << run.err;
        EXPECT_EQ(run.err, "korvandel-host: refused in frame 2, running the script: " + c.fault +
                               (c.fault.ends_with('\n') ? "" : "\n"));
        EXPECT_EQ(splitLines(run.out),
                  joined({loadLines(0), passLines(pass(1, 1)), passLines(pass(2, 2)),
                          simtest::valueReadLines(2), c.traced}))
            << c.fault;
    }
}

}  // namespace
