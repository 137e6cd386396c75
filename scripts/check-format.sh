#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says, and
# names each such file. `clang-format -i FILE` formats one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
failed=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || failed+=("$file")
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Not formatted with .clang-format (${#failed[@]} of ${#files[@]} files):"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
echo "format: all ${#files[@]} C++ files as .clang-format says"
