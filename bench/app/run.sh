#!/usr/bin/env bash
# Line operations over 100,000 lines through the main window, then open, fetch and write
# back of 100,000 texts on a real X server: bench/app/run.sh BUILD
set -euo pipefail
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$1/bench/app/bench_lineoperations"
"$(dirname "$0")/windows.sh" "$1"
