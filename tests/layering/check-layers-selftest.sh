#!/usr/bin/env bash
# tests/layering/check-layers-selftest.sh SOURCE_DIR
# The layering check must notice what it is there for: a small tree with the
# project's own table and three offending includes (generator -> ui,
# verinfo -> Qt, grammar -> cli), beside allowed ones, must fail with exactly
# those three.
set -euo pipefail

root=${1:?usage: check-layers-selftest.sh SOURCE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/docs" "$tree/generator" "$tree/verinfo" "$tree/grammar" "$tree/ui" "$tree/cli" "$tree/strings"
cp "$root/docs/architecture.md" "$tree/docs/"
cat >"$tree/generator/Allowed.cpp" <<'CPP'
#include <queue>
#include "generator/Composer.h"
#include "strings/Strings.h"
CPP
cat >"$tree/generator/Bad.cpp" <<'CPP'
#include "ui/Main.h"
CPP
cat >"$tree/verinfo/Bad.h" <<'CPP'
  #  include <QString>
CPP
cat >"$tree/grammar/Bad.cpp" <<'CPP'
#include "cli/CliOptions.h"
CPP
cat >"$tree/ui/Allowed.cpp" <<'CPP'
#include <QWidget>
#include "ui_Main.h"
#include "verinfo/KxFileVerInfo.h"
CPP

status=0
output=$("$here/check-layers.sh" "$tree") || status=$?
expected="generator/Bad.cpp:1: generator/ may not include ui/
grammar/Bad.cpp:1: grammar/ may not include cli/
verinfo/Bad.h:1: verinfo/ is standard C++ and may not include a Qt header"
found=$(grep -v '^check-layers:' <<<"$output" | sed -E 's/ \(.*$//' | sort)
if [ "$status" -ne 1 ] || [ "$found" != "$expected" ]; then
  echo "The layering check missed or invented offences (exit $status):"
  echo "$output"
  exit 1
fi
echo "The layering check finds exactly the three planted offences"
