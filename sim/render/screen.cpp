// Turns one frame's traced calls into what stays on the screen: the draw
// calls of the frame, and the messages with the tick time they were shown.
#include "sim/render/render.h"
#include "sim/render/trace_line.h"

#include "src/host/native_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace sim::render {
namespace {

enum class Command { None, Text, Subtitle, Notification, Width };

struct Component {
    bool isText = false;
    bool isInteger = false;
    std::string text;
    double number = 0.0;
    int decimals = 0;
};

// The game's pending state within a frame: the next text's style and the
// text command begun but not yet ended.
struct FrameState {
    TextStyle style{};
    Command command = Command::None;
    std::string label;
    std::vector<Component> components;
};

struct Context {
    Screen& screen;
    FrameState& state;
    std::uint32_t tickNow;
    const std::vector<TraceArg>& args;

    float f(std::size_t i) const { return static_cast<float>(args[i].number); }
    int i(std::size_t n) const { return static_cast<int>(args[n].number); }
    const std::string& s(std::size_t n) const { return args[n].text; }
    Colour colourAt(std::size_t n) const { return Colour{i(n), i(n + 1), i(n + 2), i(n + 3)}; }
};

constexpr int MAX_DECIMALS = 9;

std::string formatNumber(const Component& c) {
    char buffer[64];
    if (c.isInteger)
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(c.number));
    else
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(c.decimals, 0, MAX_DECIMALS),
                      c.number);
    std::string out = buffer;
    // A value that rounds to zero shows no sign.
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string composeText(const std::string& label, const std::vector<Component>& components) {
    std::vector<const Component*> numbers;
    std::string strings;
    for (const Component& c : components) {
        if (c.isText)
            strings += c.text;
        else
            numbers.push_back(&c);
    }
    const auto number = [&](std::size_t n) {
        return n < numbers.size() ? formatNumber(*numbers[n]) : std::string();
    };
    if (label == "STRING") return strings;
    if (label == "NUMBER") return number(0);
    if (label == "CM_ITEM_COUNT") {
        // The game's text of the label, each "~1~" taking the next number.
        constexpr std::string_view ITEM_COUNT_TEXT = "~1~ / ~1~";
        constexpr std::string_view NUMBER_CODE = "~1~";
        std::string text;
        std::size_t next = 0;
        for (std::size_t at = 0; at < ITEM_COUNT_TEXT.size();) {
            if (ITEM_COUNT_TEXT.substr(at).starts_with(NUMBER_CODE)) {
                text += number(next++);
                at += NUMBER_CODE.size();
            } else {
                text += ITEM_COUNT_TEXT[at++];
            }
        }
        return text;
    }
    return label;
}

void begin(Context& c, Command command) {
    c.state.command = command;
    c.state.label = c.s(0);
    c.state.components.clear();
}

// Ends the command begun; the text when it was that kind of command.
std::optional<std::string> end(Context& c, Command command) {
    const bool matches = c.state.command == command;
    c.state.command = Command::None;
    if (!matches) return std::nullopt;
    return composeText(c.state.label, c.state.components);
}

void addString(Context& c) {
    Component comp;
    comp.isText = true;
    comp.text = c.s(0);
    c.state.components.push_back(std::move(comp));
}

void addInteger(Context& c) {
    Component comp;
    comp.isInteger = true;
    comp.number = c.args[0].number;
    c.state.components.push_back(comp);
}

void addFloat(Context& c) {
    Component comp;
    comp.number = c.args[0].number;
    comp.decimals = c.i(1);
    c.state.components.push_back(comp);
}

// A drawing call's centre and size, the four arguments from `first` on.
DrawCall placed(const Context& c, DrawKind kind, std::size_t first) {
    DrawCall call;
    call.kind = kind;
    call.x = c.f(first);
    call.y = c.f(first + 1);
    call.width = c.f(first + 2);
    call.height = c.f(first + 3);
    return call;
}

void drawRect(Context& c) {
    DrawCall call = placed(c, DrawKind::Rect, 0);
    call.colour = c.colourAt(4);
    c.screen.calls.push_back(call);
}

void drawSprite(Context& c) {
    DrawCall call = placed(c, DrawKind::Sprite, 2);
    call.dictionary = c.s(0);
    call.sprite = c.s(1);
    call.heading = c.f(6);
    call.colour = c.colourAt(7);
    c.screen.calls.push_back(std::move(call));
}

void endText(Context& c) {
    std::optional<std::string> text = end(c, Command::Text);
    if (text) {
        DrawCall call;
        call.kind = DrawKind::Text;
        call.x = c.f(0);
        call.y = c.f(1);
        call.text = std::move(*text);
        call.style = c.state.style;
        c.screen.calls.push_back(std::move(call));
    }
    c.state.style = TextStyle{};
}

