// Runs of other programs for the tests and their tools: a program started
// with its arguments (no shell between), in a folder of its choosing, its
// standard output and error caught, sent to a file or closed, and its exit
// code, as a shell reports it, and peak memory once it has ended.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace support {

// Where one of the program's standard streams goes.
struct Stream {
    enum class Kind { Caught, Inherited, File, Closed } kind = Kind::Caught;
    std::filesystem::path file;  // for File: written from its start
};

inline Stream caught() { return {Stream::Kind::Caught, {}}; }
inline Stream inherited() { return {Stream::Kind::Inherited, {}}; }
inline Stream toFile(const std::filesystem::path& file) { return {Stream::Kind::File, file}; }
inline Stream closed() { return {Stream::Kind::Closed, {}}; }

struct Command {
    // The program first; one without a slash in its name is looked up on PATH.
    std::vector<std::string> arguments{};
    // The working folder; empty for this process's own.
    std::filesystem::path folder{};
    // NAME=value, each in place of the variable of this process's environment.
    std::vector<std::string> environment{};
    Stream out = caught();
    Stream err = caught();
    // Standard input reads nothing.
};

// The exit codes of a program that could not be started, and (plus the
// signal's number) of one ended by a signal, as a shell gives them.
inline constexpr int NOT_STARTED = 127;
inline constexpr int SIGNALLED = 128;

struct RunResult {
    int exitCode = -1;
    std::string out;  // what it wrote to a caught stream
    std::string err;
    long peakBytes = 0;  // its largest resident size
};

// A running program; ended with SIGKILL if it still runs when this goes.
class Process {
public:
    explicit Process(const Command& command);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int number) const;
    // Waits for the end; with caught streams, reads them meanwhile.
    RunResult wait();
    // The same within `bound`; nothing when the program still runs then.
    std::optional<RunResult> waitWithin(std::chrono::milliseconds bound);

private:
    std::optional<RunResult> finish(bool block);

    pid_t pid_ = -1;
    int outPipe_ = -1;
    int errPipe_ = -1;
    RunResult result_;
};

// Runs the command to its end.
RunResult run(const Command& command);

}  // namespace support
