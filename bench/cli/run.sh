#!/usr/bin/env bash
# pelko-texts on a drawing of 100,000 TEXT entities: `resave` against a plain copy of the
# same bytes that is synced to disk (dd conv=fsync), and `list` against `resave`; whole
# processes, medians of seven runs taken in turn in one run. Then the memory a record
# costs: `resave` of 50 MB of minimal records (0/X) against a drawing of one record.
# Usage: bench/cli/run.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
count=${PELKO_BENCH_TEXTS:-100000}
runs=7
texts="$build/src/cli/pelko-texts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/../dxf/texts-drawing" "$work/texts.dxf" "$count"
echo "drawing: $count TEXT entities, $(stat -c %s "$work/texts.dxf") bytes"

# Seconds of one run of "$@" (its output goes to $work/out).
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" > "$work/out"
  end=$(date +%s%N)
  echo $(((end - start) / 1000))e-6
}

: > "$work/times"
for _ in $(seq "$runs"); do
  rm -f "$work/copy.dxf" "$work/saved.dxf" "$work/saved.bak"
  echo "dd $(seconds dd if="$work/texts.dxf" of="$work/copy.dxf" bs=1M conv=fsync status=none)" >> "$work/times"
  echo "resave $(seconds "$texts" resave "$work/texts.dxf" "$work/saved.dxf")" >> "$work/times"
  echo "list $(seconds "$texts" list "$work/texts.dxf")" >> "$work/times"
done
cmp "$work/texts.dxf" "$work/saved.dxf"

awk -v runs="$runs" '
  { t[$1, ++n[$1]] = $2 }
  function median(name,   i, j, v, k) {
    for (i = 1; i <= runs; i++) v[i] = t[name, i]
    for (i = 2; i <= runs; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { k = v[j]; v[j] = v[j - 1]; v[j - 1] = k }
    return v[int((runs + 1) / 2)]
  }
  END {
    dd = median("dd"); resave = median("resave"); list = median("list")
    printf "medians of %d runs:\n", runs
    printf "  %-34s %7.3f s\n", "dd conv=fsync (copy and sync)", dd
    printf "  %-34s %7.3f s  %5.2f x dd      (target <= 2)\n", "pelko-texts resave", resave, resave / dd
    printf "  %-34s %7.3f s  %5.2f x resave  (target <= 2)\n", "pelko-texts list", list, list / resave
    summary = ENVIRON["PELKO_BENCH_SUMMARY"]
    if (summary != "") {
      printf "pelko-texts resave\t%.3f s\tdd conv=fsync\t%.3f s\t%.2f x\t<= 2 x\n", resave, dd, resave / dd >> summary
      printf "pelko-texts list\t%.3f s\tpelko-texts resave\t%.3f s\t%.2f x\t<= 2 x\n", list, resave, list / resave >> summary
    }
  }' "$work/times"

# Max RSS (kB) of "$@".
max_rss() {
  /usr/bin/time -v -o "$work/time" "$@" > /dev/null
  awk '/Maximum resident set size/ { print $NF }' "$work/time"
}
records=$((50000000 / 4))
{ printf '0\nSECTION\n2\nENTITIES\n'; head -c $((records * 4)) < <(yes $'0\nX'); printf '0\nENDSEC\n0\nEOF\n'; } > "$work/minimal.dxf"
printf '0\nSECTION\n2\nENTITIES\n0\nX\n0\nENDSEC\n0\nEOF\n' > "$work/one.dxf"
rm -f "$work/saved.dxf" "$work/saved.bak"
big=$(max_rss "$texts" resave "$work/minimal.dxf" "$work/saved.dxf")
small=$(max_rss "$texts" resave "$work/one.dxf" "$work/one-saved.dxf")
rm -f "$work/minimal.dxf" "$work/saved.dxf"
awk -v big="$big" -v small="$small" -v records="$records" 'BEGIN {
  printf "memory: %d records of 0/X (%.0f MB): max RSS %.0f MB, %.1f bytes a record beyond a one-record drawing (4 of them the file)\n",
         records, records * 4 / 1e6, big / 1024, (big - small) * 1024 / records
}'
