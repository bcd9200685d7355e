#!/usr/bin/env bash
# Open, fetch and write back of 100,000 texts as a user sees them, on Xvfb with xdotool,
# beside the DXF layer's own open + save (bench/app/windows.py): bench/app/windows.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=${PELKO_BENCH_TEXTS:-100000}
"$here/../dxf/texts-drawing" "$work/texts.dxf" "$count"
echo "drawing: $count TEXT entities, $(stat -c %s "$work/texts.dxf") bytes"
/usr/bin/python3 "$here/windows.py" "$build" "$work/texts.dxf" "${PELKO_BENCH_RUNS:-5}"
