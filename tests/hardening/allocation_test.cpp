// No heap allocation in a frame: 1000 frames on every page, with the
// highlighted row activated every tenth frame and the menu moved, and on the
// All page scrolled to its end by keyboard. The system runs on the null host,
// so that only its own allocations could be counted; the counting hook sees
// every malloc of the process (and so every operator new), but counts only
// while the frames run.
#include "allocation_counter.h"
#include "host/native_list.h"
#include "input/keyboard.h"
#include "menu/controls.h"
#include "menu/page_stack.h"
#include "null_host.h"
#include "open_page.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

namespace {

constexpr int FRAMES = 1000;
constexpr int SELECT_EVERY = 10;
constexpr std::uint32_t FRAME_MS = 16;

using native::Id;

constexpr std::uint64_t IS_CONTROL_JUST_RELEASED =
    native::signature(Id::IS_CONTROL_JUST_RELEASED).hash;
constexpr std::uint64_t IS_CONTROL_PRESSED = native::signature(Id::IS_CONTROL_PRESSED).hash;
constexpr std::uint64_t ENTITY_EXISTS = native::signature(Id::DOES_ENTITY_EXIST).hash;
constexpr std::uint64_t GAME_VERSION_TEXT = native::signature(Id::GET_ONLINE_VERSION).hash;
constexpr std::uint64_t PLAY_SOUND = native::signature(Id::PLAY_SOUND_FRONTEND).hash;
constexpr std::uint64_t BEGIN_SUBTITLE = native::signature(Id::BEGIN_TEXT_COMMAND_PRINT).hash;
constexpr std::uint64_t START_SCENARIO =
    native::signature(Id::TASK_START_SCENARIO_AT_POSITION).hash;
constexpr std::uint32_t CONTROL_SELECT = 201;
constexpr std::uint32_t CONTROL_LEFT = 189;
constexpr std::uint32_t CONTROL_RIGHT = 190;
constexpr DWORD DOWN_KEY = 98;

// A version text longer than the message holds, so that it is cut.
const std::string LONG_VERSION(1000, 'v');

// What the game answers in the frames of a run.
struct Game {
    int frame = 0;
    bool selectEveryTenthFrame = false;
    std::uint32_t heldControl = 0;
    std::uint64_t witness = 0;  // the native whose calls show what the frames did
    std::uint64_t witnessCalls = 0;
};

Game game;

void answer(const nullhost::NativeCall& call, std::uint64_t* result) {
    const std::uint32_t control =
        call.argumentCount >= 2 ? static_cast<std::uint32_t>(call.arguments[1]) : 0;
    if (call.hash == game.witness) ++game.witnessCalls;
    switch (call.hash) {
        case IS_CONTROL_JUST_RELEASED:
            result[0] = game.selectEveryTenthFrame && control == CONTROL_SELECT &&
                        game.frame % SELECT_EVERY == 0;
            break;
        case IS_CONTROL_PRESSED: result[0] = control == game.heldControl; break;
        case ENTITY_EXISTS: result[0] = 1; break;
        case GAME_VERSION_TEXT:
            result[0] = reinterpret_cast<std::uintptr_t>(LONG_VERSION.c_str());
            break;
        default: break;
    }
}

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        nullhost::reset();
        nullhost::setAnswerHook(answer);
        game = {};
        resetSystem();
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++game.frame;
            nullhost::advanceClock(FRAME_MS);
            runFramePass();
        }
    }
};

struct PageRun {
    const char* name;
    MenuId menu;
    std::uint16_t row;
    std::uint32_t heldControl;
    std::uint64_t witness;
    std::uint64_t witnessCalls;
    std::uint64_t shellExecutes;
};

// A run on a page's last row, as the page table counts it.
constexpr std::uint16_t LAST_ROW = 0;

std::uint16_t rowOf(const PageRun& run) {
    return run.row == LAST_ROW ? pageRowCount(run.menu) : run.row;
}

