#!/usr/bin/env bash
# The desktop program whose X server goes away under it (the server killed,
# alone or just after a SIGTERM to the program, as a desktop session's end may
# do): it must end within a few seconds, not wait for the gone display for ever.
# The moment the X library notices is a race, so the scene is played several
# times, the program's start seen by its window before the server goes.
#   bash check_faults_display.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
work=$(mktemp -d)
# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
x_tools Xvfb xdotool
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; x_stop; rm -rf "$work"' EXIT
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

for try in 1 2 3 4 5 6; do
  x_start || { bad "try $try: no X server"; continue; }
  # The desktop's libraries keep a few bytes to the end (see the desktop tests).
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$orvi" --screen 640x480x8 > "$work/console.txt" 2>&1 &
  pid=$!
  timeout 20 xdotool search --sync --name '^Orvi' > /dev/null || bad "try $try: no desktop window"
  [ $((try % 2)) -eq 0 ] && kill -TERM "$pid"
  x_stop
  for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2> /dev/null; then
    bad "try $try: the program still runs 5 s after its X server went: $(tail -2 "$work/console.txt")"
    kill -9 "$pid"
  fi
  wait "$pid" 2> /dev/null
  pid=""
done
[ "$failures" -eq 0 ] && echo "PASS: six times the X server went, and the program ended each time"
exit "$failures"
