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
//
// Patterns are those of tools/trace_pattern.h.
//
// usage: session_check HOST SESSION [--plugin PATH] [--wine]
// HOST is run as `HOST SESSION [--plugin PATH]` in a fresh working
// directory; its trace is read from its standard output.
#include "tools/trace_pattern.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

std::string runAndCapture(const std::string& command, int& exitCode) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        exitCode = -1;
        return output;
    }
    std::array<char, 4096> chunk;
    std::size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return output;
}

std::string shellQuote(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: session_check HOST SESSION [--plugin PATH] [--wine]\n";
        return 2;
    }
    const fs::path host = fs::absolute(argv[1]);
    const fs::path session = fs::absolute(argv[2]);
    std::string plugin;
    bool wine = false;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plugin" && i + 1 < argc) {
            plugin = fs::absolute(argv[++i]).string();
        } else if (arg == "--wine") {
            wine = true;
        }
    }

    std::ifstream in(session);
    if (!in) {
        std::cerr << "cannot read " << session << "\n";
        return 2;
    }
    std::vector<Expectation> expectations;
    std::string ini;
    int expectedExit = 0;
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
        }
    }

    const fs::path work = fs::temp_directory_path() /
                          ("korvandel-session-" + session.stem().string() + "-" +
                           std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    if (!ini.empty()) std::ofstream(work / "Korvandel.ini", std::ios::binary) << ini;

    std::string command = "cd " + shellQuote(work.string()) + " && " +
                          (wine ? std::string("wine ") : std::string()) +
                          shellQuote(host.string()) + " " + shellQuote(session.string());
    if (!plugin.empty()) command += " --plugin " + shellQuote(plugin);
    int exitCode = 0;
    const std::string output = runAndCapture(command, exitCode);
    fs::remove_all(work);

    std::vector<std::string> trace;
    std::istringstream lines(output);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        trace.push_back(line);
    }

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
                    fail(e, std::to_string(n) + " lines match, expected " +
                                std::to_string(e.count));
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
