#!/usr/bin/env bash
# tests/layering/check-layers.sh SOURCE_DIR
# Reads the table of layers in SOURCE_DIR/docs/architecture.md and checks
# every C++ file of each layer against it: an include "layer/..." of the
# project must name the file's own layer or one its row allows, and a layer
# whose row says "no" under Qt headers includes no Qt header at all.
# Prints one line per offending include and exits 1 when there is any.
set -euo pipefail

root=${1:?usage: check-layers.sh SOURCE_DIR}
doc=$root/docs/architecture.md
[ -f "$doc" ] || { echo "check-layers: $doc not found" >&2; exit 2; }

declare -A allowed qt_free
# Rows look like: | `generator/` | ... | `strings` | no |
while IFS= read -r row; do
  IFS='|' read -r -a cells <<<"$row"
  layer=$(sed -E 's/^ *`([a-z_]+)\/` *$/\1/' <<<"${cells[1]}")
  uses=$(grep -oE '`[a-z_]+`' <<<"${cells[3]}" | tr -d '`' | tr '\n' ' ' || true)
  allowed[$layer]="$layer $uses"
  [[ "${cells[4]}" =~ ^\ *no\ *$ ]] && qt_free[$layer]=1
done < <(grep -E '^\| `[a-z_]+/` \|' "$doc")
[ ${#allowed[@]} -gt 0 ] || { echo "check-layers: no layer table in $doc" >&2; exit 2; }

# The project's top-level folders: a quoted include starting with one of
# them is an include of that layer.
folders=" $(cd "$root" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f ') "

failures=0
for layer in "${!allowed[@]}"; do
  [ -d "$root/$layer" ] || continue
  # One grep a layer: "path:line:text" for every include of its C++ files.
  while IFS=: read -r file line text; do
    rel=${file#"$root"/}
    if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+)/ ]]; then
      used=${BASH_REMATCH[1]}
      if [[ "$folders" == *" $used "* && " ${allowed[$layer]} " != *" $used "* ]]; then
        echo "$rel:$line: $layer/ may not include $used/ ($text)"
        failures=$((failures + 1))
      fi
    fi
    if [ -n "${qt_free[$layer]:-}" ] &&
      [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"](Q[A-Za-z]|Qt[A-Za-z]*/|q[a-z0-9_]+\.h) ]]; then
      echo "$rel:$line: $layer/ is standard C++ and may not include a Qt header ($text)"
      failures=$((failures + 1))
    fi
  done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.h.in' \
    '^[[:space:]]*#[[:space:]]*include' "$root/$layer" || true)
done

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) cross the layers of docs/architecture.md"
  exit 1
fi
echo "check-layers: every include keeps to the layers of docs/architecture.md"
