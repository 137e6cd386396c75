// What a frame costs: one frame of each page with the do-nothing host, the
// same frame's native calls replayed alone, and the keyboard handler per
// message; native calls per frame as a counter.
//
// The targets are ratios, so they are measured in turns: blocks of frames
// and blocks of their calls alone (or of All and Human frames) alternate in
// one benchmark, and the fastest block of each side counts, as the one the
// rest of the machine disturbed least. A table of them ends the run.
//
//   korvandel-bench [Google Benchmark flags]
#include "host/frame_loop.h"
#include "input/keyboard.h"
#include "menu/state.h"
#include "null_host.h"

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

struct PageCase {
    const char* name;
    MenuId menu;
    std::uint16_t row;
};

constexpr PageCase PAGES[] = {
    {"main", MENU_MAIN, 1},   {"all/row1", MENU_ALL, 1},  {"all/row457", MENU_ALL, 457},
    {"human", MENU_HUMAN, 1}, {"animal", MENU_ANIMAL, 1}, {"settings", MENU_SETTINGS, 1},
};
constexpr const PageCase& ALL_PAGE = PAGES[1];
constexpr const PageCase& HUMAN_PAGE = PAGES[3];

constexpr double FRAME_OVER_CALLS_TARGET = 1.3;
constexpr double ALL_OVER_HUMAN_TARGET = 1.2;
constexpr int BLOCK = 16;

constexpr const char* NATIVES = "natives";
constexpr const char* FIRST_NS = "first_ns";
constexpr const char* SECOND_NS = "second_ns";
constexpr const char* RATIO = "ratio";

// The page open at its row, as after any frame but the first: the welcome
// message is behind it and optionCount holds the page's rows.
MenuState openPage(const PageCase& page) {
    nullhost::reset();
    menuState = MENU_STATE_AT_LOAD;
    menuState.showWelcome = false;
    menuState.currentMenu = MENU_MAIN;
    if (page.menu != MENU_MAIN) {
        pushMenu(MENU_MAIN, 3);
        menuState.currentMenu = page.menu;
    }
    menuState.currentOption = page.row;
    runFramePass();
    return menuState;
}

bool stillOn(const PageCase& page) {
    return menuState.currentMenu == page.menu && menuState.currentOption == page.row;
}

// One frame's native calls, each its hash, its argument count and its
// arguments, packed one after another.
std::vector<std::uint64_t> recordFrame(const PageCase& page) {
    openPage(page);
    nullhost::startRecording();
    runFramePass();
    const std::size_t total = nullhost::stopRecording();
    std::vector<std::uint64_t> packed;
    for (std::size_t i = 0; i < std::min(total, nullhost::RECORD_CAPACITY); ++i) {
        const nullhost::NativeCall& call = nullhost::recordedCalls()[i];
        packed.push_back(call.hash);
        packed.push_back(call.argumentCount);
        packed.insert(packed.end(), call.arguments, call.arguments + call.argumentCount);
    }
    if (total > nullhost::RECORD_CAPACITY) packed.clear();
    return packed;
}

std::size_t callCount(const std::vector<std::uint64_t>& packed) {
    std::size_t calls = 0;
    for (std::size_t at = 0; at < packed.size(); at += 2 + packed[at + 1]) ++calls;
    return calls;
}

// The recorded calls through the same three functions of the script hook,
// with nothing of the menu around them.
void replay(const std::vector<std::uint64_t>& packed) {
    const std::uint64_t* const end = packed.data() + packed.size();
    for (const std::uint64_t* at = packed.data(); at < end;) {
        nativeInit(at[0]);
        const std::uint64_t* const arguments = at + 2;
        at = arguments + at[1];
        for (const std::uint64_t* argument = arguments; argument < at; ++argument) {
            nativePush64(*argument);
        }
        benchmark::DoNotOptimize(nativeCall());
    }
}

void frame(benchmark::State& state, const PageCase& page) {
    openPage(page);
    nullhost::resetCounts();
    for (auto _ : state) runFramePass();
    if (!stillOn(page)) state.SkipWithError("the frames left the page");
    state.counters[NATIVES] = static_cast<double>(nullhost::counts().nativeCall) /
                              static_cast<double>(state.iterations());
}

void callsAlone(benchmark::State& state, const PageCase& page) {
    const std::vector<std::uint64_t> packed = recordFrame(page);
    if (packed.empty()) {
        state.SkipWithError("more calls than the recording holds");
        return;
    }
    for (auto _ : state) replay(packed);
    state.counters[NATIVES] = static_cast<double>(callCount(packed));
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

void frameOverCalls(benchmark::State& state, const PageCase& page) {
    const std::vector<std::uint64_t> packed = recordFrame(page);
    openPage(page);
    if (packed.empty()) {
        state.SkipWithError("more calls than the recording holds");
        return;
    }
    inTurns(state, [] { runFramePass(); }, [&] { replay(packed); });
    if (!stillOn(page)) state.SkipWithError("the frames left the page");
    state.counters[NATIVES] = static_cast<double>(callCount(packed));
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
            for (const auto& [counter, value] : run.counters) result.counters[counter] = value.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fflush(out);
        std::fprintf(out, "\n| frame | ns | its calls alone (ns) | frame / calls | native calls |\n"
                          "|---|---:|---:|---:|---:|\n");
        double worst = 0.0;
        std::string worstPage;
        for (const PageCase& page : PAGES) {
            const Result* turns = find(std::string("turns/") + page.name);
            if (turns == nullptr) continue;
            const double ratio = turns->counters.at(RATIO);
            if (ratio > worst) {
                worst = ratio;
                worstPage = page.name;
            }
            std::fprintf(out, "| %s | %.0f | %.0f | %.2f | %.0f |\n", page.name,
                         turns->counters.at(FIRST_NS), turns->counters.at(SECOND_NS), ratio,
                         turns->counters.at(NATIVES));
        }
        if (const Result* key = find("keyboard/message")) {
            std::fprintf(out, "| keyboard handler, one message | %.1f | | | 0 |\n",
                         key->nanoseconds);
        }
        if (!worstPage.empty()) {
            std::fprintf(out, "\nFrame over its calls alone: at most %.2f (%s); target %.1f: %s.\n",
                         worst, worstPage.c_str(), FRAME_OVER_CALLS_TARGET,
                         worst <= FRAME_OVER_CALLS_TARGET ? "met" : "missed");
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
    for (const PageCase& page : PAGES) {
        const std::string name = page.name;
        configure(benchmark::RegisterBenchmark(("frame/" + name).c_str(), frame, page));
        configure(benchmark::RegisterBenchmark(("calls/" + name).c_str(), callsAlone, page));
        configure(benchmark::RegisterBenchmark(("turns/" + name).c_str(), frameOverCalls, page));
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
