#!/usr/bin/env bash
# fuzz/run-fuzzer.sh BUILD_DIR [SECONDS]
# Runs every fuzz target of the table below for SECONDS seconds each (default
# 60), starting from the seeds the build made. Everything a target writes (its
# growing corpus, and the input that crashed, if any) stays under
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

# ---- The targets: "executable|dictionary|seed folder", the executable under
# ---- BUILD_DIR/fuzz, the dictionary beside this script, the seeds under
# ---- BUILD_DIR/fuzz unless the path is absolute.
FUZZERS=(
  "fuzz_version_record|version-record.dict|seeds"
  "fuzz_version_resource|version-resource.dict|$here/seeds/resource"
  "fuzz_words_file|words-file.dict|seeds-words"
  "fuzz_grammar|grammar.dict|$here/grammar-seeds"
)
# ---- End of the list.

for entry in "${FUZZERS[@]}"; do
  IFS='|' read -r name dict seeds <<<"$entry"
  if [ ! -x "$build/fuzz/$name" ]; then
    echo "$0: $build/fuzz/$name is missing; configure with -DRHYMELL_BUILD_FUZZ=ON and build first" >&2
    exit 2
  fi
done

# libFuzzer writes new inputs to the first folder and only reads the seeds.
# One input takes well under a millisecond; the per-input limit is wall-clock
# time, so it is generous enough that a starved process on a busy machine is
# not taken for a hang.
failed=0
for entry in "${FUZZERS[@]}"; do
  IFS='|' read -r name dict seeds <<<"$entry"
  work=$build/fuzz/work/$name
  case "$seeds" in /*) ;; *) seeds=$build/fuzz/$seeds ;; esac
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "==== $name, $seconds s"
  status=0
  (cd "$work" && "$build/fuzz/$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -dict="$here/$dict" -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$seeds") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$0: $name failed (exit $status); the input is in $work/artifacts/" >&2
    failed=$status
  fi
done
exit "$failed"
