#!/usr/bin/env bash
# korvandel-sim's start-up, side by side: a base build against this one, on
# a session of one frame, the kind of short run the tests make by the
# hundred. Gives the shared libraries the dynamic loader loads (its own
# account, LD_DEBUG=files) and the wall time of a whole run, the median of
# RUNS (default 200) alternating runs.
#
#   bench/startup_speed.sh BASE_BUILD [NEW_BUILD]
#
# BASE_BUILD and NEW_BUILD (default build-bench) hold korvandel-sim and
# Korvandel.so; both run BASE_BUILD's Korvandel.so.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"

base_build=${1:?usage: bench/startup_speed.sh BASE_BUILD [NEW_BUILD]}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
new_build=${2:-$source_dir/build-bench}
runs=${RUNS:-200}

base_sim=$(need_program "$base_build" korvandel-sim)
new_sim=$(need_program "$new_build" korvandel-sim)
plugin=$(need_program "$base_build" Korvandel.so)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo frame >"$work/one.session"

libraries() {  # SIM: how many shared objects the loader brings in
  LD_DEBUG=files "$1" "$work/one.session" --plugin "$plugin" --trace /dev/null 2>&1 >/dev/null |
    grep -c 'generating link map'
}
milliseconds() {  # SIM: the wall time of one run
  local start end
  start=$(date +%s%N)
  "$1" "$work/one.session" --plugin "$plugin" --trace /dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e6 }'
}

base_times=() new_times=()
for _ in $(seq "$runs"); do
  base_times+=("$(milliseconds "$base_sim")")
  new_times+=("$(milliseconds "$new_sim")")
done
base_ms=$(median "${base_times[@]}")
new_ms=$(median "${new_times[@]}")
echo "| korvandel-sim, one frame | base | this build | ratio |"
echo "|---|---:|---:|---:|"
echo "| shared libraries loaded | $(libraries "$base_sim") | $(libraries "$new_sim") | |"
awk -v b="$base_ms" -v n="$new_ms" 'BEGIN { printf "| wall time of a run, ms | %.1f | %.1f | %.2f |\n", b, n, b / n }'
