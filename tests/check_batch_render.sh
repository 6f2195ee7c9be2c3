#!/usr/bin/env bash
# orvi render, as a user runs it: a view saved from a 989 x 729 window rendered at
# other sizes (the framing), the PNG read by Pillow, ImageMagick and ffmpeg (the
# pixels), rendered again from its own text chunks, supersampled, refused cleanly,
# and a zoom of 30 frames with its video.
#   bash check_batch_render.sh <path-to-orvi> <source-dir>
set -uo pipefail
orvi=$(realpath "$1")
python=/usr/bin/python3
for tool in convert ffmpeg ffprobe cmp; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
"$python" -c 'import PIL' 2> /dev/null || { echo "FAIL: Pillow is missing (scripts/setup.sh installs python3-pil)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
render() { "$orvi" render -q "$@" 2> render.log || { fail "orvi render $*: $(cat render.log)"; return 1; }; }
py() { "$python" -c "$@"; }

# A view saved from a 989 x 729 window after one Magnify, with the window's image.
mkdir view && (cd view && cat > view.txt << 'EOF'
wait 1
click 172 200
wait 10
resize 1011 750
wait 10
menu 2 4
wait 10
menu 0 4
wait 10
menu 0 2
wait 10
quit
EOF
"$orvi" --headless --clock fast --screen 1100x800x24 --script view.txt > run.log 2>&1) ||
  fail "the view could not be made: $(cat view/run.log)"
[ "$(identify -format %wx%h view/Mand.bmp 2> /dev/null)" = 989x729 ] || fail "the window's image is not 989 x 729"

# At its own size the render is the window's image, bit for bit.
render view/Mand.prm --size 989x729 -o same.png &&
  py "from PIL import Image; import sys
sys.exit(Image.open('same.png').convert('RGB').tobytes() != Image.open('view/Mand.bmp').convert('RGB').tobytes())" ||
  fail "a render at the window's size is not the window's image"

# At twice the size: the origin and magnification double about the centre pixel,
# so pixel (2x+1, 2y+1) shows the window's pixel (x, y). The escape bound grows
# with the magnification ((2 Factor)^2), so outside the set a count may be one
# higher; the set itself (the never-escaped colour) must fall on the same pixels
# but for a few on its edge, where one pixel of shift gives many.
render view/Mand.prm --size 1978x1458 -o big.png && py "
from PIL import Image; import sys
big = Image.open('big.png'); win = Image.open('view/Mand.bmp').convert('RGB')
t = big.text; b = big.convert('RGB').load(); w = win.load()
ox, oy = map(float, t['Orvi origin'].split())
assert (ox, oy) == (2 * 494 + 1, 2 * 364 + 1), t['Orvi origin']
assert float(t['Orvi magnification']) == 512, t['Orvi magnification']
assert t['Orvi centre'] == '0 0', t['Orvi centre']
inside = w[494, 364]
def misses(dx, dy):
  return sum((b[2*x+dx, 2*y+dy] == inside) != (w[x, y] == inside) for y in range(729) for x in range(989))
exact, shifted = misses(1, 1), min(misses(0, 1), misses(1, 0), misses(0, 0))
print('set pixels missed: framed', exact, 'shifted by one pixel', shifted)
sys.exit(not (exact < 150 and shifted > 10 * exact))
" || fail "the render at twice the size is not framed on the window's pixels"

# At a ratio that is no whole number the centre pixel shows the view's centre and
# the span across the width is the window's.
render view/Mand.prm --size 1500x1100 -o odd.png && py "
from PIL import Image
t = Image.open('odd.png').text
ox, oy = map(float, t['Orvi origin'].split()); f = float(t['Orvi magnification'])
assert abs(f - 256 * 1500 / 989) < 1e-9, f
assert abs((750 - ox) / f) < 1e-12 and abs((550 - oy) / f) < 1e-12, (ox, oy)
" || fail "the render at 1500 x 1100 is not framed as the window"

# The PNG through three decoders, and the program's own BMP of the same render:
# the same bytes everywhere.
render view/Mand.prm --size 1978x1458 -o big.bmp
py "from PIL import Image; open('pil.rgb', 'wb').write(Image.open('big.png').convert('RGB').tobytes())"
convert big.png -depth 8 rgb:magick.rgb
ffmpeg -nostdin -loglevel error -y -i big.png -f rawvideo -pix_fmt rgb24 ffmpeg.rgb
py "from PIL import Image; open('bmp.rgb', 'wb').write(Image.open('big.bmp').convert('RGB').tobytes())"
[ "$(stat -c %s pil.rgb)" -eq $((1978 * 1458 * 3)) ] || fail "Pillow decoded the wrong size"
for decoded in magick.rgb ffmpeg.rgb bmp.rgb; do
  cmp -s pil.rgb "$decoded" || fail "$decoded differs from what Pillow decoded"
done

# From a palette screen too: the PNG has the colours of the BMP's pens.
render view/Mand.prm --size 400x300 --screen-depth 8 -o pens.png &&
  render view/Mand.prm --size 400x300 --screen-depth 8 -o pens.bmp && py "
from PIL import Image; import sys
png, bmp = Image.open('pens.png'), Image.open('pens.bmp')
sys.exit(bmp.mode != 'P' or png.convert('RGB').tobytes() != bmp.convert('RGB').tobytes())" ||
  fail "the PNG of a palette screen is not its BMP's colours"

# The PNG's text chunks render the same image again.
render big.png -o again.png &&
  py "from PIL import Image; import sys
a, b = Image.open('big.png'), Image.open('again.png')
sys.exit(a.tobytes() != b.tobytes() or a.text != b.text)" || fail "big.png's chunks do not render big.png again"

# Supersampling: the mean light of each 2 x 2 block of the render at twice the
# size (the full set, which both frame alike).
mkdir full && (cd full && printf 'wait 1\nclick 172 200\nwait 10\nmenu 0 4\nwait 10\nquit\n' > s.txt &&
  "$orvi" --headless --clock fast --script s.txt > run.log 2>&1) || fail "no full-set view"
render full/Mand.prm --size 400x300 --supersample 2 -o smooth.png &&
  render full/Mand.prm --size 800x600 -o fine.png && py "
from PIL import Image; import sys
lin = lambda v: v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
enc = lambda l: 12.92 * l if l <= 0.0031308 else 1.055 * l ** (1 / 2.4) - 0.055
fine = Image.open('fine.png').convert('RGB').load(); smooth = Image.open('smooth.png').convert('RGB')
assert smooth.size == (400, 300), smooth.size
s = smooth.load(); worst = 0; blended = 0
for y in range(300):
  for x in range(400):
    block = [fine[2*x+i, 2*y+j] for i in (0, 1) for j in (0, 1)]
    for c in range(3):
      want = 255 * enc(sum(lin(p[c] / 255) for p in block) / 4)
      worst = max(worst, abs(s[x, y][c] - want))
    blended += len(set(block)) > 1
print('largest difference from the linear mean', round(worst, 3), 'blended pixels', blended)
sys.exit(worst > 0.55 or blended < 100)
" || fail "the supersampled render is not the linear-light mean of the finer one"

# The palette and count options give what the commands give in the window of the
# start: Palette twice, and Maximum Count doubled (32 to 64).
for case in "--palette 2|menu 2 6\nwait 10\nmenu 2 6" "--count 64|menu 1 2"; do
  option=${case%%|*}
  mkdir -p same && (cd same && rm -f Mand.bmp &&
    printf "wait 1\nclick 172 200\nwait 10\n${case#*|}\nwait 10\nmenu 0 2\nwait 10\nquit\n" > s.txt &&
    "$orvi" --headless --clock fast --script s.txt > run.log 2>&1) || fail "no window image for $option"
  read -ra argv <<< "$option"
  render full/Mand.prm --size 323x251 "${argv[@]}" -o same.bmp &&
    cmp -s same.bmp same/Mand.bmp || fail "orvi render $option is not the window's image after the commands"
done

# Refusals: a clear message naming the file, a failure status, nothing written,
# and an existing good output left as it was.
printf 'good' > kept.png
head -c 20 view/Mand.prm > short.prm
while IFS='|' read -r args says; do
  read -ra argv <<< "$args"
  if "$orvi" render -q "${argv[@]}" > out.log 2>&1; then
    fail "orvi render $args succeeded"
  elif ! grep -q -- "$says" out.log; then
    fail "orvi render $args said '$(cat out.log)', not '$says'"
  fi
  [ "$(cat kept.png)" = good ] || fail "orvi render $args touched kept.png"
  ls | grep -q partial && fail "orvi render $args left a partial file"
done << 'EOF'
missing.prm --size 400x300 -o kept.png|missing.prm
short.prm --size 400x300 -o kept.png|short.prm
view/view.txt --size 400x300 -o kept.png|view.txt
view/Mand.prm --size 10x10 -o kept.png|--size
view/Mand.prm --size 20000x300 -o kept.png|--size
view/Mand.prm --size 9000x300 --supersample 2 -o kept.png|--supersample
view/Mand.prm --size 400x300 -o no/such/folder/x.png|no/such/folder/x.png
view/Mand.prm --size 400x300 -o kept.iff|IFF
view/Mand.prm --size 400x300 -o kept.jpg|kept.jpg
view/Mand.prm --size 400x300 --palette 9 -o kept.png|--palette
view/Mand.prm --size 400x300 --screen-depth 8 --palette 2 -o kept.png|--palette
view/Mand.prm --frames 5 --size 400x300 -o kept.png|--to
EOF
# A refused argument's line break and escape byte are shown, not let through.
"$orvi" render -q view/Mand.prm --size $'400\n\e[2J' -o kept.png > out.log 2>&1
[ "$(head -1 out.log)" = 'orvi render: --size takes WIDTHxHEIGHT from 78x54 to 16362x16363, not "400\x0A\x1B[2J"' ] ||
  fail "a refused argument's bytes went through: $(head -2 out.log | od -c | head -3)"

# Interrupted once the program's run has begun: status 130, no output, no partial
# file and no work folder left behind.
mkdir tmp
TMPDIR=$work/tmp "$orvi" render -q view/Mand.prm --size 4000x3000 --count 4096 -o stopped.png 2> /dev/null &
pid=$!
for _ in $(seq 500); do [ -n "$(ls tmp)" ] && break; sleep 0.01; done
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 130 ] || fail "an interrupted render exited with $status, not 130"
[ -e stopped.png ] && fail "an interrupted render wrote stopped.png"
ls | grep -q partial && fail "an interrupted render left a partial file"
[ -z "$(ls tmp)" ] || fail "an interrupted render left $(ls tmp) behind"

