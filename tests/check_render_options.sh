#!/usr/bin/env bash
# The render options give what the explorer's commands give: --palette K is
# Palette chosen K times, --count 64 Maximum Count doubled from 32; and
# --supersample smooths the edges of the colour bands only: a pixel within a
# flat band keeps the band's colour, and the edges between bands are blended.
#   bash check_render_options.sh <path-to-orvi> <source-dir>
source "$(dirname "$0")/render_checks.sh" "$1"
make_full

for case in "--palette 2|menu 2 6\nwait 10\nmenu 2 6" "--count 64|menu 1 2"; do
  option=${case%%|*}
  name=$(tr -dc 'a-z0-9' <<< "$option")
  printf "${case#*|}\nwait 10\nmenu 0 2\n" | session "$name" 640x480x24
  read -ra argv <<< "$option"
  render full/Mand.prm --size 323x251 "${argv[@]}" -o "$name.bmp" &&
    { cmp -s "$name.bmp" "$name/Mand.bmp" || fail "orvi render $option is not the window's image after the commands"; }
done

# Pixels whose eight neighbours in the plain render have their colour lie within
# a flat band: supersampled 2 and 3 times they keep it. (The set itself is no
# band: a pixel of it may take in a filament that escapes.)
render full/Mand.prm --size 400x300 --count 64 -o plain.png
for n in 2 3; do
  render full/Mand.prm --size 400x300 --count 64 --supersample "$n" -o "smooth$n.png" && py "
from PIL import Image; import sys
p = Image.open('plain.png').convert('RGB').load(); s = Image.open('smooth$n.png').convert('RGB').load()
inside = p[100, 150]
flat = changed = blended = 0
for y in range(1, 299):
  for x in range(1, 399):
    if p[x, y] != inside and all(p[x + i, y + j] == p[x, y] for i in (-1, 0, 1) for j in (-1, 0, 1)):
      flat += 1
      changed += s[x, y] != p[x, y]
    else:
      blended += s[x, y] != p[x, y]
print('supersampled $n times: flat pixels', flat, 'changed', changed, 'edge pixels blended', blended)
sys.exit(changed != 0 or flat < 50000 or blended < 1000)
" || fail "supersampling $n times changed the colour of flat bands"
done
finish
