#!/usr/bin/env bash
# Makes the gallery of example views: each packaging/gallery/NAME.txt is a
# script that takes the explorer to a place, played headless; the program's own
# Save Parm then writes OUTDIR/NAME/Mand.prm. OUTDIR/index lists each NAME with
# its script's first line, which says what the view shows.
#   scripts/gallery.sh ORVI OUTDIR
set -euo pipefail
export LC_ALL=C  # the same order of views on every machine
orvi=$(realpath "$1")
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$2")
rm -rf "$out"
mkdir -p "$out"
for script in "$top"/packaging/gallery/*.txt; do
  name=$(basename "$script" .txt)
  mkdir "$out/$name"
  { cat "$script"; printf 'menu Project/Save Parm\nwait 10\nquit\n'; } > "$out/$name/save.txt"
  (cd "$out/$name" && "$orvi" --headless --clock fast --script save.txt --exit-after-script \
    > run.log 2>&1) || { echo "the gallery's $name did not end well:"; cat "$out/$name/run.log"; exit 1; }
  [ "$(stat -c %s "$out/$name/Mand.prm")" -eq 48 ] || { echo "$name saved no view"; exit 1; }
  rm "$out/$name/save.txt" "$out/$name/run.log"
  printf '%s\t%s\n' "$name" "$(head -n 1 "$script" | sed 's/^# *//')" >> "$out/index"
done