// Each activation runs the row's action: the note when the toggle goes on
// (every other activation), the stop error, the toggles, the position moved
// in every frame, the product page, the version message, a scenario.
const PageRun PAGE_RUNS[] = {
    {"main, Play enter anim", MENU_MAIN, 1, 0, BEGIN_SUBTITLE, 50, 0},
    {"main, Stop Scenario", MENU_MAIN, 2, 0, BEGIN_SUBTITLE, 100, 0},
    {"settings, Centre Title", MENU_SETTINGS, 1, 0, PLAY_SOUND, 100, 0},
    {"settings, Centre Options", MENU_SETTINGS, 2, 0, PLAY_SOUND, 100, 0},
    {"settings, Menu Position with Right held", MENU_SETTINGS, 3, CONTROL_RIGHT, PLAY_SOUND, 1000,
     0},
    {"settings, Menu Position with Left held", MENU_SETTINGS, 3, CONTROL_LEFT, PLAY_SOUND, 1000, 0},
    {"settings, Check for Menu Update", MENU_SETTINGS, 4, 0, PLAY_SOUND, 100, 100},
    {"settings, Check Game Version", MENU_SETTINGS, 5, 0, GAME_VERSION_TEXT, 100, 0},
    {"All, row 1", MENU_ALL, 1, 0, START_SCENARIO, 100, 0},
    {"All, last row", MENU_ALL, LAST_ROW, 0, START_SCENARIO, 100, 0},
    {"Human, last row", MENU_HUMAN, LAST_ROW, 0, START_SCENARIO, 100, 0},
    {"Animal, last row", MENU_ANIMAL, LAST_ROW, 0, START_SCENARIO, 100, 0},
};

TEST_F(AllocationTest, AThousandFramesOnEveryPageAllocateNothing) {
    for (const PageRun& run : PAGE_RUNS) {
        SCOPED_TRACE(run.name);
        SetUp();
        game.selectEveryTenthFrame = true;
        game.heldControl = run.heldControl;
        game.witness = run.witness;
        openPage(run.menu, rowOf(run));

        AllocationCount count;
        runFrames(FRAMES);
        EXPECT_EQ(count.allocations(), 0);

        EXPECT_EQ(menuState.currentMenu, run.menu) << "the frames stayed on the page";
        EXPECT_EQ(menuState.currentOption, rowOf(run));
        EXPECT_EQ(game.witnessCalls, run.witnessCalls) << "the rows were activated";
        EXPECT_EQ(nullhost::counts().shellExecute, run.shellExecutes);
    }
}

TEST_F(AllocationTest, TheAllPageScrolledToItsEndByKeyboardAllocatesNothing) {
    game.witness = START_SCENARIO;
    openPage(MENU_ALL, 1);
    runFrames(1);

    const std::uint16_t lastRow = pageRowCount(MENU_ALL);
    AllocationCount count;
    for (int row = 1; row < lastRow; ++row) {
        onKeyboardMessage(DOWN_KEY, 1, 0, 0, 0, 1, 1);
        runFrames(1);
    }
    const std::uint16_t scrolledTo = menuState.currentOption;
    game.selectEveryTenthFrame = true;
    runFrames(FRAMES);
    EXPECT_EQ(count.allocations(), 0);

    EXPECT_EQ(scrolledTo, lastRow);
    EXPECT_EQ(menuState.currentOption, lastRow);
    EXPECT_EQ(menuState.optionCount, lastRow);
    EXPECT_EQ(game.witnessCalls, 100u) << "the last row was played";
}

TEST_F(AllocationTest, TheHookCountsWhatTheFramesWouldAllocate) {
    static void* volatile block;
    AllocationCount count;
    block = ::operator new(16);
    ::operator delete(block);
    block = std::malloc(16);
    std::free(block);
    EXPECT_EQ(count.allocations(), 2) << "without this, a count of 0 proves nothing";
}

}  // namespace
