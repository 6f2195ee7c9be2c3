#!/usr/bin/env bash
# The desktop window as a user meets it (a private Xvfb server, the sdl backend,
# xdotool): menus and shortcuts from the information window that start-up leaves
# active, a keypad shortcut, the status line in the window's title (a save, a
# console message, the precision warning, the line being drawn, the image's
# facts), the wheel's zoom in and out about the pointer giving the images the
# same wheel lines give in a headless script, the window resized with the screen
# scaled and the clicks still landing on the same screen pixels, a shortcut typed
# during a long image taken within a second, and a second close within two
# seconds ending the run at once.
#   bash check_desktop_window.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
for tool in Xvfb xdotool xwd convert compare perl od taskset; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
# shellcheck source=../scripts/screenshot.sh
source "$2/scripts/screenshot.sh"

work=$(mktemp -d)
trap 'x_stop; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do [ -s "$log" ] && sed "s|^|  $(basename "$log"): |" "$log"; done
  exit 1
}
await_file() {
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 was not written"
}
# Waits (at most $1 seconds) for the end of the program, which sets ended (in
# ns) and status; unless $2 is "idle", fails if the title showed the image
# complete before it.
await_end_drawing() {
  rm -f "$work/completed"
  local watcher=""
  if [ "${2:-}" != idle ]; then
    (while kill -0 "$OPID" 2> /dev/null; do
       title | grep -q '^Orvi: Image complete' && touch "$work/completed"
       sleep 0.05
     done) &
    watcher=$!
  fi
  for _ in $(seq $(($1 * 100))); do kill -0 "$OPID" 2> /dev/null || break; sleep 0.01; done
  ended=$(date +%s%N)
  if kill -0 "$OPID" 2> /dev/null; then
    echo "  the program did not end within $1 s"
    return 1
  fi
  wait "$OPID"
  status=$?
  OPID=""
  [ -n "$watcher" ] && wait "$watcher"
  [ -e "$work/completed" ] && { echo "  the image was completed first"; return 1; }
  return 0
}
# Right-Amiga with a key, typed as a user types: right Ctrl down, a moment, the key.
ramiga() { xdotool keydown Control_R; sleep 0.2; xdotool key "$1"; sleep 0.1; xdotool keyup Control_R; }
# Waits (at most $3 tenths of a second) until the part $1 of the window equals $2.
await_same() {
  for _ in $(seq "$3"); do
    grab "$work/now.png" "$1" || return 1
    [ "$(differing "$2" "$work/now.png")" = 0 ] && return 0
    sleep 0.1
  done
  echo "  the window differs from the headless run in $(differing "$2" "$work/now.png") pixels"
  return 1
}
# A parameter file of the view centred on re, im at factor pixels a unit, with
# the given count and power, for the 323 x 251 drawing area.
view_file() {
  perl -e 'my ($re, $im, $f, $count, $power, $out) = @ARGV;
    my $b = pack("d>5NN", 161 - $re * $f, 125 - $im * $f, 161, 125, $f, $count, $power);
    open(my $o, ">", $out) or die; binmode $o; print $o $b;' -- "$@"
}

# ---- The wheel's images, played first as a headless script ----
# Four notches away from the user at 120, 100 over the drawing area (screen
# 4..326 x 11..261) zoom in about the pointer; four towards the user at 200,
# 150 zoom out about that point.
wx=120 wy=100
mkdir "$work/expected" "$work/real"
cat > "$work/replay.txt" << EOF
wait 40
start
wait 10
move $wx $wy
wheel away 4
wait 10
screenshot zoomed.png
move 200 150
wheel towards 4
wait 10
screenshot reduced.png
quit
EOF
cd "$work/expected"
"$orvi" --headless --clock fast --screen 640x480x24 --script "$work/replay.txt" > "$work/replay.log" 2>&1 ||
  fail "the headless run failed"
for step in zoomed reduced; do convert $step.png -crop "$AREA0" +repage $step-area.png; done
[ "$(differing zoomed-area.png reduced-area.png)" != 0 ] || fail "the wheel towards the user changed nothing in the headless run"

x_start || fail "no X server"
cd "$work/real"
orvi_start "$orvi" "$work/real.log" --screen 640x480x24 || fail "no desktop window"
start_first_image "$work/first.png" || fail "the first image did not appear"
await_title '^Orvi: Image complete in [0-9.]+ s; power 2, count 32, magnification 128$' 50 ||
  fail "no time and facts of the first image in the title"

