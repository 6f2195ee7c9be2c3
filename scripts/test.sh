#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, builds into build-san/
# with AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
dir=build
opts=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-san
  opts=(-DORVI_SANITIZE=ON)
fi
"$top/scripts/build.sh" "$dir" "${opts[@]}"
cd "$top/$dir"
ctest --output-on-failure -j "${ORVI_JOBS:-$(nproc)}"
