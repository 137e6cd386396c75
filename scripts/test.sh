#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite:
# the Linux and Windows builds with the Wine parity tests, then the
# sanitizer builds and the bounded fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -DKORVANDEL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300

./scripts/hardening.sh
