// Runs one session test: a session file for the stand-in host whose
// comments also say what its trace must show.
//
//   #ini TEXT          a line of ./Korvandel.ini, written before the run
//   #> PATTERN         a trace line matching PATTERN comes after the line
//                      matched by the expectation before it
//   #>> PATTERN        the trace line right after the one matched before
//   #never PATTERN     no trace line matches PATTERN
//   #count N PATTERN   exactly N trace lines match PATTERN
//   #exit N            the host exits with N (default 0)
//   #hashes            the trace names natives by hash, as without --names
//
// Patterns are those of tools/trace_pattern.h.
//
// usage: session_check HOST SESSION [--plugin PATH] [--wine]
//        session_check HOST SESSION [--plugin PATH] --parity WINDOWS_HOST
//        session_check HOST SESSION [--plugin PATH] --unchanged-by-ini LINE...
// HOST is run as `HOST SESSION --names [--plugin PATH]` (without --names
// for a session marked #hashes) in a fresh working directory with the
// session's ./Korvandel.ini; its trace is read from its standard output.
// With --wine, HOST is a Windows program run under Wine.
//
// With --parity, the expectations are left aside: the session runs through
// HOST and through WINDOWS_HOST under Wine (which finds Korvandel.asi beside
// itself), and both must exit alike and give the same trace, once the lines
// of the Windows functions that only the Linux stand-in traces are dropped
// from HOST's.
//
// With --unchanged-by-ini, the expectations are left aside too: the session
// runs through HOST twice, as written and with the LINEs added to its
// ./Korvandel.ini, and both runs must exit alike and give the same trace.
#include "support/run.h"
#include "support/scratch.h"
#include "support/wine.h"
#include "tools/trace_pattern.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Expectation {
    enum Kind { AFTER, NEXT, NEVER, COUNT } kind;
    std::vector<std::string> pattern;
    std::string text;
    int lineNumber;
    long count = 0;
};

std::optional<std::string> after(const std::string& line, const std::string& prefix) {
    if (line.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return line.substr(prefix.size());
}

struct HostRun {
    int exitCode = 0;
    std::string output;
    std::vector<std::string> trace;
};

// One run of a host on the session, in a fresh working directory that holds
// the session's settings file; what it says on standard error goes out
// with this program's own.
HostRun runHost(const fs::path& host, const fs::path& session, const std::string& plugin, bool wine,
                bool names, const std::string& ini) {
    const support::ScratchFolder work("session-" + session.stem().string());
    if (!ini.empty()) support::writeFile(work / "Korvandel.ini", ini);

    std::vector<std::string> arguments = {host.string(), session.string()};
    if (names) arguments.push_back("--names");
    if (!plugin.empty()) arguments.insert(arguments.end(), {"--plugin", plugin});
    const support::Command command = {
        .arguments = arguments, .folder = work.path(), .err = support::inherited()};
    const support::RunResult result = wine ? support::runUnderWine(command) : support::run(command);
    HostRun run;
    run.exitCode = result.exitCode;
    run.output = result.out;

    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        run.trace.push_back(line);
    }
    return run;
}

// The Linux stand-in's own Windows functions leave lines that the
// platform's own functions under Wine do not.
bool isLinuxOnly(const std::string& line) {
    const std::vector<std::string> tokens = tokenize(line);
    return tokens.size() >= 2 &&
           (tokens[1] == "GetPrivateProfileIntA" || tokens[1] == "WritePrivateProfileStringA" ||
            tokens[1] == "ShellExecuteA");
}

// Two runs of one session must exit alike and give the same trace.
int compareRuns(const fs::path& session, const std::string& firstName,
                const std::vector<std::string>& first, int firstExit, const std::string& secondName,
                const HostRun& second) {
    const std::string name = session.filename().string();
    int failures = 0;
    if (firstExit != second.exitCode) {
        std::cerr << name << ": " << firstName << " exited " << firstExit << ", " << secondName
                  << " " << second.exitCode << "\n";
        ++failures;
    }
    const std::size_t common = std::min(first.size(), second.trace.size());
    std::size_t line = 0;
    while (line < common && first[line] == second.trace[line]) ++line;
    if (line < common || first.size() != second.trace.size()) {
        const auto shown = [line](const std::vector<std::string>& trace) {
            return line < trace.size() ? trace[line] : std::string("<end>");
        };
        std::cerr << name << ": the traces part at line " << line + 1 << " of " << first.size()
                  << " (" << firstName << ") and " << second.trace.size() << " (" << secondName
                  << ")\n"
                  << "  " << firstName << ": " << shown(first) << "\n"
                  << "  " << secondName << ": " << shown(second.trace) << "\n";
        ++failures;
    }
    if (failures > 0) {
        std::cerr << "--- " << secondName << " trace (" << second.trace.size() << " lines) ---\n"
                  << second.output;
        return 1;
    }
    return 0;
}

