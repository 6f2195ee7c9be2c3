# Sourced by the shell tests that drive the program in a real desktop window: a
# private X server (x_session.sh's), the program with the sdl backend in a
# temporary folder, its window's position, and a desktop pixel reader. Sets work,
# opid, wid, X and Y; cleans up on exit.
#   . desktop_session.sh; desktop_start ORVI OPTIONS...

# shellcheck source=x_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

x_tools Xvfb xdotool import od

work=$(mktemp -d)
opid=""
desktop_cleanup() {
  [ -n "$opid" ] && kill "$opid" 2> /dev/null
  x_stop
  rm -rf "$work"
}
trap desktop_cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$work/orvi.log" ] && sed 's/^/  orvi: /' "$work/orvi.log"
  exit 1
}

# Starts the program and waits for its window (wid empty when none came).
desktop_launch() {
  local orvi=$1
  shift
  "$orvi" --scale 1 "$@" > "$work/orvi.log" 2>&1 &
  opid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$opid" 2> /dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 "$opid" 2> /dev/null || break
    sleep 0.1
  done
}

desktop_start() {
  local orvi=$1
  shift
  x_start 1024x768x24 || fail "no X server"
  cd "$work" || fail "no work folder"
  desktop_launch "$orvi" "$@"
  [ -n "$wid" ] || fail "no desktop window"
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y of the window's inside
}

# The desktop pixel at screen position x, y as RRGGBB.
pixel() {
  import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- 2> /dev/null | tail -1 |
    grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr 'a-f' 'A-F'
}
