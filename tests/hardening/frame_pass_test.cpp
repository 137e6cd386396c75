// The benchmarks, the allocation test and the frame fuzzer drive the
// system's frames with runFramePass from outside its script. Here both run
// the same session on the stand-in host: the real script of the loaded
// system on its own stack, and runFramePass called directly on the test's
// own copy of the system. Their calls into the game must be the same, call
// for call.
#include "hardening/loaded_system.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/page_stack.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"
#include "sim/host/host.h"
#include "sim/trace/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every page, rows activated, the highlight wrapped, the position moved,
// the pause menu's close with Back in the same frame, the open request
// closing a page below the main page, and the controller's open pair.
const char* const SESSION = R"(
answer DOES_ENTITY_EXIST * = 1
answer GET_ONLINE_VERSION = "1.0.3411.0-a-build-name-too-long"
key 119 down
frame
key 119 up
wait 200
frame
key 101 up
frame
key 98 up
frame
key 98 up
frame
key 101 up
frame 2
key 104 up
frame
key 104 up
frame
key 101 up
frame
key 96 up
frame
key 98 up
frame
key 101 up
frame
key 98 up
frame
key 101 up
frame
key 119 down
frame 2
key 119 up
wait 5000
pulse IS_CONTROL_PRESSED 2 206 = 1
pulse IS_CONTROL_JUST_PRESSED 2 187 = 1
frame 2
key 98 up
frame
key 98 up
frame
key 98 up
frame
key 101 up
frame
key 98 up
frame
key 98 up
frame
key 102 down
frame 5
key 102 up
key 98 up
frame
key 101 up
frame
key 98 up
frame
key 101 up
frame
answer IS_PAUSE_MENU_ACTIVE = 1
key 96 up
frame
answer IS_PAUSE_MENU_ACTIVE = 0
key 119 down
frame 2
key 119 up
wait 200
answer IS_PAUSE_MENU_ACTIVE = 1
key 96 up
frame 2
)";

std::vector<std::string> sessionLines() {
    std::vector<std::string> lines;
    std::istringstream text(SESSION);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The trace without its frame numbers, which differ by design: the script
// makes its calls inside a frame, runFramePass just before it.
std::vector<std::string> withoutFrames(std::vector<std::string> lines) {
    for (std::string& line : lines) line.erase(0, line.find(' ') + 1);
    return lines;
}

class FramePassTest : public LoadedSystemTest {};

TEST_F(FramePassTest, RunFramePassCallsWhatTheScriptCalls) {
    ASSERT_EQ(sim::load(KORVANDEL_PLUGIN), "");
    sim::takeTrace();
    for (const std::string& line : sessionLines()) ASSERT_EQ(sim::runLine(line), "") << line;
    const std::vector<std::string> script = withoutFrames(sim::takeTrace());
    ASSERT_EQ(sim::unload(), "");

    ASSERT_EQ(sim::reset(), "");
    resetSystem();
    keyboardHandlerRegister(onKeyboardMessage);
    sim::takeTrace();
    for (const std::string& line : sessionLines()) {
        if (line.rfind("frame", 0) == 0) {
            const int count = line == "frame" ? 1 : std::atoi(line.c_str() + 6);
            for (int i = 0; i < count; ++i) {
                runFramePass();
                ASSERT_EQ(sim::runLine("frame"), "");
            }
        } else {
            ASSERT_EQ(sim::runLine(line), "") << line;
        }
    }
    keyboardHandlerUnregister(onKeyboardMessage);
    std::vector<std::string> passes = withoutFrames(sim::takeTrace());
    passes.pop_back();  // the unregistration

    ASSERT_GT(script.size(), 1000u) << "the session ran the menu";
    ASSERT_EQ(passes.size(), script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        ASSERT_EQ(passes[i], script[i]) << "call " << i + 1;
    }
}

}  // namespace
