#!/usr/bin/env bash
# Sets up, builds and starts the explorer: in a desktop window where there is a
# display, else the headless demo. Extra arguments go to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
# Only the program: the tests are scripts/test.sh's to build. The first build
# takes a while, and a silent terminal looks like a hang.
echo "Building build/orvi (the first time takes a minute or two)..."
ORVI_TARGET=orvi "$top/scripts/build.sh" build > /dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/orvi" "$@"
else
  echo "No display found: running the headless demo (files are written to $PWD)."
  exec "$top/build/orvi" --demo "$@"
fi
