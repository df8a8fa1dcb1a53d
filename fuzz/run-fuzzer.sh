#!/usr/bin/env bash
# fuzz/run-fuzzer.sh BUILD_DIR [SECONDS]
# Runs every fuzz target for SECONDS seconds each (default 60), one after the
# other, starting from its seeds. Everything a target writes (the growing
# corpus, and the input that crashed, if any) stays under
# BUILD_DIR/fuzz/work/TARGET. Exits 0 when nothing was found and non-zero on
# a crash, a sanitizer finding, a leak or a timeout in any target.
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

# ---- The targets: "binary|seed folder|dictionary", one a line.
TARGETS=(
  "fuzz_version_record|$build/fuzz/seeds|$here/version-record.dict"
  "fuzz_grammar|$here/grammar-seeds|$here/grammar.dict"
)

status=0
for entry in "${TARGETS[@]}"; do
  IFS='|' read -r name seeds dict <<<"$entry"
  fuzzer=$build/fuzz/$name
  work=$build/fuzz/work/$name
  if [ ! -x "$fuzzer" ]; then
    echo "$0: $fuzzer is missing; configure with -DRHYMELL_BUILD_FUZZ=ON and build first" >&2
    exit 2
  fi
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "==== $name for $seconds s"
  # libFuzzer writes new inputs to the first folder and only reads the seeds.
  # One input takes well under a millisecond; the per-input limit is
  # wall-clock time, so it is generous enough that a starved process on a
  # busy machine is not taken for a hang.
  target_status=0
  (cd "$work" && "$fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds") || target_status=$?
  if [ "$target_status" -ne 0 ]; then
    echo "$0: $name failed (exit $target_status); the input is in $work/artifacts/" >&2
    status=$target_status
  fi
done
exit "$status"
