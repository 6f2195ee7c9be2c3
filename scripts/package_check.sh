#!/usr/bin/env bash
# Checks a package made by scripts/package.sh as a user would meet it:
# - reproducible: the sources, copied to another folder, give the same bytes;
# - installed into a plain Debian root (debootstrap's minimal system and man)
#   with `apt install ./PACKAGE.deb`, which must resolve its dependencies;
# - the installed program run there (packaging/installed_check.sh), and what it
#   wrote checked with the host's decoders;
# - purged again with the dependencies apt brought, which must leave no file
#   behind.
# Needs root and Debian's package mirror.
#   scripts/package_check.sh PACKAGE.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d /tmp/orvi-check.XXXXXX)
root=$work/root
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# The same sources elsewhere, built into a folder of the same name.
mkdir "$work/sources"
(cd "$top" && tar --exclude='./build*' --exclude=./.git --exclude='*/node_modules' -cf - .) |
  tar -C "$work/sources" -xf -
again=$("$work/sources/scripts/package.sh" "$(basename "$(dirname "$deb")")" | tail -n 1)
cmp -s "$deb" "$again" && echo "The package is reproducible: $(sha256sum < "$deb" | cut -c1-16)" ||
  bad "the same sources built in $work/sources give another package"
rm -rf "$work/sources"

# The Debian mirror this machine's apt is set up with (debootstrap's own default
# where none is found); ORVI_DEBIAN_MIRROR names another.
machine_mirror() {
  { grep -h -E '^URIs:' /etc/apt/sources.list.d/*.sources 2> /dev/null | awk '{print $2}'
    grep -h -E '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2> /dev/null |
      sed 's/\[[^]]*\]//' | awk '{print $2}'; } | grep -v -- '-security' | head -n 1 || true
}
mirror=${ORVI_DEBIAN_MIRROR:-$(machine_mirror)}
echo "debootstrap bookworm${mirror:+ from $mirror}"
debootstrap --variant=minbase bookworm "$root" ${mirror:+"$mirror"} > "$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; exit 1; }
mount -t proc proc "$root/proc"
# No service of a package installed here is started.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends man-db > "$work/man-db.log" 2>&1 ||
  { tail -20 "$work/man-db.log"; exit 1; }

# What the root holds before the package, to compare after its removal: dpkg's
# and apt's own records and caches aside, and the backups of the user files
# (/etc/shadow- and the like) and the lock that the dependencies' system users
# leave.
files() { (cd "$root" && find . -xdev -path ./var/lib/dpkg -prune -o -path ./var/lib/apt -prune \
  -o -path ./var/log -prune -o -path ./var/cache -prune -o -path ./tmp -prune -o -path ./run -prune \
  -o -path './etc/*-' -prune -o -print | sort); }
before=$(files)

cp "$deb" "$root/tmp/"
in_root apt install -y "/tmp/$(basename "$deb")" > "$work/install.log" 2>&1 ||
  { tail -30 "$work/install.log"; exit 1; }
echo "apt installed $(grep -c '^Setting up' "$work/install.log") packages with it"
cp "$top/packaging/installed_check.sh" "$root/tmp/"
[ -e "$root$top" ] && { echo "FAIL: the source tree is visible in the root"; exit 1; }
in_root sh /tmp/installed_check.sh /tmp/check

check=$root/tmp/check
version=$(sed -n 's/^project(orvi VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
head -1 "$check/version.txt" | grep -qx "orvi $version" ||
  bad "the installed orvi --version says: $(cat "$check/version.txt")"
if bmptopnm "$check/Mand.bmp" > "$check/Mand.ppm" 2> /dev/null; then
  size=$(pnmfile "$check/Mand.ppm")
  grep -q "2978 by 1979" <<< "$size" || bad "the batch image is not 2978 x 1979: $size"
else
  bad "the batch run wrote no BMP that bmptopnm reads: $(cat "$check/batch.log")"
fi
if pngtopnm "$check/render.png" > "$check/render.ppm" 2> /dev/null; then
  size=$(pnmfile "$check/render.ppm")
  grep -q "800 by 600" <<< "$size" || bad "the rendered poster is not 800 x 600: $size"
else
  bad "orvi render wrote no PNG that pngtopnm reads: $(cat "$check/render.log")"
fi
grep -q '^  seahorse-valley ' "$check/gallery.txt" ||
  bad "orvi gallery lists no seahorse-valley: $(cat "$check/gallery.txt")"
size=$(pngtopnm "$check/gallery.png" 2> /dev/null | pnmfile 2>&1 || true)
grep -q "640 by 480" <<< "$size" ||
  bad "the gallery's view did not render: $(cat "$check/gallery-render.log")"
[ "$(cat "$check/gallery-open.status")" = 1 ] && grep -q 'no display' "$check/gallery-open.log" &&
  cmp -s "$check/whole-set/Mand.prm" "$root/usr/share/orvi/gallery/whole-set/Mand.prm" ||
  bad "orvi gallery whole-set without a display: $(cat "$check/gallery-open.log")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'RENDER OPTIONS' GALLERY 'MENUS AND KEYS' \
  FILES 'EXIT STATUS' EXAMPLES 'TEST OPTIONS'; do
  grep -qx "$section" "$check/man.txt" || bad "man orvi has no section $section"
done

in_root apt purge -y orvi > "$work/purge.log" 2>&1 || bad "apt purge orvi: $(tail -5 "$work/purge.log")"
in_root apt autoremove --purge -y > "$work/autoremove.log" 2>&1 ||
  bad "apt autoremove: $(tail -5 "$work/autoremove.log")"
rm -rf "$check" "$root/tmp/installed_check.sh" "$root/tmp/$(basename "$deb")"
[ "$(files)" = "$before" ] ||
  bad "the removal left: $(diff <(echo "$before") <(files) | grep '^[<>]' | tr '\n' ' ')"
in_root dpkg -s orvi > /dev/null 2>&1 && bad "dpkg still knows orvi after its removal"
[ $failures -eq 0 ] && echo "The package installs, runs and uninstalls cleanly."
exit $((failures > 0))
