#!/bin/sh
# Run inside a root where the package is installed and no build folder exists:
# the installed program's --version, the man page, the gallery listed, a view
# of it rendered and opened (there is no display: the explorer says so, the view
# is copied all the same), the man page's headless example and a render of a
# view the program saved there.
# Each run leaves its files in the folder given, for the caller to decode: a new
# command worth trying installed goes here, and its check in
# scripts/package_check.sh.
#   sh installed_check.sh FOLDER
set -eu
out=$1
mkdir -p "$out"
cd "$out"
orvi --version > version.txt

# The manual page as man shows it, its headings alone on their lines.
MANWIDTH=80 man orvi 2> man.err | col -b > man.txt

orvi gallery > gallery.txt 2>&1
orvi gallery seahorse-valley -o gallery.png --size 640x480 -q > gallery-render.log 2>&1
status=0
orvi gallery whole-set > gallery-open.log 2>&1 || status=$?
echo "$status" > gallery-open.status

cat > batch.txt <<'SCRIPT'
click 100 100      # the first image
wait 10
menu Project/Load Parm
wait 10
resize 3000 2000   # as large as the screen allows
wait 10
menu Project/Save Image (bmp)
wait 10
quit
SCRIPT
orvi --headless --clock fast --screen 3000x2000x24 --script batch.txt > batch.log 2>&1

# A poster of a saved view through orvi render.
printf 'click 100 100\nwait 10\nmenu Project/Save Parm\nwait 10\nquit\n' > saveparm.txt
orvi --headless --clock fast --script saveparm.txt > saveparm.log 2>&1
orvi render Mand.prm --size 800x600 -q -o render.png > render.log 2>&1
