#!/usr/bin/env bash
# The command line as the README tells it: --help lists exactly the host options
# the README lists, and the parser knows every one of them; a refused option, value
# or script, and a start-up that cannot go on, give a message on the console and
# their exit code, and leave the user's files in the current folder as they were.
#   bash check_e2e_cli.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
readme=$(realpath "$2")/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The option names at the start of the lines of a usage text.
names() { grep -oE '^ +--[a-z-]+' | tr -d ' ' | sort -u; }

help=$(timeout 10 "$orvi" --help 2> help.err)
[ $? -eq 0 ] || bad "--help did not exit with 0"
[ -s help.err ] && bad "--help wrote to the error stream: $(cat help.err)"
documented=$(sed -n '/^## Host options/,/^## /p' "$readme" | names)
listed=$(names <<< "$help")
[ -n "$documented" ] || bad "the README lists no host options"
[ "$documented" = "$listed" ] ||
  bad "--help and the README list different options:$(diff <(echo "$documented") <(echo "$listed") | grep '^[<>]' | tr '\n' ' ')"
for name in $listed; do  # with --help after it, so that no run starts
  out=$(timeout 10 "$orvi" "$name" --help 2>&1)
  grep -qF "unknown option" <<< "$out" && bad "--help lists $name, which the parser does not know"
done

# A folder with the user's files in it: no refused run may touch them.
mkdir user
cd user
printf 'the user'"'"'s parameters\n' > Mand.prm
printf 'wait 10\n' > good.txt
printf 'wait 10\nclick 10\n' > short.txt
mkdir folder.txt
folder() { ls -l --time-style=full-iso; stat -c %y .; md5sum Mand.prm; }
before=$(folder)

# expect CODE TEXT STREAM ARGS...: exits with CODE and says TEXT in STREAM
# (err.txt: the host's refusals, which write nothing to the output stream;
# out.txt: the program's console).
expect() {
  local code=$1 text=$2 stream=$3
  shift 3
  timeout 20 "$orvi" "$@" > "$work/out.txt" 2> "$work/err.txt"
  local status=$?
  [ "$status" -eq "$code" ] || bad "orvi $* exited with $status, not $code"
  grep -qF -- "$text" "$work/$stream" || bad "orvi $* did not say \"$text\": $(head -3 "$work/$stream")"
  [ "$code" -eq 2 ] && [ -s "$work/out.txt" ] && bad "orvi $* wrote to the output stream: $(head -3 "$work/out.txt")"
  [ "$before" = "$(folder)" ] ||
    bad "orvi $* changed the current folder"
}
quiet=(--headless --clock fast --exit-after-script)
expect 2 "orvi: unknown option --zoom"                err.txt --zoom
expect 2 "orvi: unexpected argument"                  err.txt "${quiet[@]}" --script good.txt Mand.prm
expect 2 "orvi: --screen"                             err.txt --screen 800x600x12 "${quiet[@]}"
expect 2 "orvi: --screen"                             err.txt --screen 200x600x24 "${quiet[@]}"
expect 2 "orvi: --scale"                              err.txt --scale 0
expect 2 "orvi: --clock"                              err.txt --clock slow
expect 2 "orvi: --attn-flags"                         err.txt --attn-flags many
expect 2 "orvi: --script needs a value"               err.txt --script
expect 2 "orvi: cannot read the script missing.txt"   err.txt "${quiet[@]}" --script missing.txt
expect 2 "orvi: cannot read the script folder.txt"    err.txt "${quiet[@]}" --script folder.txt
expect 2 "line 2"                                     err.txt "${quiet[@]}" --script short.txt
expect 2 "--demo runs its own script"                 err.txt --demo --script good.txt
expect 1 "Orvi can't start: intuition.library"        out.txt "${quiet[@]}" --script good.txt --without intuition.library

[ "$failures" -eq 0 ] && echo "PASS: help, refused options and scripts, and a failed start-up"
exit "$failures"
