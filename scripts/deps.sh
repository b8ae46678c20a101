#!/usr/bin/env bash
# Installs the Debian packages the build, the client and the tests need (skips what is present).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxfixes-dev libgl-dev libgl1-mesa-dri mesa-utils xvfb xauth
  libcurl4-openssl-dev libssl-dev libsqlite3-dev zlib1g-dev libtinyxml-dev librecast-dev
  libfreetype-dev libfontconfig-dev libopenal-dev libsndfile1-dev libmpg123-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libsquish-dev libstb-dev libdw-dev libjpeg62-turbo-dev
  fonts-dejavu-core fonts-wqy-microhei
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
