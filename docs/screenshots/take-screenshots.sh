#!/usr/bin/env bash
# Takes the README's pictures of the window program on a private X server:
# about.png, generate.png (after a run of three versions) and help.png at
# 100% scale, and the same three at 200% (about-200.png, ...; QT_SCALE_FACTOR
# 2), each the window with a thin outline and a transparent margin, written
# beside this script.
#   docs/screenshots/take-screenshots.sh BUILD_DIR
# Needs Xvfb, xdotool and ImageMagick (import, convert). The pictures are
# 256-colour PNGs: the window has few colours, and they stay small.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR}
program=$build/app/rhymell
out=$(cd "$(dirname "$0")" && pwd)
[ -x "$program" ] || { echo "$program is not built" >&2; exit 1; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a free display and writes its number once it takes connections;
# -noreset keeps it from resetting (and refusing connections) whenever its
# last client leaves.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 150); do
  [ "$(wc -l <"$work/display")" -ge 1 ] && break
  sleep 0.1
done
[ "$(wc -l <"$work/display")" -ge 1 ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

# One session of the program at a scale: the three pictures, named with
# SUFFIX.
session() {
  local scale=$1 suffix=$2
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" &
  app_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Rhymell - Poetry Generator$' | head -n 1 || true)
  [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }

  # At start: the About page, the focus on the page tabs (of the window in
  # front: there is no window manager to give it the focus).
  xdotool windowfocus --sync "$window"
  shot "about$suffix"

  # Generate page: "West Harbor" (nine down the title list), three versions;
  # the poem area shows the end of the run, as it does after Generate.
  keys ctrl+Tab Tab $(printf 'Down %.0s' $(seq 9)) Tab ctrl+a
  xdotool windowfocus --sync "$window" type --clearmodifiers 3
  keys ctrl+g
  shot "generate$suffix"

  # Help page: from the poem area back to the page tabs, then one page on.
  keys shift+Tab ctrl+Tab
  shot "help$suffix"

  keys Escape
  wait "$app_pid" || true
  app_pid=
}

keys() { xdotool windowfocus --sync "$window" key --clearmodifiers "$@"; }

shot() {
  xdotool mousemove 1279 1023  # no hover highlight in the picture
  sleep 0.7                    # let the last key's repaint land
  import -window "$window" "$work/raw.png"
  convert "$work/raw.png" -bordercolor '#8c8c8c' -border 1 \
    -compose Copy -bordercolor none -border 6 \
    -strip -colors 256 -define png:compression-level=9 "PNG8:$out/$1.png"
  echo "$out/$1.png"
}

session 1 ""
session 2 "-200"
