#!/usr/bin/env bash
# Times continuous zoom as a user meets it: the desktop window on a private Xvfb
# server, the drawing area dragged to 1024 x 768, Shift and the left button held
# over its centre for a few seconds, on the start view and in seahorse valley
# (8.2e3 pixels a unit, count 256). Prints the images a second that the status
# line reports at the end of each hold, and the load. The same views' images
# alone and with the zoom's steps are timed by scripts/bench.sh --benchmark_filter=zoom.
#   scripts/bench_zoom.sh [path-to-orvi] [seconds held]
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
orvi=$(realpath "${1:-$top/build/orvi}")
hold=${2:-4}
# shellcheck source=screenshot.sh
source "$top/scripts/screenshot.sh"
work=$(mktemp -d)
trap 'x_stop; rm -rf "$work"' EXIT
cd "$work" || exit 1
x_start || { echo "no X server"; exit 1; }
orvi_start "$orvi" "$work/orvi.log" --screen 1100x850x24 || { echo "no desktop window"; exit 1; }
start_first_image "$work/first.png" || { echo "no first image"; exit 1; }
# The size gadget from 345 x 272 to 1046 x 789: an area of 1024 x 768.
at 336 266; xdotool mousedown 1
at 700 500; at 1045 788
sleep 0.2
xdotool mouseup 1
await_title '^Orvi: Image complete' 100 || { echo "the resized image did not end"; exit 1; }

# Holds Shift and the left button at the area's centre; the pace the title gives.
zoom() {
  at 516 395
  xdotool keydown Shift_L mousedown 1
  sleep "$hold"
  local pace
  pace=$(title | sed -nE 's/.*Continuous zoom in, ([0-9]+) images a second.*/\1/p')
  xdotool mouseup 1 keyup Shift_L
  echo "  $1: ${pace:-?} images a second ($(title | sed -nE 's/.*(magnification [0-9.e]+).*/\1/p') at the end)"
  sleep 0.5
}
echo "continuous zoom, drawing area 1024 x 768, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
zoom "the start view"
perl -e 'my $f = 8.2e3; my $b = pack("d>5NN", 512 + 0.745 * $f, 384 - 0.11 * $f, 512, 384, $f, 256, 2);
  open(my $o, ">", "Mand.prm") or die; binmode $o; print $o $b;'
xdotool keydown Control_R; sleep 0.1; xdotool key n; xdotool keyup Control_R
await_title '^Orvi: Image complete.*magnification 8200' 100 || { echo "the seahorse view did not load"; exit 1; }
zoom "seahorse valley"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
