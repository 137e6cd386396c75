#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build's needs is missing,
# and of the packages named on the command line (a script's own needs).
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
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
