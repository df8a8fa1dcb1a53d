#!/bin/sh
# Runs a validator and passes only when it succeeds with nothing to report:
# no error, no warning, no hint, except for the tags named with --allow
# (each one a known, explained finding). Its line of praise is not a report.
#
# usage: quiet-validate.sh [--allow TAG]... -- TOOL ARGS...
set -u

allowed=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  [ "$1" = "--allow" ] && [ $# -ge 2 ] || {
    echo "usage: quiet-validate.sh [--allow TAG]... -- TOOL ARGS..." >&2
    exit 2
  }
  allowed="$allowed $2"
  shift 2
done
shift

output=$("$@" 2>&1)
status=$?
echo "$output"
report=$(echo "$output" | grep -v -e '^$' -e 'Validation was successful')
for tag in $allowed; do
  report=$(echo "$report" | grep -v -e ": $tag\( \|\$\)")
done
if [ $status -ne 0 ] || [ -n "$report" ]; then
  echo "FAIL: $1 exited with $status and reported:" >&2
  echo "$report" >&2
  exit 1
fi
