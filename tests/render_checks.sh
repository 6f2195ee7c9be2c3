# What the checks of orvi render share (sourced, not run): the program, a work
# folder removed at the end, the failure count, and views made by the explorer's
# own headless sessions.
#   source render_checks.sh <path-to-orvi>
set -uo pipefail
orvi=$(realpath "$1")
python=/usr/bin/python3
for tool in convert identify ffmpeg ffprobe cmp pngcheck; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
"$python" -c 'import PIL' 2> /dev/null || { echo "FAIL: Pillow is missing (scripts/setup.sh installs python3-pil)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
render() { "$orvi" render -q "$@" 2> render.log || { fail "orvi render $*: $(cat render.log)"; return 1; }; }
py() { "$python" -c "$@"; }
finish() { [ "$failures" -eq 0 ] && echo "PASS" || exit 1; }

# A headless session in folder DIR on SCREEN, of the script given on stdin after
# the first image; it saves there what its lines say.
session() {  # dir screen
  mkdir -p "$1"
  { printf 'wait 1\nclick 172 200\nwait 10\n'; cat; printf 'wait 10\nquit\n'; } > "$1/s.txt"
  (cd "$1" && "$orvi" --headless --clock fast --screen "$2" --script s.txt > run.log 2>&1) ||
    fail "the session in $1 failed: $(cat "$1/run.log")"
}

# The view the checks share: saved from a 989 x 729 window after one Magnify,
# with the window's image, in view/.
make_view() {
  session view 1100x800x24 << 'S'
resize 1011 750
wait 10
menu 2 4
wait 10
menu 0 4
wait 10
menu 0 2
S
}

# The full set as the first image shows it, in full/.
make_full() { printf 'menu 0 4\n' | session full 640x480x24; }

# Whether two images decode to the same RGB pixels (Pillow).
same_pixels() {  # a b
  py "from PIL import Image; import sys
sys.exit(Image.open(sys.argv[1]).convert('RGB').tobytes() != Image.open(sys.argv[2]).convert('RGB').tobytes())" "$1" "$2"
}
