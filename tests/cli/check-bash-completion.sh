#!/bin/bash
# The bash completion as bash runs it: registered for rhymell-cli (complete
# -p), offering exactly the options of --help, the --format values, the
# --title numbers and file names (its compgen calls).
#
# usage: check-bash-completion.sh COMPLETION_SCRIPT RHYMELL_CLI
set -eu

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shellcheck source=/dev/null
source "$1"
cli=$2
complete -p rhymell-cli | grep -q -- "-F _rhymell_cli" || fail "not registered: $(complete -p rhymell-cli 2>&1)"

# What the completion offers for the words of a command line, the last being
# the one under the cursor, sorted, one a line.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _rhymell_cli
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local want=$1
  shift
  local got
  got=$(offered "$@")
  [ "$got" = "$want" ] || fail "for '$*' expected [$want], got [$got]"
}

help_options=$("$cli" --help | grep -o -- '--[a-z][a-z-]*' | grep -vx -- '--option' | sort -u)
expect "$help_options" rhymell-cli --
expect "--max-memory
--max-work" rhymell-cli --grammar g.json --max
expect "dot
json
text" rhymell-cli --format ""
expect "json" rhymell-cli --format = j
expect "2
20" rhymell-cli --title 2
expect "" rhymell-cli --seed ""

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/story.json" "$dir/stone.txt" "$dir/words.json"
expect "$dir/stone.txt
$dir/story.json" rhymell-cli --grammar "$dir/sto"
expect "$dir/words.json" rhymell-cli --words = "$dir/w"
echo "bash completion: OK"
