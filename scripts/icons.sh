#!/usr/bin/env bash
# Makes the program's icons from one of its own images: the whole set, drawn
# headless on a large screen, cut to a square around the set and scaled to each
# size of the desktop's icon theme, and the window's own icon, a BMP that the
# desktop window loads as it is.
#   scripts/icons.sh ORVI OUTDIR      (writes OUTDIR/hicolor/NxN/apps/NAME.png
#                                      and OUTDIR/window.bmp)
set -euo pipefail
orvi=$(realpath "$1")
out=$(realpath -m "$2")
name=org.orvi.Orvi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first image, the drawing window made large, magnified once so that the set
# fills most of it, and saved as Mand.bmp.
cat > "$work/icon.txt" <<'SCRIPT'
click 100 100
wait 10
resize 1180 940
wait 10
menu Changes/Magnify
wait 10
menu Project/Save Image (bmp)
wait 10
quit
SCRIPT
(cd "$work" && "$orvi" --headless --clock fast --screen 1200x1000x24 \
  --script icon.txt --exit-after-script > run.log 2>&1) ||
  { cat "$work/run.log"; exit 1; }
bmptopnm "$work/Mand.bmp" > "$work/image.ppm" 2> /dev/null

# The square around the set's inside (the colour of the centre pixel), with a
# margin, within the image: "left top size" for pamcut.
square=$(python3 - "$work/image.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)  # P6 width height maxval pixels
width, height = int(fields[1]), int(fields[2])
pixels = data[len(data) - width * height * 3:]
def at(x, y):
    i = (y * width + x) * 3
    return pixels[i:i + 3]
inside = at(width // 2, height // 2)
xs, ys = [], []
for y in range(0, height, 2):
    for x in range(0, width, 2):
        if at(x, y) == inside:
            xs.append(x)
            ys.append(y)
size = min(int(max(max(xs) - min(xs), max(ys) - min(ys)) * 1.1), width, height)
left = min(max((min(xs) + max(xs) - size) // 2, 0), width - size)
top = min(max((min(ys) + max(ys) - size) // 2, 0), height - size)
print(left, top, size)
PY
)
read -r left top size <<< "$square"
pamcut -left "$left" -top "$top" -width "$size" -height "$size" "$work/image.ppm" > "$work/square.ppm"

for px in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$out/hicolor/${px}x${px}/apps"
  pamscale -width "$px" -height "$px" "$work/square.ppm" | pnmtopng -compression 9 \
    > "$out/hicolor/${px}x${px}/apps/$name.png" 2> /dev/null
done
pamscale -width 64 -height 64 "$work/square.ppm" | ppmtobmp -bpp 24 > "$out/window.bmp" 2> /dev/null
