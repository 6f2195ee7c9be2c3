#!/usr/bin/env bash
# What an installation holds and what the installed program says of itself:
# --version names the version of CMakeLists.txt and the kernels this processor
# has; --dir saves elsewhere and refuses a folder it cannot save in; cmake
# --install into a private prefix puts the program, its launcher, metadata,
# icons, manual page and documentation where the desktop looks, each valid to
# Debian's own tools.
#   bash check_packaging_install.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
src=$(realpath "$2")
build=$(dirname "$orvi")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --version: three lines, the kernel the processor's flags say it runs first.
version=$(sed -n 's/^project(orvi VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
text=$(timeout 10 "$orvi" --version)
[ $? -eq 0 ] || bad "--version did not exit with 0"
[ "$(sed -n 1p <<< "$text")" = "orvi $version" ] || bad "--version's first line: $text"
grep -qE '^Build type: [A-Za-z]+$' <<< "$text" || bad "--version names no build type: $text"
kernels=$(sed -n 's/^Kernels on this processor: //p' <<< "$text")
expected=scalar
grep -qw sse2 /proc/cpuinfo && expected=SSE2
grep -qw avx2 /proc/cpuinfo && expected=AVX2
grep -qw avx512f /proc/cpuinfo && grep -qw avx512vl /proc/cpuinfo &&
  grep -qw avx512dq /proc/cpuinfo && expected=AVX-512
[ "${kernels%% *}" = "$expected" ] || bad "--version's kernels \"$kernels\", not $expected first"
[ "${kernels##* }" = scalar ] || bad "--version's kernels do not end with scalar: $kernels"

# --dir: the files go there, the script is read from where it was named.
mkdir here out
printf 'the user'"'"'s parameters\n' > here/Mand.prm
printf 'click 100 100\nwait 10\nmenu Project/Save Image (bmp)\nwait 10\nmenu Project/Save Parm\nwait 10\nquit\n' > here/save.txt
(cd here && timeout 60 "$orvi" --headless --clock fast --script save.txt --dir ../out \
  > ../run.log 2>&1) || bad "the run with --dir failed: $(cat run.log)"
[ "$(ls out)" = "$(printf 'Mand.bmp\nMand.prm')" ] || bad "--dir ../out holds: $(ls out)"
[ "$(ls here)" = "$(printf 'Mand.prm\nsave.txt')" ] || bad "the current folder holds: $(ls here)"
grep -q "the user's parameters" here/Mand.prm || bad "the current folder's Mand.prm changed"
bmptopnm out/Mand.bmp > /dev/null 2>&1 || bad "the image saved by --dir does not decode"
for target in missing here/save.txt /proc; do
  timeout 10 "$orvi" --headless --clock fast --script here/save.txt --dir "$target" \
    > out.txt 2> err.txt
  status=$?
  [ $status -eq 2 ] || bad "--dir $target exited with $status, not 2"
  grep -q -- "--dir: .*$target" err.txt || bad "--dir $target said: $(cat err.txt)"
  [ -s out.txt ] && bad "--dir $target started the program: $(cat out.txt)"
done
[ "$(ls)" = "$(printf 'err.txt\nhere\nout\nout.txt\nrun.log')" ] || bad "refused runs left: $(ls)"

# The installation.
cmake --install "$build" --prefix "$work/prefix" > install.log 2>&1 ||
  bad "cmake --install failed: $(cat install.log)"
share=$work/prefix/share
[ -x "$work/prefix/bin/orvi" ] || bad "no bin/orvi"
for file in applications/org.orvi.Orvi.desktop applications/org.orvi.Orvi.View.desktop \
  metainfo/org.orvi.Orvi.metainfo.xml mime/packages/org.orvi.Orvi.xml man/man1/orvi.1.gz \
  doc/orvi/manual.md.gz doc/orvi/copyright doc/orvi/changelog.gz orvi/gallery/index; do
  [ -s "$share/$file" ] || bad "no share/$file"
done
# The user's manual tells of the installed program, not of the build.
zcat "$share/doc/orvi/manual.md.gz" | grep -nE 'build/|scripts/|screenshot\.png' &&
  bad "the user's manual names the build's files"
for launcher in "$share"/applications/*.desktop; do
  desktop-file-validate "$launcher" > validate.log 2>&1 ||
    bad "desktop-file-validate $(basename "$launcher"): $(cat validate.log)"
done
# A Mand.prm is of the type the second launcher opens, with --resume.
cp -r "$share/mime" mime
update-mime-database mime > mime.log 2>&1 || bad "update-mime-database: $(cat mime.log)"
grep -q ':application/x-orvi-view:Mand.prm:cs' mime/globs2 ||
  bad "the MIME database has no type for Mand.prm: $(cat mime/globs2)"
grep -qx 'MimeType=application/x-orvi-view;' "$share/applications/org.orvi.Orvi.View.desktop" &&
  grep -qx 'Exec=orvi --resume %f' "$share/applications/org.orvi.Orvi.View.desktop" ||
  bad "no launcher opens a Mand.prm with orvi --resume"
# The launcher's command, run headless for a user whose pictures folder is named
# in their user-dirs file, saves there.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/org.orvi.Orvi.desktop")
mkdir -p home/.config home/Bilder
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' > home/.config/user-dirs.dirs
read -r program launcher_args <<< "$exec_line"
[ "$program" = orvi ] || bad "the launcher starts $program, not orvi"
(cd here && HOME=$work/home XDG_CONFIG_HOME= timeout 60 "$work/prefix/bin/orvi" $launcher_args \
  --headless --clock fast --script save.txt > ../launcher.log 2>&1) ||
  bad "the launcher's command failed: $(cat launcher.log)"
[ "$(ls home/Bilder)" = "$(printf 'Mand.bmp\nMand.prm')" ] ||
  bad "the launcher's run saved in the pictures folder: $(ls home/Bilder); here: $(ls here)"
appstreamcli validate --no-net "$share/metainfo/org.orvi.Orvi.metainfo.xml" > validate.log 2>&1 ||
  bad "appstreamcli validate: $(cat validate.log)"
grep -q "<release version=\"$version\"" "$share/metainfo/org.orvi.Orvi.metainfo.xml" ||
  bad "the metadata's release is not $version"
zcat "$share/doc/orvi/changelog.gz" | head -1 | grep -qF "orvi ($version) " ||
  bad "the changelog's last entry is not of $version"
# The licence: Debian's parser reads the copyright file as machine-readable, and
# the installed program's terms are LICENSE's, word for word; AppStream says MIT.
/usr/bin/python3 - "$share/doc/orvi/copyright" "$src/LICENSE" > copyright.log 2>&1 <<'PY' ||
import sys
from debian.copyright import Copyright
with open(sys.argv[1]) as f:
    files = Copyright(f, strict=True).find_files_paragraph("usr/bin/orvi")
terms = open(sys.argv[2]).read().split("\n\n", 2)[2].split()
assert files.license.synopsis == "MIT", files.license.synopsis
assert files.license.text.replace("\n.\n", " ").split() == terms, "not LICENSE's terms"
PY
  bad "the copyright file: $(cat copyright.log)"
grep -q '<project_license>MIT</project_license>' "$share/metainfo/org.orvi.Orvi.metainfo.xml" ||
  bad "the metadata's licence is not MIT"
for px in 16 22 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${px}x${px}/apps/org.orvi.Orvi.png
  size=$(pngtopnm "$icon" 2> /dev/null | pnmfile 2> /dev/null)
  grep -q "$px by $px" <<< "$size" || bad "the ${px} px icon: ${size:-does not decode}"
done
# The manual page, as man shows it: its sections in order, every option of
# --help and render --help in the section of its kind, every menu item.
MANWIDTH=200 man -l --warnings "$share/man/man1/orvi.1.gz" 2> man.err | col -b > man.txt
[ -s man.err ] && bad "man warns: $(cat man.err)"
sections=$(grep -E '^[A-Z][A-Z ]+$' man.txt | grep -v '^ORVI' | tr '\n' ,)
[ "$sections" = "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,RENDER OPTIONS,GALLERY,MENUS AND KEYS,FILES,EXIT STATUS,EXAMPLES,TEST OPTIONS,SEE ALSO," ] ||
  bad "the manual page's sections: $sections"
section() { sed -n "/^$1\$/,/^[A-Z]/p" man.txt; }
grep -qE '^ +orvi \[options\]$' man.txt && grep -qE '^ +orvi render \[VIEW\] -o FILE \[options\]$' man.txt ||
  bad "the synopsis lacks a form: $(section SYNOPSIS)"
tests='--attn-flags|--without|--fail-alloc'
for name in $("$orvi" --help | grep -oE '^  --[a-z-]+'); do
  kind=OPTIONS
  grep -qxE -- "$tests" <<< "$name" && kind='TEST OPTIONS'
  section "$kind" | grep -qE -- "^ +$name( |$)" || bad "the manual page lacks $name in $kind"
done
for name in $("$orvi" render --help | grep -oE '^  -[-a-z]+'); do
  section 'RENDER OPTIONS' | grep -qE -- "^ +$name( |$)" || bad "RENDER OPTIONS lack $name"
done
while IFS=$'\t' read -r menu item key what; do
  section 'MENUS AND KEYS' | grep -qF "$item (Right-Amiga $key)" || bad "MENUS AND KEYS lack $item"
done < <(grep -v '^#' "$src/packaging/menus.txt")
grep -qF "orvi $version" man.txt || bad "the manual page is not of version $version"

[ $failures -eq 0 ] && echo "ok"
exit $((failures > 0))
