// Scratch folders, files and runs of programs, for the tests of the
// stand-in host on Linux and of its Windows front under Wine.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace simtest {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "sim-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program arguments...` in `folder`, its output and errors caught;
// `output` is the shell's redirection of its standard output.
inline RunResult runProgram(const fs::path& folder, const std::string& program,
                            const std::vector<std::string>& arguments,
                            const std::string& output = ">run.out") {
    std::string command = "cd '" + folder.string() + "' && '" + program + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " " + output + " 2>run.err </dev/null";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(folder / "run.out");
    result.err = readFile(folder / "run.err");
    fs::remove(folder / "run.out");
    fs::remove(folder / "run.err");
    return result;
}

// Ways a run's trace cannot be written, for both hosts: to a full device by
// --trace or as standard output, or to a closed standard output (an `output`
// is the shell's redirection of standard output). Each goes with a session
// whose trace fails in its last write and one that fails in a block in the
// middle of the run (2000 frames fill several).
struct TraceWriteFailure {
    std::vector<std::string> arguments;
    const char* output;
};

inline const TraceWriteFailure TRACE_WRITE_FAILURES[] = {
    {{"--trace", "/dev/full"}, ">run.out"},
    {{}, ">/dev/full"},
    {{}, ">&-"},
};

inline constexpr const char* TRACE_WRITE_SESSIONS[] = {"frame\n", "frame 2000\nframe\n"};

// Session paths neither host can read, made in `folder`: a missing file, a
// folder (it opens on Linux and fails its first read) and /proc/self/mem,
// whose reads fail even for root.
inline constexpr const char* UNREADABLE_SESSIONS[] = {"absent.session", "folder.session",
                                                      "/proc/self/mem"};
inline void makeUnreadableSessions(const fs::path& folder) {
    fs::create_directory(folder / "folder.session");
}

// What a host says of an unreadable session file, at the start of its message.
inline std::string unreadableSessionMessage(const std::string& session) {
    return "korvandel-sim: cannot read the session file " + session + ": ";
}

}  // namespace simtest
