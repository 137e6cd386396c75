// A game controller in the live window: SDL's virtual controller, with no
// hardware, opens the menu, moves down, selects and goes back, and the
// window answers the game's control tests as the game would.
#include "live.h"
#include "sim/window/window_sdl.h"
#include "support/natives.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

namespace {

using support::hashText;

std::string sound(std::uint64_t frame, const char* name) {
    return std::to_string(frame) + " " + hashText(native::Id::PLAY_SOUND_FRONTEND) + " -1 \"" +
           name + "\" \"HUD_FRONTEND_DEFAULT_SOUNDSET\" 0";
}

struct Press {
    SDL_GameControllerButton button;
    bool down;
};

// What the controller does, by frame: open with RB held and D-pad down
// pressed two frames later, down three rows to "Human", A (acts on
// release), B twice.
const std::multimap<std::uint64_t, Press> SCRIPT = {
    {3, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true}},
    {5, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, true}},
    {6, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false}},
    {6, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false}},
    {8, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, true}},
    {9, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false}},
    {11, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, true}},
    {12, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false}},
    {14, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, true}},
    {15, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false}},
    {17, {SDL_CONTROLLER_BUTTON_A, true}},
    {19, {SDL_CONTROLLER_BUTTON_A, false}},
    {22, {SDL_CONTROLLER_BUTTON_B, true}},
    {23, {SDL_CONTROLLER_BUTTON_B, false}},
    {25, {SDL_CONTROLLER_BUTTON_B, true}},
    {26, {SDL_CONTROLLER_BUTTON_B, false}},
};
constexpr std::uint64_t LAST_FRAME = 28;

TEST(WindowController, AVirtualControllerOpensMovesSelectsAndGoesBack) {
    ASSERT_TRUE(live::useTestDisplay()) << "no X display for the window";
    const support::ScratchFolder folder;
    sim::window::Options options;
    options.plugin = KORVANDEL_PLUGIN_PATH;
    options.trace = (folder / "trace.txt").string();
    options.record = (folder / "record.session").string();

    SDL_Joystick* controller = nullptr;
    const int exitCode = sim::window::run(options, [&](std::uint64_t frame) {
        if (controller == nullptr) {
            const int index =
                SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
            controller = index < 0 ? nullptr : SDL_JoystickOpen(index);
            if (controller == nullptr) return false;
        }
        const auto [first, last] = SCRIPT.equal_range(frame);
        for (auto it = first; it != last; ++it) {
            SDL_JoystickSetVirtualButton(controller, it->second.button, it->second.down ? 1 : 0);
        }
        return frame <= LAST_FRAME;
    });
    ASSERT_EQ(exitCode, 0);
    ASSERT_NE(controller, nullptr) << "no virtual controller";

    const std::vector<std::string> trace = support::readLines(folder / "trace.txt");
    const std::vector<std::string> expected = {
        sound(5, "SELECT"),        // RB held, D-pad down just pressed: the menu opens
        sound(8, "NAV_UP_DOWN"),   // D-pad down: row 2
        sound(11, "NAV_UP_DOWN"),  // row 3
        sound(14, "NAV_UP_DOWN"),  // row 4, "Human"
        sound(19, "SELECT"),       // A just released: select
        "20 " + hashText(native::Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME) + " \"Human\"",
        sound(22, "BACK"),  // B: back to the main page
        sound(25, "QUIT"),  // B on the main page: closed
    };
    auto at = trace.begin();
    for (const std::string& line : expected) {
        at = std::find(at, trace.end(), line);
        ASSERT_NE(at, trace.end()) << "missing, or out of order: " << line;
    }
    const auto frameSounds = [&](std::uint64_t frame) {
        return std::count_if(trace.begin(), trace.end(), [&](const std::string& line) {
            return live::frameOf(line) == frame &&
                   line.find(hashText(native::Id::PLAY_SOUND_FRONTEND)) != std::string::npos;
        });
    };
    // RB alone does not open; a held button is pressed once: no sound while
    // it stays down.
    EXPECT_EQ(frameSounds(3), 0);
    EXPECT_EQ(frameSounds(4), 0);
    EXPECT_EQ(frameSounds(9), 0);
    EXPECT_EQ(frameSounds(18), 0) << "A acts only once it is released";

    // The recording answers each control test for its frame only.
    const std::vector<std::string> recording = support::readLines(folder / "record.session");
    const auto has = [&](const std::string& line) {
        return std::find(recording.begin(), recording.end(), line) != recording.end();
    };
    const std::string pulse = "pulse ";
    EXPECT_TRUE(
        has(pulse + hashText(native::Id::IS_CONTROL_JUST_PRESSED) + " 2 206 = 1  # RB pressed"));
    EXPECT_TRUE(
        has(pulse + hashText(native::Id::IS_CONTROL_PRESSED) + " 2 187 = 1  # D-pad down held"));
    EXPECT_TRUE(
        has(pulse + hashText(native::Id::IS_CONTROL_JUST_RELEASED) + " 2 201 = 1  # A released"));
    EXPECT_EQ(std::count_if(recording.begin(), recording.end(),
                            [](const std::string& line) { return line.ends_with("# A held"); }),
              2);
}

}  // namespace
