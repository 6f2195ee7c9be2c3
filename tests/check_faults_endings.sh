#!/usr/bin/env bash
# Runs that could not end, and inputs that were taken without a limit: a refused
# command line says one line and how to get help; endless or odd scripts are
# refused with exit code 2 and a readable message; without a display only our
# own line is shown (the library's too with --verbose); a headless run whose program
# waits for input a finished script never gives ends with code 3 and says what it
# waited for; a fast-clock wait of any length costs nothing; an idle run does
# not spin.
#   bash check_faults_endings.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE TEXT ARGS...: exits with CODE within 20 s and says TEXT on stderr.
expect() {
  local code=$1 text=$2
  shift 2
  timeout 20 "$orvi" "$@" > out.txt 2> err.txt
  local status=$?
  [ "$status" -eq "$code" ] || bad "orvi $* exited with $status, not $code: $(head -2 err.txt)"
  [ -z "$text" ] || grep -qF -- "$text" err.txt || bad "orvi $* did not say \"$text\": $(head -3 err.txt)"
}

# Refused command lines: one line, then the hint.
refused() {  # TEXT ARGS...
  local text=$1
  shift
  expect 2 "$text" "$@"
  [ "$(wc -l < err.txt)" -eq 2 ] && [ "$(tail -1 err.txt)" = "Try 'orvi --help'." ] ||
    bad "orvi $*: not one line and the hint: $(cat err.txt)"
}
refused "orvi: unknown option --zoom" --zoom
refused 'orvi: unknown option --script\x0As.txt' $'--script\ns.txt'
refused "orvi: --script takes the name of a file" --script= --headless
refused "orvi: --screen needs a value" --screen --headless
refused "orvi: --without takes the name of a library" --without foo.library --headless
refused "the largest scale for it is 4" --scale 8 --screen 4096x2000x24
refused "orvi: --headless takes its input from --script FILE" --headless
fast=(--headless --clock fast --exit-after-script --screen 640x480x8)

# Without a display: our one line, not the desktop library's own ahead of it
# (unless --verbose). A build without a desktop window says so instead.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR)
why="orvi: no display available (use --headless)"
[ "${ORVI_SHOWN:-sdl}" = sdl ] || why="orvi: this build has no desktop window (use --headless)"
"${nodisplay[@]}" timeout 20 "$orvi" --screen 640x480x8 > out.txt 2> err.txt
status=$?
[ "$status" -eq 1 ] && [ "$(cat err.txt)" = "$why" ] ||
  bad "without a display: exit $status and: $(cat err.txt)"
if [ "${ORVI_SHOWN:-sdl}" = sdl ]; then
  "${nodisplay[@]}" timeout 20 "$orvi" --screen 640x480x8 --verbose > out.txt 2> err.txt
  [ "$(grep -c . err.txt)" -ge 2 ] && grep -qF "orvi: no display available" err.txt ||
    bad "--verbose did not show the library's own line: $(cat err.txt)"
fi

# Scripts that are endless, or odd in their bytes.
expect 2 "is larger than 64 MiB" "${fast[@]}" --script /dev/zero
printf '\xef\xbb\xbfwait 5\nclick 100 100\nwait 5\nquit\n' > mark.txt
expect 0 "" "${fast[@]}" --script mark.txt
printf 'wait 5\nmo\x00ve\x01 1 1\n' > nul.txt
expect 2 'line 2: unknown command "mo\x00ve\x01"' "${fast[@]}" --script nul.txt

# A wait of the longest length, then the last line: at once on the fast clock.
printf 'wait 5\nstart\nwait 0x7FFFFFFF\nquit\n' > long.txt
start=$(date +%s)
expect 0 "" "${fast[@]}" --script long.txt
[ $(( $(date +%s) - start )) -le 10 ] || bad "wait 0x7FFFFFFF took $(( $(date +%s) - start )) s"

# Runs whose program waits for what the script never gives: a zoom box whose
# pointer never moves right of its corner (it polls no window then), and one
# pressed and never released (it reads the drawing window).
zoom='wait 5\nstart\nwait 5\nmenu Changes/Zoom\nwait 2\nmove 100 100\npress left\nwait 2\n'
printf "${zoom}quit\n" > still.txt
expect 3 "it waits for the pointer or a mouse button" "${fast[@]}" --script still.txt
printf "${zoom}move 200 100\nwait 2\nquit\n" > held.txt
expect 3 'it waits for input at the window "  Exploring the Julia Sets"' "${fast[@]}" --script held.txt
[ "$(wc -l < err.txt)" -eq 1 ] || bad "more than the one line of the ending: $(cat err.txt)"
# The same on the real clock, after 10 s of waiting.
start=$(date +%s)
expect 3 "it waits for the pointer or a mouse button" --headless --exit-after-script \
  --screen 640x480x8 --script still.txt
took=$(( $(date +%s) - start ))
[ "$took" -ge 10 ] || bad "the real clock's run ended after $took s, before 10 s of waiting"

# A Quit at the colour display starts the first image, as the close gadget does;
# the run then waits for input without spinning (under 1 % of a processor, from
# the CPU time of all its threads over 2 s of its idling), and still ends when
# asked.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'; }
printf 'wait 1\nquit\n' > first.txt
"$orvi" --headless --clock fast --screen 640x480x8 --script first.txt > out.txt 2> err.txt &
idler=$!
sleep 1
before=$(cpu_ns "$idler")
sleep 2
used=$(( $(cpu_ns "$idler") - before ))
[ "$used" -lt 20000000 ] || bad "idle after a Quit taken as the start click: $((used / 1000000)) ms of CPU in 2 s"
kill -TERM "$idler"
( sleep 15; kill -KILL "$idler" 2> /dev/null ) &
wait "$idler"
status=$?
[ "$status" -eq 0 ] || bad "the idle run asked to end exited with $status: $(head -2 err.txt)"

[ "$failures" -eq 0 ] && echo "PASS: refused command lines and scripts, endless waits ended, no idle spin"
exit "$failures"
