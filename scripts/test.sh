#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, builds into build-san/
# with AddressSanitizer and UndefinedBehaviorSanitizer instead; with ORVI_WERROR=1
# set, a warning fails the build (CI's first build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
dir=build
opts=(-DBUILD_TESTING=ON -DORVI_WERROR="$([ -n "${ORVI_WERROR:-}" ] && echo ON || echo OFF)")
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-san
  opts+=(-DORVI_SANITIZE=ON)
fi
"$top/scripts/build.sh" "$dir" "${opts[@]}"
cd "$top/$dir"
ctest --output-on-failure -j "${ORVI_JOBS:-$(nproc)}"
