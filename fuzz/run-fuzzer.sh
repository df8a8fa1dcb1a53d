#!/usr/bin/env bash
# fuzz/run-fuzzer.sh BUILD_DIR SECONDS
# Fuzzes the version-record parser for SECONDS seconds, starting from the
# seeds the build packed. Everything it writes (the growing corpus, and the
# input that crashed, if any) stays under BUILD_DIR/fuzz/work. Exits 0 when
# nothing was found and non-zero on a crash, a sanitizer finding, a leak or
# a timeout.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "Usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=${2:-60}
case "$seconds" in
  '' | *[!0-9]*) echo "$0: SECONDS must be a whole number, got '$seconds'" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)

fuzzer=$build/fuzz/fuzz_version_record
seeds=$build/fuzz/seeds
work=$build/fuzz/work
if [ ! -x "$fuzzer" ]; then
  echo "$0: $fuzzer is missing; configure with -DRHYMELL_BUILD_FUZZ=ON and build first" >&2
  exit 2
fi
mkdir -p "$work/corpus" "$work/artifacts"

# libFuzzer writes new inputs to the first folder and only reads the seeds.
# One input takes well under a millisecond; the per-input limit is wall-clock
# time, so it is generous enough that a starved process on a busy machine is
# not taken for a hang.
cd "$work"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$here/version-record.dict" -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "$seeds" || status=$?
if [ "$status" -ne 0 ]; then
  echo "$0: the fuzzer failed (exit $status); the input is in $work/artifacts/" >&2
fi
exit "$status"
