#!/usr/bin/env bash
# Export PNG (F2) as a user's files see it: numbered names that never take the
# place of a file, PNG files that an independent decoder reads (pngcheck,
# netpbm), and the view in their text chunks, which orvi render draws again to
# the same pixels, on a true-colour and on a palette screen.
#   bash check_files_export.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
for tool in pngcheck pngtopnm cmp; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

for screen in 640x480x24 640x480x8; do
  dir="$work/$screen"
  mkdir "$dir"
  cd "$dir" || exit 1
  echo "a file of the user's" > Mand-0001.png
  # The first image, F2, a zoom (Magnify and a wheel notch), F2 again.
  printf '%s\n' 'wait 5' 'click 100 100' 'wait 20' 'key f2' 'wait 10' 'key ramiga+u' 'wait 20' \
    'move 120 90' 'wheel away' 'wait 20' 'key f2' 'wait 10' 'quit' > script
  "$orvi" --headless --clock fast --exit-after-script --screen "$screen" --script script \
    > console.txt 2>&1 || bad "$screen: the run failed: $(tail -3 console.txt)"
  [ "$(cat Mand-0001.png)" = "a file of the user's" ] || bad "$screen: Mand-0001.png was replaced"
  for n in 2 3; do
    png=Mand-000$n.png
    [ -s "$png" ] || { bad "$screen: no $png"; continue; }
    pngcheck -q "$png" > /dev/null || bad "$screen: pngcheck refuses $png: $(pngcheck "$png")"
    pngtopnm "$png" > "$n.ppm" 2> /dev/null || bad "$screen: netpbm cannot read $png"
    "$orvi" render -q "$png" -o "again$n.png" --screen-depth "${screen##*x}" 2> render.log ||
      bad "$screen: orvi render refused $png: $(cat render.log)"
    pngtopnm "again$n.png" > "again$n.ppm" 2> /dev/null
    cmp -s "$n.ppm" "again$n.ppm" || bad "$screen: $png rendered again differs from it"
  done
  [ -e Mand-0004.png ] && bad "$screen: more files than exports"
  ls -A | grep -q '^\.' && bad "$screen: a temporary file was left: $(ls -A)"
done
[ "$failures" -eq 0 ] && echo "PASS: numbered exports beside the user's file, read by pngcheck and netpbm, rendered again to the same pixels"
exit "$failures"
