#!/usr/bin/env bash
# The browser build's files, written by the same program under node: a scripted
# run on a palette and a true-colour screen saves every file and two screenshots,
# and another saves an image of power 2.1 at count 256 (the polar kernel, whose
# functions are the program's own); each of its own files is the native build's,
# byte for byte, and every file opens in netpbm's decoders
# (the PNG screenshot, stored rather than deflated, shows what the BMP one does).
#   bash check_files.sh <orvi_node.js> <native orvi>
set -uo pipefail
node_orvi=$(realpath "$1")
native=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

cat > "$work/session.txt" << 'EOF_SCRIPT'
wait 40
start
wait 10
menu Project/Save Image (bmp)
wait 10
menu Project/Save Image (iff)
wait 10
menu Project/Save Parm
wait 10
screenshot shot.png
screenshot shot.bmp
quit
EOF_SCRIPT
cat > "$work/polar.txt" << 'EOF_SCRIPT'
wait 40
start
wait 10
menu Fractional Power/Set Increment Size to 0.1
wait 10
menu Fractional Power/Increment Fraction by Size
wait 10
menu Maximum Count/Double
wait 10
menu Maximum Count/Double
wait 10
menu Maximum Count/Double
wait 10
menu Project/Redraw(Same P)
wait 10
menu Project/Save Image (bmp)
wait 10
quit
EOF_SCRIPT

for screen in 640x480x8 640x480x24; do
  for build in node native; do
    mkdir -p "$work/$screen/$build/polar"
    cd "$work/$screen/$build" || exit 1
    if [ $build = node ]; then run=(node --no-experimental-fetch "$node_orvi"); else run=("$native"); fi
    "${run[@]}" --headless --clock fast --screen "$screen" --script "$work/session.txt" \
      > run.log 2>&1 || fail "$build run on $screen: $(cat run.log)"
    (cd polar && "${run[@]}" --headless --clock fast --screen "$screen" --script "$work/polar.txt" \
      > run.log 2>&1) || fail "$build run of power 2.1 on $screen: $(cat polar/run.log)"
  done
  cd "$work/$screen" || exit 1
  for file in native/polar/Mand*; do
    cmp -s "$file" "node/polar/$(basename "$file")" ||
      fail "$screen: the image of power 2.1 differs from the native build's"
    cmp -s "$file" "native/$(basename "$file")" && fail "$screen: the power 2.1 run drew power 2"
  done
  # The screenshots show the information window, whose processor line differs.
  for file in native/Mand*; do
    name=$(basename "$file")
    cmp -s "$file" "node/$name" || fail "$screen: $name differs from the native build's"
  done
  for file in node/Mand*.bmp node/shot.bmp; do
    bmptopnm "$file" > /dev/null 2>&1 || fail "$screen: bmptopnm cannot read $file"
  done
  [ ! -e node/Mand.iff ] || ilbmtoppm node/Mand.iff > /dev/null 2>&1 || fail "$screen: ilbmtoppm cannot read Mand.iff"
  pngtopnm node/shot.png > png.pnm 2> /dev/null || fail "$screen: pngtopnm cannot read shot.png"
  bmptopnm node/shot.bmp 2> /dev/null | cmp -s - png.pnm || fail "$screen: shot.png does not show what shot.bmp does"
  echo "$screen: $(cd node && ls -p | grep -v '/$' | grep -v run.log | tr '\n' ' ')polar/$(ls node/polar | grep -v run.log) checked"
done
exit $status
