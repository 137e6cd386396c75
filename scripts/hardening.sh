#!/usr/bin/env bash
# The hardening runs: the whole Linux test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the keyboard race test under ThreadSanitizer,
# and each fuzz target for a bounded time, the three side by side.
#
#   scripts/hardening.sh [asan] [tsan] [fuzz]     (no argument: all three)
#
# One step runs with its output here; several run at once, each into
# build-logs/STEP.log, and a step that fails has the end of its log printed.
# JOBS sets each build's parallel jobs (default: the cores, at most 8).
# FUZZ_SECONDS sets each fuzzer's time (default 60). A fuzzer that fails
# leaves its input in build-fuzz/artifacts/NAME/; copied into
# fuzz/corpus/NAME/, it becomes a regression test of the normal suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

./scripts/deps.sh

jobs=${JOBS:-$(nproc)}
if [ -z "${JOBS:-}" ] && [ "$jobs" -gt 8 ]; then jobs=8; fi
fuzz_seconds=${FUZZ_SECONDS:-60}
steps=("$@")
if [ ${#steps[@]} -eq 0 ]; then steps=(asan tsan fuzz); fi
for step in "${steps[@]}"; do
  case "$step" in
    asan | tsan | fuzz) ;;
    *) echo "unknown step: $step (asan, tsan or fuzz)" >&2; exit 2 ;;
  esac
done

# Any report of a sanitizer ends the process that made it with an error.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=86:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
export LSAN_OPTIONS="suppressions=$PWD/tests/hardening/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:exitcode=88:second_deadlock_stack=1"

# The steps run inside `phase`, where a failing command does not end the
# script by itself: each step stops at its first failure.
run_asan() {
  echo "== AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite"
  cmake --preset asan || return
  phase "asan: build" cmake --build build-asan -j "$jobs" || return
  phase "asan: tests" ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600
}

run_tsan() {
  echo "== ThreadSanitizer: the keyboard race test"
  cmake --preset tsan || return
  phase "tsan: build" cmake --build build-tsan -j "$jobs" --target keyboard_race_test || return
  phase "tsan: tests" ctest --test-dir build-tsan -L thread --output-on-failure --timeout 600
}

fuzz_all() {
  local names=(frames settings session)
  local pids=() name i
  for name in "${names[@]}"; do
    local corpus=build-fuzz/corpus/$name artifacts=build-fuzz/artifacts/$name
    rm -rf "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    "build-fuzz/fuzz/fuzz_$name" -max_total_time="$fuzz_seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" "fuzz/corpus/$name" >"build-fuzz/fuzz_$name.log" 2>&1 &
    pids+=($!)
  done
  local failed=0
  for i in "${!names[@]}"; do
    local name=${names[$i]}
    if wait "${pids[$i]}"; then
      echo "fuzz_$name: $(grep -E '^Done [0-9]+ runs' "build-fuzz/fuzz_$name.log" || echo 'done')"
    else
      failed=$((failed + 1))
      echo "fuzz_$name FAILED; its last output:"
      tail -n 40 "build-fuzz/fuzz_$name.log"
      echo "The failing input: $(ls build-fuzz/artifacts/$name/* 2>/dev/null | tr '\n' ' ')"
      echo "Make it a regression test: copy it into fuzz/corpus/$name/ and fix the fault."
    fi
  done
  local passed=$(( ${#names[@]} - failed ))
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

run_fuzz() {
  echo "== Fuzzing, ${fuzz_seconds} s for each target"
  cmake --preset fuzz || return
  phase "fuzz: build" cmake --build build-fuzz -j "$jobs" \
    --target fuzz_frames fuzz_settings fuzz_session || return
  phase "fuzz: run" fuzz_all
}

if [ ${#steps[@]} -eq 1 ]; then
  "run_${steps[0]}"
  exit
fi

mkdir -p build-logs
pids=()
for step in "${steps[@]}"; do
  phase "$step" "run_$step" >"build-logs/$step.log" 2>&1 &
  pids+=($!)
  echo "== $step started: build-logs/$step.log"
done
failed=0
for i in "${!steps[@]}"; do
  step=${steps[$i]}
  log=build-logs/$step.log
  if wait "${pids[$i]}"; then
    echo "== $step passed"
    grep -E '^(fuzz|[0-9]+% tests passed)' "$log" | sed 's/^/   /' || true
  else
    failed=$((failed + 1))
    echo "== $step FAILED; the end of $log:"
    tail -n 150 "$log"
  fi
done
echo "hardening: $(( ${#steps[@]} - failed )) of ${#steps[@]} steps passed"
[ "$failed" -eq 0 ]
