// Instructions per frame of each page against its floor, counted by
// callgrind, which gives the same count on a busy machine as on an idle one.
//
// The system's side is runFramePass, the floor's the frame's native calls as
// straight-line code (floor_frames.h). Both make the same calls with the
// same arguments into the same null host, so the host's own instructions
// are left out of both: collection stops on entry to each of its functions
// and resumes on return. What is counted is the caller's side: for the
// floor the constants and the calls themselves, for the system everything
// it does to produce them.
//
//   korvandel-count [--max-ratio R]
//
// It runs itself under callgrind, prints a table of the frames and, with
// --max-ratio, exits 1 when a frame costs more than R times its floor. A
// frame with a count of its own (PAGE_CASES) exits 1 above that count.
#include "floor_frames.h"
#include "pages.h"
#include "support/run.h"

#include <valgrind/callgrind.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

#ifndef KORVANDEL_VALGRIND
#define KORVANDEL_VALGRIND "valgrind"
#endif

constexpr int FRAMES = 10;
constexpr const char* SYSTEM_SIDE = "system ";
constexpr const char* FLOOR_SIDE = "floor ";

// The null host's functions a frame can call.
constexpr const char* HOST_FUNCTIONS[] = {"nativeInit", "nativePush64", "nativeCall",
                                          "GetTickCount", "ShellExecuteA"};

// Under callgrind: FRAMES frames of each side of each page, each side in a
// dump of its own, named after it. What arranges each frame is not counted.
template <typename Run>
void countSide(const std::string& name, const PageCase& page, Run run) {
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < FRAMES; ++i) {
        arrangeFrame(page);
        CALLGRIND_TOGGLE_COLLECT;
        run();
        CALLGRIND_TOGGLE_COLLECT;
    }
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

int countUnderCallgrind() {
    for (const PageCase& page : PAGE_CASES) {
        const FloorFrame* floor = floorFrame(page.name);
        if (floor == nullptr) {
            std::fprintf(stderr, "korvandel-count: no floor for %s\n", page.name);
            return 1;
        }
        openPage(page);
        nullhost::resetCounts();
        countSide(SYSTEM_SIDE + std::string(page.name), page, runFramePass);
        const std::uint64_t systemCalls = nullhost::counts().nativeCall;
        const bool stayed = stillOn(page);
        nullhost::resetCounts();
        countSide(FLOOR_SIDE + std::string(page.name), page, floor->run);
        const std::uint64_t floorCalls = nullhost::counts().nativeCall;
        if (!stayed || systemCalls != floorCalls || floorCalls != FRAMES * floor->calls) {
            std::fprintf(stderr,
                         "korvandel-count: %s: the frames made %llu calls, the floor %llu; "
                         "the floor was recorded with %zu per frame\n",
                         page.name, static_cast<unsigned long long>(systemCalls),
                         static_cast<unsigned long long>(floorCalls), floor->calls);
            return 1;
        }
    }
    return 0;
}

int runCallgrind(const std::filesystem::path& outputs) {
    std::vector<std::string> arguments = {KORVANDEL_VALGRIND, "--tool=callgrind", "--quiet",
                                          "--collect-atstart=no",
                                          "--callgrind-out-file=" + (outputs / "out").string()};
    for (const char* function : HOST_FUNCTIONS) {
        arguments.push_back(std::string("--toggle-collect=") + function);
    }
    arguments.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    const int exitCode =
        support::run(
            {.arguments = arguments, .out = support::inherited(), .err = support::inherited()})
            .exitCode;
    if (exitCode == support::NOT_STARTED) {
        std::fprintf(stderr, "korvandel-count: cannot run %s\n", arguments[0].c_str());
        return 1;
    }
    if (exitCode != 0) {
        std::fprintf(stderr, "korvandel-count: the count under callgrind failed\n");
        return 1;
    }
    return 0;
}

// Each dump's name (the text given to CALLGRIND_DUMP_STATS_AT) and its total
// instructions.
std::map<std::string, double> readDumps(const std::filesystem::path& outputs) {
    const std::string trigger = "desc: Trigger: Client Request: ";
    std::map<std::string, double> totals;
    for (const auto& entry : std::filesystem::directory_iterator(outputs)) {
        std::ifstream in(entry.path());
        std::string line, name;
        while (std::getline(in, line)) {
            if (line.rfind(trigger, 0) == 0) name = line.substr(trigger.size());
            if (line.rfind("totals: ", 0) == 0 && !name.empty()) {
                totals[name] = std::strtod(line.c_str() + 8, nullptr);
            }
        }
    }
    return totals;
}

int report(const std::map<std::string, double>& totals, double maxRatio) {
    std::printf(
        "| page | instructions per frame | floor | frame / floor | native calls |\n"
        "|---|---:|---:|---:|---:|\n");
    double worst = 0.0;
    const char* worstPage = "";
    bool overCount = false;
    for (const PageCase& page : PAGE_CASES) {
        const auto system = totals.find(SYSTEM_SIDE + std::string(page.name));
        const auto floor = totals.find(FLOOR_SIDE + std::string(page.name));
        if (system == totals.end() || floor == totals.end() || floor->second <= 0.0) {
            std::fprintf(stderr, "korvandel-count: no count for %s\n", page.name);
            return 1;
        }
        const double ratio = system->second / floor->second;
        if (page.maxInstructions != 0) {
            const double perFrame = system->second / FRAMES;
            if (perFrame > page.maxInstructions) {
                std::fprintf(stderr, "korvandel-count: %s costs %.0f instructions, above %u\n",
                             page.name, perFrame, page.maxInstructions);
                overCount = true;
            }
        } else if (ratio > worst) {
            worst = ratio;
            worstPage = page.name;
        }
        std::printf("| %s | %.0f | %.0f | %.2f | %zu |\n", page.name, system->second / FRAMES,
                    floor->second / FRAMES, ratio, floorFrame(page.name)->calls);
    }
    std::printf("\nFrame over its floor: at most %.2f (%s).\n", worst, worstPage);
    if (maxRatio > 0.0 && worst > maxRatio) {
        std::fprintf(stderr, "korvandel-count: %s costs %.2f times its floor, above %.2f\n",
                     worstPage, worst, maxRatio);
        return 1;
    }
    return overCount ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (RUNNING_ON_VALGRIND) return countUnderCallgrind();

    double maxRatio = 0.0;
    if (argc == 3 && std::string(argv[1]) == "--max-ratio") {
        maxRatio = std::strtod(argv[2], nullptr);
    }
    if (argc != 1 && maxRatio <= 0.0) {
        std::fprintf(stderr, "usage: korvandel-count [--max-ratio R]\n");
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "korvandel-count-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("korvandel-count: mkdtemp");
        return 1;
    }
    const std::filesystem::path outputs = pattern;
    int result = runCallgrind(outputs);
    if (result == 0) result = report(readDumps(outputs), maxRatio);
    std::filesystem::remove_all(outputs);
    return result;
}
