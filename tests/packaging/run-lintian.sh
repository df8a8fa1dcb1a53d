#!/bin/sh
# Runs lintian on the package that cpack-deb.sh made. Every tag it shows,
# down to the pedantic ones, fails the test; the package carries overrides,
# with their reasons, for the two it has to live with. The hardening tags
# judge the compiler flags of the tree, not the packaging: they are checked
# when the tree was built with Debian's flags (packaging/build-deb.sh) and
# left out otherwise.
#
# usage: run-lintian.sh LINTIAN DEB_DIR checked|skipped
set -eu

lintian=$1
debdir=$2
hardening=$3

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
# shellcheck disable=SC2086
"$lintian" --fail-on error,warning,info,pedantic --display-info --pedantic --display-experimental \
  $suppress "$1" || {
  echo "FAIL: lintian has something to say about $1 (above)" >&2
  exit 1
}
echo "lintian: $1 is clean"
