#!/usr/bin/env bash
# orvi render frames a saved view as the window showed it: at the window's own
# size it is the window's image bit for bit (true-colour and palette screens,
# powers 2, 5 and 2.5); at twice the size the origin and magnification are
# Magnify's, and every pixel is what the window shows of that doubled view; at a
# ratio that is no whole number the centre and the span across are the window's.
#   bash check_render_framing.sh <path-to-orvi> <source-dir>
source "$(dirname "$0")/render_checks.sh" "$1"
make_view
[ "$(identify -format %wx%h view/Mand.bmp 2> /dev/null)" = 989x729 ] || fail "the window's image is not 989 x 729"

render view/Mand.prm --size 989x729 -o same.png && same_pixels same.png view/Mand.bmp ||
  fail "a render at the window's size is not the window's image"

# Windows of 401 x 301 on each kind of screen and power: the render of the saved
# view at that size is the window's own BMP, byte for byte. Power 5 is three
# Power Ups; 2.5 five steps of a tenth of the fractional power, which the file
# does not keep: --power gives it.
while IFS='|' read -r name screen commands power; do
  printf "resize 423 322\nwait 10\n${commands}menu 0 4\nwait 10\nmenu 0 2\n" | session "$name" "$screen"
  saved=$(ls "$name"/Mand*.bmp 2> /dev/null | head -1)
  [ -n "$saved" ] || { fail "the $name window saved no image"; continue; }
  read -ra extra <<< "$power"
  render "$name/Mand.prm" --size 401x301 --screen-depth "${screen##*x}" "${extra[@]}" -o "$name.bmp" &&
    { cmp -s "$name.bmp" "$saved" || fail "the $name render is not the window's image"; }
done << 'EOF2'
truecolour|800x600x24||
pens|800x600x8||
sixteen|800x600x16||
power5|800x600x24|menu 2 3\nwait 10\nmenu 2 3\nwait 10\nmenu 2 3\nwait 10\n|
power5pens|800x600x8|menu 2 3\nwait 10\nmenu 2 3\nwait 10\nmenu 2 3\nwait 10\n|
power2.5|800x600x24|menu 3 0\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 0 1\nwait 10\n|--power 2.5
power2.5pens|800x600x8|menu 3 0\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 3 4\nwait 10\nmenu 0 1\nwait 10\n|--power 2.5
EOF2

# Twice the size: the origin and magnification of Magnify about the centre pixel,
# so pixel (2x+1, 2y+1) shows the window's pixel (x, y); and the whole image is
# the one a window of that size draws of that view, escape bound and all.
render view/Mand.prm --size 1978x1458 -o big.png && render view/Mand.prm --size 1978x1458 -o big.bmp &&
  py "
from PIL import Image; import struct
t = Image.open('big.png').text
ox, oy = map(float, t['Orvi origin'].split()); f = float(t['Orvi magnification'])
assert (ox, oy) == (2 * 494 + 1, 2 * 364 + 1), t['Orvi origin']
assert f == 512, f
assert t['Orvi centre'] == '0 0', t['Orvi centre']
count_and_power = open('view/Mand.prm', 'rb').read()[40:48]
open('doubled.prm', 'wb').write(struct.pack('>5d', ox, oy, 989, 729, f) + count_and_power)
" || fail "the render at twice the size is not framed as Magnify frames it"
mkdir -p doubled && cp doubled.prm doubled/Mand.prm
printf 'resize 2000 1479\nwait 10\nmenu 0 5\nwait 10\nmenu 0 2\n' | session doubled 2100x1600x24
cmp -s big.bmp doubled/Mand.bmp || fail "the render at twice the size is not the window's image of the doubled view"

render view/Mand.prm --size 1500x1100 -o odd.png && py "
from PIL import Image
t = Image.open('odd.png').text
ox, oy = map(float, t['Orvi origin'].split()); f = float(t['Orvi magnification'])
assert abs(f - 256 * 1500 / 989) < 1e-9, f
assert abs((750 - ox) / f) < 1e-12 and abs((550 - oy) / f) < 1e-12, (ox, oy)
" || fail "the render at 1500 x 1100 is not framed as the window"
finish
