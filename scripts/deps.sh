#!/usr/bin/env bash
# Installs the Debian packages the build, the client and the tests need (skips what is present).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxext-dev libxfixes-dev libgl-dev libgl1-mesa-dri mesa-utils xvfb xauth
  libcurl4-openssl-dev libssl-dev libsqlite3-dev zlib1g-dev libtinyxml-dev librecast-dev
  libfreetype-dev libfontconfig-dev libopenal-dev libsndfile1-dev libmpg123-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libsquish-dev libstb-dev libdw-dev libjpeg62-turbo-dev
  fonts-dejavu-core fonts-wqy-microhei ca-certificates
  libwebkit2gtk-4.1-0
)
# One query for all of them: run before every client run, a query a package took 0.6 s in all.
declare -A installed=()
while read -r name; do installed["$name"]=1; done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null | awk '/ ok installed$/ { print $1 }' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
