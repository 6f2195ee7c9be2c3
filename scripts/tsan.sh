#!/usr/bin/env bash
# Builds the speed tests (the lines computed by several threads, the stream of
# rows ahead) with ThreadSanitizer into build-tsan/ and runs them; any data race
# fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
ORVI_TARGET=orvi_tests "$top/scripts/build.sh" build-tsan -DORVI_TSAN=ON
cd "$top/build-tsan"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --output-on-failure -j "${ORVI_JOBS:-$(nproc)}"
