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
# The menu with the sample Korvandel.ini's Fit Text and Fit Screen on, on a
# 21:9 and a 5:4 screen, each picture named with its size.
root=$(pwd)
fit=$(mktemp -d)
cp packaging/Korvandel.ini "$fit/"
for size in 2560x1080 1280x1024; do
  (cd "$fit" && "$root/build/bin/korvandel-sim" "$root/sessions/fit_tour.session" \
    --snapshots "$fit/$size" --size "$size" --trace /dev/null)
  for picture in "$fit/$size"/*.png; do
    name=$(basename "$picture")
    cp "$picture" "$out/${name%%-*}-$size-${name#*-}"
  done
done
rm -rf "$fit"
build/bin/korvandel-contact-sheet "$out/contact-sheet.png" "$out"/[0-9]*.png
echo
echo "The tour's pictures, its trace and contact-sheet.png are in $(pwd)/$out"
