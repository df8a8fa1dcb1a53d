#!/usr/bin/env bash
# Set-up, build, run and test in one place, for a fresh Debian 12 machine.
#   ./dev.sh run             install what is missing, build, start Rhymell
#   ./dev.sh test            install what is missing, build, run every test
#   ./dev.sh test-sanitize   the same suite built with ASan + UBSan
#   ./dev.sh test-windows    build Qt for Windows once (cached), cross-build rhymell.exe,
#                            rhymell-cli.exe and the MSI, and test them under Wine
#   ./dev.sh fuzz [SECONDS]  run every fuzz target (fuzz/run-fuzzer.sh), SECONDS each (default 60)
#   ./dev.sh bench           build and run the benchmarks
#   ./dev.sh format-check    every tracked C++ file formatted as .clang-format says
# Installing packages needs root (or sudo); every step is skipped when it has
# nothing to do, so repeated calls are fast.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config git
  qt6-base-dev qt6-svg-dev qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools qt6-translations-l10n
  libelf-dev libfontconfig-dev
  nlohmann-json3-dev libcli11-dev
  xvfb xauth xdotool xclip x11-utils imagemagick libx11-dev libxdamage-dev openbox
  clang-14 libclang-rt-14-dev clang-format
  libbenchmark-dev polygen graphviz
  librsvg2-bin desktop-file-utils appstream lintian dpkg-dev file fakeroot groff-base strace
  dbus dbus-daemon at-spi2-core python3-pyatspi python3-gi weston qt6-wayland
  fonts-liberation2
  zsh fish python3-jsonschema
)

# The grammar oracle test runs the reference Tracery implementation under
# node; a machine that already has node with its own npm keeps it.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
# The grammar engine upper-cases with ICU, as the reference does.
PACKAGES+=(libicu-dev)

# The Windows build (./dev.sh test-windows): Debian's MinGW-w64 cross
# compiler and Wine, which runs the programs it makes. Only that command
# installs them.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64 wixl icoutils curl xz-utils patch)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}

# build DIR [cmake options...]
build() {
  local dir=$1; shift
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DRHYMELL_WERROR=$werror "$@"
  fi
  cmake --build "$dir"
}

# Qt warns on every start without a private runtime folder.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/rhymell-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"

cmd=${1:-}
case "$cmd" in
  run)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    if [ -x build/release/app/rhymell ]; then
      exec build/release/app/rhymell
    fi
    exec build/release/cli/rhymell-cli --count 3
    ;;
  test)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ctest --test-dir build/release --output-on-failure -j2
    ;;
  test-windows)
    PACKAGES+=("${WINDOWS_PACKAGES[@]}")
    install_missing
    # The cross build runs build tools of this machine (the record writer, the
    # upper-case table writer) and its tests compare with this machine's
    # rhymell-cli and run its cli test tables: a window-less Linux build of
    # the same sources, of just those targets.
    if [ ! -f build/windows-host/build.ninja ]; then
      cmake -S . -B build/windows-host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRHYMELL_BUILD_GUI=OFF \
        -DRHYMELL_WERROR="$([ -n "${CI:-}" ] && echo ON || echo OFF)"
    fi
    cmake --build build/windows-host --target rhymell-cli rhymell-verinfo-pack rhymell-upper-case-table \
      tst_RhymellCli tst_WordsCli tst_GrammarErrors tst_GrammarOracle tst_WineWindow
    # Qt for Windows, built from Debian's source once per machine (about an
    # hour on two cores; docs/windows.md), then taken from the cache.
    qt_prefix=$(packaging/windows/build-qt.sh)
    build build/windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/MinGW-w64.cmake" -DRHYMELL_HOST_BUILD="$PWD/build/windows-host"
    cmake --build build/windows --target rhymell_msi
    ctest --test-dir build/windows --output-on-failure -j2
    ;;
  test-sanitize)
    install_missing
    build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DRHYMELL_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
      ctest --test-dir build/sanitize --output-on-failure -j2
    ;;
  fuzz)
    install_missing
    build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DRHYMELL_BUILD_GUI=OFF -DBUILD_TESTING=OFF -DRHYMELL_BUILD_FUZZ=ON
    exec fuzz/run-fuzzer.sh build/fuzz "${2:-60}"
    ;;
  bench)
    install_missing
    build build/bench -DCMAKE_BUILD_TYPE=Release -DRHYMELL_BUILD_BENCH=ON -DBUILD_TESTING=OFF
    exec bench/run-all.sh build/bench
    ;;
  format-check)
    install_missing
    # Only reports; `clang-format -i FILE` fixes a file.
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
    echo "format-check: every tracked C++ file is formatted"
    ;;
  *)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
