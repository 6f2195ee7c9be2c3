#!/usr/bin/env bash
# Timed runs of orvi render, side by side with XaoS where it draws the same view:
#   - the full set at 8000 x 6000 and count 1024, five times: each run's time and
#     the share of it spent outside computing the image (start, writing the file);
#   - a light view, 1024 x 768 at count 256 (the whole set, 4 units across), as a
#     whole process, orvi and XaoS's -render in turn, eleven times each: medians
#     and their ratio;
#   - a zoom of 30 frames at 1280 x 720 from the full set to three Magnifies in;
#   - with --huge, a 65536 x 32768 render of the full set: its time and peak
#     memory, its PNG through pngcheck and Pillow, and a crop of it decoded
#     (Python's zlib, row by row) against a small render of the same region.
# Builds the program into build-bench/ first; ORVI_JOBS=N sets the build's
# parallel jobs. Prints the machine's load before and after.
#   scripts/bench_render.sh [--huge]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build-bench"
huge=${1:-}
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DORVI_BENCH=ON > "$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${ORVI_JOBS:-$(nproc)}" --target orvi > /dev/null
orvi=$dir/orvi
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors"

# The start view, as the program saves it after the first image: the full set.
printf 'wait 1\nclick 172 200\nwait 10\nmenu 0 4\nwait 10\nquit\n' > start.txt
"$orvi" --headless --clock fast --script start.txt > /dev/null
mkdir end zoom
printf 'wait 1\nclick 172 200\nwait 10\nmenu 2 4\nwait 10\nmenu 2 4\nwait 10\nmenu 2 4\nwait 10\nmenu 0 4\nwait 10\nquit\n' > end/s.txt
(cd end && "$orvi" --headless --clock fast --script s.txt > /dev/null)

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
millis() { date +%s%3N; }

echo "== full set 8000 x 6000, count 1024"
for run in 1 2 3 4 5; do
  "$orvi" render Mand.prm --size 8000x6000 --count 1024 -o full.png 2>&1 | tr '\r' '\n' | tail -1 |
    tee -a full.log
done
share=$(grep -o '([0-9.]* % elsewhere)' full.log | tr -d '(%' | awk '{ print $1 }' | median)
echo "median share outside computing the image: $share %"

# The light view: centre -0.5, 4 units across 1024 pixels (256 a unit), count 256.
"$python" -c "
import struct
open('light.prm', 'wb').write(struct.pack('>5d', 512 + 0.5 * 256, 384, 512, 384, 256) + struct.pack('>ii', 256, 2))"
printf '(initstate)\n(maxiter 256)\n(view -0.5 0 4 3)\n(usleep 1000000)\n' > light.xaf
if command -v xaos > /dev/null; then
  echo "== light view 1024 x 768, count 256, whole processes, in turn"
  export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work
  for run in $(seq 11); do
    start=$(millis)
    "$orvi" render -q light.prm --size 1024x768 -o light.png
    echo $(($(millis) - start)) >> orvi.ms
    start=$(millis)
    xaos -render light.xaf -size 1024x768 -renderframerate 1 -basename xaos > /dev/null 2>&1
    echo $(($(millis) - start)) >> xaos.ms
  done
  o=$(median < orvi.ms) x=$(median < xaos.ms)
  echo "orvi: $(tr '\n' ' ' < orvi.ms)ms, median $o ms"
  echo "xaos: $(tr '\n' ' ' < xaos.ms)ms, median $x ms"
  echo "xaos / orvi: $(awk -v o="$o" -v x="$x" 'BEGIN { printf "%.2f", x / o }')x"
else
  echo "== light view: xaos is not installed (apt install xaos): not compared"
fi

echo "== zoom of 30 frames, 1280 x 720, count 1024"
for run in 1 2 3; do
  "$orvi" render Mand.prm --to end/Mand.prm --frames 30 --size 1280x720 --count 1024 \
    -o zoom/z.png 2>&1 | tr '\r' '\n' | tail -1
done

if [ "$huge" = --huge ]; then
  echo "== 65536 x 32768, the full set"
  /usr/bin/time -f "%e s, peak memory %M KB" "$orvi" render -q Mand.prm --size 65536x32768 -o huge.png
  ls -l huge.png
  pngcheck -q huge.png && echo "pngcheck: accepted"
  # The same region alone: columns 0 to 511 (the same running sum of columns),
  # rows 16000 to 16255, from a PNG view whose origin is moved up by those rows.
  "$python" - << 'PY'
import struct, zlib
from PIL import Image, PngImagePlugin
Image.MAX_IMAGE_PIXELS = None
big = Image.open('huge.png')
big.verify()
print('Pillow: accepted', Image.open('huge.png').size)
text = Image.open('huge.png').text
ox, oy = map(float, text['Orvi origin'].split())
info = PngImagePlugin.PngInfo()
for key, value in text.items():
    info.add_text(key, value)
info.add_text('Orvi origin', '%r %r' % (ox, oy - 16000))
Image.new('RGB', (512, 256)).save('region.png', pnginfo=info)

def idat(path):
    data = open(path, 'rb').read()
    at = 8
    while at < len(data):
        n, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == b'IDAT':
            yield data[at + 8:at + 8 + n]
        at += 12 + n

def rows(path, first, count, width, keep):
    """The first keep bytes of rows first .. first + count - 1 of an RGB PNG,
    streamed through zlib: every filter of a row's start needs only what lies
    left of it and above it."""
    stream, size = zlib.decompressobj(), 3 * width + 1
    buf, pos, y, above, out = bytearray(), 0, 0, bytearray(keep), []
    for chunk in idat(path):
        while chunk and y < first + count:
            buf += stream.decompress(chunk, 1 << 24)
            chunk = stream.unconsumed_tail
            while len(buf) - pos >= size and y < first + count:
                f, row = buf[pos], bytearray(buf[pos + 1:pos + 1 + keep])
                pos += size
                for i in range(keep):
                    a = row[i - 3] if i >= 3 else 0
                    b, c = above[i], above[i - 3] if i >= 3 else 0
                    p = a + b - c
                    pred = [0, a, b, (a + b) // 2,
                            a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c)
                            else b if abs(p - b) <= abs(p - c) else c][f]
                    row[i] = (row[i] + pred) & 255
                if y >= first:
                    out.append(bytes(row))
                above, y = row, y + 1
            del buf[:pos]
            pos = 0
    return b''.join(out)

open('crop.rgb', 'wb').write(rows('huge.png', 16000, 256, 65536, 3 * 512))
PY
  "$orvi" render -q region.png -o region-render.png
  "$python" -c "
from PIL import Image
want = Image.open('region-render.png').convert('RGB').tobytes()
got = open('crop.rgb', 'rb').read()
print('crop of rows 16000-16255, columns 0-511:', 'the same pixels as the small render' if got == want
      else 'DIFFERENT from the small render (%d of %d bytes)' % (sum(a != b for a, b in zip(got, want)), len(want)))"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
