#!/bin/sh
# run-window-test.sh "EMULATOR" PROGRAM.exe [ARGS...]: a Qt Test program of the
# window under Wine. Under Wine, Qt Test's plain text goes to the debug
# channel rather than to standard output: the program writes its log to a
# file, which is printed here, and its exit code is passed on.
set -u
emulator=$1
program=$2
shift 2
log=$(mktemp "${TMPDIR:-/tmp}/rhymell-window-test.XXXXXX")
trap 'rm -f "$log"' EXIT
cd "$(dirname "$program")" || exit 2
# shellcheck disable=SC2086  # the emulator is a command line of several words
$emulator "$program" -o "$log,txt" "$@"
code=$?
cat "$log"
exit $code
