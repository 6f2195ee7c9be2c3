#!/usr/bin/env bash
# Installs the Debian package with dpkg -i into a fresh Debian root made by
# debootstrap (with only the package's dependencies beside the minimal system),
# runs the installed program there (packaging/installed_check.sh), checks what it
# wrote with the host's decoders, and removes the package again, which must
# leave no file of it behind. Needs root and Debian's package mirror.
#   scripts/package_check.sh PACKAGE.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
# The Debian mirror this machine's apt is set up with (debootstrap's own default
# where none is found); ORVI_DEBIAN_MIRROR names another.
machine_mirror() {
  { grep -h -E '^URIs:' /etc/apt/sources.list.d/*.sources 2> /dev/null | awk '{print $2}'
    grep -h -E '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2> /dev/null |
      sed 's/\[[^]]*\]//' | awk '{print $2}'; } | grep -v -- '-security' | head -n 1 || true
}
mirror=${ORVI_DEBIAN_MIRROR:-$(machine_mirror)}
root=$(mktemp -d /tmp/orvi-root.XXXXXX)
trap 'rm -rf "$root"' EXIT

# The dependencies as the package names them, without their versions.
depends=$(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[[:space:]]//g')
echo "debootstrap bookworm with $depends"
debootstrap --variant=minbase --include="$depends" bookworm "$root" ${mirror:+"$mirror"} \
  > "$root.log" 2>&1 || { tail -20 "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"

# What the root holds before the package, to compare after its removal (dpkg's
# own records of it aside).
files() { (cd "$root" && find . -xdev -path ./var/lib/dpkg -prune -o -path ./var/log -prune \
  -o -path ./var/cache -prune -o -path ./tmp -prune -o -print | sort); }
before=$(files)

cp "$deb" "$root/tmp/orvi.deb"
chroot "$root" dpkg -i /tmp/orvi.deb
cp "$top/packaging/installed_check.sh" "$root/tmp/"
[ -e "$root$top" ] && { echo "FAIL: the source tree is visible in the root"; exit 1; }
chroot "$root" sh /tmp/installed_check.sh /tmp/check

failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }
version=$(sed -n 's/^project(orvi VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
head -1 "$root/tmp/check/version.txt" | grep -qx "orvi $version" ||
  bad "the installed orvi --version says: $(cat "$root/tmp/check/version.txt")"
if bmptopnm "$root/tmp/check/Mand.bmp" > "$root/tmp/check/Mand.ppm" 2> /dev/null; then
  size=$(pnmfile "$root/tmp/check/Mand.ppm")
  grep -q "2978 by 1979" <<< "$size" || bad "the batch image is not 2978 x 1979: $size"
else
  bad "the batch run wrote no BMP that bmptopnm reads: $(cat "$root/tmp/check/batch.log")"
fi

if pngtopnm "$root/tmp/check/render.png" > "$root/tmp/check/render.ppm" 2> /dev/null; then
  size=$(pnmfile "$root/tmp/check/render.ppm")
  grep -q "800 by 600" <<< "$size" || bad "the rendered poster is not 800 x 600: $size"
else
  bad "orvi render wrote no PNG that pngtopnm reads: $(cat "$root/tmp/check/render.log")"
fi

chroot "$root" dpkg --purge orvi
[ "$(files)" = "$before" ] ||
  bad "the removal left: $(diff <(echo "$before") <(files) | grep '^[<>]' | tr '\n' ' ')"
chroot "$root" dpkg -s orvi > /dev/null 2>&1 && bad "dpkg still knows orvi after its removal"
[ $failures -eq 0 ] && echo "The package installs, runs and uninstalls cleanly."
exit $((failures > 0))
