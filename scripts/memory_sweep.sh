#!/usr/bin/env bash
# Real memory shortage, swept: the program runs headless under `ulimit -v` from
# 100 MB to 3 GB, on large screens, through start-up, a resize of the drawing
# window to the whole screen and every save (BMP, IFF on palette screens, the
# parameter file, a PNG screenshot). Each run gets one line: how it ended, the
# size the saved image has, and the messages it gave. A run is sound when
# it ends with a message for whatever it could not do (no crash, no silent
# success); the last column says FAULT where it is not.
#   scripts/memory_sweep.sh [ORVI] [SCREEN...]   (default build/orvi; 8000x6000x24,
#                                                 16384x16384x24, 8000x6000x8, 16384x16384x8)
# Not for a sanitized build: AddressSanitizer reserves more address space than
# any of these limits.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
orvi=$(realpath "${1:-$top/build/orvi}")
shift || true
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(8000x6000x24 16384x16384x24 8000x6000x8 16384x16384x8)
limits=(${ORVI_LIMITS:-100 150 200 300 400 500 600 800 1000 1300 1600 1900 2200 2600 3000})
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The drawing area's size in a saved BMP's header. The files column names the
# saves that are there: b(mp), i(ff), p(arameter file), s(creenshot).
bmp_size() {
  [ -s "$1" ] || { echo "-"; return; }
  od -An -tu4 -j18 -N8 "$1" | awk '{ printf "%dx%d", $1, ($2 > 2^31 ? 2^32 - $2 : $2) }'
}

printf '%-15s %6s %5s %-12s %-6s %s\n' screen limit exit image files "messages (| between)"
for screen in "${screens[@]}"; do
  IFS=x read -r width height depth <<< "$screen"
  saves='menu 0 2\nwait 10\nmenu 0 4\nwait 10\n'
  [ "$depth" -le 8 ] && saves="${saves}menu 0 3\nwait 400\n"
  for limit in "${limits[@]}"; do
    dir=$work/$screen-$limit
    mkdir -p "$dir"
    printf "wait 5\nclick 100 100\nwait 10\nresize $width $height\nwait 10\n${saves}screenshot shot.png\nwait 10\nquit\n" \
      > "$dir/script.txt"
    (cd "$dir" && ulimit -v $((limit * 1024)) &&
      timeout 600 "$orvi" --headless --clock fast --exit-after-script --screen "$screen" \
        --script script.txt > out.txt 2> err.txt)
    status=$?
    bmp=Mand.bmp
    [ "$depth" -le 8 ] && bmp=Mand8.bmp
    image=$(bmp_size "$dir/$bmp")
    files=""
    for f in $bmp:b Mand.iff:i Mand.prm:p shot.png:s; do
      [ -s "$dir/${f%:*}" ] && files+=${f#*:}
    done
    message=$(cat "$dir/err.txt" "$dir/out.txt" | grep -v '^$' | sed 's/^orvi: //' | paste -sd '|')
    verdict=""
    # A crash, or a run that saved the image it had before the resize, or left a
    # save out, without a word.
    [ "$status" -ge 128 ] && verdict=FAULT
    [ "$status" -eq 0 ] && [ -z "$message" ] &&
      { [ "$image" != "$((width - 22))x$((height - 21))" ] || [ ${#files} -lt $([ "$depth" -le 8 ] && echo 4 || echo 3) ]; } &&
      verdict=FAULT
    printf '%-15s %5dM %5s %-12s %-6s %s %s\n' "$screen" "$limit" "$status" "$image" "${files:--}" \
      "${message:-(none)}" "$verdict"
    rm -rf "$dir"
  done
done
