#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64) from Debian's own qt6-base source
# package, the same version and patches as the Linux build's Qt, once per
# machine, and prints the folder it is installed in.
#
#   packaging/windows/build-qt.sh            build if not cached; print the prefix
#   packaging/windows/build-qt.sh --prefix   print the prefix only (nothing is built)
#
# The cache lives in ${RHYMELL_CACHE:-~/.cache/rhymell}/qt-windows/<key>, where
# the key names Qt's version and Debian revision, the pinned .dsc (which
# pins the patch set), the cross compiler's version and the sha256 of the
# configure options (QT_OPTIONS). A folder there is complete only once it holds `.complete`: the
# build installs into a temporary folder beside it and renames it at the end,
# so a stopped download or build is never taken for a finished one.
set -euo pipefail

QT_SOURCE_PACKAGE=qt6-base
QT_DEBIAN_VERSION=6.4.2+dfsg-10
# Only what the window and its tests use: Core, Gui, Widgets, Test, the
# windows platform plugin and the styles. Every third-party library is
# Qt's bundled copy (MinGW has none of Debian's). Two Qt 6.4 traps: the
# +dfsg source has no wintab, so no tablet events; OpenGL off needs dynamic
# OpenGL off as well, or the platform plugin does not compile.
QT_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)
# The sha256 of the .dsc, pinned here; the .dsc in turn lists the sha256 of the
# two tarballs.
QT_DSC_SHA256=1b4b5c8610a553d4211fa81e268b1a3b0a6339ae5444fdb7e60d7616da651970
MIRROR=${RHYMELL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
TRIPLET=x86_64-w64-mingw32

cache_root=${RHYMELL_CACHE:-$HOME/.cache/rhymell}/qt-windows
upstream=${QT_DEBIAN_VERSION%-*}
dsc=${QT_SOURCE_PACKAGE}_${QT_DEBIAN_VERSION}.dsc
orig=${QT_SOURCE_PACKAGE}_${upstream}.orig.tar.xz
patches=${QT_SOURCE_PACKAGE}_${QT_DEBIAN_VERSION}.debian.tar.xz

# The patch set's sum comes from the pinned .dsc, so the key is known before
# anything is downloaded.
cache_key() {
  local compiler options_sum
  compiler=$("$TRIPLET-g++-posix" -dumpfullversion 2>/dev/null || echo none)
  options_sum=$(printf '%s\n' "${QT_OPTIONS[@]}" | sha256sum | cut -c1-12)
  echo "qt-${QT_DEBIAN_VERSION}-dsc${QT_DSC_SHA256:0:12}-gcc${compiler}-options${options_sum}"
}
prefix="$cache_root/$(cache_key)"

if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache_root/work-$(cache_key)"
rm -rf "$work" "$prefix.partial"
mkdir -p "$work/download"
log() { echo "build-qt: $*" >&2; }

# fetch NAME SHA256: downloads into download/ and checks the sum.
fetch() {
  local name=$1 sum=$2 file="$work/download/$1"
  log "downloading $name"
  curl -sSf --retry 3 -o "$file.part" "$MIRROR/pool/main/q/$QT_SOURCE_PACKAGE/$name"
  if ! echo "$sum  $file.part" | sha256sum -c --quiet - >/dev/null 2>&1; then
    log "the sha256 of $name is not $sum: refused"
    exit 1
  fi
  mv "$file.part" "$file"
}
# dsc_sum NAME: the sha256 the checked .dsc gives for NAME.
dsc_sum() {
  sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$work/download/$dsc" | awk -v n="$1" '$3 == n { print $1 }'
}

fetch "$dsc" "$QT_DSC_SHA256"
for name in "$orig" "$patches"; do
  sum=$(dsc_sum "$name")
  [ -n "$sum" ] || { log "$dsc lists no sum for $name"; exit 1; }
  fetch "$name" "$sum"
done

log "unpacking and applying Debian's patches"
src="$work/src"
mkdir -p "$src"
tar -xf "$work/download/$orig" -C "$src" --strip-components=1
tar -xf "$work/download/$patches" -C "$src"
while read -r patch; do
  patch=${patch%%#*}
  patch=${patch// /}
  [ -n "$patch" ] || continue
  patch -d "$src" -p1 --quiet --forward < "$src/debian/patches/$patch"
done < "$src/debian/patches/series"

toolchain="$prefix.partial/lib/cmake/rhymell-mingw-toolchain.cmake"
mkdir -p "$(dirname "$toolchain")"
cat > "$toolchain" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $TRIPLET-gcc-posix)
set(CMAKE_CXX_COMPILER $TRIPLET-g++-posix)
set(CMAKE_RC_COMPILER $TRIPLET-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$TRIPLET)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

log "configuring (log: $work/configure.log)"
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix.partial" "${QT_OPTIONS[@]}" \
  > "$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; exit 1; }

log "building (log: $work/build.log)"
started=$(date +%s)
cmake --build "$work/build" --parallel "${RHYMELL_QT_JOBS:-$(nproc)}" > "$work/build.log" 2>&1 \
  || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" > "$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
log "built in $(( $(date +%s) - started )) s; $(du -sh "$prefix.partial" | cut -f1) installed"

# Qt's CMake files name the toolchain by its path at install time: the
# folder's final name.
grep -rlF "$prefix.partial" "$prefix.partial/lib/cmake" | xargs -r sed -i "s|$prefix.partial|$prefix|g"
date -u +%FT%TZ > "$prefix.partial/.complete"
mv "$prefix.partial" "$prefix"
rm -rf "$work"
echo "$prefix"
