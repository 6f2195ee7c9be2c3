#!/usr/bin/env bash
# Builds the Debian package into build-package/ with Debian's standard flags
# (dpkg-buildflags, every hardening feature) and checks it as Debian's own tools
# would: lintian, pedantic, with no error, warning or hardening note; the
# launcher with desktop-file-validate and the AppStream metadata with
# appstreamcli, both as they are inside the package. Prints the package's path
# last.
# The package is reproducible: every date in it is SOURCE_DATE_EPOCH, by default
# the date of the changelog's last entry, so the same sources give the same bytes.
#   scripts/package.sh [BUILD_DIR]     (default: build-package/, without the tests)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-build-package}
dir=$top/$name
"$top/scripts/setup.sh"
last_entry=$(sed -n 's/^ -- .*>  //p' "$top/packaging/changelog.in" | head -n 1)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$last_entry" +%s)}

# dpkg-buildflags maps the source folder out of the debug information from the
# folder it runs in; CMake takes no CPPFLAGS, so they join the compilers' flags.
flags() { (cd "$top" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cppflags=$(flags CPPFLAGS)
opts=("-DCMAKE_C_FLAGS=$(flags CFLAGS) $cppflags" "-DCMAKE_CXX_FLAGS=$(flags CXXFLAGS) $cppflags"
      "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)")
[ -e "$dir/CMakeCache.txt" ] || opts+=(-DBUILD_TESTING=OFF)
mkdir -p "$dir"
"$top/scripts/build.sh" "$name" "${opts[@]}" > "$dir/package-build.log" 2>&1 ||
  { tail -40 "$dir/package-build.log"; exit 1; }
rm -f "$dir"/orvi_*.deb
(cd "$dir" && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
deb=$(ls "$dir"/orvi_*.deb)

lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1 |
  { grep -v '^running with root privileges' || true; } | tee "$dir/lintian.log"
! grep -E '^[A-Z]: .*hardening' "$dir/lintian.log" || { echo "lintian: not hardened"; exit 1; }
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
echo "$deb"
