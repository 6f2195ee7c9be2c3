#!/usr/bin/env bash
# Full screen on a desktop with a window manager (a private Xvfb server with
# openbox, which full-screen requests need): F11 fills the 1280 x 1024 display
# with the 640 x 480 screen at twice its size, a click lands on the screen pixel
# shown under it (the start click), the status line shows in the bar below the
# screen, F11 gives the window back its size and Alt+Enter fills the display
# again.
#   bash check_desktop_fullscreen.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
# shellcheck source=../scripts/screenshot.sh
source "$2/scripts/screenshot.sh"
x_tools Xvfb xdotool xwd convert compare openbox

work=$(mktemp -d)
wm=""
trap 'x_stop; [ -n "$wm" ] && kill "$wm" 2> /dev/null; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
fail() {
  echo "FAIL: $*"
  [ -s "$work/orvi.log" ] && sed 's/^/  orvi: /' "$work/orvi.log"
  exit 1
}
size() { xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}'; }
await_size() {
  for _ in $(seq 50); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  echo "  the window is $(size)"
  return 1
}

x_start || fail "no X server"
openbox --sm-disable > "$work/openbox.log" 2>&1 &
wm=$!
sleep 1
cd "$work" || fail "no work folder"
orvi_start "$orvi" "$work/orvi.log" --screen 640x480x24 || fail "no desktop window"
await_stable "$AREA0" "$work/colours.png" 100 || fail "no colour display"
xdotool windowactivate --sync "$WID" > /dev/null 2>&1
await_size 640x480 || fail "the window does not open at the screen's size"

xdotool key F11
await_size 1280x1024 || fail "F11 did not fill the display"
sleep 0.3
# The screen at twice its size, 32 pixels below the display's top: the start click
# at screen 172, 200, and the colour display gives way to the first image.
grab "$work/full.png" 1280x960+0+32
convert "$work/full.png" -sample 50% -crop "$AREA0" +repage "$work/halved.png"
[ "$(differing "$work/halved.png" "$work/colours.png")" = 0 ] || fail "the full screen does not show the screen at twice its size"
xdotool mousemove --window "$WID" $((2 * 172 + 1)) $((32 + 2 * 200 + 1))
xdotool click 1
changed=""
for _ in $(seq 100); do
  grab "$work/full.png" 1280x960+0+32
  convert "$work/full.png" -sample 50% -crop "$AREA0" +repage "$work/halved.png"
  [ "$(differing "$work/halved.png" "$work/colours.png")" != 0 ] && { changed=1; break; }
  sleep 0.1
done
[ -n "$changed" ] || fail "the click in full screen did not start the first image"
# With no title to show it, the status line is in the bar below the screen; the
# bar above stays black.
convert -size 1280x32 xc:black "$work/black.png"
shown=""
for _ in $(seq 50); do
  grab "$work/below.png" 1280x32+0+992
  [ "$(differing "$work/below.png" "$work/black.png")" -gt 100 ] && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "no status line in the bar below the screen"
grab "$work/above.png" 1280x32+0+0
[ "$(differing "$work/above.png" "$work/black.png")" = 0 ] || fail "the bar above the screen is not black"

xdotool key F11
await_size 640x480 || fail "F11 did not give the window its size back"
xdotool key alt+Return
await_size 1280x1024 || fail "Alt+Enter did not fill the display"
echo "PASS: F11 and Alt+Enter switch full screen, which shows the screen scaled, takes clicks on it and the status line below it"
