#!/usr/bin/env bash
# Builds the DXF reader fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs it. Not part of the normal build.
# Usage: fuzz/run.sh [SECONDS] [more libFuzzer options]   (SECONDS: default 600)
# Seeds: fuzz/seeds, and the shared reference drawings when ../shared/dxf is present.
# New inputs go to $FUZZ_BUILD/corpus (default build-fuzz/corpus), findings to $FUZZ_BUILD.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-600}
shift || true
mkdir -p "$out/corpus"
"$root/scripts/install-deps" --fuzz

files=("$here/dxf_reader_fuzz.cpp")
for name in dxferror dxftag dxftagwriter dxffile dxfloader dxfindex dxfcodec entitytags \
            textalignment ocs dxftext dxfdocument savefile; do
  files+=("$root/src/dxf/$name.cpp")
done
# -fPIC: Qt is built for position-independent code.
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" $(pkg-config --cflags Qt6Core) "${files[@]}" $(pkg-config --libs Qt6Core) -o "$out/dxf_reader_fuzz"

seeds=("$here/seeds")
for folder in "$root/../shared/dxf/samples" "$root/../shared/dxf/corpus"; do
  [[ -d "$folder" ]] && seeds+=("$folder")
done
cd "$out"
exec ./dxf_reader_fuzz -max_total_time="$seconds" -max_len=32768 -dict="$here/dxf.dict" -print_final_stats=1 \
  "$@" corpus "${seeds[@]}"
