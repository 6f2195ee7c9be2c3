#!/usr/bin/env bash
# What orvi render refuses, it refuses at once with one clear line that names
# the file or the option, a failure status, nothing written and an existing
# good output left as it was: damaged or missing views, a named pipe as the view
# or the output, values out of range (a PNG view's too), a video of an unknown
# kind, an option given twice, a deep view's numbers, a file-size limit or a
# full disk while writing.
# A replaced output keeps its mode and owner, and a file of the video's name
# with .partial is none of its business.
#   bash check_render_refusals.sh <path-to-orvi> <source-dir>
source "$(dirname "$0")/render_checks.sh" "$1"
make_view
printf 'good' > kept.png
head -c 20 view/Mand.prm > short.prm
mkfifo pipe.prm pipe.png
# PNG views of orvi's with a screen depth and a size out of range.
render view/Mand.prm --size 40x30 -o small.png
py "
import struct, zlib
data = open('small.png', 'rb').read()
def chunks(d):
  at = 8
  while at < len(d):
    n, = struct.unpack('>I', d[at:at + 4]); yield d[at + 4:at + 8], d[at + 8:at + 8 + n]; at += 12 + n
def chunk(t, b): return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b))
def spoil(name, key, value, size=None):
  out = data[:8]
  for t, b in chunks(data):
    if t == b'IHDR' and size: b = struct.pack('>II', *size) + b[8:]
    if t == b'tEXt' and b.split(b'\0')[0] == key: b = key + b'\0' + value
    out += chunk(t, b)
  open(name, 'wb').write(out)
spoil('depth.png', b'Orvi screen depth', b'3')
spoil('huge.png', b'Orvi count', b'32', (70000, 30))
spoil('deep.png', b'Orvi count', b'32')
data = open('deep.png', 'rb').read()
out = data[:8]
for t, b in chunks(data):
  if t == b'IDAT' and b'Orvi deep' not in out: out += chunk(b'tEXt', b'Orvi deep centre\0' + b'0 1x') + chunk(b'tEXt', b'Orvi deep magnification\0' + b'1e30')
  out += chunk(t, b)
open('deep.png', 'wb').write(out)
"
while IFS='|' read -r args says; do
  read -ra argv <<< "$args"
  if timeout 10 "$orvi" render -q "${argv[@]}" > out.log 2>&1; then
    fail "orvi render $args succeeded"
  elif [ "$(wc -l < out.log)" -gt 2 ] || ! grep -q -- "$says" out.log; then
    fail "orvi render $args said '$(cat out.log)', not one line with '$says'"
  fi
  [ "$(cat kept.png)" = good ] || fail "orvi render $args touched kept.png"
  [ -p pipe.png ] || fail "orvi render $args replaced the named pipe pipe.png"
  ls -a | grep -q 'partial\|^\.kept' && fail "orvi render $args left a partial file"
done << 'EOF2'
missing.prm --size 400x300 -o kept.png|missing.prm: No such file
short.prm --size 400x300 -o kept.png|short.prm holds no usable view
pipe.prm --size 400x300 -o kept.png|pipe.prm: Is a named pipe
view/Mand.prm --size 400x300 -o pipe.png|pipe.png: Is a named pipe
view/s.txt --size 400x300 -o kept.png|s.txt holds no usable view
depth.png -o kept.png|depth.png holds a view of orvi's with its screen depth 3 out of range
huge.png -o kept.png|huge.png is 70000 x 30
view/Mand.prm --size 0x10 -o kept.png|--size
view/Mand.prm --size 70000x300 -o kept.png|--size
view/Mand.prm --size 400x300 -o no/such/folder/x.png|no/such/folder/x.png
view/Mand.prm --size 400x300 -o kept.iff|IFF
view/Mand.prm --size 400x300 -o kept.jpg|kept.jpg
view/Mand.prm --size 400x300 --palette 9 -o kept.png|--palette
view/Mand.prm --size 400x300 --screen-depth 8 --palette 2 -o kept.png|--palette
view/Mand.prm --size 400x300 --power 100 -o kept.png|--power
view/Mand.prm --frames 5 --size 400x300 -o kept.png|--to
view/Mand.prm --size 400x300 -o kept.png -o other.png|-o is given twice
view/Mand.prm --size 400x300 --colouring smooth -o kept.bmp|--colouring smooth writes PNG files only
view/Mand.prm --size 400x300 --colouring wavy -o kept.png|--colouring is smooth or table
view/Mand.prm --size 40000x40000 -o kept.bmp|a BMP file holds at most 4 GiB
view/Mand.prm --size 65536x10 --screen-depth 8 -o kept.iff|an IFF image is at most 65535 x 65535
view/Mand.prm --to view/Mand.prm --frames 3 --size 40x30 --video v.avi|--video makes .mp4 or .mkv
--centre 0 1x --magnification 1e30 --size 40x30 -o kept.png|the centre's imaginary part is a number from -1000 to 1000, not "1x"
--centre 0 1 --magnification 1e10001 --size 40x30 -o kept.png|the magnification is a number above 0 up to 1e10000
--centre 0 1 --magnification 1e30 -o kept.png|give the image's size
deep.png -o kept.png|deep.png holds a deep view of orvi's that is not one: the centre's imaginary part
EOF2
said=$("$orvi" render --size 0x1 2>&1)
[ $? -eq 2 ] && [ "$(wc -l <<< "$said")" -eq 2 ] && grep -q "^Try 'orvi render --help'.$" <<< "$said" ||
  fail "a bad value said '$said', not its line and where to look"

# A replaced output keeps its mode (and, where the owner can be given away, its owner).
cp kept.png owned.png && chmod 640 owned.png
[ "$(id -u)" -eq 0 ] && chown 1234:1234 owned.png
render view/Mand.prm --size 40x30 -o owned.png
[ "$(stat -c %a owned.png)" = 640 ] || fail "the replaced output's mode is $(stat -c %a owned.png), not 640"
[ "$(id -u)" -ne 0 ] || [ "$(stat -c %u:%g owned.png)" = 1234:1234 ] ||
  fail "the replaced output's owner is $(stat -c %u:%g owned.png), not 1234:1234"

# A user's file named as the video with .partial stays as it was.
printf 'mine' > v.mp4.partial
render view/Mand.prm --to view/Mand.prm --frames 3 --size 40x30 --video v.mp4
[ "$(cat v.mp4.partial)" = mine ] || fail "the render wrote over v.mp4.partial"

# A file-size limit while writing: the reason, and nothing left.
( ulimit -f 20; "$orvi" render -q view/Mand.prm --size 2000x1500 -o limit.png > limit.log 2>&1 )
[ $? -eq 1 ] && grep -q 'limit.png: File too large' limit.log ||
  fail "a render past the file-size limit said: $(cat limit.log)"
[ -e limit.png ] && fail "a render past the file-size limit left limit.png"

# A full disk, where a small file system can be mounted here.
mkdir small
if mount -t tmpfs -o size=64k tmpfs small 2> /dev/null; then
  "$orvi" render -q view/Mand.prm --size 2000x1500 -o small/full.png > full.log 2>&1
  grep -q 'full.png: No space left on device' full.log || fail "a render on a full disk said: $(cat full.log)"
  [ -z "$(ls -A small)" ] || fail "a render on a full disk left $(ls -A small)"
  umount small
else
  echo "note: no file system could be mounted here: the full-disk case was not run"
fi
finish
