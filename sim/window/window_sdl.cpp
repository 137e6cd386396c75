// The live window with SDL2: real time, keyboard, game controllers, the
// pause menu, drawing, and the recording of it all as a session.
#include "sim/window/window_sdl.h"

#include "sim/host/host.h"
#include "sim/model/model.h"
#include "sim/pictures/game_status.h"
#include "sim/platform/guard.h"
#include "sim/platform/loader.h"
#include "sim/render/render.h"
#include "sim/session/session.h"
#include "sim/trace/codec.h"
#include "sim/trace/trace.h"
#include "sim/window/keymap.h"
#include "src/host/native_list.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <pthread.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace sim::window {
namespace {

constexpr const char* TITLE = "Korvandel";
constexpr int FALLBACK_REFRESH_RATE = 60;
constexpr int MIN_SIDE = 16;
// Turns the game model's character into an animal or back into a human.
constexpr SDL_Scancode CHARACTER_KEY = SDL_SCANCODE_F10;
// The control group that the menu reads its controls from.
constexpr int MENU_CONTROL_GROUP = 2;
// SDL's video drivers that show nothing, to which it falls back by itself
// when no display can be reached.
constexpr std::array<std::string_view, 3> HEADLESS_DRIVERS = {"offscreen", "dummy", "evdev"};

// The game's controls that a controller's buttons drive.
struct ControllerButton {
    SDL_GameControllerButton button;
    int control;
    const char* name;
};

constexpr std::array CONTROLLER_BUTTONS = std::to_array<ControllerButton>({
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 187, "D-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 188, "D-pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 189, "D-pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 190, "D-pad right"},
    {SDL_CONTROLLER_BUTTON_A, 201, "A"},
    {SDL_CONTROLLER_BUTTON_B, 202, "B"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 206, "RB"},
});

// An exit from within a library (Xlib's, when the display goes away) keeps
// what the run has received.
void writePendingAtExit() { guard::writePending(); }

// Every input is carried out as a session line and written down as one.
// The lines go out at the end of each frame, as the trace's do; until then
// they wait in a buffer that never moves, so that the crash, hang and
// refusal paths and the stop signal's handler can write them out
// (setPendingRecording) whenever they come.
// The settings file as the system is about to read it, as a `settings`
// line; a missing file reads as an empty one.
std::string settingsLine() {
    std::ifstream file(loader::SETTINGS_FILE_NAME, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    codec::LineBuffer line;
    line.append("settings ");
    codec::writeText(line, text.c_str());
    return std::string(line.view());
}

class Recorder {
public:
    Recorder() { buffer_.reserve(BUFFER_BYTES); }
    ~Recorder() { setPendingRecording(nullptr); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool open(const std::optional<std::string>& path) {
        if (!path) return true;
        file_ = std::fopen(path->c_str(), "wb");
        if (file_ == nullptr) return false;
        pending_ = {{}, file_};
        setPendingRecording(&pending_);
        return true;
    }

    void note(const std::string& comment) { add("# " + comment + "\n"); }

    // A line for the replay that the live run has already had its way.
    void keep(const std::string& line, const std::string& comment) {
        add(line + "  # " + comment + "\n");
    }

    // False, with the message written, when the line could not be run.
    bool perform(const std::string& line, const std::string& comment = {}) {
        add(line + (comment.empty() ? "" : "  # " + comment) + "\n");
        if (const std::string error = runLine(line); !error.empty()) {
            std::cerr << "korvandel-sim: " << line << ": " << error << '\n';
            return false;
        }
        return true;
    }

    // Writes out the lines so far; the stop signals wait meanwhile, so that
    // none is written twice.
    void writeOut() {
        if (file_ == nullptr || buffer_.empty()) return;
        sigset_t stops;
        sigset_t before;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stops, &before);
        writeAll(buffer_);
        buffer_.clear();
        publish();
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    bool close() {
        if (file_ == nullptr) return true;
        writeOut();
        setPendingRecording(nullptr);
        failed_ = std::fclose(file_) != 0 || failed_;
        file_ = nullptr;
        return !failed_;
    }

private:
    static constexpr std::size_t BUFFER_BYTES = 64u << 10;

    void add(const std::string& text) {
        if (file_ == nullptr) return;
        if (buffer_.size() + text.size() > buffer_.capacity()) writeOut();
        if (text.size() > buffer_.capacity()) {
            writeAll(text);
            return;
        }
        buffer_.append(text);
        publish();
    }

    // The handlers see the line whole or not at all.
    void publish() {
        std::atomic_signal_fence(std::memory_order_release);
        pending_.lines = buffer_;
    }

    void writeAll(std::string_view text) {
        while (!text.empty() && !failed_) {
            const ssize_t written = ::write(fileno(file_), text.data(), text.size());
            if (written < 0 && errno == EINTR) continue;
            failed_ = written <= 0;
            if (written > 0) text.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    std::FILE* file_ = nullptr;
    std::string buffer_;
    PendingTrace pending_;
    bool failed_ = false;
};

struct Live {
    // Keys pressed while the game's on-screen keyboard was open: their
    // releases go to it too, not to the system.
    std::array<bool, SDL_NUM_SCANCODES> keyboardKeys{};
    SDL_Window* window = nullptr;
    SDL_Surface* canvas = nullptr;  // the frame as the renderer draws it
    std::vector<SDL_GameController*> controllers;
    std::array<bool, CONTROLLER_BUTTONS.size()> wasDown{};
    bool pauseMenu = false;
    bool closed = false;
    render::Screen screen;
    int width = 0;  // the size the game model answers for
    int height = 0;
};

std::string keyMessage(const keymap::WindowsKey& key, const SDL_KeyboardEvent& event) {
    const bool up = event.type == SDL_KEYUP;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    // Windows reports a release as "was down", and so every repeated press.
    const bool wasDown = up || event.repeat != 0;
    return "keymsg " + std::to_string(key.virtualKey) + " 1 " + std::to_string(key.scanCode) + " " +
           (key.extended ? "1 " : "0 ") + (alt ? "1 " : "0 ") + (wasDown ? "1 " : "0 ") +
           (up ? "1" : "0");
}

// A key for the game's on-screen keyboard while it is open: Backspace takes
// the last character back, Enter finishes the text and Escape cancels it,
// both recorded as the session's commands; the characters come as text.
bool readKeyboardKey(Live& live, Recorder& recorder, const SDL_KeyboardEvent& event) {
    const SDL_Scancode code = event.keysym.scancode;
    if (event.type == SDL_KEYUP) {
        live.keyboardKeys[code] = false;
        return true;
    }
    live.keyboardKeys[code] = true;
    switch (code) {
        case SDL_SCANCODE_BACKSPACE: model::eraseFromKeyboard(); return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: {
            codec::LineBuffer line;
            line.append("type ");
            codec::writeText(line, model::keyboard()->text.c_str());
            return recorder.perform(std::string(line.view()),
                                    "Enter: the on-screen keyboard is done");
        }
        case SDL_SCANCODE_ESCAPE:
            return recorder.perform("cancel", "Escape: the on-screen keyboard is cancelled");
        default: return true;
    }
}

bool readKey(Live& live, Recorder& recorder, const SDL_KeyboardEvent& event) {
    const SDL_Scancode code = event.keysym.scancode;
    if (model::enabled() && model::keyboardEditing() &&
        (event.type == SDL_KEYDOWN || live.keyboardKeys[code])) {
        return readKeyboardKey(live, recorder, event);
    }
    if (event.type == SDL_KEYUP && live.keyboardKeys[code]) {
        live.keyboardKeys[code] = false;
        return true;
    }
    const keymap::WindowsKey* key = keymap::find(event.keysym.scancode);
    if (key == nullptr) return true;
    const std::string name = SDL_GetScancodeName(event.keysym.scancode);
    const char* what = event.type == SDL_KEYUP ? " released"
                       : event.repeat          ? " repeated"
                                               : " pressed";
    if (!recorder.perform(keyMessage(*key, event), name + what)) return false;
    if (event.keysym.scancode == SDL_SCANCODE_ESCAPE && event.type == SDL_KEYDOWN &&
        !event.repeat) {
        live.pauseMenu = !live.pauseMenu;
        return recorder.perform(
            "answer " + codec::hex64Text(native::signature(native::Id::IS_PAUSE_MENU_ACTIVE).hash) +
                " = " + (live.pauseMenu ? "1" : "0"),
            live.pauseMenu ? "the pause menu is shown" : "the pause menu is gone");
    }
    // The game model's character turns from a human into an animal and back.
    if (event.keysym.scancode == CHARACTER_KEY && event.type == SDL_KEYDOWN && !event.repeat &&
        model::enabled()) {
        const bool animal = model::character() == model::Character::Human;
        return recorder.perform(animal ? "model animal" : "model human",
                                animal ? "the character is an animal" : "the character is a human");
    }
    return true;
}

void addController(Live& live, int deviceIndex) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        live.controllers.push_back(controller);
    }
}

void removeController(Live& live, SDL_JoystickID id) {
    std::erase_if(live.controllers, [id](SDL_GameController* controller) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != id) return false;
        SDL_GameControllerClose(controller);
        return true;
    });
}

bool readEvents(Live& live, Recorder& recorder) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: live.closed = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!readKey(live, recorder, event.key)) return false;
                break;
            // Typed characters, printable ASCII as the game's keyboard
            // takes, while it is open.
            case SDL_TEXTINPUT:
                for (const char* c = event.text.text; *c != '\0'; ++c) {
                    if (*c >= 0x20 && *c < 0x7F && model::enabled()) model::typeIntoKeyboard(*c);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED: addController(live, event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: removeController(live, event.cdevice.which); break;
            default: break;
        }
    }
    return true;
}

