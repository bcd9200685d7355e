#!/usr/bin/env bash
# Fetch, write back and align of 10,000 texts through the main window: bench/commands/run.sh BUILD
set -euo pipefail
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$1/bench/commands/bench_hostcommands"
