#!/usr/bin/env bash
# The GNU parallel recipe (docs/recipes/zoom_parallel.sh) draws a zoom's frames
# in chunks, in local jobs and through parallel's login list, and joins them
# into the very video one orvi render --video makes of the same zoom.
#   bash check_render_parallel.sh <path-to-orvi> <source-dir>
recipe=$(realpath "$2")/docs/recipes/zoom_parallel.sh
source "$(dirname "$0")/render_checks.sh" "$1"
command -v parallel > /dev/null || { echo "FAIL: GNU parallel is missing (scripts/setup.sh installs it)"; exit 1; }
make_view
make_full
render full/Mand.prm --to view/Mand.prm --frames 40 --size 320x240 --count 256 --video one.mp4
for way in "-j 3" "-S 2/:"; do
  read -ra options <<< "$way"
  ORVI=$orvi CHUNK=7 ORVI_RENDER_ARGS="--count 256" bash "$recipe" full/Mand.prm view/Mand.prm 40 320x240 \
    shared.mp4 "${options[@]}" > recipe.log 2>&1 || fail "the recipe with $way failed: $(cat recipe.log)"
  [ "$(ls shared.mp4.frames | wc -l)" -eq 40 ] || fail "the recipe with $way made $(ls shared.mp4.frames | wc -l) frames"
  cmp -s shared.mp4 one.mp4 || fail "the recipe's video with $way is not the one-process video"
  rm -rf shared.mp4 shared.mp4.frames
done
finish
