#!/bin/bash
# display-fixture.sh start|stop STATE: an X server (Xvfb) for the Windows
# tests' windows. `start` runs it in the background and writes its display
# name to STATE once it accepts clients (cmake/wine-run.sh reads it);
# `stop` ends it and removes STATE.
set -eu
action=$1
state=$2
case "$action" in
  start)
    "$0" stop "$state" || true
    rm -f "$state.number"
    mkfifo "$state.number"
    # -displayfd: the server picks a free display and writes its number
    # when it is ready for clients; reading the pipe waits for that.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state.number" </dev/null >/dev/null 2>&1 &
    echo $! >"$state.pid"
    read -r -t 120 number <"$state.number" || { echo "Xvfb did not start" >&2; exit 1; }
    rm -f "$state.number"
    echo ":$number" >"$state"
    ;;
  stop)
    if [ -f "$state.pid" ]; then
      kill "$(cat "$state.pid")" 2>/dev/null || true
    fi
    rm -f "$state" "$state.pid" "$state.number"
    ;;
esac
