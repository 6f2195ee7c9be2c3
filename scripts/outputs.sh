#!/usr/bin/env bash
# Writes a fixed set of the program's outputs into a folder: images, parameter
# files and screenshots of scripted sessions on every kind of screen, and renders
# of each kind. Two builds that should compute, draw and write the same bits are
# compared with `diff -r` of two such folders:
#   scripts/outputs.sh OLD/orvi before/ && scripts/outputs.sh build/orvi after/ &&
#   diff -r before after
#   scripts/outputs.sh ORVI OUTDIR
set -euo pipefail
orvi=$(realpath "$1")
out=$2
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One session: start, save everything, then zoom box, Magnify, Reduce, Restore,
# powers, counts, palette and fractional powers, with a screenshot after each.
session_script() {
  cat << 'S'
wait 5
start
wait 20
menu Project/Save Image (bmp)
wait 10
menu Project/Save Image (iff)
wait 10
menu Project/Save Parm
wait 10
screenshot s01.png
menu Changes/Zoom
wait 5
move 60 80
wait 2
press left
wait 2
move 80 80
wait 2
move 110 95
wait 2
release left
wait 20
screenshot s02.png
menu Changes/Magnify
wait 20
screenshot s03.png
menu Changes/Reduce
wait 10
menu Changes/Reduce
wait 20
screenshot s04.png
menu Changes/Restore
wait 20
screenshot s05.png
menu Changes/Power Up
wait 20
screenshot s06.png
menu Changes/Power Up
wait 10
menu Maximum Count/Double
wait 10
menu Project/Redraw(Same P)
wait 20
screenshot s07.png
menu Changes/Palette
wait 10
menu Project/Redraw(Same P)
wait 20
screenshot s08.png
menu Changes/Power Up
wait 10
menu Changes/Power Up
wait 10
menu Changes/Power Up
wait 10
menu Changes/Power Up
wait 10
menu Project/Redraw(Same P)
wait 20
screenshot s09.png
menu Changes/Power Down
wait 10
menu Changes/Power Down
wait 10
menu Changes/Power Down
wait 10
menu Changes/Power Down
wait 10
menu Changes/Power Down
wait 10
menu Fractional Power/Set Increment Size to 0.1
wait 10
menu Fractional Power/Increment Fraction by Size
wait 10
menu Fractional Power/Increment Fraction by Size
wait 10
menu Fractional Power/Increment Fraction by Size
wait 10
menu Fractional Power/Increment Fraction by Size
wait 10
menu Fractional Power/Increment Fraction by Size
wait 10
menu Project/Redraw(Same P)
wait 20
screenshot s10.png
menu Project/Save Image (bmp)
wait 10
menu Project/Save Parm
wait 10
resize 300 220
wait 20
screenshot s11.png
menu Maximum Count/Increase by 8
wait 10
menu Project/Save Image (iff)
wait 10
menu Project/Save Image (bmp)
wait 10
quit
S
}
session_script > "$work/session.txt"
for screen in 1024x768x24 800x600x8 640x480x4 640x480x5 600x480x6 512x400x7 \
              320x240x16 700x500x32 640x480x15; do
  dir="$out/session-$screen"
  mkdir -p "$dir"
  (cd "$dir" && "$orvi" --headless --clock fast --screen "$screen" \
     --script "$work/session.txt" --exit-after-script > /dev/null 2> run.log) ||
    echo "session $screen ended badly: $(cat "$dir/run.log")" >&2
  rm -f "$dir/run.log"
done

# The demo.
mkdir -p "$out/demo"
(cd "$out/demo" && "$orvi" --demo > /dev/null 2>&1) || echo "the demo ended badly" >&2

# Renders of the start view and of a zoomed one.
r() { "$orvi" render -q "$@" 2> "$work/render.log" || echo "render $*: $(cat "$work/render.log")" >&2; }
cd "$work"
printf 'wait 5\nstart\nwait 20\nmenu Project/Save Parm\nwait 10\nquit\n' > start.txt
"$orvi" --headless --clock fast --script start.txt --exit-after-script > /dev/null 2>&1 || true
mv Mand.prm start.prm
printf 'wait 5\nstart\nwait 20\nmenu Changes/Zoom\nwait 5\nmove 62 144\nwait 2\npress left\nwait 2\nmove 68 146\nwait 2\nmove 76 150\nwait 2\nrelease left\nwait 20\nmenu Changes/Magnify\nwait 20\nmenu Maximum Count/Double\nwait 20\nmenu Project/Save Parm\nwait 10\nquit\n' > view.txt
"$orvi" --headless --clock fast --script view.txt --exit-after-script > /dev/null 2>&1 || true
mv Mand.prm view.prm
r view.prm -o "$out/r-view.png" --size 900x700
r start.prm -o "$out/r-start.png" --size 640x480
r start.prm -o "$out/r-start.bmp" --size 320x200 --count 200
r start.prm -o "$out/r-start8.bmp" --size 333x222 --screen-depth 8
r start.prm -o "$out/r-start.iff" --size 400x300 --screen-depth 6
r start.prm -o "$out/r-pal.png" --size 300x200 --palette 3
r start.prm -o "$out/r-super.png" --size 200x150 --supersample 3
r start.prm -o "$out/r-big.png" --size 3000x2000 --count 100
r "$out/r-view.png" -o "$out/r-again.png" --size 500x400
r start.prm -o "$out/r-power.png" --size 300x200 --power 2.5
r view.prm -o "$out/r-smooth.png" --size 300x200 --colouring smooth
r start.prm -o "$out/r-start16.bmp" --size 300x200 --screen-depth 16
mkdir -p "$out/zoom"
r start.prm --to view.prm --frames 6 --size 160x120 -o "$out/zoom/z.png"
r start.prm --to view.prm --frames 6 --frames 2:3 --size 160x120 -o "$out/zoom/part.png"
echo "outputs in $out: $(find "$out" -type f | wc -l) files"
