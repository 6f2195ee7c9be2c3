#!/usr/bin/env bash
# A zoom movie from the first image to 10^300 pixels a unit, longer than the
# test suite's: FRAMES frames of WxH about a point where the set spirals at
# every depth (i, two fifths of a pixel off at the end), rendered with a
# video, played through by ffprobe (every frame decoded), CHECKS frames chosen
# at random (and the last) checked against brute force in MPFR by
# build/tests/deep_check (every 2nd row), frame k rendered alone compared
# byte for byte. Prints what it saw and the time each part took.
#   scripts/deep_movie.sh [BUILD] [FRAMES] [WxH] [CHECKS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
frames=${2:-300}
size=${3:-320x240}
checks=${4:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
orvi=$build/orvi
echo "load: $(uptime)"

# The first image's view as Save Parm keeps it: the origin at the centre pixel
# (161, 125) of the window, 128 pixels a unit, count 32, power 2.
python3 -c "
import struct, sys
sys.stdout.buffer.write(struct.pack('>5d2i', 161, 125, 161, 125, 128, 32, 2))" > Mand.prm
# i + (0.3 + 0.2 i) / 10^300: 0.3 and 0.2 pixels off the spiral's centre.
re="3e-301"
im="1.$(printf '%0300d' 0)2"
start=$(date +%s.%N)
"$orvi" render --centre "$re" "$im" --magnification 1e300 --count 2000 --size "$size" -o end.png -q
mkdir z
"$orvi" render Mand.prm --to end.png --frames "$frames" --size "$size" -o z/f.png --video z.mp4 -q
rendered=$(date +%s.%N)
echo "rendered $frames frames of $size in $(python3 -c "print(round($rendered - $start, 1))") s"
played=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 z.mp4)
echo "ffprobe decodes $played frames of z.mp4 ($(ffprobe -v error -show_entries format=duration -of csv=p=0 z.mp4) s)"
[ "$played" = "$frames" ] || { echo "the movie has $played frames, not $frames"; exit 1; }
last=$(printf 'z/f%05d.png' $((frames - 1)))
cmp -s "$last" end.png || { echo "the last frame is not the end view's render"; exit 1; }

mapfile -t picked < <(shuf -i 0-$((frames - 2)) -n "$checks" | sort -n)
files=()
for k in "${picked[@]}"; do files+=("$(printf 'z/f%05d.png' "$k")"); done
files+=("$last")
"$build/tests/deep_check" --every 2 "${files[@]}"
checked=$(date +%s.%N)
echo "checked ${#files[@]} frames in $(python3 -c "print(round($checked - $rendered, 1))") s"

k=${picked[-1]}
mkdir part
"$orvi" render Mand.prm --to end.png --frames "$frames" --frames "$k:$k" --size "$size" \
  -o part/f.png -q
name=$(printf 'f%05d.png' "$k")
cmp -s "part/$name" "z/$name" || { echo "frame $k rendered alone differs"; exit 1; }
echo "frame $k rendered alone: the same bytes"
