#!/usr/bin/env bash
# Both windows open on a 256-colour and on a 24-bit screen, headless, and a
# screenshot of each shows the desktop's look: the active drawing window's blue
# title bar with its close gadget at the left and depth gadget at the right, the
# inactive information window's grey title bar, the size gadget's frame in the
# bottom-right corner, and the colour display inside (pen squares, or the mosaic
# of the true-colour table). The screenshots stay in ORVI_SHOTS when it is set.
#   bash check_display_look.sh <path-to-orvi> <source-dir>
set -u
orvi=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${ORVI_SHOTS:-$work}
failures=0

pixel() {  # file x y
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

expect() {  # file x y colour what
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "FAIL $(basename "$1") ($2,$3) $5: $got, not $4"; failures=$((failures + 1)); }
}

expect_not() {  # file x y colour what
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" != "$4" ] || { echo "FAIL $(basename "$1") ($2,$3) $5: still $4"; failures=$((failures + 1)); }
}

for depth in 8 24; do
  shot="$shots/desktop-$depth.png"
  printf 'wait 2\nscreenshot %s\nquit\n' "$shot" > "$work/look.txt"
  (cd "$work" && "$orvi" --headless --clock fast --exit-after-script \
      --screen "800x600x$depth" --script look.txt > console.txt 2>&1) ||
    { echo "FAIL: the program did not run on depth $depth"; cat "$work/console.txt"; exit 1; }
  blue="srgb(100,136,184)" grey="srgb(170,170,170)" black="srgb(0,0,0)"
  expect "$shot" 200 5 "$blue" "active drawing window's title bar"
  expect "$shot" 7 5 "$black" "close gadget"
  expect "$shot" 326 3 "$black" "depth gadget"
  expect "$shot" 500 5 "$grey" "inactive information window's title bar"
  expect "$shot" 339 268 "$black" "size gadget"
  expect "$shot" 2 30 "$grey" "left border"
  expect_not "$shot" 24 40 "$grey" "colour display"
done
[ "$failures" -eq 0 ] && echo "desktop look: both screens as expected"
exit $((failures > 0))