int checkParity(const fs::path& session, const HostRun& linuxRun, const HostRun& windowsRun) {
    std::vector<std::string> expected;
    for (const std::string& line : linuxRun.trace) {
        if (!isLinuxOnly(line)) expected.push_back(line);
    }
    return compareRuns(session, "Linux, its own lines dropped", expected, linuxRun.exitCode,
                       "Windows", windowsRun);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* USAGE =
        "usage: session_check HOST SESSION [--plugin PATH]\n"
        "       [--wine | --parity WINDOWS_HOST | --unchanged-by-ini LINE...]\n";
    if (argc < 3) {
        std::cerr << USAGE;
        return 2;
    }
    const fs::path host = fs::absolute(argv[1]);
    const fs::path session = fs::absolute(argv[2]);
    std::string plugin;
    bool wine = false;
    std::optional<fs::path> windowsHost;
    std::optional<std::string> addedIni;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plugin" && i + 1 < argc) {
            plugin = fs::absolute(argv[++i]).string();
        } else if (arg == "--wine") {
            wine = true;
        } else if (arg == "--parity" && i + 1 < argc) {
            windowsHost = fs::absolute(argv[++i]);
        } else if (arg == "--unchanged-by-ini" && i + 1 < argc) {
            addedIni.emplace();
            while (i + 1 < argc) *addedIni += std::string(argv[++i]) + "\n";
        } else {
            std::cerr << USAGE;
            return 2;
        }
    }

    // Wine would otherwise make its prefix in the user's home.
    if ((wine || windowsHost) && std::getenv("WINEPREFIX") == nullptr) {
        std::cerr << "session_check: set WINEPREFIX to the Wine prefix of the build\n";
        return 2;
    }

    std::ifstream in(session);
    if (!in) {
        std::cerr << "cannot read " << session << "\n";
        return 2;
    }
    std::vector<Expectation> expectations;
    std::string ini;
    int expectedExit = 0;
    bool names = true;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto rest = after(line, "#ini ")) {
            ini += *rest + "\n";
        } else if (line == "#ini") {
            ini += "\n";
        } else if (auto next = after(line, "#>> ")) {
            expectations.push_back({Expectation::NEXT, tokenize(*next), *next, number});
        } else if (auto any = after(line, "#> ")) {
            expectations.push_back({Expectation::AFTER, tokenize(*any), *any, number});
        } else if (auto never = after(line, "#never ")) {
            expectations.push_back({Expectation::NEVER, tokenize(*never), *never, number});
        } else if (auto count = after(line, "#count ")) {
            std::istringstream fields(*count);
            long n = 0;
            fields >> n;
            std::string pattern;
            std::getline(fields, pattern);
            expectations.push_back({Expectation::COUNT, tokenize(pattern), pattern, number, n});
        } else if (auto code = after(line, "#exit ")) {
            expectedExit = std::atoi(code->c_str());
        } else if (line == "#hashes") {
            names = false;
        }
    }

    if (windowsHost) {
        const HostRun linuxRun = runHost(host, session, plugin, false, names, ini);
        const HostRun windowsRun = runHost(*windowsHost, session, "", true, names, ini);
        return checkParity(session, linuxRun, windowsRun);
    }
    if (addedIni) {
        const HostRun asWritten = runHost(host, session, plugin, false, names, ini);
        const HostRun withAdded = runHost(host, session, plugin, false, names, ini + *addedIni);
        return compareRuns(session, "as written", asWritten.trace, asWritten.exitCode,
                           "with the added lines", withAdded);
    }
    const HostRun run = runHost(host, session, plugin, wine, names, ini);
    const int exitCode = run.exitCode;
    const std::string& output = run.output;
    const std::vector<std::string>& trace = run.trace;

    int failures = 0;
    auto fail = [&](const Expectation& e, const std::string& why) {
        std::cerr << session.filename().string() << ":" << e.lineNumber << ": " << why << ": "
                  << e.text << "\n";
        ++failures;
    };
    if (exitCode != expectedExit) {
        std::cerr << session.filename().string() << ": host exited " << exitCode << ", expected "
                  << expectedExit << "\n";
        ++failures;
    }
    std::size_t position = 0;  // the trace line after the last match
    bool matchedBefore = false;
    for (const Expectation& e : expectations) {
        switch (e.kind) {
            case Expectation::AFTER: {
                std::size_t i = position;
                while (i < trace.size() && !lineMatches(e.pattern, trace[i])) ++i;
                if (i == trace.size()) {
                    fail(e, matchedBefore ? "not found after line " + std::to_string(position)
                                          : "not found");
                } else {
                    position = i + 1;
                    matchedBefore = true;
                }
                break;
            }
            case Expectation::NEXT:
                if (position < trace.size() && lineMatches(e.pattern, trace[position])) {
                    ++position;
                } else {
                    fail(e, "trace line " + std::to_string(position + 1) + " is '" +
                                (position < trace.size() ? trace[position] : "<end>") +
                                "', expected");
                }
                break;
            case Expectation::NEVER:
                for (std::size_t i = 0; i < trace.size(); ++i) {
                    if (lineMatches(e.pattern, trace[i])) {
                        fail(e, "trace line " + std::to_string(i + 1) + " matches");
                        break;
                    }
                }
                break;
            case Expectation::COUNT: {
                long n = 0;
                for (const std::string& t : trace) n += lineMatches(e.pattern, t) ? 1 : 0;
                if (n != e.count) {
                    fail(e,
                         std::to_string(n) + " lines match, expected " + std::to_string(e.count));
                }
                break;
            }
        }
    }
    if (failures > 0) {
        std::cerr << "--- trace (" << trace.size() << " lines) ---\n" << output;
        return 1;
    }
    return 0;
}
