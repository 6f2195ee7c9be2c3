#!/usr/bin/env bash
# orvi gallery over the build's gallery: it lists every view the gallery's
# scripts make, each a view of its own saved by the program; a view renders as
# orvi render draws it; opening one copies it into a folder of its name and
# never replaces a Mand.prm already there; unknown names and a missing gallery
# are refused with a message.
#   bash check_packaging_gallery.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
src=$(realpath "$2")
export ORVI_GALLERY=$(dirname "$orvi")/packaging/gallery
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The list: one line for each script, with the script's first line.
"$orvi" gallery > list.txt 2>&1 || bad "orvi gallery failed: $(cat list.txt)"
for script in "$src"/packaging/gallery/*.txt; do
  name=$(basename "$script" .txt)
  about=$(head -n 1 "$script" | sed 's/^# *//')
  grep -qE "^  $name +" list.txt && grep -qF "$about" list.txt || bad "the list lacks $name: $about"
done
[ "$(grep -c '^  ' list.txt)" -eq "$(ls "$src"/packaging/gallery/*.txt | wc -l)" ] ||
  bad "the list has other views: $(cat list.txt)"

# Each view is one of the program's parameter files, no two alike, of the power
# its name gives.
[ "$(cat "$ORVI_GALLERY"/*/Mand.prm | wc -c)" -eq $((48 * $(ls -d "$ORVI_GALLERY"/*/ | wc -l))) ] ||
  bad "a view is not of 48 bytes"
[ "$(md5sum "$ORVI_GALLERY"/*/Mand.prm | cut -c1-32 | sort -u | wc -l)" -eq "$(ls -d "$ORVI_GALLERY"/*/ | wc -l)" ] ||
  bad "two views are the same"
for power in cubic-set:3 quartic-set:4 septic-set:7 whole-set:2 seahorse-valley:2; do
  got=$(od -An -tu1 -j44 -N4 "$ORVI_GALLERY/${power%%:*}/Mand.prm" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  [ "$got" = "${power##*:}" ] || bad "${power%%:*} has power $got"
done

# A render through the gallery is orvi render's.
"$orvi" gallery seahorse-valley -o gallery.png --size 160x120 -q > render.log 2>&1 ||
  bad "orvi gallery NAME -o failed: $(cat render.log)"
"$orvi" render "$ORVI_GALLERY/seahorse-valley/Mand.prm" -o render.png --size 160x120 -q
cmp -s gallery.png render.png || bad "the gallery's render differs from orvi render's"
pngtopnm gallery.png 2> /dev/null | pnmfile | grep -q '160 by 120' || bad "the render does not decode"

# Opening: without a display the explorer cannot start, but the copy is there;
# a Mand.prm of the user's in that folder stays as it was.
DISPLAY= WAYLAND_DISPLAY= "$orvi" gallery whole-set > open.log 2>&1
[ $? -eq 1 ] && grep -qE 'no display|no desktop window' open.log || bad "opening without a display: $(cat open.log)"
cmp -s whole-set/Mand.prm "$ORVI_GALLERY/whole-set/Mand.prm" || bad "whole-set/Mand.prm is no copy"
printf 'the user'"'"'s own view' > mine && mkdir elephant-valley && cp mine elephant-valley/Mand.prm
DISPLAY= WAYLAND_DISPLAY= "$orvi" gallery elephant-valley > open.log 2>&1
cmp -s mine elephant-valley/Mand.prm || bad "opening replaced the user's Mand.prm"
[ "$(ls -A whole-set elephant-valley | grep -c part)" -eq 0 ] || bad "a copy left its part behind"

# Refusals.
"$orvi" gallery nowhere > refused.log 2>&1
[ $? -eq 2 ] && grep -q 'no view nowhere' refused.log || bad "an unknown view: $(cat refused.log)"
touch triple-spiral-valley
"$orvi" gallery triple-spiral-valley > refused.log 2>&1
[ $? -eq 1 ] && grep -q 'cannot make the folder triple-spiral-valley' refused.log ||
  bad "a file in the folder's place: $(cat refused.log)"
ORVI_GALLERY=$work/none "$orvi" gallery > refused.log 2>&1
[ $? -eq 1 ] && grep -q "no gallery of views in $work/none" refused.log ||
  bad "a missing gallery: $(cat refused.log)"

[ $failures -eq 0 ] && echo "ok"
exit $((failures > 0))
