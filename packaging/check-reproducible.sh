#!/bin/sh
# Checks that Rhymell builds reproducibly. Builds one commit twice with
# packaging/build-deb.sh, with the same SOURCE_DATE_EPOCH but otherwise as
# differently as a second machine would: other folder paths (of other
# lengths), fresh file times on the sources, another umask and another time
# zone. Then compares the two rhymell and rhymell-cli programs as built
# (unstripped, version record included) and the two .deb files, byte for
# byte.
#
# usage: nice -n 10 packaging/check-reproducible.sh [COMMIT]
#   COMMIT   default HEAD; the tree is taken from git, not from the work tree
# environment:
#   SOURCE_DATE_EPOCH  default: the commit's time
#   JOBS               parallel build jobs of each build, default 2
#   KEEP=1             keep the two build folders (named at the end)
# Exit status: 0 when everything is identical, 1 when something differs or a
# build fails.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd -P)
commit=$(git -C "$repo" rev-parse --verify "${1:-HEAD}^{commit}")
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct "$commit")
fi
export SOURCE_DATE_EPOCH

top=$(mktemp -d /tmp/rhymell-repro.XXXXXX)
cleanup() {
  if [ "${KEEP:-0}" = 1 ]; then
    echo "kept: $top"
  else
    rm -rf "$top"
  fi
}
trap cleanup EXIT

# one_build DIR UMASK TZ TOUCH
one_build() {
  dir=$1
  echo "building $commit in $dir (umask $2, TZ=$3)"
  mkdir -p "$dir/src"
  if ! (
    umask "$2"
    git -C "$repo" archive --format=tar "$commit" | tar -x -C "$dir/src"
    # git archive gives every file the commit's time; new times show whether
    # anything copies file times into the output.
    if [ "$4" = touch ]; then find "$dir/src" -exec touch {} +; fi
    TZ=$3 sh "$dir/src/packaging/build-deb.sh" "$dir/build" -DBUILD_TESTING=OFF
  ) >"$dir/build.log" 2>&1; then
    tail -n 30 "$dir/build.log" >&2
    echo "FAIL: the build in $dir failed (log: $dir/build.log)" >&2
    KEEP=1
    exit 1
  fi
}

# section_at FILE OFFSET: the ELF section that holds a file offset.
section_at() {
  readelf -S -W "$1" | sed -n 's/^ *\[ *[0-9]*\] *//p' | while read -r name type address offset size rest; do
    [ "$type" = NOBITS ] && continue
    case $offset in *[!0-9a-f]* | '') continue ;; esac
    if [ "$2" -ge $((0x$offset)) ] && [ "$2" -lt $((0x$offset + 0x$size)) ]; then
      echo "$name"
      break
    fi
  done
}

# compare WHAT FILE1 FILE2
compare() {
  if cmp -s "$2" "$3"; then
    echo "identical  $(sha256sum "$2" | cut -d' ' -f1)  $1"
    return 0
  fi
  echo "DIFFERENT  $1"
  echo "  $(sha256sum "$2")"
  echo "  $(sha256sum "$3")"
  first=$(cmp "$2" "$3" | awk '{ sub(",", "", $5); print $5 - 1 }')
  if file -b "$2" | grep -q '^ELF'; then
    section=$(section_at "$2" "$first")
    echo "  first difference at offset $first, in section ${section:-(none: headers or padding)}"
  else
    echo "  first difference at offset $first"
  fi
  status=1
}

one_build "$top/a" 022 UTC keep
one_build "$top/second-build-with-a-longer-path" 027 Pacific/Auckland touch

a=$top/a/build
b=$top/second-build-with-a-longer-path/build
status=0
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, commit $commit"
compare "rhymell (as built)" "$a/app/rhymell" "$b/app/rhymell"
compare "rhymell-cli (as built)" "$a/cli/rhymell-cli" "$b/cli/rhymell-cli"
set -- "$a"/rhymell_*.deb
deb=$(basename "$1")
compare "$deb" "$a/$deb" "$b/$deb"

if [ $status -ne 0 ]; then
  KEEP=1
  echo "FAIL: the two builds differ"
  exit 1
fi
echo "reproducible: both builds are byte-identical"
