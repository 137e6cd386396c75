// The stand-in host's renderer: rebuilds what a frame put on the screen from
// the host's trace lines and draws it into a PNG picture with Cairo.
//
// Only the trace is read, never the host's internals, so any recorded trace
// can be drawn again. What the game draws for one frame is replaced by the
// next frame's calls; the messages (subtitle, notifications) stay on the
// screen for their time on the tick clock.
//
// Choices the game leaves open here:
// - Text style is the game's "next text" state. The font, scale, colour,
//   centring and wrap natives set it; the next drawn text uses it and the
//   state then returns to TextStyle's defaults. Every frame starts from the
//   defaults. Drop shadow and outline natives are accepted and ignored.
// - Text size: the font's em is scale x screen height x TEXT_EM_PER_SCALE
//   (fonts/glyph_advances.h),
//   using the second scale argument (the first only repeats it). At scale 0.3
//   a line is about 0.031 of the screen high, inside the menu's 0.035 row
//   pitch. The text's y is the top of its first line; x is its left edge or,
//   centred (SET_TEXT_CENTRE 1 or SET_TEXT_JUSTIFICATION 0), its middle;
//   right-justified (SET_TEXT_JUSTIFICATION 2), each line ends at the wrap's
//   end, whatever x. Lines wrap at blanks to stay inside the wrap range.
//   A text's width (BEGIN/END_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT)
//   draws nothing and leaves the style for the next text.
// - Fonts: 0 is DejaVu Sans (fonts-dejavu-core), 1 is Dancing Script Bold
//   (fonts-dancingscript); any other number draws with font 0.
// - Labels: "STRING" shows its string components joined, "NUMBER" its number
//   with the given decimals, "CM_ITEM_COUNT" its two integers as the game's
//   label reads, "a / b"; any
//   other label shows its own name.
// - Inline codes: ~b~ blue, ~r~ red, ~c~ grey, ~s~ the text's own colour,
//   ~n~ a new line; any other ~code~ is dropped. A lone ~ is shown.
// - The subtitle is a block of lines at the bottom centre, outlined, shown
//   for the duration it was given; a new one replaces it. Notifications are
//   boxes stacked at the lower left above the subtitle's place, newest
//   lowest, each shown for NOTIFICATION_SHOW_MS; beyond MAX_NOTIFICATIONS the
//   oldest goes. Both are drawn over the frame's calls.
// - Sprites of "CommonMenu" are art drawn in code; their colour multiplies
//   the art. A sprite without art (another dictionary or name) is a flat box
//   in its colour, crossed, so that it stands out. Dictionary loading is not
//   modelled: a sprite is drawn whether or not it was requested.
// - What the game shows of itself, when the host knows it (GameStatus): a
//   small caption at the lower right with what the player's character is
//   doing, and, while the pause menu is shown, the world dimmed under a
//   "Pause menu" notice; while the game's on-screen keyboard is open, a box
//   over the middle of the screen with its title, the text typed and a
//   caret after it. They are drawn last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::render {

struct Colour {
    int r = 255;
    int g = 255;
    int b = 255;
    int a = 255;
};

inline constexpr std::uint32_t NOTIFICATION_SHOW_MS = 5000;
inline constexpr std::size_t MAX_NOTIFICATIONS = 5;

// SET_TEXT_JUSTIFICATION's values; centring is the first.
enum class Justification { Centre = 0, Left = 1, Right = 2 };

struct TextStyle {
    int font = 0;
    float scale = 1.0f;
    Colour colour{};
    bool centred = false;
    Justification justification = Justification::Left;
    float wrapStart = 0.0f;
    float wrapEnd = 1.0f;
};

enum class DrawKind { Rect, Sprite, Text };

// One thing drawn in a frame. x, y: the centre of a rectangle or sprite, the
// anchor of a text; all fractions of the screen.
struct DrawCall {
    DrawKind kind = DrawKind::Rect;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float heading = 0.0f;  // degrees, clockwise on the screen
    Colour colour{};       // rectangle and sprite tint
    std::string dictionary;
    std::string sprite;
    std::string text;  // composed from label and components, codes kept
    TextStyle style{};
};

struct Message {
    std::string text;
    std::uint32_t shownAt = 0;
    std::uint32_t durationMs = 0;
};

// The game's on-screen keyboard as it shows: its title and the text typed.
struct KeyboardBox {
    std::string title;
    std::string text;
};

struct GameStatus {
    std::optional<std::string> caption;  // none: no caption
    bool pauseMenu = false;
    std::optional<KeyboardBox> keyboard;  // none: no keyboard open
};

struct Screen {
    std::vector<DrawCall> calls;  // the last frame's, in drawing order
    std::optional<Message> subtitle;
    std::vector<Message> notifications;  // oldest first
    GameStatus game;
};

// True while the message's time has not run out; unsigned 32-bit arithmetic,
// so it holds across the clock's wrap.
bool isShowing(const Message& message, std::uint32_t tickNow);

// Takes in all trace lines of one frame, in order. Lines that are no call
// into the game, or calls the screen does not show, are passed over.
void feedFrame(Screen& screen, const std::vector<std::string>& traceLinesOfOneFrame,
               std::uint32_t tickNow);

// Draws the last frame's calls and the messages showing at tickNow over a
// backdrop of the world. False, with the reason in *error, when the picture
// could not be made or written, or a font is missing.
bool drawPng(const Screen& screen, std::uint32_t tickNow, const std::string& path, int width = 1280,
             int height = 720, std::string* error = nullptr);

// The same picture drawn into memory: `pixels` holds `height` rows of
// `stride` bytes, each pixel 32 bits with the blue byte first in memory and
// the fourth unused (Cairo's RGB24 on a little-endian machine). A PNG and
// these pixels of one screen are the same picture.
bool drawPixels(const Screen& screen, std::uint32_t tickNow, unsigned char* pixels, int width,
                int height, int stride, std::string* error = nullptr);

}  // namespace sim::render
