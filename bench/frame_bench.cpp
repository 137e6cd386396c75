// What a frame costs in time: one frame of each case with the do-nothing
// host, its floor (the same frame's native calls as straight-line
// code, floor_frames.h), and the keyboard handler per message; native calls
// per frame as a counter. korvandel-count counts the same frames' and
// floors' instructions.
//
// Ratios are measured in turns: blocks of frames and blocks of the floor
// (or of All and Human frames) alternate in one benchmark, and the fastest
// block of each side counts, as the one the rest of the machine disturbed
// least. A table of them ends the run.
//
//   korvandel-bench [Google Benchmark flags]
#include "floor_frames.h"
#include "input/keyboard.h"
#include "pages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const PageCase& ALL_PAGE = PAGE_CASES[1];
constexpr const PageCase& HUMAN_PAGE = PAGE_CASES[3];

constexpr double ALL_OVER_HUMAN_TARGET = 1.2;
constexpr int BLOCK = 16;

constexpr const char* NATIVES = "natives";
constexpr const char* FIRST_NS = "first_ns";
constexpr const char* SECOND_NS = "second_ns";
constexpr const char* RATIO = "ratio";

void frame(benchmark::State& state, const PageCase& page) {
    openPage(page);
    nullhost::resetCounts();
    for (auto _ : state) {
        arrangeFrame(page);
        runFramePass();
    }
    if (!stillOn(page)) state.SkipWithError("the frames left the page");
    state.counters[NATIVES] = static_cast<double>(nullhost::counts().nativeCall) /
                              static_cast<double>(state.iterations());
}

void floorAlone(benchmark::State& state, const PageCase& page) {
    const FloorFrame* floor = floorFrame(page.name);
    if (floor == nullptr) {
        state.SkipWithError("no floor recorded for the page");
        return;
    }
    openPage(page);
    for (auto _ : state) {
        arrangeFrame(page);
        floor->run();
    }
    state.counters[NATIVES] = static_cast<double>(floor->calls);
}

// Blocks of `first` and of `second` in turns; the fastest of each, in
// nanoseconds per run, and their ratio.
template <typename First, typename Second>
void inTurns(benchmark::State& state, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    double best[2] = {std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity()};
    auto block = [](auto& run) {
        const auto start = Clock::now();
        for (int i = 0; i < BLOCK; ++i) run();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / BLOCK;
    };
    for (auto _ : state) {
        best[0] = std::min(best[0], block(first));
        best[1] = std::min(best[1], block(second));
    }
    state.counters[FIRST_NS] = best[0];
    state.counters[SECOND_NS] = best[1];
    state.counters[RATIO] = best[0] / best[1];
}

void frameOverFloor(benchmark::State& state, const PageCase& page) {
    const FloorFrame* floor = floorFrame(page.name);
    if (floor == nullptr) {
        state.SkipWithError("no floor recorded for the page");
        return;
    }
    openPage(page);
    inTurns(
        state,
        [&page] {
            arrangeFrame(page);
            runFramePass();
        },
        [&page, floor] {
            arrangeFrame(page);
            floor->run();
        });
    arrangeFrame(page);
    runFramePass();
    if (!stillOn(page)) state.SkipWithError("the frames left the page");
    state.counters[NATIVES] = static_cast<double>(floor->calls);
}

// Each page keeps its own state between its blocks.
void allOverHuman(benchmark::State& state) {
    MenuState all = openPage(ALL_PAGE);
    MenuState human = openPage(HUMAN_PAGE);
    auto on = [](MenuState& page) {
        return [&page] {
            menuState = page;
            runFramePass();
            page = menuState;
        };
    };
    inTurns(state, on(all), on(human));
}

// Presses and releases of the menu's keys, in turn.
void keyboardMessage(benchmark::State& state) {
    nullhost::reset();
    DWORD key = 96;
    BOOL up = 0;
    for (auto _ : state) {
        onKeyboardMessage(key, 1, 0, 0, 0, up, up);
        up ^= 1;
        key = key == 105 ? 96 : key + 1;
    }
}

struct Result {
    double nanoseconds = 0.0;
    std::map<std::string, double> counters;
};

// The console output as usual, and the table of the targets at the end.
// With repetitions the median counts.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that the output can be kept in a file.
    TargetReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string& name = run.run_name.function_name;
            if (!median && medians_.count(name) != 0) continue;
            if (median) medians_[name] = true;
            Result& result = results_[name];
            result.nanoseconds = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                result.counters[counter] = value.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fflush(out);
        std::fprintf(out,
                     "\n| frame | ns | floor (ns) | frame / floor | native calls |\n"
                     "|---|---:|---:|---:|---:|\n");
        for (const PageCase& page : PAGE_CASES) {
            const Result* turns = find(std::string("turns/") + page.name);
            if (turns == nullptr) continue;
            std::fprintf(out, "| %s | %.0f | %.0f | %.2f | %.0f |\n", page.name,
                         turns->counters.at(FIRST_NS), turns->counters.at(SECOND_NS),
                         turns->counters.at(RATIO), turns->counters.at(NATIVES));
        }
        if (const Result* key = find("keyboard/message")) {
            std::fprintf(out, "| keyboard handler, one message | %.1f | | | 0 |\n",
                         key->nanoseconds);
        }
        if (const Result* turns = find("turns/all_over_human")) {
            const double ratio = turns->counters.at(RATIO);
            std::fprintf(out,
                         "All page (457 rows) over Human page (111 rows): %.2f (%.0f ns over %.0f "
                         "ns); target %.1f: %s.\n",
                         ratio, turns->counters.at(FIRST_NS), turns->counters.at(SECOND_NS),
                         ALL_OVER_HUMAN_TARGET, ratio <= ALL_OVER_HUMAN_TARGET ? "met" : "missed");
        }
    }

private:
    const Result* find(const std::string& name) const {
        const auto at = results_.find(name);
        return at == results_.end() ? nullptr : &at->second;
    }

    std::map<std::string, Result> results_;
    std::map<std::string, bool> medians_;
};

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kNanosecond)
        ->MinTime(0.2)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    for (const PageCase& page : PAGE_CASES) {
        const std::string name = page.name;
        configure(benchmark::RegisterBenchmark(("frame/" + name).c_str(), frame, page));
        configure(benchmark::RegisterBenchmark(("floor/" + name).c_str(), floorAlone, page));
        configure(benchmark::RegisterBenchmark(("turns/" + name).c_str(), frameOverFloor, page));
    }
    configure(benchmark::RegisterBenchmark("turns/all_over_human", allOverHuman));
    configure(benchmark::RegisterBenchmark("keyboard/message", keyboardMessage));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
