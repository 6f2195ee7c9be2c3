#!/usr/bin/env bash
# What the README promises of signals and files, with the real executable under
# default signal dispositions: SIGTERM, SIGINT and SIGHUP end a headless run as
# the close gadget does (exit 0), a save under way either completes or leaves
# nothing, a SIGKILL during saves leaves no temporary file, a file-size limit
# fails the save with its message, a named pipe called Mand.prm is named so.
#   bash check_faults_signals.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { exec env --default-signal "$orvi" --headless "$@"; }  # the pid is the program's

# Nothing but the given names in the folder (hidden ones included).
only() {  # folder names...
  local dir=$1
  shift
  local left
  left=$(cd "$dir" && ls -A | grep -vxF -f <(printf '%s\n' "$@" console.txt script))
  [ -z "$left" ] || bad "$dir: left behind: $left"
}

# A BMP that is all there: as long as its header says.
whole_bmp() { [ "$(stat -c %s "$1")" -eq "$(od -An -tu4 -j2 -N4 "$1" | tr -d ' ')" ]; }

# Each end signal while the program waits after its first image.
for sig in TERM INT HUP; do
  dir="$work/$sig"
  mkdir "$dir"
  printf '%s\n' 'wait 5' 'click 100 100' 'wait 100000' > "$dir/script"
  (cd "$dir" && run --screen 640x480x8 --script script > console.txt 2>&1) &
  pid=$!
  sleep 2
  kill -s "$sig" "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    bad "SIG$sig did not end the run"
    kill -9 "$pid"
  fi
  wait "$pid" 2>/dev/null
  status=$?
  [ "$status" -eq 0 ] || bad "SIG$sig ended the run with $status, not 0: $(tail -3 "$dir/console.txt")"
  only "$dir"
done

# Saves one after another of a large window, cut by a signal: the file is either
# complete or not there, and nothing else is. (The window's size makes each save
# take a while, so that the signal comes during the saves, not after them.)
saves() {  # dir
  {
    printf '%s\n' 'wait 5' 'click 100 100' 'wait 10' 'resize 1500 1000' 'wait 10'
    for _ in $(seq 200); do printf '%s\n' 'menu Project/Save Image (bmp)' 'wait 1' 'click 100 5' 'wait 1'; done
  } > "$1/script"
}
for sig in TERM KILL; do
  dir="$work/save$sig"
  mkdir "$dir"
  saves "$dir"
  (cd "$dir" && run --clock fast --exit-after-script --screen 3000x2000x24 --script script \
      > console.txt 2>&1) &
  pid=$!
  # Once the first save is under way.
  for _ in $(seq 300); do ls -A "$dir" | grep -q Mand && break; sleep 0.05; done
  sleep 0.3
  kill -s "$sig" "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=$?
  want=0
  [ "$sig" = KILL ] && want=137
  [ "$status" -eq "$want" ] || bad "SIG$sig during saves: exit $status, not $want"
  [ -f "$dir/Mand.bmp" ] && ! whole_bmp "$dir/Mand.bmp" && bad "SIG$sig left a partial Mand.bmp"
  only "$dir" Mand.bmp
done

# A file-size limit: the save fails with its message and the run goes on.
dir="$work/fsize"
mkdir "$dir"
printf '%s\n' 'wait 5' 'click 100 100' 'wait 5' 'menu Project/Save Image (bmp)' 'wait 5' 'quit' > "$dir/script"
(cd "$dir" && ulimit -f 10 && run --clock fast --exit-after-script --screen 640x480x8 \
    --script script > console.txt 2>&1)
status=$?
[ "$status" -eq 0 ] || bad "a file-size limit ended the run with $status"
grep -qF "Couldn't write Mand8.bmp: File too large! Nothing was saved." "$dir/console.txt" ||
  bad "no message of the file-size limit: $(tail -3 "$dir/console.txt")"
only "$dir"

# A named pipe where the parameter file should be.
dir="$work/fifo"
mkdir "$dir"
mkfifo "$dir/Mand.prm"
printf '%s\n' 'wait 5' 'click 100 100' 'wait 5' 'menu Project/Load Parm' 'wait 5' 'quit' > "$dir/script"
(cd "$dir" && timeout 20 "$orvi" --headless --clock fast --exit-after-script --screen 640x480x8 \
    --script script > console.txt 2>&1) || bad "Load Parm of a named pipe: the run failed"
grep -qF "The file Mand.prm can't be opened: Is a named pipe, not a file!" "$dir/console.txt" ||
  bad "Load Parm of a named pipe: $(tail -3 "$dir/console.txt")"

[ "$failures" -eq 0 ] && echo "PASS: end signals, saves cut by signals, a file-size limit, a named pipe"
exit "$failures"
