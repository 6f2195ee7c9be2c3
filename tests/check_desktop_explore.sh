#!/usr/bin/env bash
# Exploring in the desktop window (a private Xvfb server, the sdl backend,
# xdotool), each image held against a headless run's: Home after zooms and a
# power change gives a fresh run's image at that power; Back and Forward (Alt
# with the arrows, the mouse's back button) walk the views in order; a middle
# drag of 40 pixels moves the image by 40 pixels; four notches of the wheel away
# from the user double the magnification about the pointer; F2's PNG renders
# again to the window's pixels; Escape leaves the zoom box; a menu choice during
# a long image acts within half a second.
#   bash check_desktop_explore.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
# shellcheck source=../scripts/screenshot.sh
source "$2/scripts/screenshot.sh"
x_tools Xvfb xdotool xwd convert compare perl
x_work
ramiga() { xdotool keydown Control_R; sleep 0.1; xdotool key "$1"; sleep 0.05; xdotool keyup Control_R; }
# Waits (at most 10 s) until the drawing area equals the picture $1.
await_area() {
  for _ in $(seq 100); do
    grab "$work/now.png" "$AREA0" || return 1
    [ "$(differing "$1" "$work/now.png")" = 0 ] && return 0
    sleep 0.1
  done
  echo "  the drawing area differs from $(basename "$1") in $(differing "$1" "$work/now.png") pixels"
  return 1
}
# The image complete (the title says so) and the drawing area in the file $1.
settled() {
  await_title '^Orvi: Image complete' 100 || return 1
  sleep 0.2
  grab "$1" "$AREA0"
}
# The view of Mand.prm: XCenter YCenter Factor.
prm_view() { perl -e 'open(my $f, "<", $ARGV[0]) or die; binmode $f; read($f, my $b, 48);
  my @v = unpack("d>5", $b); printf "%.17g %.17g %.17g\n", $v[0], $v[1], $v[4];' -- "$1"; }

# ---- The images a headless run gives: the start view at power 3, and twice ----
# ---- and four times as close                                               ----
mkdir "$work/expected" "$work/real"
cat > "$work/expected.txt" << EOF
wait 40
click 172 200
wait 10
key ramiga+<
wait 20
screenshot home.png
key ramiga+u
wait 20
screenshot m1.png
key ramiga+u
wait 20
screenshot m2.png
quit
EOF
cd "$work/expected" || fail "no folder"
"$orvi" --headless --clock fast --screen 1200x960x24 --script "$work/expected.txt" > "$work/expected.log" 2>&1 ||
  fail "the headless run failed"
for shot in home m1 m2; do convert $shot.png -crop "$AREA0" +repage "$shot-area.png"; done

x_start || fail "no X server"
cd "$work/real" || fail "no folder"
orvi_start "$orvi" "$work/real.log" --screen 1200x960x24 || fail "no desktop window"
start_first_image "$work/first.png" || fail "the first image did not appear"
await_title '^Orvi: Image complete' 50 || fail "the first image did not end"

# Magnify twice, Power Up, Home: the start view at power 3.
ramiga u
await_title 'magnification 256' 50 || fail "Magnify did not take"
ramiga u
await_title 'magnification 512' 50 || fail "the second Magnify did not take"
ramiga less
await_title 'power 3,.*magnification 512' 50 || fail "Power Up did not take"
at 300 200
xdotool key Home
await_area "$work/expected/home-area.png" || fail "Home is not the start view at power 3"
# Back and Forward walk the views in order.
xdotool key alt+Left
await_area "$work/expected/m2-area.png" || fail "Back is not the view before Home"
xdotool key alt+Left
await_area "$work/expected/m1-area.png" || fail "the second Back is not the view before that"
xdotool key alt+Right
await_area "$work/expected/m2-area.png" || fail "Forward is not the view after it"
xdotool click 8  # the mouse's back button
await_area "$work/expected/m1-area.png" || fail "the back button is not Back"

# A middle drag of 40 pixels right: what the two images share is the same.
settled "$work/before.png" || fail "the image before the drag did not end"
at 150 120
xdotool mousedown 2
for x in 160 170 180 190; do at "$x" 120; done
sleep 0.1
xdotool mouseup 2
sleep 0.3
settled "$work/after.png" || fail "the image after the drag did not end"
convert "$work/before.png" -crop 283x251+0+0 +repage "$work/before-part.png"
convert "$work/after.png" -crop 283x251+40+0 +repage "$work/after-part.png"
[ "$(differing "$work/before-part.png" "$work/after-part.png")" = 0 ] ||
  fail "the drag did not move the image by 40 pixels ($(differing "$work/before-part.png" "$work/after-part.png") pixels differ)"

# Four notches away from the user at screen 100, 80 (the area's column 96,
# line 69): twice the magnification, the point under the pointer kept.
ramiga l
for _ in $(seq 50); do [ -s Mand.prm ] && break; sleep 0.1; done
read -r x0 y0 f0 < <(prm_view Mand.prm)
rm -f Mand.prm
at 100 80
xdotool click --repeat 4 --delay 30 4
sleep 0.5
settled "$work/wheeled.png" || fail "the wheel's image did not end"
ramiga l
for _ in $(seq 50); do [ -s Mand.prm ] && break; sleep 0.1; done
read -r x1 y1 f1 < <(prm_view Mand.prm)
awk -v x0="$x0" -v y0="$y0" -v f0="$f0" -v x1="$x1" -v y1="$y1" -v f1="$f1" 'BEGIN {
  d = f1 / f0 - 2; if (d < 0) d = -d; if (d > 1e-12) exit 1
  re = (96 - x0) / f0 - (96 - x1) / f1; im = (69 - y0) / f0 - (69 - y1) / f1
  if (re < 0) re = -re; if (im < 0) im = -im
  exit !(re < 1e-9 && im < 1e-9) }' ||
  fail "four notches away did not double the magnification about the pointer ($x0 $y0 $f0 -> $x1 $y1 $f1)"

