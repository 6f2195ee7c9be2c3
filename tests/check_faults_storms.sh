#!/usr/bin/env bash
# Long seeded storms of commands through the executable, one on each kind of
# screen (560 x 200, the smallest whose title bar shows every menu): menus and
# shortcuts, clicks, window sizes, zoom boxes of every shape, saves, and Load
# Parm of a damaged Mand.prm left in the folder. Each ends with Quit, so the
# program exits normally and, in the sanitized build, the leak checker runs on
# the whole run (it is on here, though the other shell tests turn it off for the
# desktop's libraries: a headless run loads none). A storm must end with code 0
# after its last line, every line taken (nothing on the error stream: no script
# line refused, nothing reported by the sanitizers or the host's memory
# accounting).
#   bash check_faults_storms.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

# storm SEED COMMANDS: the script. A zoom box starts once the program is idle
# and its anchor is where the drawing window is at any size; About, the depth
# gadgets and drags of the title bars, which could cover or move that window,
# are left out, and so are Quit and the close gadgets until the end. Power Down
# comes more often than Power Up, and Halve than Double, so the images stay quick.
storm() {
  python3 - "$1" "$2" << 'EOF_PY'
import random, sys
r = random.Random(int(sys.argv[1]))
idle = 'wait 5000'
out = ['wait 50', 'start']
for _ in range(int(sys.argv[2])):
    k = r.randrange(100)
    if k < 25:
        out.append('key ramiga+' + r.choice('PSILNN+-HHHDRR>><UEY.0/x^\\'))
    elif k < 50:
        m = r.randrange(4)
        first, items = [(1, 5), (0, 4), (1, 6), (0, 6)][m]
        out.append(f'menu {m} {first + r.randrange(items)}')
    elif k < 60:
        out.append(f'click {r.randrange(560)} {11 + r.randrange(189)}')
    elif k < 68:
        out.append(f'resize {60 + r.randrange(280)} {40 + r.randrange(180)}')
    elif k < 75:
        x, y = 4 + r.randrange(57), 11 + r.randrange(62)
        shape = r.randrange(4)
        end = [(559, 199), (x, y + 10), (x - 1 - r.randrange(x), y + r.randrange(100)),
               (x + 5 + r.randrange(250), y + r.randrange(120))][shape]
        out += [idle, r.choice(['menu Changes/Zoom', 'key ramiga+z']), 'wait 2', f'move {x} {y}', 'press left',
                'wait 2', f'move {x + 5} {y}', 'wait 2', f'move {end[0]} {end[1]}', 'wait 2', 'release left']
    elif k < 95:
        out.append(f'wait {r.randrange(4)}')
    else:
        out.append(idle)
out += [idle, 'screenshot last.bmp', 'wait 2', 'menu Project/Quit']
print('\n'.join(out))
EOF_PY
}

# Damaged parameter files: cut short, a magnification that is not a number, a
# count below the least and a power far out of range (both held to their bounds).
damaged() {
  local head='\x40\x82\xc0\x00\x00\x00\x00\x00\x40\x5f\x40\x00\x00\x00\x00\x00'
  local centre='\x40\x64\x20\x00\x00\x00\x00\x00\x40\x5f\x40\x00\x00\x00\x00\x00'
  case $1 in
    0) printf "${head:0:44}" ;;
    1) printf "$head$centre"'\x7f\xf8\x00\x00\x00\x00\x00\x01\x00\x00\x00\x30\x00\x00\x00\x03' ;;
    2) printf "$head$centre"'\x40\x69\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07\x80\x00\x00\x02' ;;
  esac
}
screens=(560x200x8 560x200x24 560x200x4)
pids=()
for i in 0 1 2; do
  mkdir "$work/$i"
  storm $((20240 + i)) 1500 > "$work/$i.txt"
  damaged "$i" > "$work/$i/Mand.prm"
  (cd "$work/$i" &&
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1" timeout 300 "$orvi" --headless \
      --clock fast --exit-after-script --screen "${screens[$i]}" --script "$work/$i.txt" \
      > "$work/$i.out" 2> "$work/$i.err"
    echo $? > "$work/$i.status") &
  pids+=($!)
done
wait "${pids[@]}"
for i in 0 1 2; do
  what="the storm on ${screens[$i]}"
  [ "$(cat "$work/$i.status")" -eq 0 ] || bad "$what exited with $(cat "$work/$i.status"): $(tail -3 "$work/$i.err")"
  [ -s "$work/$i/last.bmp" ] || bad "$what ended before its last line"
  [ -s "$work/$i.err" ] && bad "$what said: $(head -3 "$work/$i.err")"
done
[ "$failures" -eq 0 ] && echo "PASS: three storms of 1500 commands ended with Quit and nothing reported"
exit "$failures"
