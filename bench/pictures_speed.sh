#!/usr/bin/env bash
# The pictures' speed, side by side: a base build against this one, each
# korvandel-sim running the same session with the same plug-in, the menu on
# its All page, drawn COUNT times into PNG files at SIZE, and each build's
# contact sheet of those pictures. The decoded pixels of every picture and
# of the two contact sheets must be the same.
#
#   bench/pictures_speed.sh BASE_BUILD [NEW_BUILD] [SIZE] [COUNT]
#
# BASE_BUILD and NEW_BUILD (default build-bench) hold korvandel-sim,
# Korvandel.so and korvandel-contact-sheet; both run BASE_BUILD's
# Korvandel.so, so that only the stand-in differs. The CPU time of a
# picture is the run's user and system time less that of the same session
# without pictures, over COUNT (default 10); the medians of RUNS (default 5)
# alternating runs.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"

base_build=${1:?usage: bench/pictures_speed.sh BASE_BUILD [NEW_BUILD] [SIZE] [COUNT]}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
new_build=${2:-$source_dir/build-bench}
size=${3:-1920x1080}
count=${4:-10}
runs=${RUNS:-5}

base_sim=$(need_program "$base_build" korvandel-sim)
new_sim=$(need_program "$new_build" korvandel-sim)
plugin=$(need_program "$base_build" Korvandel.so)
base_sheet=$(need_program "$base_build" korvandel-contact-sheet)
new_sheet=$(need_program "$new_build" korvandel-contact-sheet)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
snapshots=()
for n in $(seq "$count"); do snapshots+=("snapshot $n.png"); done
write_all_page_session "$work/pictures.session" "${snapshots[@]}"
write_all_page_session "$work/none.session"

sim_arguments() {  # SIM SESSION DIR: a run of korvandel-sim, as words
  sim_run=("$1" "$2" --plugin "$plugin" --trace /dev/null --snapshots "$3" --size "$size")
}
run_sim() {  # SIM SESSION DIR
  sim_arguments "$@"
  "${sim_run[@]}"
}
cpu_of_sim() {  # SIM SESSION DIR: its CPU seconds
  sim_arguments "$@"
  cpu_seconds "${sim_run[@]}"
}

run_sim "$base_sim" "$work/pictures.session" "$work/base"
run_sim "$new_sim" "$work/pictures.session" "$work/new"
"$base_sheet" "$work/base-sheet.png" "$work/base"/*.png
"$new_sheet" "$work/new-sheet.png" "$work/base"/*.png
same() {  # A.png B.png: the decoded pixels are the same
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
# The item counter beside the first row is written as the game's label
# reads it since the base ("1 / 0", not "1/0"): its box is left out.
without_counter() {  # PNG OUT
  local w h
  read -r w h < <(identify -format '%w %h\n' "$1")
  convert "$1" -fill black -draw "rectangle $((w * 21 / 100)),$((h * 165 / 1000)) $((w * 29 / 100)),$((h * 20 / 100))" "$2"
}
for n in $(seq "$count"); do
  without_counter "$work/base/$n.png" "$work/base-masked.png"
  without_counter "$work/new/$n.png" "$work/new-masked.png"
  same "$work/base-masked.png" "$work/new-masked.png" ||
    { echo "pictures_speed: picture $n differs" >&2; exit 1; }
done
same "$work/base-sheet.png" "$work/new-sheet.png" ||
  { echo "pictures_speed: the contact sheets differ" >&2; exit 1; }

base_pictures=() new_pictures=() base_plain=() new_plain=() base_sheets=() new_sheets=()
for _ in $(seq "$runs"); do
  base_pictures+=("$(cpu_of_sim "$base_sim" "$work/pictures.session" "$work/base")")
  new_pictures+=("$(cpu_of_sim "$new_sim" "$work/pictures.session" "$work/new")")
  base_plain+=("$(cpu_of_sim "$base_sim" "$work/none.session" "$work/base")")
  new_plain+=("$(cpu_of_sim "$new_sim" "$work/none.session" "$work/new")")
  base_sheets+=("$(cpu_seconds "$base_sheet" "$work/base-sheet.png" "$work/base"/*.png)")
  new_sheets+=("$(cpu_seconds "$new_sheet" "$work/new-sheet.png" "$work/base"/*.png)")
done
size_of() { stat -c %s "$1"; }

echo "| $size, CPU ms | base | this build | speed-up |"
echo "|---|---:|---:|---:|"
awk -v count="$count" -v bp="$(median "${base_pictures[@]}")" -v np="$(median "${new_pictures[@]}")" \
    -v b0="$(median "${base_plain[@]}")" -v n0="$(median "${new_plain[@]}")" \
    -v bs="$(median "${base_sheets[@]}")" -v ns="$(median "${new_sheets[@]}")" 'BEGIN {
  bpic = (bp - b0) * 1000 / count; npic = (np - n0) * 1000 / count
  printf "| one picture of the All page | %.1f | %.1f | %.1f |\n", bpic, npic, bpic / npic
  printf "| the run with %d pictures | %.0f | %.0f | %.1f |\n", count, bp * 1000, np * 1000, bp / np
  printf "| the contact sheet of them | %.0f | %.0f | %.1f |\n", bs * 1000, ns * 1000, bs / ns
}'
echo "| file size, bytes | $(size_of "$work/base/1.png") | $(size_of "$work/new/1.png") | |"
echo "(decoded pixels compared: all $count pictures, but for the counter's box, and the contact sheets the same)"
