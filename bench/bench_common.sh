# Shared by the tools' benchmarks (pictures_speed.sh, window_speed.sh,
# startup_speed.sh): finding the programs of a build, writing the session
# that opens the All page, and the CPU time of one run. Sourced, not run.

find_program() {  # BUILD NAME: where the build put it
  find "$1" -name "$2" -type f -not -path '*/CMakeFiles/*' | head -n 1
}

need_program() {  # BUILD NAME: the path, or the run ends
  local found
  found=$(find_program "$1" "$2")
  [ -n "$found" ] || { echo "$(basename "$0"): $1 has no $2" >&2; exit 1; }
  echo "$found"
}

# The keys that open the menu and go down to "All" and into it, as session
# lines; then the rest of the session.
write_all_page_session() {  # FILE [LINE...]
  local file=$1
  shift
  {
    printf 'key 119 down\nframe\nkey 119 up\nframe\n'
    printf 'key 98 up\nframe\nkey 98 up\nframe\nkey 101 up\nframe\nframe\n'
    for line in "$@"; do echo "$line"; done
  } >"$file"
}

# User and system seconds of one run of the command, summed.
cpu_seconds() {  # COMMAND...
  local times
  times=$(mktemp)
  /usr/bin/time -f '%U %S' -o "$times" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.4f\n", $1 + $2 }' "$times"
  rm -f "$times"
}

median() {  # VALUE...
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