# Start-up left the information window active: the right button still picks from
# the drawing window's menus (Project > Save Image (bmp)).
at 36 5; xdotool mousedown 3
at 36 8; at 36 35
sleep 0.1
xdotool mouseup 3
await_file Mand.bmp
await_title "^Orvi: Saved Mand.bmp \\(323 x 251\\) in $PWD\$" 30 || fail "the save is not in the title"
ramiga n  # Load Parm without Mand.prm: the console's message
await_title "^Orvi: The file Mand.prm can't be found!\$" 30 || fail "the console's message is not in the title"
grep -q "The file Mand.prm can't be found!" "$work/real.log" || fail "the message left the console"

at "$wx" "$wy"
xdotool click --repeat 4 --delay 50 4  # away from the user
await_same "$AREA0" "$work/expected/zoomed-area.png" 100 || fail "the wheel away is not the script's"
at 200 150
xdotool click --repeat 4 --delay 50 5  # towards the user
await_same "$AREA0" "$work/expected/reduced-area.png" 100 || fail "the wheel towards is not the script's"

# The desktop window made larger: the screen at twice its size, centred, and a
# click lands on the screen pixel under it.
xdotool windowsize "$WID" 1400 1000
sleep 0.5
mapped() { echo $((60 + 2 * $1 + 1)) $((20 + 2 * $2 + 1)); }
grab "$work/big.png" 1280x960+60+20
convert "$work/big.png" -sample 50% -crop "$AREA0" +repage "$work/halved.png"
[ "$(differing "$work/halved.png" "$work/expected/reduced-area.png")" = 0 ] ||
  fail "the screen is not shown at twice its size in the middle of the window"
# The size gadget (screen 336, 266) dragged by 100 x 50, and Save Parm: the view
# of the 423 x 301 area is centred on its centre pixel 211, 150.
# shellcheck disable=SC2046
at $(mapped 336 266); xdotool mousedown 1
# shellcheck disable=SC2046
at $(mapped 386 291)
# shellcheck disable=SC2046
at $(mapped 436 316)
sleep 0.1
xdotool mouseup 1
sleep 0.5
ramiga KP_Add  # the keypad's + : Maximum Count > Increase by 8
sleep 0.5
ramiga l
await_file Mand.prm
[ "$(od -An -tx1 -j16 -N16 Mand.prm | tr -d ' \n')" = 406a6000000000004062c00000000000 ] ||
  fail "the size gadget's drag did not land where the scaled screen shows it"
[ "$(od -An -tu1 -j40 -N4 Mand.prm | tr -s ' ')" = " 0 0 0 40" ] || fail "the keypad's + did not raise the count to 40"

# A click in the bar beside the screen's corner is no click on the close gadget.
at 20 10; xdotool click 1
sleep 0.5
kill -0 "$OPID" 2> /dev/null || fail "a click in the bar around the screen closed the drawing window"

# About brings the information window forward and leaves it active; the
# shortcut still reaches the menus. Past the precision of doubles the title says
# so where the doubles draw (power 8); the powers 2 to 7 are drawn deep there.
ramiga a
sleep 0.3
view_file -0.75 0.1 1e17 256 8 Mand.prm
ramiga n
await_title 'beyond the precision of doubles' 50 || fail "no precision warning"
view_file -0.75 0.1 1e17 256 2 Mand.prm
ramiga n
await_title 'deep zoom: drawn by perturbation' 50 || fail "no deep zoom in the title"

# The information window's close gadget brings the drawing window forward, whose
# close gadget is then under the pointer.
# shellcheck disable=SC2046
at $(mapped 5 5); xdotool click 1
sleep 0.3
clicked=$(date +%s%N)
xdotool click 1
# How long the program takes to end once it has read the close while idle.
await_end_drawing 10 idle || fail "the close gadget did not end the program"
ending=$(((ended - clicked) / 1000000))
[ "$status" -eq 0 ] || fail "exit code $status"

