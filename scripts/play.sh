#!/usr/bin/env bash
# Plays the menu by hand: builds the system and the stand-in host, prints
# the controls and opens the live window, with the small game behind it.
# Extra arguments go to korvandel-sim (--size WxH, --record FILE, ...).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake --preset dev > /dev/null
cmake --build --preset dev --target korvandel-sim Korvandel

cat <<'CONTROLS'
Korvandel, live. Keys are the default bindings:
  F8                 open the menu (hold it for a moment)
  numeric keypad 8/2 up / down
  numeric keypad 5   select
  numeric keypad 0   back; closes the menu on the main page
  numeric keypad 4/6 move the menu (on Settings > Menu Position)
  Escape             the game's pause menu, on and off (it closes the menu)
  F10                the character: a human, or an animal (one on land, which
                     plays the Animal list's scenarios that have animations,
                     30 of 36, and none of the Human list's)
A game controller: hold RB and press D-pad down to open the menu;
D-pad up/down move, A selects, B goes back, D-pad left/right move the menu,
X marks a favourite (with favourites on).
Fast scrolling (held up/down repeat, left/right jump 14 rows on the lists),
settings that last, favourites (numeric keypad * or X marks a list row) and
the search are on with a ./Korvandel.ini holding "[Menu]" and
"Fast Scrolling=1", "Remember Settings=1", "Favourites=1", "Search=1" in
the folder the window runs in, here the repository's root, which keeps what
the menu writes between runs: for instance
  cp packaging/Korvandel.ini .
The search: "Search" on the main page opens the game's on-screen keyboard,
a box over the scene; type part of a name, Backspace takes a character
back, Enter searches and Escape cancels (while the box is up, keys go to it,
not to the menu). "Results" lists the names that hold the text.
The caption at the lower right shows what the character is doing, or why
the scenario just chosen did not start. The game refuses, as the game's
scenario table says: a name that is not a scenario type (an effect, a
group, one animation of a type), a vehicle's scenario, a type without an
entry animation when "Play enter anim" is on, on the human an animal's
scenario or one a story character does not play in place, on the animal a
human's scenario or an animal's without animations or that moves it.
Close the window (or Ctrl+C here) to end.
CONTROLS

exec build/bin/korvandel-sim --window "$@"
