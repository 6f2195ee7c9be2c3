#!/usr/bin/env bash
# The README's batch example, run as it stands there (its script and its command
# line, taken from the README) on a Mand.prm of a zoomed view: the BMP is the
# whole window less its borders, an image decoder reads it, and the part of it
# around the middle is the picture a desktop-sized window draws of that view.
#   bash check_e2e_batch.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
readme=$(realpath "$2")/README.md
for tool in convert compare identify; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
headless() { "$orvi" --headless --clock fast "$@" > run.log 2>&1 || fail "orvi $*: $(cat run.log)"; }

# A view with detail in the middle: the first image zoomed by a 40-pixel box on
# the edge of the set, saved as Mand.prm.
cat > zoom.txt << 'EOF'
wait 40
start
wait 10
menu Changes/Zoom
wait 10
move 90 185
wait 2
press left
wait 2
move 110 185
wait 2
move 130 185
wait 2
release left
wait 10
menu Project/Save Parm
wait 10
quit
EOF
headless --screen 640x480x24 --script zoom.txt
[ -s Mand.prm ] || fail "no Mand.prm to start from"

# The README's example: its script block and its command line.
sed -n '/^    # batch.txt$/,/^    quit$/s/^    //p' "$readme" > batch.txt
command=$(grep -m1 '^    build/orvi --headless .*--script batch.txt$' "$readme" | sed 's/^ *build\/orvi //')
grep -q '^resize' batch.txt && [ -n "$command" ] || fail "the README has no batch example"
read -ra options <<< "$command"
headless "${options[@]}"
[ -s Mand.bmp ] || fail "the batch run wrote no Mand.bmp: $(cat run.log)"
mv Mand.bmp big.bmp

# The size the README gives: the 3000 x 2000 window less borders 4 + 18 and 11 + 10.
size=$(identify -format '%m %wx%h' big.bmp 2> /dev/null)
[[ "$size" =~ ^BMP[0-9]?\ 2978x1979$ ]] || fail "Mand.bmp is '$size', not a 2978x1979 BMP"
convert big.bmp big.png || fail "ImageMagick cannot decode Mand.bmp"

# The same view in a window of 346 x 272 (inner 324 x 251). A resize keeps the
# middle of the area where it was, so this window's pixel grid is that of the big
# one moved by (2978 - 324) / 2 and (1979 - 251) / 2 whole pixels.
cat > small.txt << 'EOF'
click 100 100
wait 10
menu Project/Load Parm
wait 10
resize 346 272
wait 10
menu Project/Save Image (bmp)
wait 10
quit
EOF
headless --screen 640x480x24 --script small.txt
[ "$(identify -format '%wx%h' Mand.bmp)" = 324x251 ] || fail "the small window's image is not 324x251"
[ "$(identify -format '%k' Mand.bmp)" -gt 8 ] || fail "the view has too little detail to compare"
convert big.png -crop 324x251+1327+864 +repage middle.png
diff=$(compare -metric AE middle.png Mand.bmp null: 2>&1)
[ "$diff" = 0 ] || fail "the middle of the big image differs from the small window's image in $diff pixels"
echo "PASS: the README's batch example writes a 2978x1979 BMP of the loaded view"
