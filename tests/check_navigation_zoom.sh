#!/usr/bin/env bash
# A zoom with the box in the real window: under Xvfb, xdotool presses the left
# button in the drawing window, drags 64 pixels to the right and releases. While
# the button is held the outline shows as the complement of the image; after the
# release Save Parm must hold the zoomed view (Factor 128 * 323 / 64 = 646).
#   bash check_navigation_zoom.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
for tool in Xvfb xdotool import; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xpid=""
opid=""
cleanup() {
  [ -n "$opid" ] && kill "$opid" 2> /dev/null
  [ -n "$xpid" ] && kill "$xpid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks a free display itself, so that parallel runs do not collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xpid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

cd "$work"
"$orvi" --screen 640x480x24 --scale 1 > "$work/orvi.log" 2>&1 &
opid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --pid "$opid" 2> /dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no desktop window: $(cat "$work/orvi.log")"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y of the window's inside

# Desktop pixel of screen position x, y as RRGGBB.
pixel() {
  import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- | tail -1 |
    grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr 'a-f' 'A-F'
}
ramiga() { xdotool keydown Control_R key "$1" keyup Control_R; }
at() { xdotool mousemove --window "$wid" "$1" "$2"; }

sleep 2                    # start-up measures the clocks, then shows the colours
at 150 150; xdotool click 1  # the start click
sleep 3                    # the first image
at 150 150; xdotool click 1  # start-up left the focus with the information window
sleep 0.5
before=$(pixel 101 100)
ramiga z                   # Changes > Zoom
sleep 0.5
at 100 100; xdotool mousedown 1
sleep 0.3
at 130 100; sleep 0.3
at 164 100; sleep 0.6
during=$(pixel 101 100)
xdotool mouseup 1
sleep 2
ramiga l                   # Project > Save Parm
sleep 1
ramiga q                   # Project > Quit
for _ in $(seq 50); do kill -0 "$opid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$opid" 2> /dev/null && fail "the program did not quit"
opid=""

[ -n "$before" ] && [ -n "$during" ] || fail "could not read the desktop's pixels"
complement=$(printf '%06X' $((0xFFFFFF - 0x$before)))
[ "$during" = "$complement" ] || fail "outline pixel $during is not the complement of $before"
[ -s Mand.prm ] || fail "Save Parm wrote no Mand.prm: $(cat "$work/orvi.log")"
factor=$(od -An -tx1 -j32 -N8 Mand.prm | tr -d ' \n')
[ "$factor" = "4084300000000000" ] || fail "Factor after the zoom is $factor, not 646.0"
echo "PASS: zoom box in the real window"
