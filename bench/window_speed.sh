#!/usr/bin/env bash
# The live window's speed, side by side: a base build against this one, at
# 1280x720, 1920x1080, 2560x1440 and 3840x2160, with the menu open on its
# All page, in an Xvfb of the script's own. korvandel-sim and the X server
# share one processor (taskset -c CPU, default 2).
#
#   bench/window_speed.sh BASE_BUILD [NEW_BUILD] [SECONDS]
#
# BASE_BUILD and NEW_BUILD (default build-bench) hold korvandel-sim and
# Korvandel.so; both run BASE_BUILD's Korvandel.so, so that only the
# stand-in differs. Each run opens the menu with xdotool, goes to the All
# page and is measured for SECONDS (default 5): frames per second from the
# trace's frame numbers, CPU time per frame from the kernel's account of the
# process (user and system).
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"

base_build=$(cd "${1:?usage: bench/window_speed.sh BASE_BUILD [NEW_BUILD] [SECONDS]}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
new_build=$(cd "${2:-$source_dir/build-bench}" && pwd)
seconds=${3:-5}
cpu=${CPU:-2}

base_sim=$(need_program "$base_build" korvandel-sim)
new_sim=$(need_program "$new_build" korvandel-sim)
plugin=$(need_program "$base_build" Korvandel.so)

work=$(mktemp -d)
taskset -c "$cpu" Xvfb -displayfd 3 -screen 0 3840x2200x24 -nolisten tcp 3>"$work/display" \
  </dev/null >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# CPU ticks of a process so far, user and system.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
last_frame() { tail -n 1 "$1" | cut -d ' ' -f 1; }

measure() {  # SIM SIZE: "FPS MS_PER_FRAME"
  local folder=$work/run id="" pid
  rm -rf "$folder"
  mkdir -p "$folder"
  (cd "$folder" && exec taskset -c "$cpu" "$1" --window --plugin "$plugin" --size "$2" \
    --trace trace.txt) &
  pid=$!
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --pid "$pid" --name '^Korvandel$' 2>/dev/null | head -n 1) &&
      [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "window_speed: no window" >&2; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$id" keydown F8 && sleep 0.3 && xdotool keyup F8
  for key in KP_Down KP_Down KP_Begin; do sleep 0.3; xdotool windowfocus --sync "$id" key "$key"; done
  sleep 1
  grep -q '"BBQ_REGISTERED"' "$folder/trace.txt" || { echo "window_speed: not on the All page" >&2; exit 1; }
  local t0 f0 w0 t1 f1 w1
  t0=$(ticks "$pid") f0=$(last_frame "$folder/trace.txt") w0=$(date +%s%N)
  sleep "$seconds"
  t1=$(ticks "$pid") f1=$(last_frame "$folder/trace.txt") w1=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v t=$((t1 - t0)) -v f=$((f1 - f0)) -v w=$((w1 - w0)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f %.2f\n", f / (w / 1e9), 1000 * t / hz / f }'
}

echo "| window | base fps | base CPU ms/frame | this build fps | CPU ms/frame | CPU ratio |"
echo "|---|---:|---:|---:|---:|---:|"
for size in 1280x720 1920x1080 2560x1440 3840x2160; do
  read -r base_fps base_ms < <(measure "$base_sim" "$size")
  read -r new_fps new_ms < <(measure "$new_sim" "$size")
  awk -v s="$size" -v bf="$base_fps" -v bm="$base_ms" -v nf="$new_fps" -v nm="$new_ms" \
    'BEGIN { printf "| %s | %.1f | %.2f | %.1f | %.2f | %.1f |\n", s, bf, bm, nf, nm, bm / nm }'
done
