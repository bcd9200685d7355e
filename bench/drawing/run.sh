#!/usr/bin/env bash
# The user's round trip through the real windows on 10,000 and 100,000 texts, each step
# against the DXF layer's own open + save of the same drawing, measured in the same run.
# Usage: bench/drawing/run.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for count in 10000 100000; do
  "$here/../dxf/texts-drawing" "$work/texts-$count.dxf" "$count"
  mkdir -p "$work/run-$count"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/drawing/bench_roundtrip" \
    "$work/texts-$count.dxf" "$work/run-$count" > "$work/out-$count"
  stat -c %s "$work/texts-$count.dxf" > "$work/size-$count"
done

awk -v small="$work/out-10000" -v large="$work/out-100000" \
    -v smallsize="$(cat "$work/size-10000")" -v largesize="$(cat "$work/size-100000")" '
  function load(file, times, info,   line, f) {
    while ((getline line < file) > 0) {
      split(line, f, " ")
      if (f[1] == "step") { times[f[2]] = f[3]; if (file == small) order[++steps] = f[2] }
      else info[f[1]] = f[2]
    }
  }
  BEGIN {
    load(small, ts, is); load(large, tl, il)
    printf "texts fetched: %d and %d; DXF layer open + save: %.3f s and %.3f s\n", is["texts"], il["texts"], is["reference"], il["reference"]
    printf "%-12s %10s %8s %10s %8s %8s\n", "step", "10,000 s", "x DXF", "100,000 s", "x DXF", "growth"
    worst = 0; worstgrowth = 0
    for (i = 1; i <= steps; i++) {
      s = order[i]; rs = ts[s] / is["reference"]; rl = tl[s] / il["reference"]
      # The growth of a step that takes milliseconds is timer noise, not a trend.
      if (ts[s] >= 0.01) { g = tl[s] / ts[s]; growth = sprintf("%8.1f", g); if (g > worstgrowth) worstgrowth = g }
      else growth = sprintf("%8s", "-")
      printf "%-12s %10.3f %8.2f %10.3f %8.2f %s\n", s, ts[s], rs, tl[s], rl, growth
      if (rl > worst) worst = rl
    }
    printf "worst step on 100,000: %.2f x the DXF layer (target <= 4); worst growth %.1f (target <= 12)\n", worst, worstgrowth
    printf "peak memory after the fetch of 100,000: %.1f MB, %.2f x the file size of %.1f MB (target < 6)\n",
           il["peak_rss_after_fetch_kb"] / 1024, il["peak_rss_after_fetch_kb"] * 1024 / largesize, largesize / 1048576
  }'

# What holds the memory after the fetch of 100,000 texts, holder by holder.
mkdir -p "$work/memory"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/drawing/bench_memory" "$work/texts-100000.dxf" "$work/memory" \
  2> /dev/null

"$here/undo.sh" "$build"
