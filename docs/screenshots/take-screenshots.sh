#!/usr/bin/env bash
# Takes the README's pictures of the window program on a private X server:
# about.png, generate.png (after a run of three versions) and help.png at
# 100% scale, and the same three at 200% (about-200.png, ...; QT_SCALE_FACTOR
# 2), each the window with a thin outline and a transparent margin, written
# beside this script; then wayland.png and wayland-200.png, the window at
# its start on Wayland (weston, on its X11 back-end inside the same private X
# server), with its own title bar and a margin of weston's background.
#   docs/screenshots/take-screenshots.sh BUILD_DIR
# Needs Xvfb, xdotool, ImageMagick (import, convert, compare), weston and
# Qt's Wayland platform (qt6-wayland). The pictures are 256-colour PNGs: the
# window has few colours, and they stay small.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR}
program=$build/app/rhymell
out=$(cd "$(dirname "$0")" && pwd)
[ -x "$program" ] || { echo "$program is not built" >&2; exit 1; }
for tool in Xvfb xdotool import convert compare weston xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
weston_pid=
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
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

# Wayland: weston draws its output in an X window of the private X server.
# The program's window is found as what differs from weston's empty
# background, and is taken with a margin of that background around it.
socket=rhymell-screenshots
# No fade-in of the desktop, no zoom of a new window.
printf '[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\nfocus-animation=none\n' \
  >"$work/weston.ini"
weston --config="$work/weston.ini" --backend=x11-backend.so --socket=$socket --idle-time=0 --width=1200 \
  --height=960 2>"$work/weston.log" &
weston_pid=$!
for _ in $(seq 150); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log" >&2; echo "weston did not start" >&2; exit 1; }
output=
for _ in $(seq 150); do
  output=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p' | head -n 1)
  [ -n "$output" ] && break
  sleep 0.1
done
[ -n "$output" ] || { echo "weston's window did not appear" >&2; exit 1; }

# weston's output, with the pointer parked on its panel (no hover in the
# picture), once two pictures in a row are the same.
settled() {
  xdotool mousemove 1190 4
  import -window "$output" "$work/$1.png"
  for _ in $(seq 100); do
    sleep 0.5
    import -window "$output" "$work/$1-again.png"
    # The panel's clock may change: only what lies below it counts.
    if compare -metric AE -extract 1200x920+0+40 "$work/$1.png" "$work/$1-again.png" null: 2>/dev/null; then
      return 0
    fi
    mv "$work/$1-again.png" "$work/$1.png"
  done
  echo "weston's output did not settle" >&2
  exit 1
}

settled empty
wayland_session() {
  local scale=$1 suffix=$2
  WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR=$scale "$program" &
  app_pid=$!
  local box=
  for _ in $(seq 60); do
    sleep 0.5
    settled shown
    box=$(convert "$work/empty.png" "$work/shown.png" -compose difference -composite -crop 1200x920+0+40 +repage \
      -fuzz 2% -format %@ info:)
    [ "${box%%x*}" -ge $((330 * scale)) ] && break
  done
  [ "${box%%x*}" -ge $((330 * scale)) ] || { echo "the window did not appear on weston ($box)" >&2; exit 1; }
  # The box lies below the panel's strip that was cut off.
  local size=${box%%+*} x y
  x=$(echo "$box" | cut -d+ -f2)
  y=$(($(echo "$box" | cut -d+ -f3) + 40))
  convert "$work/shown.png" -crop "$((${size%%x*} + 40))x$((${size##*x} + 40))+$((x - 20))+$((y - 20))" +repage \
    -strip -colors 256 -define png:compression-level=9 "PNG8:$out/wayland$suffix.png"
  echo "$out/wayland$suffix.png"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  settled empty
}

wayland_session 1 ""
wayland_session 2 "-200"
