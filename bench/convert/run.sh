#!/usr/bin/env bash
# Times the width conversions against nkf and uconv: bench/convert/run.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/convert/pelko_bench_convert" > "$out"
cat "$out"
# The summary's rows: the one-string conversions against nkf.
awk '
  /^  [A-Za-z].* s  / { name = $0; sub(/^  /, "", name); sub(/ +[0-9.]+ s .*/, "", name); seconds[name] = $(NF - 4) }
  END {
    summary = ENVIRON["PELKO_BENCH_SUMMARY"]
    nkf = seconds["nkf -w -W -x -Z1"]
    if (summary == "" || nkf == "") exit
    kana = seconds["KatakanaToFull (one string)"]; half = seconds["ToHalfWidth (one string)"]
    full = seconds["ToFullWidth (one string)"]
    printf "KatakanaToFull (one string)\t%.3f s\tnkf -w -W -x -Z1\t%.3f s\t%.1f x faster\t>= 10 x faster\n", kana, nkf, nkf / kana >> summary
    printf "ToHalfWidth / ToFullWidth\t%.3f / %.3f s\tnkf -w -W -x -Z1\t%.3f s\t%.0f / %.0f x faster\tkeep\n", half, full, nkf, nkf / half, nkf / full >> summary
  }' "$out"
