#!/usr/bin/env bash
# Runs every benchmark of a build configured with -DRHYMELL_BUILD_BENCH=ON,
# then repeats their summary lines at the end.
#   bench/run-all.sh BUILD_DIR
#
# A benchmark prints whatever detail it likes; each line it starts with
# "summary: " is collected for the summary. Every figure is measured next to a
# floor in the same run, so the ratios, not the times, are what to compare
# between machines.
set -euo pipefail

build=${1:?usage: bench/run-all.sh BUILD_DIR}
build=$(cd "$build" && pwd)

# ---- The benchmarks: one line each, "name|command" (the command relative to
# ---- the build directory, arguments allowed). Append new benchmarks here.
BENCHMARKS=(
  "generation run|bench/bench_GenerationRun"
  "rhymell-cli throughput and memory|bench/bench_CliThroughput"
  "Tracery grammars against the reference under node|bench/bench_Grammar"
  "the expected-size analysis of a 900 KB grammar|bench/bench_GrammarAnalysis"
  "the tools for grammar authors on hostile grammars|bench/bench_GrammarTools"
  "the poem against PolyGen, a generator of sentences from grammars|bench/bench_PolyGen"
  "window start-up under Xvfb|bench/bench_WindowStartup"
  "window Generate run, offscreen and under Xvfb|bench/bench_WindowRun"
)
# ---- End of the list.

log=$(mktemp)
trap 'rm -f "$log"' EXIT

failed=0
for entry in "${BENCHMARKS[@]}"; do
  name=${entry%%|*}
  command=${entry#*|}
  echo "==== $name"
  # shellcheck disable=SC2086  # the command may carry arguments
  if ! (cd "$build" && $command) 2>&1 | tee -a "$log"; then
    echo "summary: $name: FAILED" >>"$log"
    failed=1
  fi
  echo
done

echo "==== Summary"
sed -n 's/^summary: /  /p' "$log"
exit $failed
