#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite:
# the format check; the Linux and Windows builds with the Wine parity tests;
# and, side by side with them, the sanitizer builds and the bounded fuzzing
# runs. Ends with the time of each phase.
#
# JOBS sets the parallel jobs of the dev build and its tests (default: the
# cores); the hardening builds take theirs as scripts/hardening.sh says.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh
trap print_phases EXIT

phase deps ./scripts/deps.sh
jobs=${JOBS:-$(nproc)}

# The hardening builds share nothing with the dev build, so they run beside
# it, on the cores the dev steps leave idle: the window tests of the dev
# suite keep their pace. Their report is printed once the dev tests are done.
mkdir -p build-logs
phase hardening nice -n 5 ./scripts/hardening.sh >build-logs/hardening.log 2>&1 &
hardening=$!

# Called where a failing command does not end the script: stops at the first.
dev() {
  # The dev preset: build/, warnings as errors, RelWithDebInfo.
  phase "dev: configure" cmake --preset dev || return
  phase "dev: build" cmake --build build -j "$jobs" || return
  phase "dev: tests" ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300
}

failed=0
phase "format check" ./scripts/check-format.sh || failed=1
dev || failed=1
wait "$hardening" || failed=1
cat build-logs/hardening.log
exit "$failed"
