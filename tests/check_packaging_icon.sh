#!/usr/bin/env bash
# The desktop window has the program's own icon (_NET_WM_ICON): the 64 x 64
# image of the set the package installs, pixel for pixel, whether the program
# runs installed (cmake --install into a private prefix) or as built.
#   bash check_packaging_icon.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"
prefix=$(mktemp -d)
# The program is asked twice to close, which ends it at once, and is waited for
# before the X server goes (a program whose display vanishes may not end).
end_program() {
  [ -n "$opid" ] || return 0
  kill "$opid" 2> /dev/null
  sleep 0.2
  kill "$opid" 2> /dev/null
  for _ in $(seq 50); do kill -0 "$opid" 2> /dev/null || break; sleep 0.1; done
  kill -9 "$opid" 2> /dev/null
  wait "$opid" 2> /dev/null
  opid=""
}
trap 'end_program; rm -rf "$prefix"; desktop_cleanup' EXIT
cmake --install "$(dirname "$orvi")" --prefix "$prefix" > "$prefix.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$prefix.log")"
rm -f "$prefix.log"
icon=$prefix/share/orvi/window.bmp
[ -s "$icon" ] || fail "no share/orvi/window.bmp installed"

# The icon's pixels as _NET_WM_ICON holds them: width, height, then 0xAARRGGBB.
expected=$(bmptopnm "$icon" 2> /dev/null | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, width, height, maxval, pixels = data.split(maxsplit=4)
pixels = data[len(data) - int(width) * int(height) * 3:]
values = [int(width), int(height)] + [0xFF000000 | pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]
                                      for i in range(0, len(pixels), 3)]
print(", ".join(map(str, values)))')

window_icon() { xprop -id "$wid" -notype 32c _NET_WM_ICON 2> /dev/null | sed -n 's/^_NET_WM_ICON = //p'; }
# The icon is set once the window's renderer is made, a moment after the window
# shows (longer in a sanitized build).
icon_set() { for _ in $(seq 50); do [ -n "$(window_icon)" ] && return; sleep 0.1; done; }
desktop_start "$prefix/bin/orvi"
icon_set
[ "$(window_icon)" = "$expected" ] || fail "the installed program's window icon: $(window_icon | cut -c1-80)"
end_program
desktop_launch "$orvi"
[ -n "$wid" ] || fail "no desktop window for the program as built"
icon_set
[ "$(window_icon)" = "$expected" ] || fail "the built program's window icon: $(window_icon | cut -c1-80)"
echo "ok"
