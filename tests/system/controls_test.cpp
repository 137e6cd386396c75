// Game control suppression: the same 46 calls, in order, every time.
#include "menu/controls.h"
#include "system/harness.h"

namespace {

class ControlsTest : public SystemTest {};

TEST_F(ControlsTest, DisablesTheGameControlsThenClaimsTheMenuControls) {
    // The order counts, as the trace is compared place by place. 311 stands twice and is expected
    // twice.
    const int gameControls[] = {172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184,
                                185, 186, 27,  19,  311, 80,  21,  309, 321, 326, 311, 300, 76,
                                114, 332, 333, 274, 275, 276, 277, 263, 264, 140, 141, 142};
    const int menuControls[] = {203, 201, 202, 187, 188, 189, 190};
    std::vector<std::string> expected;
    for (int control : gameControls) {
        expected.push_back("DISABLE_CONTROL_ACTION 0 " + std::to_string(control) + " 1");
    }
    for (int control : menuControls) {
        expected.push_back("SET_INPUT_EXCLUSIVE 2 " + std::to_string(control));
    }
    expected.push_back("HIDE_HELP_TEXT_THIS_FRAME");
    // 38 disabled controls, 7 claimed ones and the help text call make 46; the check catches a
    // slip in the tables above before the comparison.
    ASSERT_EQ(expected.size(), 46u);

    suppressGameControls();
    EXPECT_TRUE(callsMatch(calls(), expected));
    // calls() emptied the trace above, so the second comparison sees only this frame.
    suppressGameControls();
    EXPECT_TRUE(callsMatch(calls(), expected)) << "no state: the second frame is the same";
}

}  // namespace