// The game answers its control tests for this frame only.
bool readControllers(Live& live, Recorder& recorder) {
    const std::string group = std::to_string(MENU_CONTROL_GROUP);
    for (std::size_t index = 0; index < CONTROLLER_BUTTONS.size(); ++index) {
        const ControllerButton& row = CONTROLLER_BUTTONS[index];
        bool down = false;
        for (SDL_GameController* controller : live.controllers) {
            down = down || SDL_GameControllerGetButton(controller, row.button) != 0;
        }
        const std::string control = " " + group + " " + std::to_string(row.control) + " = 1";
        const bool wasDown = live.wasDown[index];
        struct Pulse {
            bool due;
            native::Id native;
            const char* what;
        };
        const Pulse pulses[] = {
            {down && !wasDown, native::Id::IS_CONTROL_JUST_PRESSED, " pressed"},
            {down, native::Id::IS_CONTROL_PRESSED, " held"},
            {!down && wasDown, native::Id::IS_CONTROL_JUST_RELEASED, " released"},
        };
        for (const Pulse& pulse : pulses) {
            const std::string line =
                "pulse " + codec::hex64Text(native::signature(pulse.native).hash) + control;
            if (pulse.due && !recorder.perform(line, row.name + std::string(pulse.what))) {
                return false;
            }
        }
        live.wasDown[index] = down;
    }
    return true;
}

