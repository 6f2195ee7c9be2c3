#!/usr/bin/env bash
# A timed run of orvi render: the full set at 8000 x 6000 and count 1024, three
# times, each with the time it took and the share of it spent outside computing
# the image (start-up, the program's Save, reading it back, the PNG). Builds the
# program into build-bench/ first; ORVI_JOBS=N sets the build's parallel jobs.
#   scripts/bench_render.sh [WIDTHxHEIGHT]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build-bench"
size=${1:-8000x6000}
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DORVI_BENCH=ON > "$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${ORVI_JOBS:-$(nproc)}" --target orvi > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The start view, as the program saves it after the first image: the full set.
printf 'wait 1\nclick 172 200\nwait 10\nmenu 0 4\nwait 10\nquit\n' > start.txt
"$dir/orvi" --headless --clock fast --script start.txt > /dev/null
for run in 1 2 3; do
  "$dir/orvi" render Mand.prm --size "$size" --count 1024 -o full.png 2>&1 | tr '\r' '\n' | tail -1
done
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
