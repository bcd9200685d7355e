#!/usr/bin/env bash
# Times the width conversions against nkf and uconv: bench/convert/run.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
exec "$build/bench/convert/pelko_bench_convert"
