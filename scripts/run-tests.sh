#!/usr/bin/env bash
# Builds everything and runs every test (under Xvfb when there is no display).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
bash "$here/scripts/build.sh" -DKAVEL_TESTS=ON -DKAVEL_BENCH=ON
build="${KAVEL_BUILD_DIR:-$here/build}"
cd "$build"
# One job more than there are cores: the real-client tests spend most of their time waiting.
jobs="$(( $(nproc) + 1 ))"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 300
fi
exec ctest --output-on-failure -j "$jobs" --timeout 300
