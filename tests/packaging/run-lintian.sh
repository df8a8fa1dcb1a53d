#!/bin/sh
# Runs lintian on the package that cpack-deb.sh made. Every tag it shows,
# down to the pedantic ones, fails the test; the package carries overrides,
# with their reasons, for the two it has to live with. The hardening tags
# judge the compiler flags of the tree, not the packaging: they are checked
# when the tree was built with Debian's flags (packaging/build-deb.sh) and
# left out otherwise.
#
# An unoptimised tree keeps library code that nothing reaches, with that
# library's own spelling; the spelling of binaries is checked in optimised
# trees only.
#
# usage: run-lintian.sh LINTIAN DEB_DIR checked|skipped [checked|skipped]
set -eu

lintian=$1
debdir=$2
hardening=$3
binary_spelling=${4:-checked}

set -- "$debdir"/rhymell_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || {
  echo "FAIL: no single rhymell_*.deb in $debdir" >&2
  exit 1
}

suppress=
if [ "$hardening" != checked ]; then
  echo "note: this tree was not built with Debian's hardening flags; hardening tags are not checked"
  suppress="--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro,hardening-no-pie"
fi
if [ "$binary_spelling" != checked ]; then
  echo "note: this tree is not optimised; the spelling of its binaries is not checked"
  suppress="${suppress:---suppress-tags }${suppress:+,}spelling-error-in-binary"
fi
# shellcheck disable=SC2086
"$lintian" --fail-on error,warning,info,pedantic --display-info --pedantic --display-experimental \
  $suppress "$1" || {
  echo "FAIL: lintian has something to say about $1 (above)" >&2
  exit 1
}
echo "lintian: $1 is clean"