# A 4000 x 3000 render to OUTPUT started in the background (its pid in $pid),
# once the program has saved its image in the work folder.
saved_render() {
  TMPDIR=$work/tmp "$orvi" render -q view/Mand.prm --size 4000x3000 --count 512 -o "$1" 2> /dev/null &
  pid=$!
  for _ in $(seq 1000); do ls tmp/*/*Mand.bmp > /dev/null 2>&1 && break; sleep 0.005; done
}

# Interrupted once the image is saved, while it is made into the PNG and the
# program's run ends: an output only with status 0, and never a partial one.
saved_render late.png
kill -TERM "$pid"
wait "$pid"
status=$?
case $status in
  130) [ -e late.png ] && fail "a render interrupted after its save wrote late.png" ;;
  0) [ "$(identify -format %wx%h late.png 2> /dev/null)" = 4000x3000 ] || fail "late.png is not whole" ;;
  *) fail "a render interrupted after its save exited with $status" ;;
esac
ls | grep -q partial && fail "a render interrupted after its save left a partial file"
[ -z "$(ls tmp)" ] || fail "a render interrupted after its save left $(ls tmp) behind"

# Killed outright, a render leaves its folder with the saved image (in memory,
# without TMPDIR) until the next render, which removes it and keeps the folder of
# one still running.
saved_render killed.png
kill -KILL "$pid"
wait "$pid" 2> /dev/null
left=$(ls tmp)
[ -n "$left" ] || fail "a killed render left no folder: the case is not made"
TMPDIR=$work/tmp "$orvi" render -q view/Mand.prm --size 4000x3000 --count 4096 -o running.png 2> /dev/null &
pid=$!
for _ in $(seq 500); do [ "$(ls tmp | wc -l)" -ge 2 ] && break; sleep 0.01; done
TMPDIR=$work/tmp render view/Mand.prm --size 96x72 -o after.png
[ -e "tmp/$left" ] && fail "the next render kept the killed render's folder $left"
wait "$pid" || fail "a render running beside another was stopped: its folder was removed"
[ -z "$(ls tmp)" ] || fail "the renders left $(ls tmp) behind"

# An IFF from a palette screen is the program's own file.
render view/Mand.prm --size 400x300 --screen-depth 8 -o pens.iff &&
  [ "$(identify -format %wx%h pens.iff 2> /dev/null)" = 400x300 ] || fail "no 400 x 300 IFF"

# A zoom of 30 frames from the full set to the magnified view: its ends are the
# two views' own renders, a range rendered apart gives the same bytes, and the
# video has every frame.
mkdir zoom && render full/Mand.prm --to view/Mand.prm --frames 30 --size 96x72 -o zoom/z.png --video zoom.mp4
render full/Mand.prm --size 96x72 -o start.png
render view/Mand.prm --size 96x72 -o end.png
cmp -s start.png zoom/z00000.png || fail "frame 0 is not the start view's render"
cmp -s end.png zoom/z00029.png || fail "frame 29 is not the end view's render"
[ "$(ls zoom | wc -l)" -eq 30 ] || fail "the zoom has $(ls zoom | wc -l) frames, not 30"
cmp -s zoom/z00014.png zoom/z00015.png && fail "frames 14 and 15 are the same"
mkdir part && render full/Mand.prm --to view/Mand.prm --frames 30 --frames 10:19 --size 96x72 -o part/z.png
[ "$(ls part | tr '\n' ' ')" = "$(printf 'z%05d.png ' $(seq 10 19))" ] || fail "--frames 10:19 made $(ls part | tr '\n' ' ')"
for f in part/*; do cmp -s "$f" "zoom/${f#part/}" || fail "$f differs from the whole run's"; done
# The frames of a zoom share one run of the program: IFF frames too, whose save
# waits a tick a row, are the ends' own renders.
mkdir pens && render full/Mand.prm --to view/Mand.prm --frames 3 --size 400x300 --screen-depth 8 -o pens/z.iff
render full/Mand.prm --size 400x300 --screen-depth 8 -o start.iff
render view/Mand.prm --size 400x300 --screen-depth 8 -o end.iff
cmp -s start.iff pens/z00000.iff || fail "IFF frame 0 is not the start view's render"
cmp -s end.iff pens/z00002.iff || fail "IFF frame 2 is not the end view's render"

# A run that ends badly after it has saved frames: the frames delivered stay
# whole, and the message says what happened, not that nothing was saved.
mkdir broken
"$orvi" render -q full/Mand.prm --to view/Mand.prm --frames 200 --size 800x600 --count 4096 -o broken/z.png 2> broken.log &
pid=$!
for _ in $(seq 1000); do [ -e broken/z00000.png ] && break; sleep 0.01; done
pkill -KILL -P "$pid"
wait "$pid"
status=$?
[ "$status" -eq 1 ] || fail "a zoom whose run was killed exited with $status, not 1"
grep -q "did not end well" broken.log && grep -q "signal 9" broken.log ||
  fail "a zoom whose run was killed said: $(cat broken.log)"
[ "$(identify -format %wx%h broken/z00000.png 2> /dev/null)" = 800x600 ] || fail "frame 0 of the killed zoom is not whole"
ls broken | grep -q partial && fail "the killed zoom left a partial file"

# A long zoom's bar counts its frames (not each frame's rows), and the summary
# has a line of its own.
mkdir bar
"$orvi" render full/Mand.prm --to view/Mand.prm --frames 200 --size 400x300 --count 2048 -o bar/z.png 2> bar.log ||
  fail "the zoom with a bar failed: $(cat bar.log)"
tr '\r' '\n' < bar.log | grep -q '^\[#*\] 200 of 200 frames, ' || fail "the zoom's bar did not count its frames: $(cat bar.log)"
grep -q ' rows' bar.log && fail "the zoom showed the bar of a frame's rows"
tail -1 bar.log | grep -q '^orvi render: frames: 400 x 300 in ' || fail "the zoom's summary does not stand on its own line"

frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 zoom.mp4 2>&1)
[ "$frames" = 30 ] || fail "zoom.mp4 has '$frames' frames, not 30"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
