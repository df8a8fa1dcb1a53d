#!/bin/sh
# wine-run.sh WINE64 PROGRAM [ARGS...]: a Windows program of the build, run
# under Wine in the build's own prefix ($WINEPREFIX). While the Windows tests
# run they keep an X server of their own and write its name to
# $WINEPREFIX.display: every Wine process then uses that display, so that
# the prefix's desktop and every window live on the same server.
wine64=$1
shift
if [ -s "$WINEPREFIX.display" ]; then
  DISPLAY=$(cat "$WINEPREFIX.display")
  export DISPLAY
fi
exec "$wine64" "$@"
