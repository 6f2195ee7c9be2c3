#!/usr/bin/env bash
# A zoom with the box in the real window: under Xvfb, xdotool presses the left
# button in the drawing window, drags 64 pixels to the right and releases. While
# the button is held the outline shows as the complement of the image; after the
# release Save Parm must hold the zoomed view (Factor 128 * 323 / 64 = 646).
#   bash check_navigation_zoom.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"
desktop_start "$orvi" --screen 640x480x24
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
