#!/usr/bin/env bash
# The one installer: the Debian packages a task needs, installed when any is
# missing. Safe to run again: it does nothing when everything is there, and it
# waits a moment when another installation holds apt's lock.
#   scripts/setup.sh build     building and running the program (scripts/start.sh)
#   scripts/setup.sh           all that the desktop build's tests, fuzzing and
#                              packaging need too (scripts/test.sh, CI)
#   scripts/setup.sh web       the browser build: emscripten and node
#   scripts/setup.sh browser   its page test: chromium and npm
set -euo pipefail

build=(cmake g++ make pkg-config libsdl2-dev zlib1g-dev libmpfr-dev)
everything=(
  "${build[@]}"
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-apps x11-utils openbox
  netpbm imagemagick ffmpeg python3-pil pngcheck parallel slurm-wlm
  clang libclang-rt-14-dev nodejs
  python3 python3-debian man-db bsdextrautils shared-mime-info file dpkg-dev lintian appstream
  desktop-file-utils debootstrap
)
# The browser's tools by the command they give, installed only where the command
# is missing: a machine's own node or npm stays (Debian's npm conflicts with it).
web=(emcc:emscripten node:nodejs)
browser=(chromium:chromium npm:npm)

missing=()
packages() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}
commands() {
  for pair in "$@"; do
    command -v "${pair%%:*}" > /dev/null || missing+=("${pair#*:}")
  done
}

case "${1:-}" in
  build) packages "${build[@]}" ;;
  "") packages "${everything[@]}" ;;
  web) commands "${web[@]}" ;;
  browser) commands "${browser[@]}" ;;
  *) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
for attempt in 1 2 3 4 5 6; do
  $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" && exit 0
  echo "apt-get failed (attempt $attempt); retrying" >&2
  sleep 10
done
exit 1
