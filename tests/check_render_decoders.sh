#!/usr/bin/env bash
# The files of orvi render open in the standard decoders of Debian's packages:
# a PNG through pngcheck, Pillow, ImageMagick and ffmpeg gives the same pixels as
# the BMP of the same render; a palette screen's PNG has its BMP's colours; a
# palette screen's IFF is the window's own Save Image (iff), byte for byte.
#   bash check_render_decoders.sh <path-to-orvi> <source-dir>
source "$(dirname "$0")/render_checks.sh" "$1"
command -v ilbmtoppm > /dev/null || { echo "FAIL: ilbmtoppm is missing (scripts/setup.sh installs netpbm)"; exit 1; }
make_view

render view/Mand.prm --size 1978x1458 -o big.png && render view/Mand.prm --size 1978x1458 -o big.bmp
pngcheck -q big.png > pngcheck.log || fail "pngcheck refused big.png: $(cat pngcheck.log)"
py "from PIL import Image; open('pil.rgb', 'wb').write(Image.open('big.png').convert('RGB').tobytes())"
convert big.png -depth 8 rgb:magick.rgb
ffmpeg -nostdin -loglevel error -y -i big.png -f rawvideo -pix_fmt rgb24 ffmpeg.rgb
py "from PIL import Image; open('bmp.rgb', 'wb').write(Image.open('big.bmp').convert('RGB').tobytes())"
[ "$(stat -c %s pil.rgb)" -eq $((1978 * 1458 * 3)) ] || fail "Pillow decoded the wrong size"
for decoded in magick.rgb ffmpeg.rgb bmp.rgb; do
  cmp -s pil.rgb "$decoded" || fail "$decoded differs from what Pillow decoded"
done

render view/Mand.prm --size 400x300 --screen-depth 8 -o pens.png &&
  render view/Mand.prm --size 400x300 --screen-depth 8 -o pens.bmp && py "
from PIL import Image; import sys
png, bmp = Image.open('pens.png'), Image.open('pens.bmp')
sys.exit(bmp.mode != 'P' or png.convert('RGB').tobytes() != bmp.convert('RGB').tobytes())" ||
  fail "the PNG of a palette screen is not its BMP's colours"

printf 'resize 423 322\nwait 10\nmenu 0 4\nwait 10\nmenu 0 3\n' | session iff 800x600x6
render iff/Mand.prm --size 401x301 --screen-depth 6 -o pens.iff &&
  { cmp -s pens.iff iff/Mand.iff || fail "the IFF render is not the window's Save Image (iff)"; }
ilbmtoppm pens.iff > pens.ppm 2> ilbm.log && [ "$(identify -format %wx%h pens.ppm)" = 401x301 ] ||
  fail "ilbmtoppm cannot read the IFF render: $(cat ilbm.log)"
finish
