#!/usr/bin/env bash
# How long korvandel-sim takes, and how much memory, to load a session of
# many distinct answers and run frames through them: ANSWERS lines of
# `answer IS_CONTROL_PRESSED 0 <i> = 1` (i from 1000 up, clear of the
# controls the menu asks for), then the menu opened and FRAMES frames, in
# which every control the menu asks is looked up among them.
#
#   bench/answers_load.sh [BUILD] [ANSWERS] [FRAMES]
#
# BUILD (default build-bench, the bench preset's folder) must hold
# korvandel-sim and Korvandel.so. Prints the wall and user seconds and the
# peak resident size of RUNS runs (default 3), as /usr/bin/time gives them.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build-bench}" && pwd)
answers=${2:-1000000}
frames=${3:-1000}
runs=${RUNS:-3}

find_program() {  # NAME: where the build put it last
  find "$build" -name "$1" -type f -not -path '*/CMakeFiles/*' -printf '%T@ %p\n' |
    sort -n | tail -n 1 | cut -d' ' -f2-
}
sim=$(find_program korvandel-sim)
plugin=$(find_program Korvandel.so)
[[ -x $sim && -f $plugin ]] || { echo "no korvandel-sim or Korvandel.so in $build" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
session=$work/answers.session
{
  seq 1000 $((1000 + answers - 1)) | sed 's/.*/answer IS_CONTROL_PRESSED 0 & = 1/'
  printf 'key 119 down\nframe\nkey 119 up\nframe %d\n' "$frames"
} >"$session"
echo "$answers distinct answers, $frames frames: $(du -h "$session" | cut -f1) of session"
for ((run = 1; run <= runs; ++run)); do
  /usr/bin/time -f "  run $run: %e s wall, %U s user, %M KiB peak" \
    "$sim" "$session" --plugin "$plugin" --trace /dev/null
done
