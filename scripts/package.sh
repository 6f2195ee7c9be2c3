#!/usr/bin/env bash
# Builds the Debian package into build-package/ and checks it as Debian's own
# tools would: lintian (no errors), the launcher with desktop-file-validate and
# the AppStream metadata with appstreamcli, both as they are inside the package.
# Prints the package's path last. A folder already built (CI's build/) is
# packaged as it is, after building whatever is missing.
#   scripts/package.sh [BUILD_DIR]     (default: build-package/, without the tests)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-build-package}
dir=$top/$name
"$top/scripts/setup.sh"
opts=()
[ -e "$dir/CMakeCache.txt" ] || opts=(-DBUILD_TESTING=OFF)
mkdir -p "$dir"
"$top/scripts/build.sh" "$name" "${opts[@]}" > "$dir/package-build.log" 2>&1 ||
  { tail -40 "$dir/package-build.log"; exit 1; }
rm -f "$dir"/orvi_*.deb
(cd "$dir" && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
deb=$(ls "$dir"/orvi_*.deb)

lintian --fail-on error "$deb"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
echo "$deb"
