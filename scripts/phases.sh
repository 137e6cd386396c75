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

phase() {
  local name=$1 start end status=0
  shift
  start=$(date +%s.%N)
  "$@" || status=$?
  end=$(date +%s.%N)
  printf '%s\t%s\t%s\t%s\n' "$start" "$end" "$status" "$name" >>"$KORVANDEL_PHASES"
  return "$status"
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