# F2 exports the drawing area, whose view orvi render draws again to the pixels
# the window shows.
xdotool key F2
for _ in $(seq 50); do [ -s Mand-0001.png ] && break; sleep 0.1; done
[ -s Mand-0001.png ] || fail "F2 wrote no Mand-0001.png"
await_title '^Orvi: Saved Mand-0001.png \(323 x 251\)' 30 || fail "the export is not in the title"
"$orvi" render -q Mand-0001.png -o "$work/again.png" > "$work/render.log" 2>&1 || fail "the export was not rendered"
[ "$(differing "$work/wheeled.png" "$work/again.png")" = 0 ] ||
  fail "the export rendered again differs from the window in $(differing "$work/wheeled.png" "$work/again.png") pixels"

# Escape leaves the zoom box, and a shortcut works again at once.
ramiga z
await_title '^Orvi: Zoom box' 30 || fail "the title does not say the zoom box is open"
xdotool key Escape
await_title 'Zoom box left' 30 || fail "Escape did not leave the zoom box"
ramiga u
await_title 'magnification 1024' 50 || fail "the Magnify after the box did not take"

# A long image (power 7 at count 65535 close to its cusp, in a drawing window as
# large as the screen), and Save Parm chosen from the menu with the right button
# while it is drawn.
at 336 266; xdotool mousedown 1
at 800 700; at 1190 950
sleep 0.1
xdotool mouseup 1
await_title '^Orvi: Image complete' 100 || fail "the resized image did not end"
perl -e 'my $b = pack("d>5NN", 583 - 0.6197314512 * 2e9, 463, 583, 463, 2e9, 65535, 7);
  open(my $o, ">", "Mand.prm") or die; binmode $o; print $o $b;'
ramiga n
long=""
for _ in $(seq 100); do
  now=$(title)
  if echo "$now" | grep -Eq '^Orvi: Drawing line [0-9]+ of [0-9]+, [0-9.]+ s'; then
    read -r line lines seconds < <(echo "$now" | sed -E 's/^Orvi: Drawing line ([0-9]+) of ([0-9]+), ([0-9.]+) s.*/\1 \2 \3/')
    awk -v a="$line" -v n="$lines" -v t="$seconds" \
      'BEGIN { exit !(a > 2 && t >= 0.2 && (n - a) * t / a > 2) }' && { long=1; break; }
  fi
  sleep 0.1
done
# More than two seconds of it are left: the choice comes well within it.
[ -n "$long" ] || fail "the image is too quick to show it ($now)"
rm -f Mand.prm
at 36 5; xdotool mousedown 3
at 36 8; at 36 53  # Project > Save Parm
sleep 0.1
picked=$(date +%s%N)
xdotool mouseup 3
for _ in $(seq 300); do [ -s Mand.prm ] && break; sleep 0.01; done
took=$((($(date +%s%N) - picked) / 1000000))
[ -s Mand.prm ] || fail "Save Parm chosen during the image was not carried out"
[ "$took" -le 500 ] || fail "Save Parm chosen during the image took $took ms"
echo "  a menu choice during an image acted in $took ms"
echo "PASS: Home, Back and Forward, a middle drag, the wheel about the pointer, Export PNG, Escape from the zoom box, a menu choice during an image"
