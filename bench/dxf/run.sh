#!/usr/bin/env bash
# DXF document benchmark: a drawing of 100,000 TEXT entities made by ezdxf; ezdxf's own
# load+save of it beside our open + 1,000 string edits + save, three runs each (best of
# the times each program measures itself), with peak memory from /usr/bin/time -v.
# Usage: bench/dxf/run.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
count=${PELKO_BENCH_TEXTS:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/texts-drawing" "$work/texts.dxf" "$count"
size=$(stat -c %s "$work/texts.dxf")
echo "drawing: $count TEXT entities, $size bytes"

# Best "total" seconds that "$@" prints over three runs; the last run's max RSS (kB) goes to $work/rss.
best_of_three() {
  local best=""
  for _ in 1 2 3; do
    /usr/bin/time -v -o "$work/time" "$@" > "$work/out"
    sed 's/^/  /' "$work/out" >&2
    local seconds
    seconds=$(sed -n 's/.*total \([0-9.]*\) s.*/\1/p' "$work/out")
    if [[ -z "$best" ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  done
  awk '/Maximum resident set size/ { print $NF }' "$work/time" > "$work/rss"
  echo "$best"
}

echo "ezdxf load + save:"
ezdxf=$(best_of_three "$python" "$here/ezdxf_load_save.py" "$work/texts.dxf" "$work/ezdxf.dxf")
ezdxf_rss=$(cat "$work/rss")
echo "pelko open + 1,000 edits + save:"
ours=$(best_of_three "$build/bench/dxf/bench_dxf_document" "$work/texts.dxf" "$work/ours.dxf")
ours_rss=$(cat "$work/rss")

awk -v e="$ezdxf" -v o="$ours" -v er="$ezdxf_rss" -v orss="$ours_rss" -v size="$size" 'BEGIN {
  printf "ezdxf  load + save        %.3f s, max RSS %.1f MB\n", e, er / 1024
  printf "pelko  open + edit + save %.3f s, max RSS %.1f MB\n", o, orss / 1024
  printf "speed-up %.1fx (target >= 30x), peak memory %.2fx the file size (target < 3x)\n", e / o, orss * 1024 / size
}'

echo "reading one long line against short lines:"
"$build/bench/dxf/bench_long_line" "$work" "${PELKO_BENCH_LINE_MIB:-256}"
