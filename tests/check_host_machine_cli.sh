#!/usr/bin/env bash
# The host's command line as a user meets it: help, refused options and scripts
# (exit code 2 with a message), and no display for the desktop window.
#   bash check_host_machine_cli.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

# expect CODE TEXT -- ARGS...: the run exits with CODE and prints TEXT somewhere.
expect() {
  local code=$1 text=$2
  shift 3
  local out status
  out=$(timeout 60 "$orvi" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: orvi $* exited $status (wanted $code), output:"
    echo "$out" | head -20
    failures=$((failures + 1))
  fi
}

expect 0 "--screen WxHxD" -- --help
expect 2 "unknown option --bogus" -- --bogus
expect 2 "--screen" -- --screen 100x100x8 --headless
expect 2 "--clock takes real or fast" -- --clock slow --headless
expect 2 "--scale" -- --scale 9
expect 2 "needs a value" -- --script

printf 'wait 1\nclick 10 10\nfly away\n' > bad.txt
expect 2 "line 3" -- --headless --script bad.txt
expect 2 "cannot read the script" -- --headless --script missing.txt
expect 2 "cannot read the script" -- --headless --script .

# No display at all (or a build without a desktop window): the desktop window
# cannot open, and the user is told what to do.
why="no display available (use --headless)"
[ "${ORVI_SHOWN:-sdl}" = sdl ] || why="this build has no desktop window (use --headless)"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
  timeout 60 "$orvi" 2>&1)
status=$?
if [ "$status" -ne 1 ] || ! grep -qF "$why" <<<"$out"; then
  echo "FAIL: without a display orvi exited $status: $out"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit "$failures"
