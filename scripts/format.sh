#!/usr/bin/env bash
# Checks that the lines a change touches are formatted as .clang-format says
# (the tree as a whole predates the rule, so only the change is held to it).
# The change is BASE..HEAD: by default what the last landing brought, the
# commits since the main line's tip before it (the second parent of a merge
# commit, else the commit before). Prints the formatting the lines want and
# fails when any line differs.
#   scripts/format.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  base=$1
elif git rev-parse -q --verify HEAD^2 > /dev/null; then
  base=HEAD^2
else
  base=HEAD~1
fi
want=$(git clang-format --diff --extensions cpp,h "$base" HEAD -- 2>&1) || true
case "$want" in
  "" | "no modified files to format" | "clang-format did not modify any files") exit 0 ;;
esac
echo "$want"
echo "The lines above are not formatted as .clang-format says: git clang-format $base"
exit 1