// The game answers for the window's size as the frame will be drawn at it,
// and the recording says so, from the first frame and after every resize.
bool answerForSize(Live& live, Recorder& recorder) {
    const SDL_Surface* target = SDL_GetWindowSurface(live.window);
    if (target == nullptr) return false;
    const int width = std::max(target->w, MIN_SIDE);
    const int height = std::max(target->h, MIN_SIDE);
    if (width == live.width && height == live.height) return true;
    live.width = width;
    live.height = height;
    return recorder.perform("screen " + std::to_string(width) + "x" + std::to_string(height),
                            "the window's size");
}

// The frame goes straight into the window's own pixels when they are laid
// out as the renderer draws them; otherwise into a canvas copied across.
bool draw(Live& live) {
    SDL_Surface* target = SDL_GetWindowSurface(live.window);
    if (target == nullptr) return false;
    const int width = std::max(target->w, MIN_SIDE);
    const int height = std::max(target->h, MIN_SIDE);
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888 && target->w == width &&
                        target->h == height;
    if (!direct &&
        (live.canvas == nullptr || live.canvas->w != width || live.canvas->h != height)) {
        SDL_FreeSurface(live.canvas);
        live.canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (live.canvas == nullptr) return false;
    }
    SDL_Surface* drawn = direct ? target : live.canvas;
    live.screen.game = gameStatus();
    std::string error;
    if (SDL_LockSurface(drawn) != 0) return false;
    const bool painted =
        render::drawPixels(live.screen, tickClock(), static_cast<unsigned char*>(drawn->pixels),
                           width, height, drawn->pitch, &error);
    SDL_UnlockSurface(drawn);
    if (!painted) {
        std::cerr << "korvandel-sim: " << error << '\n';
        return false;
    }
    return (direct || SDL_BlitSurface(live.canvas, nullptr, target, nullptr) == 0) &&
           SDL_UpdateWindowSurface(live.window) == 0;
}

int refreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return FALLBACK_REFRESH_RATE;
    }
    return mode.refresh_rate;
}

double milliseconds() {
    return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

int fail(const std::string& message) {
    std::cerr << "korvandel-sim: " << message << '\n';
    return EXIT_RUN_FAILED;
}

}  // namespace

int run(const Options& options, const FrameHook& hook) {
    static const bool atExit = std::atexit(writePendingAtExit) == 0;
    static_cast<void>(atExit);
    std::FILE* trace = std::fopen(options.trace ? options.trace->c_str() : "/dev/null", "wb");
    if (trace == nullptr) return fail("cannot write the trace file " + options.trace.value_or(""));
    Recorder recorder;
    if (!recorder.open(options.record))
        return fail("cannot write the recording " + *options.record);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window shows the renderer's pixels as they are: the platform's
    // own framebuffer, no GPU between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        return fail(std::string("cannot open a window: ") + SDL_GetError());
    }
    // A window nobody sees would take no keys and run on unnoticed; such a
    // driver only when SDL_VIDEODRIVER asks for it.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (const char* driver = SDL_GetCurrentVideoDriver();
        (asked == nullptr || *asked == '\0') && driver != nullptr &&
        std::find(HEADLESS_DRIVERS.begin(), HEADLESS_DRIVERS.end(), driver) !=
            HEADLESS_DRIVERS.end()) {
        return fail("cannot open a window: no display to show it on");
    }
    Live live;
    live.window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   options.width, options.height, SDL_WINDOW_RESIZABLE);
    if (live.window == nullptr) return fail(std::string("cannot open a window: ") + SDL_GetError());

    setTraceOutput(trace);
    setFrameHook([&live](const std::vector<std::string>& lines, std::uint32_t tickNow) {
        render::feedFrame(live.screen, lines, tickNow);
    });
    recorder.note("Recorded by korvandel-sim --window. Replay it with korvandel-sim FILE, to the");
    recorder.note("same trace: it answers the settings file the run read, whatever is there now.");
    recorder.keep(settingsLine(), "the settings file as the run read it");
    if (const std::string error = load(options.plugin); !error.empty()) return fail(error);

    bool ok = !options.model || recorder.perform("model on", "the game model answers");
    const Uint64 start = SDL_GetTicks64();
    const double period = 1000.0 / refreshRate(live.window);
    double due = milliseconds();
    while (ok && !guard::stopRequested() && !live.closed) {
        if (hook && !hook(currentFrame() + 1)) break;
        const auto now = static_cast<std::uint32_t>(START_CLOCK + (SDL_GetTicks64() - start));
        if (now != tickClock()) ok = recorder.perform("wait " + std::to_string(now - tickClock()));
        ok = ok && readEvents(live, recorder);
        if (!ok || live.closed) break;
        ok = readControllers(live, recorder) && answerForSize(live, recorder) &&
             recorder.perform("frame") && draw(live);
        // Both go out every frame, so that the trace can be followed as the
        // run plays; the recording first, so that it never holds fewer frames.
        recorder.writeOut();
        flushTrace();
        due += period;
        const double after = milliseconds();
        if (due > after) {
            SDL_Delay(static_cast<Uint32>(due - after));
        } else {
            due = after;
        }
    }

    const std::string traceError = closeTrace();
    setTraceOutput(nullptr);
    setFrameHook({});
    const bool recorded = recorder.close();
    for (SDL_GameController* controller : live.controllers) SDL_GameControllerClose(controller);
    SDL_FreeSurface(live.canvas);
    SDL_DestroyWindow(live.window);
    SDL_Quit();
    if (!traceError.empty()) return fail(traceError);
    if (!recorded) return fail("cannot write the recording " + *options.record);
    return ok ? EXIT_SESSION_RAN : EXIT_RUN_FAILED;
}

}  // namespace sim::window
