#!/bin/sh
# Builds the Debian package rhymell_<version>_<arch>.deb: configures a build
# folder with Debian's own compiler and linker flags (dpkg-buildflags, with
# every hardening feature on), builds it and runs cpack in it.
#
# The source and build folders are mapped out of everything the compiler
# writes, and SOURCE_DATE_EPOCH fixes every time stamp (the programs' version
# record, the files in the package), so the same commit gives the same bytes
# wherever and whenever it is built (packaging/check-reproducible.sh).
#
# usage: packaging/build-deb.sh [BUILD_DIR [CMAKE_ARGS...]]
#   BUILD_DIR    default: build/deb in the source tree
#   CMAKE_ARGS   more configure arguments, e.g. -DBUILD_TESTING=OFF
# environment:
#   SOURCE_DATE_EPOCH  default: the time of the last commit
#   JOBS               parallel build jobs, default 2
set -eu

# cpack records the rights of what it packs, down to the members of the .deb
# archive itself, as the umask made them: use the umask of Debian's builders.
umask 022

src=$(cd "$(dirname "$0")/.." && pwd -P)
build=${1:-$src/build/deb}
[ $# -gt 0 ] && shift
mkdir -p "$build"
build=$(cd "$build" && pwd -P)

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null) || {
    echo "build-deb.sh: $src has no git history; set SOURCE_DATE_EPOCH" >&2
    exit 2
  }
fi
export SOURCE_DATE_EPOCH

# dpkg-buildflags maps the current folder out of the binaries; run it from
# the source folder so that its map is the same as ours.
cd "$src"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Of several matching maps the last one wins, and the build folder may lie
# inside the source folder: map it last.
cxxflags="$cxxflags -ffile-prefix-map=$src=. -ffile-prefix-map=$build=."

generator=
[ -f "$build/CMakeCache.txt" ] || generator="-G Ninja"
# shellcheck disable=SC2086
cmake -S "$src" -B "$build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@"
cmake --build "$build" -j "${JOBS:-2}"
cd "$build"
cpack -G DEB
