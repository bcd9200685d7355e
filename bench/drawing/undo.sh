#!/usr/bin/env bash
# Undo and redo of a write back over every text, on drawings of 10,000 and 100,000 texts
# made by bench/dxf/make_texts.py, beside the DXF layer's own open + save of the same file
# in the same run. Each mode runs in a process of its own, so that its peak memory is its own.
# Usage: bench/drawing/undo.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for count in ${PELKO_BENCH_COUNTS:-10000 100000}; do
  "$here/../dxf/texts-drawing" "$work/texts.dxf" "$count"
  echo "-- undo and redo: $count TEXT entities, $(stat -c %s "$work/texts.dxf") bytes"
  for mode in dxf host window; do
    "$build/bench/drawing/bench_undo" "$mode" "$work/texts.dxf"
  done
done
