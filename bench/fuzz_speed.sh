#!/usr/bin/env bash
# The fuzz targets' executions per second, side by side: an earlier
# revision of the project against a fuzz build of this one.
#
#   bench/fuzz_speed.sh OLD_REVISION [NEW_BUILD] [SECONDS]
#
# OLD_REVISION is built with its own fuzz preset from `git archive` into
# build-fuzz-speed/; NEW_BUILD (default build-fuzz, the fuzz preset's
# folder) must hold fuzz/fuzz_frames, fuzz/fuzz_settings and
# fuzz/fuzz_session. For each target the two builds fuzz at the same time,
# from this tree's seeds with the same random seed, for SECONDS (default
# 20); the table gives the median over RUNS such pairs (default 3) of
# libFuzzer's average executions per second.
set -euo pipefail

old_revision=${1:?usage: bench/fuzz_speed.sh OLD_REVISION [NEW_BUILD] [SECONDS]}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
new_build=$(cd "${2:-$source_dir/build-fuzz}" && pwd)
seconds=${3:-20}
runs=${RUNS:-3}
work=$source_dir/build-fuzz-speed
jobs=${JOBS:-4}

# The old revision's tree is laid out again only when another is asked for.
old_source=$work/old-source
old_commit=$(git -C "$source_dir" rev-parse "$old_revision^{commit}")
if [ "$(cat "$work/old-commit" 2>/dev/null)" != "$old_commit" ]; then
  rm -rf "$old_source"
  mkdir -p "$old_source"
  git -C "$source_dir" archive "$old_commit" | tar -x -C "$old_source"
  echo "$old_commit" >"$work/old-commit"
fi
(cd "$old_source" && cmake --preset fuzz >/dev/null &&
  cmake --build build-fuzz -j "$jobs" --target fuzz_frames fuzz_settings fuzz_session >/dev/null)
old_build=$old_source/build-fuzz

# One run: BUILD TARGET SEED NAME, printing the executions per second.
fuzz_rate() {
  local corpus=$work/corpus-$4
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$source_dir/fuzz/corpus/$2/"* "$corpus/"
  "$1/fuzz/fuzz_$2" -max_total_time="$seconds" -seed="$3" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "$corpus" 2>&1 |
    sed -n 's/^stat::average_exec_per_sec: *//p'
  rm -rf "$corpus"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "| target | executions/s before | after | ratio | runs before | runs after |"
echo "|---|---:|---:|---:|---|---|"
for target in frames settings session; do
  old_rates=()
  new_rates=()
  for run in $(seq "$runs"); do
    fuzz_rate "$old_build" "$target" "$run" old >"$work/old.rate" &
    fuzz_rate "$new_build" "$target" "$run" new >"$work/new.rate"
    wait
    old_rates+=("$(cat "$work/old.rate")")
    new_rates+=("$(cat "$work/new.rate")")
  done
  old_median=$(printf '%s\n' "${old_rates[@]}" | median)
  new_median=$(printf '%s\n' "${new_rates[@]}" | median)
  awk -v t="fuzz_$target" -v old="$old_median" -v new="$new_median" \
    -v oldRuns="${old_rates[*]}" -v newRuns="${new_rates[*]}" 'BEGIN {
    printf "| %s | %.0f | %.0f | %.1f | %s | %s |\n", t, old, new, new / old, oldRuns, newRuns
  }'
done
