#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build's needs is missing,
# and of the packages named on the command line (a script's own needs).
# One line says what is installed; apt-get's own output goes to a log,
# named when the installation fails. Recommended packages are left out:
# what the builds and tests need of them is named here.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libcli11-dev libcairo2-dev libpng-dev fonts-dejavu-core fonts-dancingscript
  libsdl2-dev xvfb xdotool imagemagick time
  clang libclang-rt-14-dev clang-format git
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing with apt-get: ${missing[*]}"
  log_dir="$(cd "$(dirname "$0")/.." && pwd)/build-logs"
  mkdir -p "$log_dir"
  log="$log_dir/apt.log"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  if ! { "${sudo_cmd[@]}" apt-get update &&
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    echo "deps.sh: the installation failed; apt-get's output is in $log" >&2
    exit 1
  fi
fi
