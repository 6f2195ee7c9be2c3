#!/usr/bin/env bash
# The layers as the program and the renderer may reach them. Their include paths
# hold only host/api/ (and the renderer's host/run/), but both also include from
# the top of the tree, where a path such as "host/machine/x.h" would still be
# found: every quoted include of theirs names one of their own folders' files or
# a header of the faces they may use; and each program folder includes from
# the folders below its floor alone (shared/, the floor of all, from none).
#   bash check_layers.sh <path-to-orvi> <source-dir>
set -u
src=$(realpath "$2")
cd "$src"
failures=0
program="shared input core fractal navigation palette files display timing image deep formats"

# folder, then the host/ folders whose headers it may include; with within set,
# the program's folders it may include from
within=""
check() {
  local folder=$1
  shift
  local allowed=()
  for face in "$@"; do allowed+=(host/"$face"/*.h); done
  while IFS=: read -r file line text; do
    name=$(sed -E 's/^#include "([^"]+)".*/\1/' <<< "$text")
    case "$name" in
      */*) [ -e "$name" ] && [ "${name%%/*}" != host ] &&
             { [ -z "$within" ] || [[ " $within " == *" ${name%%/*} "* ]]; } && continue ;;
      *) [ -e "$(dirname "$file")/$name" ] && continue
         for header in "${allowed[@]}"; do [ "$(basename "$header")" = "$name" ] && continue 2; done ;;
    esac
    echo "FAIL: $file:$line includes \"$name\", which $folder/ may not reach"
    failures=$((failures + 1))
  done < <(grep -rn --include='*.cpp' --include='*.h' '^#include "' "$folder")
}

# The program's folders on their floors: each includes from its own and the
# ones below it alone, so that no two folders include each other.
declare -A below=(
  [shared]="" [formats]="" [timing]="shared" [palette]="shared"
  [display]="shared timing palette" [input]="shared display" [fractal]="shared display palette"
  [deep]="shared fractal" [files]="shared display palette fractal deep formats"
  [navigation]="shared timing palette display input fractal deep files"
  [core]="shared timing palette display input fractal deep files navigation formats"
  [image]="shared timing palette display input fractal deep files navigation core formats"
)
for folder in $program; do within="$folder ${below[$folder]}" check "$folder" api; done
check batch api run

[ "$failures" -eq 0 ] && echo "every include of the program and the renderer is within its layers"
exit "$((failures > 0))"
