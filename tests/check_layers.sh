#!/usr/bin/env bash
# The layers as the program and the renderer may reach them. Their include paths
# hold only host/api/ (and the renderer's host/run/), but both also include from
# the top of the tree, where a path such as "host/machine/x.h" would still be
# found: every quoted include of theirs names one of their own folders' files or
# a header of the faces they may use. The floor, shared/, includes nothing of
# the program above it.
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

for folder in $program; do check "$folder" api; done
check batch api run
within=shared check shared api

[ "$failures" -eq 0 ] && echo "every include of the program and the renderer is within its layers"
exit "$((failures > 0))"
