#!/usr/bin/env bash
# A long zoom of orvi render as a Slurm job array: task i of TASKS draws the
# i-th chunk of the zoom's frames (--frames A:B: a frame has the same bits
# wherever it is drawn) on the cores Slurm gives it, into OUT.frames/, which
# every node must see (a shared folder); a job that waits for the whole array
# (afterok) joins them into the video orvi render --video would make
# (join_frames.sh). Prints the two job ids.
#
#   zoom_slurm.sh START END FRAMES WxH OUT.mp4 [TASKS [sbatch options]]
#   zoom_slurm.sh start.prm end.prm 3000 1920x1080 zoom.mp4 32 --cpus-per-task=8
#
# ORVI (default: orvi) names the program, ORVI_RENDER_ARGS adds options to each
# render, FPS (default 25) is the video's rate; with ORVI_WAIT=1 the script
# returns once the video is made (sbatch --wait).
set -euo pipefail
[ $# -ge 5 ] || { sed -n '2,16p' "$0"; exit 2; }
start=$1 end=$2 frames=$3 size=$4 out=$5
tasks=${6:-16}
shift $(($# >= 6 ? 6 : 5))
here=$(cd "$(dirname "$0")" && pwd)
dir=$out.frames
mkdir -p "$dir"
chunk=$(((frames + tasks - 1) / tasks))
last=$((frames - 1))
q() { printf '%q ' "$@"; }
render="$(q "${ORVI:-orvi}" render "$start" --to "$end" --frames "$frames" --size "$size" -q) ${ORVI_RENDER_ARGS:-}"
task="first=\$((SLURM_ARRAY_TASK_ID * $chunk)); final=\$((first + $chunk - 1 > $last ? $last : first + $chunk - 1));"
task+=" [ \$first -gt $last ] || $render --frames \$first:\$final -o $(q "$dir/z.png")"
array=$(sbatch --parsable --job-name=orvi-zoom --array=0-$((tasks - 1)) -o "$dir/slurm-%A_%a.log" "$@" \
  --wrap "$task")
wait=()
[ "${ORVI_WAIT:-0}" = 1 ] && wait=(--wait)
join=$(sbatch --parsable --job-name=orvi-join --dependency=afterok:"$array" -o "$dir/slurm-%j.log" \
  "${wait[@]}" "$@" --wrap "$(q "$here/join_frames.sh" "$dir" "$out" "${FPS:-25}")")
echo "$array $join"
