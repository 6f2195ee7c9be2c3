#!/usr/bin/env bash
# The sdl backend on a real X server: the desktop window's title and scaled size,
# the mouse in screen pixels (a click at the scaled position starts the first
# image), right Ctrl and right Alt as Right-Amiga with shortcut keys (Save Image,
# Save Parm, Quit), and a run that ends in the program's own order.
#   bash check_host_machine_desktop.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
x_tools Xvfb xdotool
x_work
cd "$work"

cat > inside.sh <<'INSIDE'
set -u
orvi=$1
fail() { echo "FAIL: $*"; cat console.txt; kill "$pid" 2>/dev/null; exit 1; }
# The X and D-Bus client libraries that SDL loads keep a few hundred bytes to the
# end, in modules unloaded by then; a sanitizer build's leak check would count
# them, so it is off for this run (the program's own release check stays).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$orvi" --screen 640x480x8 --scale 2 > console.txt 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Orvi$' | head -1)
[ -n "$wid" ] || fail "no desktop window titled Orvi"
geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
[ "$geometry" = "1280x960" ] || fail "window of $geometry, not 640x480 scaled by 2"
sleep 2  # start-up: the clock measurement and the information window
# Screen pixel (172, 200), in the drawing window below the information window.
xdotool mousemove --window "$wid" 344 400 click 1
sleep 1
xdotool mousemove --window "$wid" 344 420 click 1  # the drawing window gets the focus back
sleep 0.5
xdotool keydown Control_R key s keyup Control_R
for _ in $(seq 50); do ls Mand*.bmp >/dev/null 2>&1 && break; sleep 0.2; done
ls Mand*.bmp >/dev/null 2>&1 || fail "right Ctrl with s saved no image"
xdotool keydown Alt_R key l keyup Alt_R
for _ in $(seq 50); do [ -f Mand.prm ] && break; sleep 0.2; done
[ -f Mand.prm ] || fail "right Alt with l saved no parameters"
[ "$(stat -c %s Mand.prm)" -eq 48 ] || fail "Mand.prm is not 48 bytes"
xdotool keydown Control_R key q keyup Control_R
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "right Ctrl with q did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with $status"
grep -q "were not released" console.txt && fail "the run left memory behind"

# A quit request of the desktop (the window's close button; SDL turns Ctrl-C in
# the terminal and a polite kill into the same) closes the drawing window as its
# close gadget would, and the program ends in its own order.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$orvi" --screen 640x480x8 > console.txt 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Orvi$' | head -1)
[ -n "$wid" ] || fail "no desktop window the second time"
sleep 2
xdotool mousemove --window "$wid" 172 200 click 1
sleep 1
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "a quit request of the desktop did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "after the quit request the program ended with $status"
grep -q "were not released" console.txt && fail "the closed run left memory behind"
echo "desktop checks passed"
INSIDE

x_start 1600x1200x24 || { echo "FAIL: no X server"; exit 1; }
timeout 120 bash inside.sh "$orvi"
