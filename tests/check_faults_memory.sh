#!/usr/bin/env bash
# Real memory shortage (ulimit -v) at three points of a run on an 8000 x 6000
# screen, each with its clear message and nothing lost: a screen that cannot be
# had ends the start with one line; a drawing window that cannot grow to the
# whole screen keeps its size, says so, and the saves are of the window it has;
# a screenshot that cannot be made says so and leaves no file; the desktop
# window too, under Xvfb. The headless runs are held to one processor, so that
# the limits do not move with the number of worker threads.
# scripts/memory_sweep.sh sweeps the limits in full.
#   bash check_faults_memory.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
if ldd "$orvi" | grep -q libasan; then
  echo "SKIP: AddressSanitizer reserves more address space than these limits"
  exit 0
fi
work=$(mktemp -d)
# shellcheck source=x_session.sh
. "$(dirname "$0")/x_session.sh"
trap 'x_stop; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run LIMIT_MB: the session under that limit, in a folder of its own.
run() {
  dir=$work/$1
  mkdir "$dir"
  printf 'wait 5\nclick 100 100\nwait 10\nresize 8000 6000\nwait 10\nmenu 0 2\nwait 10\nscreenshot shot.png\nwait 10\nquit\n' \
    > "$dir/script.txt"
  (cd "$dir" && ulimit -v $(($1 * 1024)) &&
    timeout 300 taskset -c 0 "$orvi" --headless --clock fast --exit-after-script \
      --screen 8000x6000x24 --script script.txt > out.txt 2> err.txt)
  status=$?
}
# The drawing area a saved BMP holds.
area() { od -An -tu4 -j18 -N8 "$1" | awk '{ print $1 "x" $2 }'; }

run 120
[ "$status" -eq 1 ] && [ "$(cat "$dir/err.txt")" = "orvi: not enough memory for a screen of 8000 x 6000 x 24" ] ||
  bad "no screen: exit $status and: $(head -3 "$dir/err.txt")"

run 400
[ "$status" -eq 0 ] || bad "no room for the window: exit $status: $(head -3 "$dir/err.txt")"
grep -qx "orvi: not enough memory for a window of 8000 x 6000: it keeps its size" "$dir/err.txt" ||
  bad "no room for the window, and it said: $(head -3 "$dir/err.txt")"
[ -s "$dir/Mand.bmp" ] && [ "$(area "$dir/Mand.bmp")" = 323x251 ] ||
  bad "no room for the window: Mand.bmp is not of the window it kept"

run 580
[ "$status" -eq 0 ] || bad "no room for the screenshot: exit $status: $(head -3 "$dir/err.txt")"
[ "$(area "$dir/Mand.bmp")" = 7978x5979 ] || bad "the whole-screen window's Mand.bmp is not 7978x5979"
grep -qx "orvi: script line 8 (screenshot shot.png): not enough memory for the picture shot.png" \
  "$dir/err.txt" || bad "no room for the screenshot, and it said: $(head -3 "$dir/err.txt")"
[ "$(cd "$dir" && ls)" = "$(printf 'Mand.bmp\nerr.txt\nout.txt\nscript.txt')" ] ||
  bad "files left beside the saves: $(cd "$dir" && ls | tr '\n' ' ')"

# The desktop window on an X server of its own, the limit on the program alone:
# where the graphics driver has no room SDL draws in software (the driver would
# crash), and a window whose pixels have no room is refused with a line (the X
# library would end the run without one).
desktop() {  # LIMIT_MB SCREEN
  dir=$work/desktop-$1
  mkdir "$dir"
  printf 'wait 5\nclick 100 100\nwait 10\nmenu 0 2\nwait 10\nquit\n' > "$dir/script.txt"
  (cd "$dir" && timeout 120 bash -c \
    'ulimit -v $(($1 * 1024)) && exec "$2" --clock fast --exit-after-script --screen "$3" --script script.txt' \
    sh "$1" "$orvi" "$2" > out.txt 2> err.txt)
  status=$?
}
x_start || bad "no X server for the desktop runs"
desktop 600 1024x768x24
[ "$status" -eq 0 ] && grep -q "^orvi: Saved Mand.bmp (323 x 251)" "$dir/err.txt" ||
  bad "the desktop under 600 MB: exit $status and: $(head -3 "$dir/err.txt")"
desktop 300 8000x6000x24
[ "$status" -eq 1 ] && grep -qx "orvi: not enough memory for a desktop window of 8000 x 6000" "$dir/err.txt" ||
  bad "a desktop window with no room: exit $status and: $(head -3 "$dir/err.txt")"

[ "$failures" -eq 0 ] && echo "PASS: no screen, no room for the window, the screenshot or the desktop's drivers: each said so"
exit "$failures"
