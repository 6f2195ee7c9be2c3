#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any
# is missing. Safe to run again: it does nothing when everything is there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libmpfr-dev
  xvfb xauth xdotool x11-apps x11-utils openbox
  netpbm imagemagick ffmpeg python3-pil pngcheck parallel slurm-wlm
  clang libclang-rt-14-dev nodejs
  python3 python3-debian man-db bsdextrautils shared-mime-info file dpkg-dev lintian appstream desktop-file-utils debootstrap
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
