#!/usr/bin/env bash
# compare-with-linux.sh LINUX_CLI WINDOWS_CLI WORK_DIR
# Runs the Linux rhymell-cli and the Windows one (under Wine) on the same
# arguments, from the same folder, and fails on any difference in standard
# output, standard error or exit code. The cases cover what each system does
# its own way: line ends on both streams, UTF-8 arguments and file names, the
# upper case of non-ASCII letters, file errors, and the version command.
set -uo pipefail
linux=$1
windows=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 2

# Inputs: the built-in tables as a words file under a non-ASCII name, a
# grammar whose capitalized words start with non-ASCII letters (ß, ǆ and ŉ
# grow or change length in upper case; ǅ is title case already), a grammar
# with errors, and a file that is not a program.
"$linux" --dump-words >"wörter ü.json"
cat >"grämmar ß.json" <<'JSON'
{"origin": ["#w.capitalize# #w.capitalizeAll# #w.s# #w.a#"],
 "w": ["ßtraße", "ǆungla", "ŉot", "ǅemal", "éclair", "ωmega", "ﬁne", "ΐota", "ünïcode", "𝒜lpha", "ἀρχή", "ǰump"]}
JSON
printf '{"origin": ["#missing#", "#origin#"]}' >recursive.json
printf '{"origin": [' >broken.json
printf 'not a program' >plain.txt

cases=(
  "--seed 45296789 --title 4 --count 2"
  "--seed 4294967295 --title 11 --count 7 --format json"
  "--seed 0 --title 20 --count 50"
  "--seed 5 --count 0 --format json"
  "--list-titles"
  "--dump-words"
  "--help"
  "--version"
  "--words|wörter ü.json|--seed|12|--count|3"
  "--words|wörter ü.json|--seed|12|--count|3|--format|json"
  "--grammar|grämmar ß.json|--seed|1|--count|40"
  "--grammar|grämmar ß.json|--seed|99|--count|40|--format|json"
  "--grammar|grämmar ß.json|--seed|7|--origin|w|--count|12"
  "--grammar|recursive.json|--seed|3|--count|5"
  "--grammar|recursive.json|--seed|3|--count|5|--strict"
  "--grammar|broken.json|--seed|1"
  "--grammar|missing ö.json|--seed|1"
  "--words|missing ö.json"
  "--words|.|--seed|1"
  "--verinfo|missing ö.exe"
  "--verinfo|plain.txt"
  "--origin|ünïcode"
  "--count|zwölf"
  "--title|Ärger"
  "--colour|red"
)

failed=0
for entry in "${cases[@]}"; do
  if [[ $entry == *"|"* ]]; then IFS='|' read -r -a args <<<"$entry"; else read -r -a args <<<"$entry"; fi
  "$linux" "${args[@]}" >linux.out 2>linux.err
  linuxCode=$?
  "$windows" "${args[@]}" >windows.out 2>windows.err
  windowsCode=$?
  if [ "$linuxCode" != "$windowsCode" ] || ! cmp -s linux.out windows.out || ! cmp -s linux.err windows.err; then
    failed=1
    echo "DIFFERENT: ${args[*]} (exit $linuxCode on Linux, $windowsCode on Windows)"
    diff <(od -c linux.out) <(od -c windows.out) | head -10
    diff <(od -c linux.err) <(od -c windows.err) | head -10
  else
    echo "same: ${args[*]} (exit $linuxCode, $(wc -c <linux.out) bytes out, $(wc -c <linux.err) bytes err)"
  fi
done
exit $failed
