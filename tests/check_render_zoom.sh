#!/usr/bin/env bash
# A zoom of orvi render: its ends are the two views' own renders, a range of it
# drawn apart gives the same bytes, IFF frames too; the video has every frame;
# a long zoom's bar counts frames, and the summary has a line of its own.
#   bash check_render_zoom.sh <path-to-orvi> <source-dir>
source "$(dirname "$0")/render_checks.sh" "$1"
make_view
make_full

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
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 zoom.mp4 2>&1)
[ "$frames" = 30 ] || fail "zoom.mp4 has '$frames' frames, not 30"
render full/Mand.prm --to view/Mand.prm --frames 5 --size 96x72 --video zoom.mkv
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 zoom.mkv 2>&1)
[ "$frames" = 5 ] || fail "zoom.mkv has '$frames' frames, not 5"

mkdir pens && render full/Mand.prm --to view/Mand.prm --frames 3 --size 400x300 --screen-depth 8 -o pens/z.iff
render full/Mand.prm --size 400x300 --screen-depth 8 -o start.iff
render view/Mand.prm --size 400x300 --screen-depth 8 -o end.iff
cmp -s start.iff pens/z00000.iff || fail "IFF frame 0 is not the start view's render"
cmp -s end.iff pens/z00002.iff || fail "IFF frame 2 is not the end view's render"

mkdir bar
"$orvi" render full/Mand.prm --to view/Mand.prm --frames 200 --size 400x300 --count 2048 -o bar/z.png 2> bar.log ||
  fail "the zoom with a bar failed: $(cat bar.log)"
tr '\r' '\n' < bar.log | grep -q '^\[#*\] 200 of 200 frames, ' || fail "the zoom's bar did not count its frames: $(cat bar.log)"
grep -q ' rows' bar.log && fail "the zoom showed the bar of a frame's rows"
tail -1 bar.log | grep -q '^orvi render: frames: 400 x 300 in ' || fail "the zoom's summary does not stand on its own line"
finish
