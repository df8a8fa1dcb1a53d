#!/bin/sh
# Checks the Debian package that cpack-deb.sh made: its control fields, its
# file list, and the unpacked programs themselves. The window program is
# started through its bin/ link on Qt's offscreen platform, and strace shows
# which help file it opens: the one beside its resolved file in the unpacked
# tree, not one that happens to be elsewhere.
#
# usage: check-deb.sh DEB_DIR WORK_DIR VERSION
set -eu

debdir=$1
work=$2
version=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

set -- "$debdir"/rhymell_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single rhymell_*.deb in $debdir"
deb=$1
rm -rf "$work"
mkdir -p "$work/root"

# --- Control fields ---
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = rhymell ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
for name in Maintainer Section Priority Homepage Description; do
  [ -n "$(field $name)" ] || fail "no $name field"
done
depends=$(field Depends)
depended_on=$(echo "$depends" | tr ',|' '\n\n' | sed -e 's/^ *//' -e 's/[ (].*//')
# Found by dpkg-shlibdeps from the binaries.
for package in libc6 libstdc++6 libelf1 libqt6core6 libqt6gui6 libqt6widgets6; do
  echo "$depended_on" | grep -qxF "$package" || fail "Depends lacks $package: $depends"
done
# The window's font, and Qt's Wayland platform for a Wayland desktop.
echo "$depended_on" | grep -qxF fonts-liberation2 || fail "Depends lacks fonts-liberation2: $depends"
field Recommends | tr ',' '\n' | sed -e 's/^ *//' -e 's/[ (].*//' | grep -qxF qt6-wayland ||
  fail "Recommends lacks qt6-wayland: $(field Recommends)"

# --- File list: everything under /usr, owned by root, with a package's rights ---
dpkg-deb --contents "$deb" >"$work/contents" 2>&1 || fail "dpkg-deb --contents failed"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/contents" ||
  fail "entries not owned by root/root (above)"
awk '($1 ~ /^d/ && $1 != "drwxr-xr-x") || ($1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x") { print; bad = 1 }
     END { exit bad }' "$work/contents" || fail "entries with other rights than 0755 or 0644 (above)"
awk '{ print $6 }' "$work/contents" | grep -v -E '^\./(usr/.*)?$' && fail "entries outside /usr (above)"

# --- Unpacked ---
dpkg-deb --extract "$deb" "$work/root"
root=$(cd "$work/root" && pwd -P)
program="$root/usr/lib/rhymell/rhymell"
help="$root/usr/lib/rhymell/help/rhymell.html"

# The shipped programs are stripped, and the program keeps its version record.
if readelf -S "$program" | grep -q '\.debug_info'; then fail "$program is not stripped"; fi
verinfo=$("$root/usr/bin/rhymell-cli" --verinfo "$program") || fail "rhymell-cli --verinfo $program failed"
echo "$verinfo" | grep -qx "ProductName: Rhymell - Poetry Generator" ||
  fail "the program's record lacks its ProductName: $verinfo"
echo "$verinfo" | grep -qx "ProductVersion: $version" || fail "the program's record lacks ProductVersion $version: $verinfo"

# The reference pages and completions, where Debian's man and shells look.
for file in share/man/man5/rhymell-words.5.gz share/man/man5/rhymell-grammar.5.gz \
  share/bash-completion/completions/rhymell-cli share/zsh/vendor-completions/_rhymell-cli \
  share/fish/vendor_completions.d/rhymell-cli.fish; do
  [ -f "$root/usr/$file" ] || fail "the package lacks /usr/$file"
done

# What the program computes: its own file, resolved through the link, and
# the help folder beside that.
[ "$(readlink -f "$root/usr/bin/rhymell")" = "$program" ] || fail "usr/bin/rhymell does not resolve to $program"
[ -f "$help" ] || fail "no $help"

# What it does: start it through the link and wait until it has tried to
# open a help file. The help is loaded from the event loop, so by then the
# window is built and running.
export QT_QPA_PLATFORM=offscreen
strace -f -qq -e trace=openat -o "$work/openat.log" \
  sh -c 'echo $$ >"$1"; exec "$2"' sh "$work/rhymell.pid" "$root/usr/bin/rhymell" >"$work/rhymell.out" 2>&1 &
tracer=$!
stop() {
  [ -s "$work/rhymell.pid" ] && kill "$(cat "$work/rhymell.pid")" 2>/dev/null
  wait "$tracer" 2>/dev/null || true
}
tries=0
until grep -q '/help/rhymell\.html"' "$work/openat.log" 2>/dev/null; do
  if ! kill -0 "$tracer" 2>/dev/null; then
    cat "$work/rhymell.out" >&2
    fail "rhymell ended before it opened its help"
  fi
  tries=$((tries + 1))
  if [ $tries -gt 600 ]; then
    stop
    fail "rhymell did not open its help within a minute"
  fi
  sleep 0.1
done
# Still running a moment later: it settled into its event loop.
sleep 1
running=yes
kill -0 "$(cat "$work/rhymell.pid")" 2>/dev/null || running=no
stop
[ $running = yes ] || {
  cat "$work/rhymell.out" >&2
  fail "rhymell ended after opening its help"
}
grep -F "\"$help\"" "$work/openat.log" | grep -q ') = [0-9]' || {
  grep -F '/help/rhymell.html"' "$work/openat.log" >&2
  fail "rhymell did not open $help (its attempts above)"
}

# The program reads its own version record once: one open of its own file
# (the About page and the product header share what was read).
opens=$(grep -cF "\"$program\"" "$work/openat.log" || true)
[ "$opens" = 1 ] || {
  grep -F "\"$program\"" "$work/openat.log" >&2
  fail "rhymell opened its own file $opens times, not once"
}

echo "package $deb: OK"
