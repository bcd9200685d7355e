#!/usr/bin/env bash
# The layer check fails on an include that points up: each planted into a copy of src/.
# Usage: planted_include.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plant() {  # FILE INCLUDE: the check must name FILE and fail
  rm -rf "$work/src"
  cp -r "$source_dir/src" "$work/src"
  echo "#include \"$2\"" >>"$work/src/$1"
  if output=$(python3 "$source_dir/scripts/check-layers" "$work/src"); then
    echo "not caught: $1 including $2"
    exit 1
  fi
  grep -q "src/$1:" <<<"$output" || { echo "the message does not name $1: $output"; exit 1; }
}
python3 "$source_dir/scripts/check-layers" "$source_dir/src"
plant commands/hostcommands.cpp app/Rore23_PelkoUnit.h
plant host/automation.cpp commands/hostcommands.h
plant drawing/drawinghost.cpp view/drawingview.h
plant numbers/numbering.cpp dialogs/formcontrols.h
plant dxf/dxfdocument.cpp drawing/drawinghost.h
echo "every planted upward include was caught"
