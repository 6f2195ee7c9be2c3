#!/usr/bin/env bash
# The built-in demonstration: it runs headless to its end, and what it lists as
# saved is what is on disk, size for size.
#   bash check_host_machine_demo.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; cat out.txt; exit 1; }

timeout 120 "$orvi" --demo > out.txt 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the demonstration ended with $status"
grep -q "were not released" out.txt && fail "the demonstration left memory behind"
grep -q "script line" out.txt && fail "a demonstration command went astray"
for file in Mand.bmp Mand.prm; do
  [ -f "$file" ] || fail "no $file"
  listed=$(awk -v f="$file" '$1 == f {print $2}' out.txt)
  [ "$listed" = "$(stat -c %s "$file")" ] || fail "$file listed as ${listed:-nothing}, is $(stat -c %s "$file") bytes"
done
[ "$(stat -c %s Mand.prm)" -eq 48 ] || fail "Mand.prm is not 48 bytes"
for step in "the first image" "Zoom box" "Double" "Palette" "Save Image \\(bmp\\)" "Save Parm"; do
  grep -Eq "^  $step +[0-9]+\.[0-9]{3} s$" out.txt || fail "no computing time for $step"
done
[ "$(grep -c '^  Zoom box ' out.txt)" -eq 2 ] || fail "the zoom box was not measured twice"
[ "$(grep -c '^  Double ' out.txt)" -eq 3 ] || fail "Double was not measured three times"
grep -Eq '^  (move|press) ' out.txt && fail "the pointer's moves are listed as steps"
# The picture is of the boundary's detail, not of one flat colour (read by
# ImageMagick, a decoder of its own); the file keeps the count of 256.
colours=$(identify -format '%k' Mand.bmp) || fail "Mand.bmp does not decode"
[ "$colours" -ge 100 ] || fail "Mand.bmp has only $colours colours"
[ "$(od -An -tu1 -j40 -N4 Mand.prm | tr -s ' ')" = " 0 0 1 0" ] || fail "Mand.prm does not hold the count 256"
ls .Mand* >/dev/null 2>&1 && fail "a fresh file was left behind"
echo "demo checks passed"
