#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# then runs it in one process. Not part of the normal build.
# Usage: fuzz/run.sh [TARGET] [SECONDS] [more libFuzzer options]
#   TARGET   dxf_reader (default): the DXF reader and the text edits
#            texts_cli: pelko-texts' edits file, list and apply over a drawing
#   SECONDS  default 600
# Inputs up to 1 MiB; the first byte of an input can also grow its drawing past 300 KiB
# and read it through a device in small pieces (fuzzinput.h).
# Seeds: fuzz/seeds, and the shared reference drawings when ../shared/dxf is present.
# New inputs go to $FUZZ_BUILD/corpus-TARGET (default build-fuzz/), findings to $FUZZ_BUILD.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${FUZZ_BUILD:-$root/build-fuzz}
target=dxf_reader
if [[ $# -gt 0 && ! "$1" =~ ^[0-9]+$ && "$1" != -* ]]; then target=$1; shift; fi
seconds=${1:-600}
shift || true
mkdir -p "$out/corpus-$target"
"$root/scripts/install-deps" --fuzz

files=("$here/${target}_fuzz.cpp")
[[ -f "${files[0]}" ]] || { echo "fuzz/run.sh: no target $target" >&2; exit 2; }
for name in dxferror dxftag dxftagwriter dxffile dxfloader dxfstructure dxfindex dxfcodec entitytags \
            textalignment ocs dxftext dxfdocument regularfile savefile; do
  files+=("$root/src/dxf/$name.cpp")
done
if [[ $target == texts_cli ]]; then
  files+=("$root/src/cli/editsfile.cpp" "$root/src/cli/numberfield.cpp" "$root/src/cli/textscommands.cpp" "$root/src/cli/tsvfield.cpp")
fi
# -fPIC: Qt is built for position-independent code.
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" -I"$root/tests" $(pkg-config --cflags Qt6Core) "${files[@]}" $(pkg-config --libs Qt6Core) -o "$out/${target}_fuzz"

seeds=("$here/seeds")
for folder in "$root/../shared/dxf/samples" "$root/../shared/dxf/corpus"; do
  [[ -d "$folder" ]] && seeds+=("$folder")
done
cd "$out"
exec "./${target}_fuzz" -max_total_time="$seconds" -max_len=1048576 -dict="$here/dxf.dict" -print_final_stats=1 \
  "$@" "corpus-$target" "${seeds[@]}"
