// Runs of other programs: fork and exec, the caught streams read through
// pipes while the program runs, so that neither side waits on a full pipe.
#include "support/run.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support {
namespace {

// How often a wait within a bound looks again at a program whose streams
// it does not read, or that has left them open to a child of its own.
constexpr int POLL_MS = 10;

// The name of an environment entry, with its '='.
std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

std::vector<std::string> environmentOf(const Command& command) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& own : command.environment)
            replaced = replaced || variableName(own) == variableName(text);
        if (!replaced) entries.push_back(text);
    }
    entries.insert(entries.end(), command.environment.begin(), command.environment.end());
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: puts `stream` on descriptor `target`.
bool attach(const Stream& stream, int pipeEnds[2], int target) {
    switch (stream.kind) {
        case Stream::Kind::Caught: return dup2(pipeEnds[1], target) == target;
        case Stream::Kind::Inherited: return true;
        case Stream::Kind::Closed: return close(target) == 0 || errno == EBADF;
        case Stream::Kind::File: {
            const int file = open(stream.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            return file == target ||
                   (file >= 0 && dup2(file, target) == target && close(file) == 0);
        }
    }
    return false;
}

// Reads what is there; closes the descriptor at its end.
void readSome(int& descriptor, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            if (got == 0 || errno != EAGAIN) {
                close(descriptor);
                descriptor = -1;
            }
            return;
        }
    }
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return SIGNALLED + WTERMSIG(status);
    return -1;
}

}  // namespace

Process::Process(const Command& command) {
    std::vector<std::string> arguments = command.arguments;
    std::vector<std::string> environment = environmentOf(command);
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(environment);
    int outEnds[2] = {-1, -1};
    int errEnds[2] = {-1, -1};
    if (command.out.kind == Stream::Kind::Caught && pipe2(outEnds, O_CLOEXEC) != 0) std::abort();
    if (command.err.kind == Stream::Kind::Caught && pipe2(errEnds, O_CLOEXEC) != 0) std::abort();

    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        const bool ready = (nothing == STDIN_FILENO ||
                            (nothing >= 0 && dup2(nothing, STDIN_FILENO) == STDIN_FILENO &&
                             close(nothing) == 0)) &&
                           attach(command.out, outEnds, STDOUT_FILENO) &&
                           attach(command.err, errEnds, STDERR_FILENO) &&
                           (command.folder.empty() || chdir(command.folder.c_str()) == 0);
        if (ready && !arguments.empty()) execvpe(argv[0], argv.data(), envp.data());
        _exit(NOT_STARTED);
    }
    for (int* ends : {outEnds, errEnds}) {
        if (ends[1] >= 0) close(ends[1]);
        if (ends[0] >= 0) fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    outPipe_ = outEnds[0];
    errPipe_ = errEnds[0];
}

Process::~Process() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        finish(true);
    }
    for (int descriptor : {outPipe_, errPipe_}) {
        if (descriptor >= 0) close(descriptor);
    }
}

void Process::signal(int number) const {
    if (pid_ > 0) kill(pid_, number);
}

RunResult Process::wait() { return *finish(true); }

std::optional<RunResult> Process::waitWithin(std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (std::optional<RunResult> result = finish(false)) return result;
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
    }
}

// One round: reads the caught streams for up to POLL_MS, then looks
// whether the program has ended; with `block`, rounds until it has. Once
// both streams are at their end, a blocking wait waits in the kernel. A
// child of the program may hold a stream open after it: what has come by
// the program's end is taken.
std::optional<RunResult> Process::finish(bool block) {
    while (pid_ > 0) {
        pollfd streams[2];
        nfds_t count = 0;
        for (int descriptor : {outPipe_, errPipe_}) {
            if (descriptor >= 0) streams[count++] = {descriptor, POLLIN, 0};
        }
        if (count > 0 || !block) poll(streams, count, POLL_MS);
        if (outPipe_ >= 0) readSome(outPipe_, result_.out);
        if (errPipe_ >= 0) readSome(errPipe_, result_.err);

        const int flags = block && outPipe_ < 0 && errPipe_ < 0 ? 0 : WNOHANG;
        int status = 0;
        rusage usage{};
        pid_t ended;
        do {
            ended = wait4(pid_, &status, flags, &usage);
        } while (ended < 0 && errno == EINTR);
        if (ended < 0) std::abort();
        if (ended == pid_) {
            if (outPipe_ >= 0) readSome(outPipe_, result_.out);
            if (errPipe_ >= 0) readSome(errPipe_, result_.err);
            result_.exitCode = exitCodeOf(status);
            result_.peakBytes = usage.ru_maxrss * 1024L;
            pid_ = -1;
        } else if (!block) {
            return std::nullopt;
        }
    }
    return result_;
}

RunResult run(const Command& command) { return Process(command).wait(); }

}  // namespace support
