// What the game shows of itself in a picture: the game model's caption and
// on-screen keyboard, and the pause menu, as the host stands now.
#pragma once

#include "sim/render/render.h"

namespace sim {

// The caption and the keyboard only with the game model on; the pause menu while the
// session's answers have the game report it.
render::GameStatus gameStatus();

}  // namespace sim
