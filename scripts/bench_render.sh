#!/usr/bin/env bash
# Timed runs of orvi render, three of each, with the time each took and the share
# of it spent outside computing the images (start-up, the program's Save, the
# PNG): the full set at 8000 x 6000 and count 1024, and a zoom of 30 frames at
# 1280 x 720 from the full set to three Magnifies in. Builds the program into
# build-bench/ first; ORVI_JOBS=N sets the build's parallel jobs.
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
mkdir end zoom
printf 'wait 1\nclick 172 200\nwait 10\nmenu 2 4\nwait 10\nmenu 2 4\nwait 10\nmenu 2 4\nwait 10\nmenu 0 4\nwait 10\nquit\n' > end/s.txt
(cd end && "$dir/orvi" --headless --clock fast --script s.txt > /dev/null)
for run in 1 2 3; do
  "$dir/orvi" render Mand.prm --size "$size" --count 1024 -o full.png 2>&1 | tr '\r' '\n' | tail -1
done
for run in 1 2 3; do
  "$dir/orvi" render Mand.prm --to end/Mand.prm --frames 30 --size 1280x720 --count 1024 \
    -o zoom/z.png 2>&1 | tr '\r' '\n' | tail -1
done
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
