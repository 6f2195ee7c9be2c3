#!/usr/bin/env bash
# A long zoom of orvi render shared out by GNU parallel, then joined into one
# video. Each job draws a range of the zoom's frames (--frames A:B: a frame has
# the same bits wherever it is drawn) on every core of the machine it runs on,
# and sends them back as a tar stream on its output, so that other machines
# need no shared folder: only orvi and the two views, which parallel copies
# there (--basefile). join_frames.sh makes the video of them that orvi render
# --video makes.
#
#   zoom_parallel.sh START END FRAMES WxH OUT.mp4 [parallel options]
#   zoom_parallel.sh start.prm end.prm 3000 1920x1080 zoom.mp4 -j 2
#   zoom_parallel.sh start.prm end.prm 3000 1920x1080 zoom.mp4 -S 8/node1,8/node2 -j 1
#
# ORVI (default: orvi) names the program; ORVI_RENDER_ARGS adds options to each
# render (--count 4096); CHUNK (default: frames / 64, at least 1) the frames a job
# draws; FPS (default 25) the video's rate. The frames stay in OUT.frames/.
set -euo pipefail
[ $# -ge 5 ] || { sed -n '2,18p' "$0"; exit 2; }
start=$1 end=$2 frames=$3 size=$4 out=$5
shift 5
orvi=${ORVI:-orvi}
chunk=${CHUNK:-$(( frames / 64 > 0 ? frames / 64 : 1 ))}
fps=${FPS:-25}
dir=$out.frames
mkdir -p "$dir"
last=$((frames - 1))

# One job a chunk: its frames into a folder of its own, sent back as tar.
q() { printf '%q ' "$@"; }
render="$(q "$orvi" render "$start" --to "$end" --frames "$frames" --size "$size" -q) ${ORVI_RENDER_ARGS:-}"
job="d=\$(mktemp -d) && $render --frames {}:{= \$_ = \$_ + $chunk - 1 > $last ? $last : \$_ + $chunk - 1 =}"
job+=" -o \$d/z.png && tar -C \$d -cf - .; s=\$?; rm -rf \$d; exit \$s"
# Other machines get the views first.
remote=()
for arg in "$@"; do
  case $arg in -S | --sshlogin* | --slf | --sshloginfile*) remote=(--basefile "$start" --basefile "$end") ;; esac
done
seq 0 "$chunk" "$last" |
  parallel --halt now,fail=1 "${remote[@]}" "$@" "$job" |
  tar -C "$dir" -xif -

"$(dirname "$0")/join_frames.sh" "$dir" "$out" "$fps"