# ---- Long images: a large drawing area at the count of 65535 close about the    ----
# ---- cusp of power 7's main body, where the inside converges too slowly for the ----
# ---- cycle exit and the outside escapes late                                    ----
# The program confined to two of the processors it may use, so that the image is
# long on a machine of many cores as on a small one (the kernels take a second
# or two for it on fifteen).
confined() {
  local part cpus=""
  for part in $(taskset -pc $$ | sed -E 's/.*: //' | tr ',' ' '); do
    cpus="$cpus $(seq "${part%-*}" "${part#*-}")"
  done
  cpus=$(echo $cpus | tr ' ' '\n' | head -2 | paste -sd,)
  printf '#!/bin/sh\nexec taskset -c %s "%s" "$@"\n' "$cpus" "$orvi" > "$work/confined"
  chmod +x "$work/confined"
}
long_image() {
  mkdir -p "$work/$1"
  cd "$work/$1" || fail "no folder"
  [ -x "$work/confined" ] || confined
  # A loaded machine's X server may refuse a client for a moment: one more try.
  orvi_start "$work/confined" "$work/$1.log" --screen 1200x960x24 ||
    { sleep 1; orvi_start "$work/confined" "$work/$1.log" --screen 1200x960x24; } || fail "no desktop window ($1)"
  start_first_image "$work/$1-first.png" || fail "no first image ($1)"
  at 336 266; xdotool mousedown 1
  at 800 700; at 1190 950
  sleep 0.1
  xdotool mouseup 1
  await_title '^Orvi: Image complete' 100 || fail "the resized image did not end ($1)"
  view_file 0.6197314512 0 2e9 65535 7 Mand.prm
  ramiga n
  # Lines drawn and seconds taken so far tell how long the rest will take, once
  # a few lines are done (the resized image before it may still be drawn): it must
  # leave twice the $2 ms and $3 lines a command may take during the image,
  # so that a command taken then is told from one kept until the image's end.
  local now="" long=""
  line=0 lines=0 seconds=0
  for _ in $(seq 100); do
    now=$(title)
    if echo "$now" | grep -Eq '^Orvi: Drawing line [0-9]+ of [0-9]+, [0-9.]+ s'; then
      read -r line lines seconds < <(echo "$now" | sed -E 's/^Orvi: Drawing line ([0-9]+) of ([0-9]+), ([0-9.]+) s.*/\1 \2 \3/')
      awk -v a="$line" -v n="$lines" -v t="$seconds" -v base="$2" -v per="$3" \
        'BEGIN { exit !(a > 2 && t >= 0.2 && (n - a) * t / a > 2 * (base / 1000 + per * t / a)) }' &&
        { long=1; break; }
    fi
    sleep 0.1
  done
  [ -n "$long" ] || fail "the image is too quick to show it ($now)"
  line_ms=$(awk -v a="$line" -v t="$seconds" 'BEGIN { printf "%d", t * 1000 / a }')
}

# A second to take it, a few lines more where lines are slow (a sanitizer build
# on a loaded machine), and what the program's ending took above; the image must
# have far longer than that still to go.
quit_allowed() { echo $((ending + 1000 + 4 * line_ms)); }
long_image shortcut $((ending + 1000)) 4
xdotool keydown Control_R
sleep 0.2
started=$(date +%s%N)
xdotool key q
await_end_drawing 30 || fail "Right-Amiga Q was not taken during the image"
xdotool keyup Control_R
[ $(((ended - started) / 1000000)) -le "$(quit_allowed)" ] ||
  fail "Right-Amiga Q during the image took $(((ended - started) / 1000000)) ms (the ending alone $ending ms, a line $line_ms ms)"
[ "$status" -eq 0 ] || fail "after Right-Amiga Q the exit code is $status"
echo "  Right-Amiga Q during the image ended the program in $(((ended - started) / 1000000)) ms (the ending alone $ending ms)"

long_image twice 1000 4
kill -TERM "$OPID"  # the desktop's quit request, as the window's close button
sleep 0.3
kill -0 "$OPID" 2> /dev/null || fail "the first close request during the image ended it already"
started=$(date +%s%N)
kill -TERM "$OPID"
await_end_drawing 5 || fail "a second close request within 2 s did not end the program"
# At once: as soon as the layer runs, which it does at least once a line.
allowed=$((1000 + 4 * line_ms))
[ $(((ended - started) / 1000000)) -le "$allowed" ] ||
  fail "a second close request within 2 s took $(((ended - started) / 1000000)) ms to end the program (a line $line_ms ms)"
[ "$status" -eq 1 ] || fail "ending at once gave exit code $status"
grep -q "asked twice to close: ending at once" "$work/twice.log" || fail "no word of the ending"
ls -a | grep -q '^\.Mand' && fail "a half-written file was left behind"

echo "PASS: menus from the information window, the status line, the wheel, the scaled window, a shortcut during a long image and a second close"
