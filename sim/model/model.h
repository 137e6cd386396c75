// A small game behind the system: the player's character, where it stands
// and what it does, the menu's texture dictionary and the game's version.
// The character plays a scenario only where the game's scenario table says
// a character of its kind can play it in place, and with its entry
// animation only where the type has one.
//
// When on, it answers the natives that no session answer matched, and every
// call of the game's task natives changes what the character does. Session
// answers and pulses always win over it. Off by default, so that a session
// runs as it always did unless it says `model on`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sim::model {

void setEnabled(bool on);
bool enabled();

// The kind of the player's character; a human to start with.
enum class Character { Human, Animal };
void setCharacter(Character character);
Character character();

// Why the game does not play `scenario` on a character of that kind, with
// its entry animation or without, in a few words from the game's scenario
// table; empty when it plays it. A type with an entry animation asked for
// plays only when some animation of it has an entry clip. The animal is one
// that stands on land: it plays the animals' types that have animations.
std::string whyNotPlayed(std::string_view scenario, Character character, bool entryAnimation);

// The screen the game draws on, in pixels: the pictures' or the window's.
// The aspect ratio the game answers is its width over its height, and a
// text's width, measured from the fonts' advances at the text's font and
// scale, is a fraction of its width, as the renderer draws the text.
void setScreenSize(int width, int height);

// The game's safe-zone setting, from its smallest zone to the whole screen;
// the game's default is DEFAULT_SAFE_ZONE_SIZE.
inline constexpr float SMALLEST_SAFE_ZONE_SIZE = 0.9f;
inline constexpr float WHOLE_SCREEN_SAFE_ZONE_SIZE = 1.0f;
inline constexpr float DEFAULT_SAFE_ZONE_SIZE = WHOLE_SCREEN_SAFE_ZONE_SIZE;
void setSafeZoneSize(float size);

// The game's on-screen keyboard while it is open, from the frame the system
// displays it until an update has answered it done or cancelled: the text
// its title label shows, what it holds, and how much it takes.
struct Keyboard {
    std::string title;
    std::string text;
    std::size_t maxLength = 0;
};
std::optional<Keyboard> keyboard();

// The player at the open keyboard: its text becomes `text`, cut to what the
// keyboard takes, and it is done; or it is cancelled. The next update
// answers done (1) or cancelled (2), once. False when no keyboard is open or
// it is already done or cancelled.
bool finishKeyboard(std::string_view text);
// Whether the keyboard is open and neither done nor cancelled yet.
bool keyboardEditing();
bool cancelKeyboard();
// One character more, while there is room; the last one less.
bool typeIntoKeyboard(char character);
bool eraseFromKeyboard();

// The character back at its place and idle, a human, nothing requested,
// and off.
void reset();

// One call into the game. Its effect on the world is taken always (when on);
// its answer is written into `area` only when `area` is given, that is when
// no session answer matched.
void onCall(std::uint64_t hash, std::span<const std::uint64_t> arguments, std::uint64_t* area);

// What the character is doing: "idle", or the scenario's name, followed by
// " (entry animation)" when it was started with its entry animation; after
// a start the game refused, the name and why, until the next start or
// clearing of the character's tasks.
std::string caption();

}  // namespace sim::model
