#!/usr/bin/env bash
# The stand-in's speed with its trace written to a file, side by side: an
# earlier revision's korvandel-sim against a build of this one, on the same
# long sessions (the main page, and the All page with its 457 rows).
#
#   bench/trace_speed.sh OLD_REVISION [NEW_BUILD] [FRAMES]
#
# OLD_REVISION is built, Release, from `git archive` into
# build-trace-speed/; NEW_BUILD (default build-bench, the bench preset's
# folder) must hold korvandel-sim. Both stand-ins load the same plug-in, the
# earlier revision's Korvandel.so, so that the menu draws the same frames
# and only the stand-in differs; both runs must write the same trace, byte
# for byte. For each page the table gives frames per second
# (best of RUNS alternating runs of FRAMES frames, default 20000) and
# instructions per frame counted by valgrind over FRAMES/10 frames, which
# stay the same on a busy machine.
set -euo pipefail

old_revision=${1:?usage: bench/trace_speed.sh OLD_REVISION [NEW_BUILD] [FRAMES]}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
new_build=$(cd "${2:-$source_dir/build-bench}" && pwd)
frames=${3:-20000}
runs=${RUNS:-5}
counted_frames=$((frames / 10))
work=$source_dir/build-trace-speed
jobs=${JOBS:-4}

old_source=$work/old-source
old_build=$work/old-build
rm -rf "$old_source"
mkdir -p "$old_source"
git -C "$source_dir" archive "$old_revision" | tar -x -C "$old_source"
cmake -S "$old_source" -B "$old_build" -DCMAKE_BUILD_TYPE=Release -DKORVANDEL_TESTS=OFF \
  -DKORVANDEL_WINDOWS=OFF >/dev/null
cmake --build "$old_build" -j "$jobs" --target korvandel-sim Korvandel >/dev/null

find_program() {  # BUILD NAME: where the build put it
  find "$1" -name "$2" -type f -not -path '*/CMakeFiles/*' | head -n 1
}
old_sim=$(find_program "$old_build" korvandel-sim)
plugin=$(find_program "$old_build" Korvandel.so)
new_sim=$(find_program "$new_build" korvandel-sim)
for program in "$old_sim" "$plugin" "$new_sim"; do
  [ -n "$program" ] || { echo "trace_speed: a korvandel-sim or Korvandel.so is missing" >&2; exit 1; }
done

# A session that opens the menu, goes to a page and runs N frames there.
write_session() {  # PAGE FRAMES FILE
  {
    echo "key 119 down"
    echo "frame"
    echo "key 119 up"
    if [ "$1" = all ]; then
      # Down, Down to "All" and in.
      printf 'key 98 up\nframe\nkey 98 up\nframe\nkey 101 up\nframe\n'
    fi
    echo "frame $2"
  } >"$3"
}

seconds() {  # SIM PLUGIN SESSION TRACE: wall time of one run
  local start end
  start=$(date +%s%N)
  "$1" "$3" --plugin "$2" --trace "$4"
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}

instructions() {  # SIM PLUGIN SESSION
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" "$3" --plugin "$2" \
      --trace /dev/null 2>&1 | sed -n 's/.*Collected : *//p'
}

echo "| page | frames/s before | frames/s after | speed-up | instructions/frame before | after | ratio |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for page in main all; do
  session=$work/$page.session
  counted=$work/$page-counted.session
  write_session "$page" "$frames" "$session"
  write_session "$page" "$counted_frames" "$counted"

  "$old_sim" "$session" --plugin "$plugin" --trace "$work/old.trace"
  "$new_sim" "$session" --plugin "$plugin" --trace "$work/new.trace"
  cmp -s "$work/old.trace" "$work/new.trace" ||
    { echo "trace_speed: the $page page's traces differ" >&2; exit 1; }

  old_times=()
  new_times=()
  for _ in $(seq "$runs"); do
    old_times+=("$(seconds "$old_sim" "$plugin" "$session" "$work/old.trace")")
    new_times+=("$(seconds "$new_sim" "$plugin" "$session" "$work/new.trace")")
  done
  best_old=$(printf '%s\n' "${old_times[@]}" | sort -g | head -n 1)
  best_new=$(printf '%s\n' "${new_times[@]}" | sort -g | head -n 1)
  old_count=$(instructions "$old_sim" "$plugin" "$counted" | tr -d ,)
  new_count=$(instructions "$new_sim" "$plugin" "$counted" | tr -d ,)
  # The counted frames and the few that open the menu and the page.
  counted_total=$((counted_frames + $([ "$page" = all ] && echo 4 || echo 1)))
  awk -v page="$page" -v frames="$frames" -v old="$best_old" -v new="$best_new" \
      -v oldCount="$old_count" -v newCount="$new_count" -v counted="$counted_total" 'BEGIN {
    printf "| %s | %.0f | %.0f | %.2f | %.0f | %.0f | %.3f |\n", page, frames / old, frames / new,
      old / new, oldCount / counted, newCount / counted, oldCount / newCount
  }'
  rm -f "$work/old.trace" "$work/new.trace"
done
