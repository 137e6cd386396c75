# Timing of a script's phases, sourced by the test scripts:
#   phase NAME COMMAND...   runs COMMAND and records when it ran and its end
#   print_phases            lists every phase recorded, in the order begun,
#                           and, in the outermost script, removes the record
# A script run by another shares its record (KORVANDEL_PHASES), so that the
# list of the outermost one holds the inner ones' phases too.
if [ -z "${KORVANDEL_PHASES:-}" ]; then
  KORVANDEL_PHASES=$(mktemp)
  KORVANDEL_PHASES_START=$(date +%s.%N)
  export KORVANDEL_PHASES KORVANDEL_PHASES_START
  phases_owner=$$
fi

# Its locals are named apart: the command sees them, and may set its own.
phase() {
  local phase_name=$1 phase_start phase_end phase_status=0
  shift
  phase_start=$(date +%s.%N)
  "$@" || phase_status=$?
  phase_end=$(date +%s.%N)
  printf '%s\t%s\t%s\t%s\n' "$phase_start" "$phase_end" "$phase_status" "$phase_name" \
    >>"$KORVANDEL_PHASES"
  return "$phase_status"
}

print_phases() {
  echo "== Phases (seconds from the start; phases that overlap ran side by side)"
  sort -n "$KORVANDEL_PHASES" | awk -F'\t' -v t0="$KORVANDEL_PHASES_START" '{
    printf "  %-30s %6.1f s   %6.1f to %6.1f%s\n", $4, $2 - $1, $1 - t0, $2 - t0,
      $3 == 0 ? "" : "   FAILED (" $3 ")"
  }'
  awk -v t0="$KORVANDEL_PHASES_START" -v now="$(date +%s.%N)" \
    'BEGIN { printf "  %-30s %6.1f s\n", "total", now - t0 }'
  if [ "${phases_owner:-}" = "$$" ]; then rm -f "$KORVANDEL_PHASES"; fi
}
