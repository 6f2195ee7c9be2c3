#!/usr/bin/env bash
# The program in a real desktop window under Xvfb, driven with xdotool: the start
# click, Project > Save Image (bmp) picked with the right button, a resize with the
# size gadget, Right-Amiga L (Save Parm) and Right-Amiga Q (Quit). Checks the saved
# files, the view after the resize and that the program exits with 0. Every wait
# polls for what it waits for, within a bound.
#   bash check_core_window.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"
desktop_start "$orvi" --screen 640x480x24
# Waits up to $4 tenths of a second until the pixel at $1, $2 is $3.
await_pixel() {
  for _ in $(seq "$4"); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    kill -0 "$opid" 2> /dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "pixel $1,$2 is $(pixel "$1" "$2"), not $3 (waiting for $5)"
}
# Waits until a file has been completed (the host writes it beside and renames it).
await_file() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 was not written"
}
at() { xdotool mousemove --window "$wid" "$1" "$2"; }
ramiga() { xdotool keydown Control_R key "$1" keyup Control_R; }
# The 8-byte big-endian double at offset $2 of file $1, in hex.
double_at() { od -An -tx1 -j"$2" -N8 "$1" | tr -d ' \n'; }

first=800201     # the colour display's first square: entry 0 of the start palette
inside=780078    # points that never escape, in the start palette
# The drawing window opens at 345 x 272 with borders 4, 11, 18, 10: its inner area
# is 323 x 251 with the origin at its centre pixel 161, 125.
await_pixel $((4 + 20 + 1)) $((11 + 2 + 1)) "$first" 150 "the colour display"
at 150 150; xdotool click 1
await_pixel $((4 + 161)) $((11 + 125)) "$inside" 100 "the first image"

# Project > Save Image (bmp) with the right button: the Project title at the left
# of the screen's title bar, its third item below it. Start-up leaves the
# information window active: a click makes the drawing window's menus the shown ones.
at 150 150; xdotool click 1
at 56 5; xdotool mousedown 3
at 60 20; at 124 35
sleep 0.2
xdotool mouseup 3
await_file Mand.bmp

# The size gadget at the bottom right corner, dragged by 100 x 50: inner 423 x 301,
# whose centre pixel 211, 150 shows the origin again.
at 336 266; xdotool mousedown 1
at 386 291; at 436 316
sleep 0.2
xdotool mouseup 1
await_pixel $((4 + 211)) $((11 + 150)) "$inside" 100 "the image after the resize"

ramiga l
await_file Mand.prm
ramiga q
x_ended "$opid" 100 || fail "the program did not quit"
opid=""
[ "$status" -eq 0 ] || fail "exit code $status"

[ "$(head -c 2 Mand.bmp)" = "BM" ] || fail "Mand.bmp is no BMP file"
size=$(od -An -tu4 -j18 -N8 Mand.bmp | tr -s ' ')
[ "$size" = " 323 251" ] || fail "Mand.bmp is$size, not 323 x 251"
[ "$(stat -c %s Mand.prm)" -eq 48 ] || fail "Mand.prm is not 48 bytes long"
x211=406a600000000000
y150=4062c00000000000
[ "$(double_at Mand.prm 0)" = "$x211" ] || fail "XCenter is $(double_at Mand.prm 0), not 211.0"
[ "$(double_at Mand.prm 8)" = "$y150" ] || fail "YCenter is $(double_at Mand.prm 8), not 150.0"
[ "$(double_at Mand.prm 16)" = "$x211" ] || fail "HWidth is $(double_at Mand.prm 16), not 211.0"
[ "$(double_at Mand.prm 24)" = "$y150" ] || fail "HHeight is $(double_at Mand.prm 24), not 150.0"
[ "$(double_at Mand.prm 32)" = 4060000000000000 ] || fail "Factor changed with the resize"
echo "PASS: start, menu pick, resize, shortcuts and Quit in the real window"
