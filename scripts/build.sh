#!/usr/bin/env bash
# Configures and builds into a folder (default build/); extra arguments go to cmake.
# ORVI_TARGET names the one target to build (default: all of them).
#   scripts/build.sh [DIR] [cmake options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
cmake -S "$top" -B "$top/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$top/$dir.configure.log" 2>&1 ||
  { cat "$top/$dir.configure.log"; exit 1; }
cmake --build "$top/$dir" -j "${ORVI_JOBS:-$(nproc)}" ${ORVI_TARGET:+--target "$ORVI_TARGET"}
