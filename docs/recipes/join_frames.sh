#!/usr/bin/env bash
# A zoom's frames FRAMES/z00000.png ... joined into the video orvi render --video
# makes of them: the same encoder, settings and container, so that the video of
# a zoom shared out among jobs is the one-process video, byte for byte.
#   join_frames.sh FRAMES OUT.mp4 [FPS]
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,5p' "$0"; exit 2; }
dir=$1 out=$2 fps=${3:-25}
ffmpeg -hide_banner -loglevel error -nostdin -framerate "$fps" -i "$dir/z%05d.png" \
  -vf 'pad=ceil(iw/2)*2:ceil(ih/2)*2' -c:v libx264 -pix_fmt yuv420p \
  -f mp4 -movflags frag_keyframe+empty_moov+default_base_moof pipe:1 > "$out.partial"
mv "$out.partial" "$out"
