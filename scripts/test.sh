#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite:
# the Linux and Windows builds with the Wine parity tests, then the
# sanitizer builds and the bounded fuzzing runs, and last the check that
# every C++ file is formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
jobs=$(nproc)

# The dev preset: build/, warnings as errors, RelWithDebInfo.
cmake --preset dev
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300

./scripts/hardening.sh

./scripts/check-format.sh
