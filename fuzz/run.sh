#!/usr/bin/env bash
# Builds a fuzz target (CMake, -DPELKO_FUZZ=ON: clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over the project's own libraries), then runs it in one process.
# Usage: fuzz/run.sh [TARGET] [SECONDS] [more libFuzzer options]
#   TARGET   dxf_reader (default): the DXF reader and the text edits
#            texts_cli: pelko-texts' edits file, list and apply over a drawing
#   SECONDS  default 600
# Inputs up to 1 MiB; the last byte of an input can also grow its drawing past 300 KiB
# and read it through a device in small pieces (fuzzinput.h).
# Seeds: fuzz/seeds, and the shared reference drawings when ../shared/dxf is present.
# The build, new inputs ($FUZZ_BUILD/corpus-TARGET) and findings go to $FUZZ_BUILD
# (default build-fuzz/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${FUZZ_BUILD:-$root/build-fuzz}
target=dxf_reader
if [[ $# -gt 0 && ! "$1" =~ ^[0-9]+$ && "$1" != -* ]]; then target=$1; shift; fi
seconds=${1:-600}
shift || true
[[ -f "$here/${target}_fuzz.cpp" ]] || { echo "fuzz/run.sh: no target $target" >&2; exit 2; }
"$root/scripts/install-deps" --fuzz

if [[ ! -f "$out/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPELKO_FUZZ=ON
fi
cmake --build "$out" -j "${JOBS:-$(nproc)}" --target "${target}_fuzz"

seeds=("$here/seeds")
for folder in "$root/../shared/dxf/samples" "$root/../shared/dxf/corpus" "$root/../shared/dxf/autocad"; do
  [[ -d "$folder" ]] && seeds+=("$folder")
done
mkdir -p "$out/corpus-$target"
cd "$out"
exec "$out/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=1048576 -dict="$here/dxf.dict" -print_final_stats=1 \
  "$@" "corpus-$target" "${seeds[@]}"
