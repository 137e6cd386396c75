// Frames driven by any input: keyboard messages with any code and flags,
// any answers of the control-test, pause, texture, player and version
// natives, clock jumps across the 32-bit wrap, any key bindings and fast
// scrolling on or off, over many frames. After every frame the menu must be
// in a state the system can be in: a known page, the stack within its
// arrays and as deep as the page tree, the highlight on one of the open
// page's rows, no rows counted and no page change pending; the frame must
// have closed the menu at most once. Every call into
// the game must be of a native the game has, with every parameter it reads.
//
// The input is read as a list of operations, each one byte for its kind and
// the bytes it needs; an input that ends early reads zeros.
#include "targets.h"

#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/page_stack.h"
#include "menu/scrolling.h"
#include "null_host.h"
#include "pages/pages.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"
#include "sim/trace/native_lookup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

// The answers are the game's side of the frames: their branches, counted for
// coverage, would steer the fuzzer towards nothing of the system's.
#if defined(__clang__)
#define GAME_SIDE __attribute__((no_sanitize("coverage")))
#else
#define GAME_SIDE
#endif

namespace {

constexpr std::size_t MAX_FRAMES = 4096;
constexpr std::size_t MAX_FRAMES_PER_OPERATION = 32;
constexpr std::size_t VERSION_TEXT_CAPACITY = 2048;
constexpr std::size_t BINDING_COUNT = 7;

using native::Id;

// The controls the menu tests; any other control id shares one answer.
constexpr std::uint32_t MENU_CONTROLS[] = {187, 188, 189, 190, 201, 202, 203, 206};
constexpr std::size_t CONTROL_SLOTS = std::size(MENU_CONTROLS) + 1;

constexpr std::uint32_t CODES_WITHOUT_RECORD[] = {255, 256, 0xFFFFFFFFu};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | byte();
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Answers {
    std::uint32_t justPressed[CONTROL_SLOTS];
    std::uint32_t justReleased[CONTROL_SLOTS];
    std::uint32_t pressed[CONTROL_SLOTS];
    std::uint32_t pauseMenu;
    std::uint32_t textureLoaded;
    std::uint32_t character;
    std::uint32_t exists;
    std::uint32_t usingScenario;
    std::uint32_t position[3];
    std::uint32_t heading;
    bool versionIsNull;
};

Answers answers;
char versionText[VERSION_TEXT_CAPACITY + 1];
UINT bindingAnswers[BINDING_COUNT];
bool bindingAnswered[BINDING_COUNT];
std::size_t bindingReads = 0;
std::size_t framesRun = 0;

// Each control's slot; the controls the menu does not test share the last.
constexpr auto CONTROL_SLOT = [] {
    std::array<std::uint8_t, 256> slots{};
    slots.fill(CONTROL_SLOTS - 1);
    for (std::size_t slot = 0; slot < std::size(MENU_CONTROLS); ++slot) {
        slots[MENU_CONTROLS[slot]] = static_cast<std::uint8_t>(slot);
    }
    return slots;
}();

std::uint32_t controlAnswer(const std::uint32_t* table, const nullhost::NativeCall& call) {
    const std::uint32_t control =
        call.argumentCount >= 2 ? static_cast<std::uint32_t>(call.arguments[1]) : 0;
    return table[control < CONTROL_SLOT.size() ? CONTROL_SLOT[control] : CONTROL_SLOTS - 1];
}

// Counted by the answers as the calls come, so that no frame's calls need
// recording.
std::size_t closesInFrame = 0;

using Answer = void (*)(const nullhost::NativeCall& call, std::uint64_t* result);

// Each native's answer by its row in the native table, which the call's
// native is found at in one probe; the natives without one answer zeros.
constexpr auto ANSWERS = [] {
    std::array<Answer, native::NATIVES.size()> table{};
    auto at = [&table](Id id) -> Answer& { return table[static_cast<std::size_t>(id)]; };
    at(Id::IS_CONTROL_JUST_PRESSED) = [](const nullhost::NativeCall& call, std::uint64_t* result) {
        result[0] = controlAnswer(answers.justPressed, call);
    };
    at(Id::IS_CONTROL_JUST_RELEASED) = [](const nullhost::NativeCall& call, std::uint64_t* result) {
        result[0] = controlAnswer(answers.justReleased, call);
    };
    at(Id::IS_CONTROL_PRESSED) = [](const nullhost::NativeCall& call, std::uint64_t* result) {
        result[0] = controlAnswer(answers.pressed, call);
    };
    at(Id::IS_PAUSE_MENU_ACTIVE) = [](const nullhost::NativeCall&, std::uint64_t* result) {
        result[0] = answers.pauseMenu;
    };
    at(Id::HAS_STREAMED_TEXTURE_DICT_LOADED) = [](const nullhost::NativeCall&,
                                                  std::uint64_t* result) {
        result[0] = answers.textureLoaded;
    };
    at(Id::PLAYER_PED_ID) = [](const nullhost::NativeCall&, std::uint64_t* result) {
        result[0] = answers.character;
    };
    at(Id::GET_ENTITY_COORDS) = [](const nullhost::NativeCall&, std::uint64_t* result) {
        for (std::size_t axis = 0; axis < 3; ++axis) result[axis] = answers.position[axis];
    };
    at(Id::GET_ENTITY_HEADING) = [](const nullhost::NativeCall&, std::uint64_t* result) {
        result[0] = answers.heading;
    };
    at(Id::DOES_ENTITY_EXIST) = [](const nullhost::NativeCall&, std::uint64_t* result) {
        result[0] = answers.exists;
    };
    at(Id::IS_PED_USING_ANY_SCENARIO) = [](const nullhost::NativeCall&, std::uint64_t* result) {
        result[0] = answers.usingScenario;
    };
    // Every close makes it.
    at(Id::ENABLE_ALL_CONTROL_ACTIONS) = [](const nullhost::NativeCall&, std::uint64_t*) {
        ++closesInFrame;
    };
    at(Id::GET_ONLINE_VERSION) = [](const nullhost::NativeCall&, std::uint64_t* result) {
        result[0] = answers.versionIsNull ? 0 : reinterpret_cast<std::uintptr_t>(versionText);
    };
    return table;
}();

GAME_SIDE void answer(const nullhost::NativeCall& call, std::uint64_t* result) {
    const native::Signature* signature = sim::findNative(call.hash);
    fuzzCheck(signature != nullptr && signature->parameterCount == call.argumentCount,
              "every call is of a native of the game, with every parameter it reads");
    const Answer answerOf = ANSWERS[static_cast<std::size_t>(signature - native::NATIVES.data())];
    if (answerOf != nullptr) answerOf(call, result);
}

// The seven reads of loadKeyBindings come in a fixed order.
UINT bindingAnswer(LPCSTR, LPCSTR, int defaultValue, LPCSTR) {
    const std::size_t read = bindingReads++ % BINDING_COUNT;
    return bindingAnswered[read] ? bindingAnswers[read] : static_cast<UINT>(defaultValue);
}

DWORD boundKey(std::size_t index) {
    const DWORD keys[] = {keyBindings.openMenuKey, keyBindings.backKey, keyBindings.upKey,
                          keyBindings.selectKey,   keyBindings.downKey, keyBindings.leftKey,
                          keyBindings.rightKey};
    return keys[index % BINDING_COUNT];
}

// Mostly codes that matter: any byte, a bound key, a code without a record.
DWORD keyCode(Input& input) {
    switch (input.byte() % 4) {
        case 0: return input.byte();
        case 1: return boundKey(input.byte());
        case 2: return CODES_WITHOUT_RECORD[input.byte() % std::size(CODES_WITHOUT_RECORD)];
        default: return input.word();
    }
}

void keyboardMessage(Input& input) {
    const DWORD key = keyCode(input);
    const WORD repeats = static_cast<WORD>(input.byte());
    const BYTE scanCode = input.byte();
    const std::uint8_t flags = input.byte();
    BOOL values[4];
    for (int i = 0; i < 4; ++i) {
        values[i] = (flags & 0x80) != 0 ? static_cast<BOOL>(input.word()) : (flags >> i) & 1;
    }
    onKeyboardMessage(key, repeats, scanCode, values[0], values[1], values[2], values[3]);
}

// Mostly 0 and 1, sometimes any 32-bit answer.
std::uint32_t flagAnswer(Input& input) {
    const std::uint8_t b = input.byte();
    return b < 0xF0 ? b & 1 : input.word();
}

void controlAnswers(Input& input) {
    for (std::uint32_t* table : {answers.justPressed, answers.justReleased, answers.pressed}) {
        const std::uint8_t mask = input.byte();
        for (std::size_t slot = 0; slot < CONTROL_SLOTS; ++slot) {
            table[slot] = slot < 8 ? (mask >> slot) & 1 : mask == 0xFF ? input.word() : 0;
        }
    }
}

void gameAnswers(Input& input) {
    answers.pauseMenu = flagAnswer(input);
    answers.textureLoaded = flagAnswer(input);
    answers.exists = flagAnswer(input);
    answers.usingScenario = flagAnswer(input);
    answers.character = input.word();
}

void positionAnswers(Input& input) {
    for (std::uint32_t& axis : answers.position) axis = input.word();
    answers.heading = input.word();
}

void versionAnswer(Input& input) {
    const std::uint8_t mode = input.byte();
    answers.versionIsNull = mode == 0;
    const std::size_t length =
        (static_cast<std::size_t>(mode) << 8 | input.byte()) % (VERSION_TEXT_CAPACITY + 1);
    const std::uint8_t fill = input.byte();
    for (std::size_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(fill + i);
        versionText[i] = c == '\0' ? '.' : c;
    }
    versionText[length] = '\0';
}

// Small steps within the key windows, larger ones past them, and jumps to
// just below the wrap of the tick count or anywhere.
void clockMove(Input& input) {
    switch (input.byte() % 4) {
        case 0: nullhost::advanceClock(input.byte()); break;
        case 1: {
            const std::uint32_t high = input.byte();
            nullhost::advanceClock(high << 8 | input.byte());
            break;
        }
        case 2: nullhost::setClock(0xFFFFFFFFu - input.byte()); break;
        default: nullhost::setClock(input.word()); break;
    }
}

void bindings(Input& input) {
    for (std::size_t i = 0; i < BINDING_COUNT; ++i) {
        const std::uint8_t mode = input.byte() % 4;
        bindingAnswered[i] = mode != 0;
        bindingAnswers[i] = mode == 1   ? input.byte()
                            : mode == 2 ? CODES_WITHOUT_RECORD[input.byte() % 3]
                                        : input.word();
    }
    loadKeyBindings();
    menuSettings.fastScrolling = input.byte() % 2 != 0;
}

// On a failure the state comes first, for whoever replays the input.
void expect(bool ok, const char* what) {
    if (!ok) {
        const MenuState& s = menuState;
        std::fprintf(stderr,
                     "after frame %zu: currentMenu %u, currentOption %u, optionCount %u, "
                     "optionCounter %u, pendingMenu %d, stackTop %d\n",
                     framesRun, s.currentMenu, s.currentOption, s.optionCount, s.optionCounter,
                     s.pendingMenu, s.stackTop);
    }
    fuzzCheck(ok, what);
}

void checkState() {
    const MenuState& s = menuState;
    expect(s.currentMenu == MENU_CLOSED || findPage(s.currentMenu) != nullptr,
           "currentMenu is 0 or a page of the page table");
    expect(s.stackTop >= -1 && s.stackTop < MENU_STACK_CAPACITY, "stackTop is -1 to 19");
    expect(s.optionCounter == 0, "optionCounter is 0 between frames");
    expect(s.pendingMenu == 0, "no page change is pending between frames");
    if (s.currentMenu == MENU_MAIN) expect(s.stackTop == 0, "the main page saves no page");
    if (s.currentMenu != MENU_CLOSED && s.currentMenu != MENU_MAIN) {
        expect(s.stackTop == 1, "a page below the main page saves one page");
    }
    if (s.currentMenu != MENU_CLOSED) {
        expect(s.currentOption >= 1 && s.currentOption <= pageRowCount(s.currentMenu),
               "the row highlighted is one of the open page's rows");
    }
}

void runCheckedFrame() {
    closesInFrame = 0;
    runFramePass();
    checkState();
    expect(closesInFrame <= 1, "a frame closes the menu at most once");
}

void frames(Input& input) {
    const std::size_t count = 1 + input.byte() % MAX_FRAMES_PER_OPERATION;
    const std::uint8_t step = input.byte() % 64;
    for (std::size_t i = 0; i < count && framesRun < MAX_FRAMES; ++i, ++framesRun) {
        nullhost::advanceClock(step);
        runCheckedFrame();
    }
}

void startAfresh() {
    nullhost::reset();
    nullhost::setAnswerHook(answer);
    nullhost::setProfileHook(bindingAnswer);
    answers = {};
    std::memset(versionText, 0, sizeof versionText);
    std::memset(bindingAnswered, 0, sizeof bindingAnswered);
    bindingReads = 0;
    framesRun = 0;
    resetSystem();
}

enum Operation : std::uint8_t {
    KEY_MESSAGE,
    CONTROLS,
    GAME_ANSWERS,
    POSITION,
    VERSION_TEXT,
    CLOCK,
    FRAMES,
    BINDINGS,
    OPERATION_COUNT,
};

}  // namespace

int fuzzFrames(const std::uint8_t* data, std::size_t size) {
    startAfresh();
    Input input(data, size);
    while (!input.empty() && framesRun < MAX_FRAMES) {
        switch (input.byte() % OPERATION_COUNT) {
            case KEY_MESSAGE: keyboardMessage(input); break;
            case CONTROLS: controlAnswers(input); break;
            case GAME_ANSWERS: gameAnswers(input); break;
            case POSITION: positionAnswers(input); break;
            case VERSION_TEXT: versionAnswer(input); break;
            case CLOCK: clockMove(input); break;
            case FRAMES: frames(input); break;
            default: bindings(input); break;
        }
    }
    // A last frame sees whatever the input left behind.
    runCheckedFrame();
    return 0;
}
