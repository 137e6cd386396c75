#!/usr/bin/env bash
# Builds the system and the stand-in host, and runs the demo session: the
# menu opened, a scenario played, the menu closed. Prints the trace.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)" --target korvandel-sim Korvandel
build/src/korvandel-sim sessions/demo.session
