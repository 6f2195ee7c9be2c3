# Sourced by the shell tests that drive the program in a real desktop window: a
# private Xvfb server (it picks a free display, so parallel runs do not collide),
# the program with the sdl backend in a temporary folder, its window's position,
# and a desktop pixel reader. Sets work, xpid, opid, wid, X and Y; cleans up on exit.
#   . desktop_session.sh; desktop_start ORVI OPTIONS...

for tool in Xvfb xdotool import od; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xpid=""
opid=""
desktop_cleanup() {
  [ -n "$opid" ] && kill "$opid" 2> /dev/null
  [ -n "$xpid" ] && kill "$xpid" 2> /dev/null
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
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xpid=$!
  # The number is complete once its line ends (a display of two digits may be read
  # half written otherwise), and the server answers once it is up.
  for _ in $(seq 100); do [ "$(wc -l < "$work/display")" -ge 1 ] && break; sleep 0.1; done
  [ "$(wc -l < "$work/display")" -ge 1 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
  # On a loaded machine the server may take seconds before it takes clients.
  local up=""
  for _ in $(seq 200); do xdotool getdisplaygeometry > /dev/null 2>&1 && { up=1; break; }; sleep 0.1; done
  [ -n "$up" ] || fail "Xvfb does not answer"
  cd "$work" || fail "no work folder"
  desktop_launch "$orvi" "$@"
  # A loaded machine's server may still refuse a client for a moment: one more try.
  if [ -z "$wid" ] && grep -q "no display available" "$work/orvi.log"; then
    sleep 1
    desktop_launch "$orvi" "$@"
  fi
  [ -n "$wid" ] || fail "no desktop window"
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y of the window's inside
}

# The desktop pixel at screen position x, y as RRGGBB.
pixel() {
  import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- 2> /dev/null | tail -1 |
    grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr 'a-f' 'A-F'
}
