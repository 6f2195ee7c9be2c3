#!/usr/bin/env bash
# An orvi render stopped by Ctrl-C, SIGTERM or SIGHUP ends at its next row with
# status 130, and killed outright it ends too: either way nothing of its output
# is left (no partial file, not even a hidden one) and a good file of that name
# stays as it was. A zoom with --video whose frame cannot be written, or that
# is asked to end, ends within 2 s and leaves no video.
#   bash check_render_signals.sh <path-to-orvi> <source-dir>
source "$(dirname "$0")/render_checks.sh" "$1"
make_view
mkdir out
printf 'good' > out/kept.png

# A render long enough to be stopped in the middle: boundary at a high count.
heavy() { "$orvi" render -q view/Mand.prm --size 6000x4500 --count 65535 "$@" 2> heavy.log & pid=$!; }
millis() { date +%s%3N; }

for signal in INT TERM HUP KILL; do
  heavy -o out/kept.png
  sleep 0.5
  kill -0 "$pid" 2> /dev/null || { fail "the render ended before SIG$signal could stop it"; wait "$pid"; continue; }
  asked=$(millis)
  kill -"$signal" "$pid"
  wait "$pid" 2> /dev/null
  status=$?
  took=$(($(millis) - asked))
  want=$([ "$signal" = KILL ] && echo 137 || echo 130)
  [ "$status" -eq "$want" ] || fail "a render stopped by SIG$signal exited with $status, not $want: $(cat heavy.log)"
  [ "$took" -lt 2000 ] || fail "a render stopped by SIG$signal took $took ms to end"
  [ "$(cat out/kept.png)" = good ] || fail "a render stopped by SIG$signal touched out/kept.png"
  [ "$(ls -A out)" = kept.png ] || fail "a render stopped by SIG$signal left $(ls -A out | tr '\n' ' ')"
done

# A zoom made into a video, asked to end half way: no video and no partial file;
# the frames already written are whole.
mkdir zoom
"$orvi" render -q view/Mand.prm --to view/Mand.prm --frames 40 --size 1200x900 --count 65535 \
  -o zoom/z.png --video zoom/v.mp4 2> zoom.log &
pid=$!
for _ in $(seq 500); do [ -e zoom/z00001.png ] && break; sleep 0.01; done
asked=$(millis)
kill -TERM "$pid"
wait "$pid"
status=$?
took=$(($(millis) - asked))
[ "$status" -eq 130 ] || fail "a video zoom asked to end exited with $status: $(cat zoom.log)"
[ "$took" -lt 2000 ] || fail "a video zoom asked to end took $took ms"
ls -A zoom | grep -qv '^z[0-9]*\.png$' && fail "a video zoom asked to end left $(ls -A zoom | tr '\n' ' ')"
for f in zoom/z*.png; do
  [ "$(identify -format %wx%h "$f" 2> /dev/null)" = 1200x900 ] || fail "$f of the stopped zoom is not whole"
done

# A zoom whose frame cannot be written (a folder holds its name): it ends at
# once with the reason, and leaves no video.
mkdir broken broken/z00002.png
started=$(millis)
"$orvi" render -q view/Mand.prm --to view/Mand.prm --frames 40 --size 400x300 -o broken/z.png \
  --video broken/v.mp4 2> broken.log
status=$?
took=$(($(millis) - started))
[ "$status" -eq 1 ] && grep -q 'z00002.png' broken.log || fail "the zoom with a broken frame said: $(cat broken.log)"
[ "$took" -lt 2000 ] || fail "the zoom with a broken frame took $took ms to end"
[ -e broken/v.mp4 ] && fail "the zoom with a broken frame left its video"
ls -A broken | grep -qv '^z0000[0-2]\.png$' && fail "the zoom with a broken frame left $(ls -A broken | tr '\n' ' ')"
finish
