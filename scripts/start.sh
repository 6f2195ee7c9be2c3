#!/usr/bin/env bash
# Sets up, builds and starts the explorer: in a desktop window where there is a
# display, else the headless demo. Extra arguments go to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Only what the program needs to build and run: the tests are scripts/test.sh's
# (it installs and builds the rest). The first build takes a while, and a silent
# terminal looks like a hang.
"$top/scripts/setup.sh" build
echo "Building build/orvi (the first time takes a minute or two)..."
ORVI_TARGET=orvi "$top/scripts/build.sh" build -DBUILD_TESTING=OFF > /dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/orvi" "$@"
else
  echo "No display found: running the headless demo (files are written to $PWD)."
  exec "$top/build/orvi" --demo "$@"
fi
