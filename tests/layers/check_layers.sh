#!/usr/bin/env bash
# Checks that every #include of the product's sources runs down the layers, never up or
# sideways, and that only the window includes the toolkit:
#
#   core ← stream ← mdl, rw ← convert
#                       rw ← txd ← render, gltf ← pictures ← tools, app
#
# A folder may include itself and what it builds on. Each program under tools/ may include
# tools/common/ and its own folder, not another program's. No product source includes
# fixtures/, samples/, tests/, bench/ or fuzz/, which exist only around the product.
# Prints FILE:LINE: what is wrong, for each include that breaks this, and exits with 1.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# What each product folder may include, itself among it.
declare -A builds_on=(
  [core]="core"
  [stream]="core stream"
  [mdl]="core stream mdl"
  [rw]="core stream rw"
  [txd]="core stream rw txd"
  [convert]="core stream mdl rw convert"
  [render]="core stream rw txd render"
  [gltf]="core stream rw txd gltf"
  [pictures]="core stream rw txd render gltf pictures"
  [tools]="core stream mdl rw txd convert render gltf pictures tools"
  [app]="core stream mdl rw txd convert render gltf pictures app"
)

problems=0
while IFS= read -r -d '' file; do
  layer=${file%%/*}
  # The program a file of tools/ belongs to: tools/NAME/..., or none.
  program=""
  case $file in tools/*/*) program=${file#tools/}; program=${program%%/*} ;; esac
  line=0
  while IFS= read -r text; do
    line=$((line + 1))
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+) ]] || continue
    quote=${BASH_REMATCH[1]}
    target=${BASH_REMATCH[2]}
    why=""
    if [ "$quote" = "<" ]; then
      if [[ $target == wx/* ]] && [ "$layer" != app ]; then
        why="includes the toolkit ($target); only app/ does"
      fi
    elif [[ $target == */* ]]; then
      folder=${target%%/*}
      if [[ " ${builds_on[$layer]} " != *" $folder "* ]]; then
        why="includes $target, but $layer/ builds only on ${builds_on[$layer]// /, }"
      elif [ "$folder" = tools ] && [ -n "$program" ]; then
        other=${target#tools/}
        other=${other%%/*}
        if [ "$program" = common ] && [ "$other" != common ]; then
          why="includes $target; tools/common/ serves every program and includes none"
        elif [ "$other" != common ] && [ "$other" != "$program" ]; then
          why="includes $target of another program; tools/$program/ shares only tools/common/"
        fi
      fi
    fi
    if [ -n "$why" ]; then
      echo "$file:$line: $why"
      problems=$((problems + 1))
    fi
  done <"$file"
done < <(find core stream mdl rw txd convert render gltf pictures tools app \
           \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null | sort -z)

if [ "$problems" -gt 0 ]; then
  echo "$problems include(s) against the layers" >&2
  exit 1
fi
