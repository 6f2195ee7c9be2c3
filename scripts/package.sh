#!/usr/bin/env bash
# Builds the Debian package into build-package/ and checks it as Debian's own
# tools would: lintian (no errors), the launcher with desktop-file-validate and
# the AppStream metadata with appstreamcli, both as they are inside the package.
# Prints the package's path last.
#   scripts/package.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-package
"$top/scripts/setup.sh"
"$top/scripts/build.sh" build-package -DBUILD_TESTING=OFF > "$dir.build.log" 2>&1 ||
  { tail -40 "$dir.build.log"; exit 1; }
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
