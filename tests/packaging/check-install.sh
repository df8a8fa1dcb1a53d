#!/bin/sh
# Installs the built tree with `cmake --install` into a staging root, under a
# prefix that is not /usr, and checks what a desktop and `man` will look for.
#
# usage: check-install.sh BUILD_DIR WORK_DIR APP_ID
set -eu

build=$1
work=$2
id=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
prefix=/opt/rhymell-test
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed (see $work/install.log)"
root="$work/root$prefix"

# The window program sits in its own folder with its help beside it; bin/
# holds a relative link, so the tree works where it is unpacked.
[ -x "$root/lib/rhymell/rhymell" ] || fail "no executable $root/lib/rhymell/rhymell"
[ -f "$root/lib/rhymell/help/rhymell.html" ] || fail "no help beside the program"
[ -L "$root/bin/rhymell" ] || fail "$root/bin/rhymell is not a symlink"
link=$(readlink "$root/bin/rhymell")
[ "$link" = "../lib/rhymell/rhymell" ] || fail "bin/rhymell points to '$link', not ../lib/rhymell/rhymell"
[ "$(readlink -f "$root/bin/rhymell")" = "$(readlink -f "$root/lib/rhymell/rhymell")" ] ||
  fail "bin/rhymell does not resolve to the program"
[ -x "$root/bin/rhymell-cli" ] || fail "no executable bin/rhymell-cli"

# Desktop entry, metainfo and icons all carry the one id.
desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx "Exec=rhymell" "$desktop" || fail "the desktop entry does not start rhymell"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"

icons="$root/share/icons/hicolor"
[ -f "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  png="$icons/${size}x$size/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}x$size icon"
  file -b "$png" | grep -q "^PNG image data, $size x $size," ||
    fail "$png is not a $size x $size PNG: $(file -b "$png")"
done
# The 16-pixel icon is its own design, not the 32 grid scaled down.
rsvg-convert --width=16 --height=16 "$(dirname "$0")/../../assets/rhymell.svg" >"$work/scaled16.png"
if cmp -s "$work/scaled16.png" "$icons/16x16/apps/$id.png"; then
  fail "the 16x16 icon is rendered from the 32-grid design"
fi

# Manual pages: compressed without a name or time in the gzip header (bytes
# 4-7 are the time), readable by man without warnings, and naming the files
# where this prefix put them.
for page in rhymell.1 rhymell-cli.1 rhymell-words.5 rhymell-grammar.5; do
  gz="$root/share/man/man${page##*.}/$page.gz"
  [ -f "$gz" ] || fail "no manual page $gz"
  gzip -t "$gz" || fail "$gz is not a valid gzip file"
  flags_and_time=$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' \n')
  [ "$flags_and_time" = "0000000000" ] || fail "$gz carries a file name or time (header bytes 3-7: $flags_and_time)"
  warnings=$(gzip -dc "$gz" | LC_ALL=C.UTF-8 groff -mandoc -Tutf8 -ww -z 2>&1) || fail "groff failed on $gz"
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  case $page in
    *.1) gzip -dc "$gz" | grep -q "$prefix/lib/rhymell/rhymell" || fail "$page does not name $prefix/lib/rhymell/rhymell" ;;
  esac
  if gzip -dc "$gz" | grep -q "@[A-Z_]*@"; then
    fail "$page has an unfilled placeholder: $(gzip -dc "$gz" | grep -o "@[A-Z_]*@" | head -n 1)"
  fi
done
# The command line's page points to the two file formats' pages.
for page in rhymell-words rhymell-grammar; do
  gzip -dc "$root/share/man/man1/rhymell-cli.1.gz" | grep -q "^\.Xr $page 5" || fail "rhymell-cli.1 does not refer to $page(5)"
done

# Shell completions, where each shell looks under a prefix other than /usr.
for file in bash-completion/completions/rhymell-cli zsh/site-functions/_rhymell-cli \
  fish/vendor_completions.d/rhymell-cli.fish; do
  [ -f "$root/share/$file" ] || fail "no completion share/$file"
done

# The package documentation that Debian expects of every package.
[ -f "$root/share/doc/rhymell/copyright" ] || fail "no copyright file"
gzip -t "$root/share/doc/rhymell/changelog.gz" || fail "no valid changelog.gz"

echo "install layout under $prefix: OK"
