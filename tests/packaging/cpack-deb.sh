#!/bin/sh
# Builds the Debian package from the already built tree into OUT_DIR, the
# way a maintainer does: `cpack -G DEB`. The other package tests read it.
#
# usage: cpack-deb.sh BUILD_DIR OUT_DIR
set -eu

build=$1
out=$2

rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack -G DEB failed" >&2
  exit 1
fi
set -- "$out"/rhymell_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || {
  echo "FAIL: cpack made no single rhymell_*.deb in $out" >&2
  exit 1
}
echo "built $1"
