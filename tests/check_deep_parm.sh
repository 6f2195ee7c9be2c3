#!/usr/bin/env bash
# Save Parm past the precision of doubles, then a new run's Load Parm and orvi
# render: the same image. From a view saved at 10^9 pixels a unit about i (where the set spirals
# at every depth), Magnify 170 times (1.5 x 10^60) and Save Parm: Mand.prm stays
# 48 bytes and Mand.deep holds the view held deep; a new run that loads them
# draws the window's image again, pixel for pixel (ImageMagick compares the
# drawing areas). A Mand.prm replaced since is loaded without the Mand.deep.
# The same past the range of doubles, from a save at 5.4e1002.
#   bash check_deep_parm.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "check_deep_parm: $*" >&2; exit 1; }
run() { timeout 120 "$orvi" --headless --clock fast --screen 640x480x24 --script "$1" \
          --exit-after-script > "$1.log" 2>&1 || fail "the run of $1 ended badly: $(cat "$1.log")"; }
# The drawing area of a screenshot (the window at the top left, 323 x 251 inside).
area() { convert "$1" -crop 323x251+4+11 +repage "$2"; }

# XCenter 161, YCenter 125 - 10^9, HWidth 161, HHeight 125, Factor 10^9, count 400, power 2.
python3 - << 'P'
import struct
open('Mand.prm', 'wb').write(struct.pack('>dddddii', 161.0, 125.0 - 1e9, 161.0, 125.0, 1e9, 400, 2))
P
{ printf 'wait 5\nclick 100 100\nwait 20\nmenu 0 5\nwait 20\n'
  for _ in $(seq 170); do printf 'menu 2 4\nwait 10\n'; done
  printf 'wait 20\nmenu 0 4\nwait 10\nscreenshot deep.png\nquit\n'; } > save.txt
run save.txt
[ "$(stat -c %s Mand.prm)" = 48 ] || fail "Mand.prm is not 48 bytes"
[ -s Mand.deep ] || fail "Save Parm wrote no Mand.deep"
head -1 Mand.deep | grep -qx 'orvi deep view' || fail "Mand.deep does not name itself"

printf 'wait 5\nclick 100 100\nwait 20\nmenu 0 5\nwait 20\nscreenshot again.png\nquit\n' > load.txt
run load.txt
area deep.png deep-area.png && area again.png again-area.png || fail "convert failed"
differ=$(compare -metric AE deep-area.png again-area.png null: 2>&1)
[ "$differ" = 0 ] || fail "the loaded view's image differs from the saved one's in $differ pixels"
colours=$(convert deep-area.png -format %k info:)
[ "$colours" -gt 20 ] || fail "the deep image has $colours colours only"

# orvi render takes the view from Mand.prm and the Mand.deep beside it: at the
# window's size, the window's image; its PNG keeps the deep view, from which
# the same image is drawn again.
timeout 120 "$orvi" render Mand.prm --size 323x251 -o render.png -q || fail "the render failed"
differ=$(compare -metric AE deep-area.png render.png null: 2>&1)
[ "$differ" = 0 ] || fail "the render of the saved view differs from the window's image in $differ pixels"
pngcheck -t render.png | grep -q 'Orvi deep centre' || fail "the render's PNG holds no deep view"
timeout 120 "$orvi" render render.png -o again.png -q || fail "the render of the PNG failed"
cmp -s render.png again.png || fail "the PNG's deep view drew another image"

# The count changed in Mand.prm: its bytes are not the ones Mand.deep was saved with.
printf '\x00\x00\x01\x90' | dd of=Mand.prm bs=1 seek=40 conv=notrunc 2> /dev/null
printf '\x00\x00\x01\x91' | dd of=Mand.prm bs=1 seek=40 conv=notrunc 2> /dev/null
run load.txt
area again.png other-area.png
differ=$(compare -metric AE deep-area.png other-area.png null: 2>&1)
[ "$differ" != 0 ] || fail "a Mand.prm replaced since still took the deep view"
# Past the range of doubles (2^3331, 5.4e1002 pixels a unit; loaded from a save
# at 2^3330 about i, then one Magnify): Mand.prm holds the stand-in doubles,
# and a new run's Load Parm and orvi render draw the saved image again.
python3 - << 'P'
import struct
f = 2.0 ** 1020
prm = struct.pack('>dddddii', 161.0, 125.0 - f, 161.0, 125.0, f, 4096, 2)
open('Mand.prm', 'wb').write(prm)
view = '-0x%xp-3330 0x%xp-3330 0x1p3330' % (161, 2 ** 3330 - 125)
open('Mand.deep', 'w').write('orvi deep view\nprm %s\nview %s\n' % (prm.hex(), view))
P
printf 'wait 5\nclick 100 100\nwait 20\nmenu 0 5\nwait 20\nmenu 2 4\nwait 20\nmenu 0 4\nwait 10\nscreenshot far.png\nquit\n' > far.txt
run far.txt
python3 -c "import struct, sys; f = struct.unpack('>d', open('Mand.prm', 'rb').read()[32:40])[0]
sys.exit(not 2.0 ** 1000 <= f < 2.0 ** 1001)" || fail "Save Parm at 5.4e1002 wrote no stand-in doubles"
run load.txt
area far.png far-area.png && area again.png far-again.png || fail "convert failed"
differ=$(compare -metric AE far-area.png far-again.png null: 2>&1)
[ "$differ" = 0 ] || fail "at 5.4e1002 the loaded view's image differs from the saved one's in $differ pixels"
timeout 120 "$orvi" render Mand.prm --size 323x251 -o far-render.png -q || fail "the render at 5.4e1002 failed"
differ=$(compare -metric AE far-area.png far-render.png null: 2>&1)
[ "$differ" = 0 ] || fail "the render at 5.4e1002 differs from the window's image in $differ pixels"
[ "$(convert far-area.png -format %k info:)" -gt 20 ] || fail "the image at 5.4e1002 has few colours"
echo "check_deep_parm: the loaded deep view draws the saved image (also at 5.4e1002)"
