// Turns one frame's traced calls into what stays on the screen: the draw
// calls of the frame, and the messages with the tick time they were shown.
#include "render.h"
#include "trace_line.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sim::render {
namespace {

enum class Command { None, Text, Subtitle, Notification };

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

std::string formatNumber(const Component& c)
{
    char buffer[64];
    if (c.isInteger)
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(c.number));
    else
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(c.decimals, 0, MAX_DECIMALS), c.number);
    std::string out = buffer;
    // A value that rounds to zero shows no sign.
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string composeText(const std::string& label, const std::vector<Component>& components)
{
    std::vector<const Component*> numbers;
    std::string strings;
    for (const Component& c : components) {
        if (c.isText)
            strings += c.text;
        else
            numbers.push_back(&c);
    }
    const auto number = [&](std::size_t n) { return n < numbers.size() ? formatNumber(*numbers[n]) : std::string(); };
    if (label == "STRING") return strings;
    if (label == "NUMBER") return number(0);
    if (label == "CM_ITEM_COUNT") return number(0) + "/" + number(1);
    return label;
}

void begin(Context& c, Command command)
{
    c.state.command = command;
    c.state.label = c.s(0);
    c.state.components.clear();
}

// Ends the command begun; the text when it was that kind of command.
std::optional<std::string> end(Context& c, Command command)
{
    const bool matches = c.state.command == command;
    c.state.command = Command::None;
    if (!matches) return std::nullopt;
    return composeText(c.state.label, c.state.components);
}

void addString(Context& c)
{
    Component comp;
    comp.isText = true;
    comp.text = c.s(0);
    c.state.components.push_back(std::move(comp));
}

void addInteger(Context& c)
{
    Component comp;
    comp.isInteger = true;
    comp.number = c.args[0].number;
    c.state.components.push_back(comp);
}

void addFloat(Context& c)
{
    Component comp;
    comp.number = c.args[0].number;
    comp.decimals = c.i(1);
    c.state.components.push_back(comp);
}

void drawRect(Context& c)
{
    DrawCall call;
    call.kind = DrawKind::Rect;
    call.x = c.f(0);
    call.y = c.f(1);
    call.width = c.f(2);
    call.height = c.f(3);
    call.colour = c.colourAt(4);
    c.screen.calls.push_back(call);
}

void drawSprite(Context& c)
{
    DrawCall call;
    call.kind = DrawKind::Sprite;
    call.dictionary = c.s(0);
    call.sprite = c.s(1);
    call.x = c.f(2);
    call.y = c.f(3);
    call.width = c.f(4);
    call.height = c.f(5);
    call.heading = c.f(6);
    call.colour = c.colourAt(7);
    c.screen.calls.push_back(std::move(call));
}

void endText(Context& c)
{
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

void endSubtitle(Context& c)
{
    std::optional<std::string> text = end(c, Command::Subtitle);
    if (text) c.screen.subtitle = Message{std::move(*text), c.tickNow, static_cast<std::uint32_t>(c.i(0))};
}

void endNotification(Context& c)
{
    std::optional<std::string> text = end(c, Command::Notification);
    if (text) c.screen.notifications.push_back(Message{std::move(*text), c.tickNow, NOTIFICATION_SHOW_MS});
}

// Argument kinds: I integer, F float, S text (null reads as an empty text).
struct Handler {
    std::uint64_t hash;
    const char* args;
    void (*apply)(Context&);
};

const std::array HANDLERS{
    Handler{0x3A618A217E5154F0, "FFFFIIII", drawRect},
    Handler{0xE7FFAE5EBF23D890, "SSFFFFFIIII", drawSprite},
    Handler{0x66E0276CC5F6B9DA, "I", [](Context& c) { c.state.style.font = c.i(0); }},
    Handler{0x07C837F9A01C34C9, "FF", [](Context& c) { c.state.style.scale = c.f(1); }},
    Handler{0xBE6B23FFA53FB442, "IIII", [](Context& c) { c.state.style.colour = c.colourAt(0); }},
    Handler{0x63145D9C883A1A70, "FF",
            [](Context& c) {
                c.state.style.wrapStart = c.f(0);
                c.state.style.wrapEnd = c.f(1);
            }},
    Handler{0xC02F4DBFB51D988B, "I", [](Context& c) { c.state.style.centred = c.i(0) != 0; }},
    Handler{0x25FBB336DF1804CB, "S", [](Context& c) { begin(c, Command::Text); }},
    Handler{0x6C188BE134E074AA, "S", addString},
    Handler{0x5F68520888E69014, "S", addString},
    Handler{0x03B504CF259931BC, "I", addInteger},
    Handler{0xE7DCB5B874BCD96E, "FI", addFloat},
    Handler{0xCD015E5BB0D96A57, "FF", endText},
    Handler{0xB87A37EEB7FAA67D, "S", [](Context& c) { begin(c, Command::Subtitle); }},
    Handler{0x9D77056A530643F6, "II", endSubtitle},
    Handler{0x202709F4C58A0424, "S", [](Context& c) { begin(c, Command::Notification); }},
    Handler{0x2ED7843F8F801023, "II", endNotification},
    Handler{0x44FA03975424A0EE, "II", endNotification},
};

bool argsFit(const char* kinds, const std::vector<TraceArg>& args)
{
    std::size_t n = 0;
    for (; kinds[n] != '\0'; ++n) {
        if (n >= args.size()) return false;
        const bool text = args[n].kind != TraceArg::Kind::Number;
        if (text != (kinds[n] == 'S')) return false;
    }
    return n == args.size();
}

}  // namespace

bool isShowing(const Message& message, std::uint32_t tickNow)
{
    return static_cast<std::uint32_t>(tickNow - message.shownAt) < message.durationMs;
}

void feedFrame(Screen& screen, const std::vector<std::string>& traceLinesOfOneFrame, std::uint32_t tickNow)
{
    screen.calls.clear();
    FrameState state;
    for (const std::string& line : traceLinesOfOneFrame) {
        const std::optional<NativeCall> call = parseNativeCall(line);
        if (!call) continue;
        const auto handler = std::find_if(HANDLERS.begin(), HANDLERS.end(),
                                          [&](const Handler& h) { return h.hash == call->hash; });
        if (handler == HANDLERS.end() || !argsFit(handler->args, call->args)) continue;
        Context context{screen, state, tickNow, call->args};
        handler->apply(context);
    }

    std::erase_if(screen.notifications, [&](const Message& m) { return !isShowing(m, tickNow); });
    if (screen.notifications.size() > MAX_NOTIFICATIONS)
        screen.notifications.erase(screen.notifications.begin(),
                                   screen.notifications.end() - static_cast<std::ptrdiff_t>(MAX_NOTIFICATIONS));
}

}  // namespace sim::render
