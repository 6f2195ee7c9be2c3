#!/usr/bin/env bash
# A user's session in a real desktop window (a private Xvfb server, the sdl
# backend, xdotool's mouse and keys): the start click, Changes > Magnify with the
# right button, Right-Amiga S (right Ctrl) for Save Image (bmp), a zoom box, the
# size gadget, Project > Save Parm and the close gadget; and a quit request of
# the desktop while the colours are shown at the start. The first session, played
# first as a headless script, gives the pictures the window must show: after
# every step the test waits until the window's drawing area equals, pixel for
# pixel, the headless screenshot of that step, and the files saved are the same.
#   bash check_e2e_window.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
# shellcheck source=../scripts/screenshot.sh
source "$2/scripts/screenshot.sh"
x_tools Xvfb xdotool xwd convert compare identify
x_work
await_file() {
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 was not written"
}
# Right-Amiga with a key: the right Ctrl held around it.
ramiga() { xdotool keydown Control_R key "$1" keyup Control_R; }
# Picks item $3 (at screen height $4) of the menu whose title is at x = $2, with
# the right button pressed on the screen's title bar, as a user does.
pick() {
  at "$2" 5; xdotool mousedown 3
  at "$2" 8; at "$2" "$4"
  sleep 0.1
  xdotool mouseup 3
}
# Menu titles (left edge + 16) and item rows (13 + 9 * item + 4) from the strip's layout.
project=36 changes=392
row() { echo $((17 + 9 * $1)); }
off() { at 630 470; }  # the pointer away from the windows while a picture is taken
# Waits (at most $3 tenths of a second) until the part $1 of the window equals
# the picture $2.
await_same() {
  for _ in $(seq "$3"); do
    grab "$work/now.png" "$1" || return 1
    [ "$(differing "$2" "$work/now.png")" = 0 ] && return 0
    kill -0 "$OPID" 2> /dev/null || return 1
    sleep 0.1
  done
  echo "  the window differs from the headless run in $(differing "$2" "$work/now.png") pixels"
  return 1
}

area=423x301+4+11  # the drawing area after the size gadget's drag by 100 x 50

mkdir "$work/real" "$work/replay"
cat > "$work/replay.txt" << 'EOF'
wait 40
start
wait 10
screenshot first.png
click 200 5
wait 10
menu Changes/Magnify
wait 10
screenshot magnified.png
key ramiga+s
wait 10
menu Changes/Zoom
wait 10
move 104 61
wait 2
press left
wait 2
move 114 61
wait 2
move 134 61
wait 2
move 164 61
wait 2
move 204 61
wait 2
release left
wait 10
screenshot zoomed.png
resize 445 322
wait 10
screenshot resized.png
menu Project/Save Parm
wait 10
quit
EOF
expected=$work/replay
cd "$expected"
"$orvi" --headless --clock fast --screen 640x480x24 --script "$work/replay.txt" > "$work/replay.log" 2>&1 ||
  fail "the headless run failed"
for step in first magnified zoomed; do convert $step.png -crop "$AREA0" +repage $step-area.png; done
convert resized.png -crop "$area" +repage resized-area.png
# Every step changed the picture, and the zoom box of 100 pixels on the 323-pixel
# area scaled the twice magnified start view (128 pixels a unit) by 3.23.
[ "$(differing first-area.png magnified-area.png)" != 0 ] || fail "Magnify changed nothing in the headless run"
[ "$(differing magnified-area.png zoomed-area.png)" != 0 ] || fail "the zoom box changed nothing in the headless run"
factor=$(od -An -tf8 --endian=big -j32 -N8 Mand.prm | tr -d ' ')
awk -v f="$factor" 'BEGIN { d = f - 128 * 2 * 323 / 100; exit !(d < 1e-9 && d > -1e-9) }' ||
  fail "the headless run's Factor is $factor, not 826.88"

x_start || fail "no X server"
cd "$work/real"
orvi_start "$orvi" "$work/real.log" --screen 640x480x24 || fail "no desktop window"

start_first_image "$work/first.png" || fail "the first image did not appear"
await_same "$AREA0" "$expected/first-area.png" 50 || fail "the first image is not the headless one"

at 200 5; xdotool click 1  # the drawing window's title bar: it becomes active
pick changes $changes 4 "$(row 4)"  # Magnify
off
await_same "$AREA0" "$expected/magnified-area.png" 100 || fail "Magnify did not draw the magnified view"

ramiga s
await_file Mand.bmp

pick changes $changes 0 "$(row 0)"  # Zoom
sleep 0.3
# The box's corners are where the pointer is when the program reads the press
# and the release: a user holds still a moment at each, and so does the test
# (and the headless script gives each of its lines ticks of their own).
at 104 61; sleep 0.1
xdotool mousedown 1
sleep 0.1
for x in 114 134 164 204; do at "$x" 61; sleep 0.05; done
xdotool mouseup 1
sleep 0.1
off
await_same "$AREA0" "$expected/zoomed-area.png" 100 || fail "the zoom box did not draw the zoomed view"

# The size gadget at the bottom right of the 345 x 272 window.
at 336 266; xdotool mousedown 1
at 386 291; at 436 316
sleep 0.1
xdotool mouseup 1
off
await_same "$area" "$expected/resized-area.png" 100 || fail "the resized window does not show the view"

pick project $project 4 "$(row 4)"  # Save Parm
await_file Mand.prm

at 5 5; xdotool click 1  # the close gadget
x_ended "$OPID" 100 || fail "the close gadget did not end the program"
OPID=""
[ "$status" -eq 0 ] || fail "exit code $status"

[ "$(identify -format '%wx%h' Mand.bmp)" = 323x251 ] || fail "Mand.bmp is $(identify -format '%wx%h' Mand.bmp), not 323x251"
[ "$(differing Mand.bmp "$expected/magnified-area.png")" = 0 ] || fail "Mand.bmp is not the magnified image"
cmp -s Mand.bmp "$expected/Mand.bmp" || fail "Mand.bmp differs from the headless run's"
[ "$(stat -c %s Mand.prm)" -eq 48 ] || fail "Mand.prm is not 48 bytes long"
cmp -s Mand.prm "$expected/Mand.prm" || fail "Mand.prm differs from the headless run's"
# A quit request of the desktop at the start (the window's close button; SDL
# turns a polite kill into the same) ends the program: the close the colour
# display reads only starts the first image, as the close gadget's does there,
# but the request stands until the program has ended.
mkdir "$work/early"
cd "$work/early"
orvi_start "$orvi" "$work/early.log" --screen 640x480x24 || fail "no desktop window the second time"
await_stable "$AREA0" "$work/colours.png" 100 || fail "no colour display the second time"
kill -TERM "$OPID"
x_ended "$OPID" 50 || fail "a quit request at the colour display did not end the program"
OPID=""
[ "$status" -eq 0 ] || fail "after a quit request at the colour display the exit code is $status"
grep -q "were not released" "$work/early.log" && fail "the run closed at the start left memory behind"

echo "PASS: menus, shortcut, zoom box, size gadget, Save Parm and close gadget in the real window show and save what the headless run does; a quit request at the start ends the program"
