#!/usr/bin/env bash
# The main job: builds the system and the stand-in host, runs the demo
# session (the menu opened, a scenario played, the menu closed) and prints
# its trace with the natives' names, then takes the tour of the whole menu
# with a picture at each step and lays the pictures out on one contact sheet.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake --preset dev > /dev/null
cmake --build --preset dev --target korvandel-sim Korvandel korvandel-contact-sheet

build/bin/korvandel-sim sessions/demo.session --names

out=out/tour
rm -rf "$out"
mkdir -p "$out"
# The tour runs beside a copy of the players' sample settings, so that it
# shows the features the sample switches on, and what the menu writes goes
# there.
cp packaging/Korvandel.ini "$out/"
(cd "$out" && ../../build/bin/korvandel-sim ../../sessions/tour.session --names \
  --trace trace.txt --snapshots .)
build/bin/korvandel-contact-sheet "$out/contact-sheet.png" "$out"/[0-9]*.png
echo
echo "The tour's pictures, its trace and contact-sheet.png are in $(pwd)/$out"
