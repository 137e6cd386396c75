#!/usr/bin/env bash
# The window tests' own X server, on a display number it finds free.
#
#   xvfb.sh start STATE_DIR   starts Xvfb; STATE_DIR/display gets its number
#   xvfb.sh stop STATE_DIR    stops it
set -euo pipefail
state=$2
case $1 in
  start)
    mkdir -p "$state"
    rm -f "$state/display" "$state/pid"
    # Detached, so that the test run does not wait for its output. Without
    # -noreset the server resets whenever its last client leaves, as between
    # two tests' windows, and refuses a client that connects meanwhile.
    setsid Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset \
      3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/pid"
    for _ in $(seq 200); do
      if [ -s "$state/display" ]; then exit 0; fi
      if ! kill -0 "$(cat "$state/pid")" 2>/dev/null; then break; fi
      sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$state/xvfb.log" >&2
    exit 1
    ;;
  stop)
    if [ -f "$state/pid" ]; then kill "$(cat "$state/pid")" 2>/dev/null || true; fi
    rm -f "$state/pid" "$state/display"
    ;;
  *)
    echo "usage: xvfb.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
