#!/usr/bin/env bash
# check-msi.sh "WINE" MSI WXS LINUX_CLI WORK_DIR
# The MSI as a Windows user meets it, under Wine (WINE: the command line that
# runs a Windows program in the tests' prefix; $WINEPREFIX names the prefix):
#   - wixl makes the same tables and files twice from the same input;
#   - an older version installed first is replaced by this one (major upgrade);
#   - `msiexec /i … /qn` puts both programs, the DLLs and the help under
#     Program Files\Rhymell, a Start-menu shortcut, and an Apps & features
#     entry whose version and publisher are the program's version record's;
#   - the installed rhymell-cli.exe writes the Linux build's bytes, and the
#     installed rhymell.exe opens its window and ends on Esc with code 0;
#   - `msiexec /x … /qn` removes every file, the shortcut and the entry.
set -uo pipefail
wine=$1 msi=$2 wxs=$3 linux_cli=$4 work=$5
fail() { echo "check-msi: $*" >&2; exit 1; }
run() { $wine "$@"; }  # the Wine command line is several words
rm -rf "$work"
mkdir -p "$work"
[ -s "$WINEPREFIX.display" ] && export DISPLAY="$(cat "$WINEPREFIX.display")"

drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Rhymell"
# The MSI asks for the common Start menu (ALLUSERS=1); Wine 8's msiexec puts
# it in the installing user's, so either place counts.
shortcuts=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Rhymell.lnk"
           "$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Rhymell.lnk")
shortcut_present() { [ -f "${shortcuts[0]}" ] || [ -f "${shortcuts[1]}" ]; }
product_code=$(sed -n 's/.*<Product Id="\([^"]*\)".*/\1/p' "$wxs")
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{$product_code}"
winpath() { echo "Z:${1//\//\\}"; }
# A run stopped half-way leaves this version installed in the build's prefix.
run msiexec /x "{$product_code}" /qn >/dev/null 2>&1

# The same bytes from the same input (the time inside is SOURCE_DATE_EPOCH).
# (wixl reads the files by paths relative to the description's folder.)
SOURCE_DATE_EPOCH=1700000000 wixl -a x64 -o "$work/a.msi" "$wxs" 2>/dev/null || fail "wixl failed"
SOURCE_DATE_EPOCH=1700000000 wixl -a x64 -o "$work/b.msi" "$wxs" 2>/dev/null || fail "wixl failed"
# wixl 0.101 writes the time of the build and a new revision code into the
# summary information whatever SOURCE_DATE_EPOCH says; every table and stream
# besides must be the same.
for table in $(msiinfo tables "$work/a.msi"); do
  [ "$table" = _SummaryInformation ] && continue
  cmp -s <(msiinfo export "$work/a.msi" "$table") <(msiinfo export "$work/b.msi" "$table") \
    || fail "two MSIs made from the same input differ in the table $table"
done
for stream in $(msiinfo streams "$work/a.msi"); do
  case "$stream" in *SummaryInformation) continue ;; esac
  cmp -s <(msiinfo extract "$work/a.msi" "$stream") <(msiinfo extract "$work/b.msi" "$stream") \
    || fail "two MSIs made from the same input differ in the stream $stream"
done

# An older version, with its own product code, installed first.
old_code=$(cat /proc/sys/kernel/random/uuid | tr a-z A-Z)
old_wxs="$(dirname "$wxs")/rhymell-older.wxs"
sed -e "s/ Version=\"[0-9.]*\"/ Version=\"0.9.0.0\"/" -e "s/$product_code/$old_code/g" "$wxs" >"$old_wxs"
wixl -a x64 -o "$work/old.msi" "$old_wxs" 2>/dev/null || fail "wixl failed on the older version"
rm -f "$old_wxs"
run msiexec /i "$(winpath "$work/old.msi")" /qn || fail "the older version did not install"
run reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{$old_code}" >/dev/null 2>&1 \
  || fail "the older version has no Apps & features entry"

run msiexec /i "$(winpath "$msi")" /qn || fail "msiexec /i exited with $?"
run reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{$old_code}" >/dev/null 2>&1 \
  && fail "the older version is still installed beside the new one"

for file in rhymell.exe rhymell-cli.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll \
            libwinpthread-1.dll qt.conf platforms/qwindows.dll styles/qwindowsvistastyle.dll \
            translations/qtbase_de.qm help/rhymell.html; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
shortcut_present || fail "no Start-menu shortcut at ${shortcuts[*]}"

# The entry's version and publisher are the record's, as the installed
# rhymell-cli.exe reads it from the installed rhymell.exe.
entry=$(run reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
record=$(run "$installed/rhymell-cli.exe" --verinfo "C:\\Program Files\\Rhymell\\rhymell.exe" 2>&1 | tr -d '\r')
value() { sed -n "s/^ *$1 *REG_SZ *//p" <<<"$entry"; }
record_value() { sed -n "s/^$1: *//p" <<<"$record"; }
[ -n "$(record_value CompanyName)" ] || fail "the installed program's record has no CompanyName: $record"
[ "$(value Publisher)" = "$(record_value CompanyName)" ] || fail "Publisher '$(value Publisher)' is not the record's '$(record_value CompanyName)'"
[ "$(value DisplayVersion)" = "$(record_value FileVersion)" ] || fail "DisplayVersion '$(value DisplayVersion)' is not the record's '$(record_value FileVersion)'"

# The installed programs run: the CLI's bytes are the Linux build's ...
args=(--seed 45296789 --title 4 --count 3)
run "$installed/rhymell-cli.exe" "${args[@]}" >"$work/windows.txt" || fail "the installed rhymell-cli.exe failed"
"$linux_cli" "${args[@]}" >"$work/linux.txt"
tr -d '\r' <"$work/windows.txt" | cmp -s - "$work/linux.txt" || fail "the installed rhymell-cli.exe wrote other text than Linux's"
# ... and the window opens, and ends on Esc.
run "$installed/rhymell.exe" &
program=$!
# xdotool waits for the window itself (--sync); the guard ends a hang.
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Rhymell - Poetry Generator$' 2>/dev/null | head -1)
[ -n "$window" ] || { kill $program; fail "the installed rhymell.exe showed no window"; }
xdotool windowfocus --sync "$window" key --clearmodifiers Escape
wait $program || fail "the installed rhymell.exe ended with $? on Esc"

run msiexec /x "$(winpath "$msi")" /qn || fail "msiexec /x exited with $?"
[ -e "$installed" ] && [ -n "$(find "$installed" -type f)" ] && fail "left behind: $(find "$installed" -type f)"
shortcut_present && fail "the shortcut is left behind"
run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the Apps & features entry is left behind"
echo "check-msi: installed, upgraded, ran and removed cleanly"
