#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says, and
# names each such file. `clang-format -i FILE` formats one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
# The files are checked in batches side by side; each batch names its failures.
mapfile -t failed < <(printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" sh -c \
  'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh | sort)

if [ ${#failed[@]} -gt 0 ]; then
  echo "Not formatted with .clang-format (${#failed[@]} of ${#files[@]} files):"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
echo "format: all ${#files[@]} C++ files as .clang-format says"