void endSubtitle(Context& c) {
    std::optional<std::string> text = end(c, Command::Subtitle);
    if (text)
        c.screen.subtitle =
            Message{std::move(*text), c.tickNow, static_cast<std::uint32_t>(c.i(0))};
}

void endNotification(Context& c) {
    std::optional<std::string> text = end(c, Command::Notification);
    if (text)
        c.screen.notifications.push_back(
            Message{std::move(*text), c.tickNow, NOTIFICATION_SHOW_MS});
}

// What each drawing native does to the screen; its arguments must be of the
// kinds the table of natives gives, or the call is left out.
struct Handler {
    native::Id native;
    void (*apply)(Context&);
};

const std::array HANDLERS{
    Handler{native::Id::DRAW_RECT, drawRect},
    Handler{native::Id::DRAW_SPRITE, drawSprite},
    Handler{native::Id::SET_TEXT_FONT, [](Context& c) { c.state.style.font = c.i(0); }},
    Handler{native::Id::SET_TEXT_SCALE, [](Context& c) { c.state.style.scale = c.f(1); }},
    Handler{native::Id::SET_TEXT_COLOUR, [](Context& c) { c.state.style.colour = c.colourAt(0); }},
    Handler{native::Id::SET_TEXT_WRAP,
            [](Context& c) {
                c.state.style.wrapStart = c.f(0);
                c.state.style.wrapEnd = c.f(1);
            }},
    Handler{native::Id::SET_TEXT_CENTRE, [](Context& c) { c.state.style.centred = c.i(0) != 0; }},
    Handler{native::Id::SET_TEXT_JUSTIFICATION,
            [](Context& c) { c.state.style.justification = static_cast<Justification>(c.i(0)); }},
    Handler{native::Id::BEGIN_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT,
            [](Context& c) { begin(c, Command::Width); }},
    Handler{native::Id::END_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT,
            [](Context& c) { end(c, Command::Width); }},
    Handler{native::Id::BEGIN_TEXT_COMMAND_DISPLAY_TEXT,
            [](Context& c) { begin(c, Command::Text); }},
    Handler{native::Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME, addString},
    Handler{native::Id::ADD_TEXT_COMPONENT_SUBSTRING_KEYBOARD_DISPLAY, addString},
    Handler{native::Id::ADD_TEXT_COMPONENT_INTEGER, addInteger},
    Handler{native::Id::ADD_TEXT_COMPONENT_FLOAT, addFloat},
    Handler{native::Id::END_TEXT_COMMAND_DISPLAY_TEXT, endText},
    Handler{native::Id::BEGIN_TEXT_COMMAND_PRINT, [](Context& c) { begin(c, Command::Subtitle); }},
    Handler{native::Id::END_TEXT_COMMAND_PRINT, endSubtitle},
    Handler{native::Id::BEGIN_TEXT_COMMAND_THEFEED_POST,
            [](Context& c) { begin(c, Command::Notification); }},
    Handler{native::Id::END_TEXT_COMMAND_THEFEED_POST_TICKER, endNotification},
    Handler{native::Id::END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED, endNotification},
};

// A text parameter takes a text or null, every other one a number.
bool argsFit(const native::Signature& signature, const std::vector<TraceArg>& args) {
    if (args.size() != signature.parameterCount) return false;
    for (std::size_t n = 0; n < args.size(); ++n) {
        const bool text = args[n].kind != TraceArg::Kind::Number;
        if (text != (signature.parameters[n].kind == native::Kind::Text)) return false;
    }
    return true;
}

}  // namespace

bool isShowing(const Message& message, std::uint32_t tickNow) {
    return static_cast<std::uint32_t>(tickNow - message.shownAt) < message.durationMs;
}

void feedFrame(Screen& screen, const std::vector<std::string>& traceLinesOfOneFrame,
               std::uint32_t tickNow) {
    screen.calls.clear();
    FrameState state;
    for (const std::string& line : traceLinesOfOneFrame) {
        const std::optional<NativeCall> call = parseNativeCall(line);
        if (!call) continue;
        const auto handler = std::find_if(HANDLERS.begin(), HANDLERS.end(), [&](const Handler& h) {
            return native::signature(h.native).hash == call->hash;
        });
        if (handler == HANDLERS.end() || !argsFit(native::signature(handler->native), call->args))
            continue;
        Context context{screen, state, tickNow, call->args};
        handler->apply(context);
    }

    std::erase_if(screen.notifications, [&](const Message& m) { return !isShowing(m, tickNow); });
    if (screen.notifications.size() > MAX_NOTIFICATIONS)
        screen.notifications.erase(
            screen.notifications.begin(),
            screen.notifications.end() - static_cast<std::ptrdiff_t>(MAX_NOTIFICATIONS));
}

}  // namespace sim::render
