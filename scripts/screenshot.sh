#!/usr/bin/env bash
# Makes the README's picture: the whole screen of the explorer, shown in a real
# desktop window (a private Xvfb server, the sdl backend), once its first image is
# drawn. Run from the top folder after a build:
#   scripts/screenshot.sh [path-to-orvi] [out.png]   (default build/orvi, docs/screenshot.png)
# Sourced, it gives tests/check_e2e_window.sh the very same commands: x_start,
# orvi_start, grab, at, await_stable, await_change, start_first_image, x_stop,
# and title and await_title for the window's title (the status line).
# Positions given to them are screen coordinates (the program runs at --scale 1).

# x_start and x_stop: the tests' own X server.
# shellcheck source=../tests/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/x_session.sh"

# Starts the program in the current folder (console to $LOG) and waits for its window.
#   orvi_start ORVI LOG OPTIONS...
orvi_start() {
  local orvi=$1 log=$2
  shift 2
  "$orvi" --scale 1 "$@" > "$log" 2>&1 &
  OPID=$!
  WID=""
  for _ in $(seq 200); do
    WID=$(xdotool search --onlyvisible --pid "$OPID" 2> /dev/null | head -1) || true
    [ -n "$WID" ] && return 0
    kill -0 "$OPID" 2> /dev/null || break
    sleep 0.05
  done
  echo "the program opened no desktop window" >&2
  return 1
}


# The program's desktop window as a PNG: all of it, or the part WxH+X+Y.
#   grab FILE [WxH+X+Y]
grab() {
  local crop=()
  [ -n "${2:-}" ] && crop=(-crop "$2" +repage)
  xwd -silent -id "$WID" | convert xwd:- "${crop[@]}" -strip "png:$1"
}

# The number of pixels in which two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# Moves the pointer to screen position X, Y.
at() { xdotool mousemove --window "$WID" "$1" "$2"; }

# The desktop window's title, and a wait (at most $2 tenths of a second) until it
# matches the pattern $1.
title() { xdotool getwindowname "$WID" 2> /dev/null; }
await_title() {
  for _ in $(seq "$2"); do
    title | grep -Eq "$1" && return 0
    sleep 0.1
  done
  echo "  the title is \"$(title)\""
  return 1
}

# Waits (at most $3 tenths of a second) until the part $1 of the window holds still
# and shows many colours (not an empty window), and leaves it in the file $2.
await_stable() {
  local before="$2.before"
  grab "$before" "$1" || return 1
  for _ in $(seq "$3"); do
    sleep 0.1
    grab "$2" "$1" || return 1
    if [ "$(differing "$before" "$2")" = 0 ] &&
       [ "$(identify -format "%k" "$2")" -gt 16 ]; then
      rm -f "$before"
      return 0
    fi
    mv "$2" "$before"
  done
  rm -f "$before"
  return 1
}

# Waits (at most $4 tenths of a second) until the part $1 of the window differs
# from the picture $2, and leaves the new picture in $3.
await_change() {
  for _ in $(seq "$4"); do
    grab "$3" "$1" || return 1
    [ "$(differing "$2" "$3")" != 0 ] && return 0
    kill -0 "$OPID" 2> /dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The drawing window opens at 0, 0, 345 x 272, with borders top 11, left 4:
# its drawing area at the start.
AREA0=323x251+4+11

# Waits for the colour display, clicks for the first image and waits until it is
# there (on a true-colour screen the image appears when it is complete). Leaves
# the drawing area of the first image in the file $1.
start_first_image() {
  local colours="$1.colours"
  await_stable "$AREA0" "$colours" 100 || { echo "no colour display" >&2; return 1; }
  at 172 200
  xdotool click 1
  await_change "$AREA0" "$colours" "$1" 100 || { echo "no first image" >&2; return 1; }
  rm -f "$colours"
}

main() {
  set -euo pipefail
  local top orvi out
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  orvi=$(realpath "${1:-$top/build/orvi}")
  out=$(realpath -m "${2:-$top/docs/screenshot.png}")
  work=$(mktemp -d)
  trap 'x_stop; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM  # so that a timeout too ends the X server
  x_start
  cd "$work"
  orvi_start "$orvi" "$work/orvi.log" --screen 800x600x24
  start_first_image "$work/first.png"
  at 790 590  # off the windows: the picture is what a user sees, nothing hovered
  grab "$work/screen.png"
  mkdir -p "$(dirname "$out")"
  mv "$work/screen.png" "$out"
  echo "wrote $out ($(identify -format '%wx%h' "$out"), $(stat -c %s "$out") bytes)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
