#!/usr/bin/env bash
# Installs every Debian package the build, both programs and the tests need,
# then configures and builds. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  libx11-dev libx11-xcb-dev libxcb1-dev libxrender-dev
  libcurl4 libcurl4-openssl-dev libsodium-dev libmariadb-dev libfontconfig-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  mplayer ffmpeg libmediainfo0v5
  mariadb-server mariadb-client
  xvfb xauth openbox x11-utils x11-xserver-utils xdotool imagemagick
  fonts-nanum fontconfig qt6-translations-l10n
  desktop-file-utils appstream xdg-utils
  python3 python3-pil
  procps psmisc
  dbus playerctl
)

if [ "${TOVAN_SKIP_APT:-0}" != 1 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${packages[@]}"
fi

build="${TOVAN_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
