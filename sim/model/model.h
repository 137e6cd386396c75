// A small game behind the system: the player's character, where it stands
// and what it does, the menu's texture dictionary and the game's version.
//
// When on, it answers the natives that no session answer matched, and every
// call of the game's task natives changes what the character does. Session
// answers and pulses always win over it. Off by default, so that a session
// runs as it always did unless it says `model on`.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sim::model {

void setEnabled(bool on);
bool enabled();

// The character back at its place and idle, nothing requested, and off.
void reset();

// One call into the game. Its effect on the world is taken always (when on);
// its answer is written into `area` only when `area` is given, that is when
// no session answer matched.
void onCall(std::uint64_t hash, std::span<const std::uint64_t> arguments, std::uint64_t* area);

// What the character is doing: "idle", or the scenario's name, followed by
// " (entry animation)" when it was started with its entry animation.
std::string caption();

}  // namespace sim::model
