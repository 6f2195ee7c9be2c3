#!/usr/bin/env bash
# The whole program draws its first image, saves it as BMP (and as IFF on palette
# screens), and takes a screenshot. Every saved file, decoded by netpbm,
# ImageMagick and ffmpeg, must show the drawing area of the screenshot: exactly on
# a true-colour screen, and with each colour held to its 12-bit word (every
# component's top nibble doubled) on palette screens, as the files store it.
#   bash check_files_decoders.sh <path-to-orvi> <source-dir>
set -euo pipefail
orvi=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
for tool in ilbmtoppm bmptopnm convert ffmpeg od awk; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Raw RGB bytes of a picture, one decimal per line; on palette screens every
# value held to its top nibble.
values() {  # file twelve
  od -An -v -tu1 "$1" | awk -v twelve="$2" '{
    for (i = 1; i <= NF; i++) print (twelve ? int($i / 16) * 17 : $i) }'
}

decode() {  # decoder file width height out.rgb
  local decoder=$1 file=$2 w=$3 h=$4 out=$5
  case $decoder in
    netpbm)
      if [[ $file == *.iff ]]; then ilbmtoppm "$file" > "$out.pnm"; else bmptopnm "$file" > "$out.pnm"; fi
      convert "$out.pnm" -depth 8 "rgb:$out" ;;
    imagemagick) convert "$file" -depth 8 "rgb:$out" ;;
    ffmpeg) ffmpeg -nostdin -loglevel error -y -i "$file" -frames:v 1 -f rawvideo -pix_fmt rgb24 "$out" ;;
  esac
  [ "$(stat -c %s "$out")" -eq $((w * h * 3)) ]
}

check_screen() {  # screen twelve files...
  local screen=$1 twelve=$2
  shift 2
  local dir="$work/$screen"
  mkdir -p "$dir"
  # The start click, a click that makes the drawing window active, Save Image
  # (bmp); the drag bar makes it active again after the Saving window; Save Image
  # (iff), whose pauses count as waiting; the pointer out of the way.
  printf '%s\n' 'wait 50' 'click 100 100' 'wait 1' 'click 100 100' 'menu Project/Save Image (bmp)' 'wait 1' \
    'click 200 5' 'menu Project/Save Image (iff)' 'wait 1000' 'move 790 590' 'wait 1' 'screenshot shot.png' 'quit' \
    > "$dir/script"
  (cd "$dir" && timeout 120 "$orvi" --headless --clock fast --screen "$screen" --script script \
      --exit-after-script > console.txt 2>&1) || {
    echo "FAIL $screen: the program did not run"; cat "$dir/console.txt"; failures=$((failures + 1)); return; }
  local bmp=$1
  [ -f "$dir/$bmp" ] || { echo "FAIL $screen: no $bmp"; failures=$((failures + 1)); return; }
  # The drawing area's size from the BMP header; its place on the screen is the
  # drawing window's borders (the window opens at the top left corner).
  local w h
  w=$(od -An -tu4 -j18 -N4 "$dir/$bmp" | tr -d ' ')
  h=$(od -An -tu4 -j22 -N4 "$dir/$bmp" | tr -d ' ')
  convert "$dir/shot.png" -crop "${w}x${h}+4+11" +repage -depth 8 "rgb:$dir/shown.rgb"
  values "$dir/shown.rgb" "$twelve" > "$dir/shown.txt"
  for file in "$@"; do
    if [ ! -f "$dir/$file" ]; then echo "FAIL $screen: no $file"; failures=$((failures + 1)); continue; fi
    for decoder in netpbm imagemagick ffmpeg; do
      [[ $file == *.iff && $decoder == imagemagick ]] && continue  # no ILBM reader there
      if ! decode "$decoder" "$dir/$file" "$w" "$h" "$dir/decoded.rgb" 2> "$dir/decoder.log"; then
        echo "FAIL $screen: $decoder cannot decode $file"; cat "$dir/decoder.log"
        failures=$((failures + 1)); continue
      fi
      values "$dir/decoded.rgb" 0 > "$dir/decoded.txt"
      if cmp -s "$dir/decoded.txt" "$dir/shown.txt"; then
        echo "ok   $screen: $file by $decoder shows the drawing area (${w}x${h})"
      else
        echo "FAIL $screen: $file by $decoder differs from the screen"; failures=$((failures + 1))
      fi
    done
  done
}

check_screen 800x600x8 1 Mand8.bmp Mand.iff
check_screen 640x480x5 1 Mand5.bmp Mand.iff
check_screen 800x600x24 0 Mand.bmp
if [ -f "$work/800x600x24/Mand.iff" ]; then
  echo "FAIL 800x600x24: Save Image (iff) is disabled on true colour, yet Mand.iff exists"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
