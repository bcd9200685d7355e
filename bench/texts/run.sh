#!/usr/bin/env bash
# SortTexts against std::stable_sort: bench/texts/run.sh BUILD
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
exec "$build/bench/texts/bench_sorttexts"
