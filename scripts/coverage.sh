#!/usr/bin/env bash
# Line and branch coverage of the system (src/) and the stand-in host (sim/)
# by the whole Linux test suite: the coverage preset's build (GCC's
# counters, build-coverage/), its tests, and gcovr's summary of each file.
#
#   scripts/coverage.sh
#
# The counters start at zero for each run. Branches are counted as gcovr
# counts them without the ones that only an exception takes. JOBS sets the
# parallel jobs (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh gcovr
jobs=${JOBS:-$(nproc)}

cmake --preset coverage
# Counters of an earlier build would not match this one's; the build runs
# the test programs to list their tests, so they are cleared again after it.
find build-coverage -name '*.gcda' -delete
cmake --build build-coverage -j "$jobs"
find build-coverage -name '*.gcda' -delete
# The benchmark gate counts the instructions of an optimised frame: not
# this build's.
ctest --test-dir build-coverage -j "$jobs" --timeout 600 -E '^bench\.' \
  --output-on-failure

# One pass over the counters, then each part's table of files (lines and
# branches) and its totals.
report=build-coverage/coverage.json
gcovr --root . --object-directory build-coverage --filter 'src/' --filter 'sim/' \
  --exclude-throw-branches --exclude-unreachable-branches -j "$jobs" --json "$report" \
  build-coverage
for part in src sim; do
  echo "== $part/: lines by file"
  gcovr --root . --add-tracefile "$report" --filter "$part/"
  echo "== $part/: branches by file"
  gcovr --root . --add-tracefile "$report" --filter "$part/" --branches
done
echo "== src/ and sim/"
gcovr --root . --add-tracefile "$report" --print-summary | tail -n 3
for part in src sim; do
  echo "== $part/"
  gcovr --root . --add-tracefile "$report" --filter "$part/" --print-summary | tail -n 3
done
