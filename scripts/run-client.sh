#!/usr/bin/env bash
# Builds the client, prepares its small generated game folder and runs it.
#   bash scripts/run-client.sh            the demo server on this machine (scripts/run-demo.sh)
#   bash scripts/run-client.sh --local    local mode: no server at all
#   bash scripts/run-client.sh ARGUMENT   the client's one command-line argument, e.g. "http://host/&0&JP"
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
# Only what the client and its game folder need (the demo server is one of the tools); the tests
# are built by run-tests.sh.
KAVEL_TARGETS="KavelClient kavel-tools" bash "$here/scripts/build.sh"
build="${KAVEL_BUILD_DIR:-$here/build}"
game="$build/game"
bash "$here/scripts/make-game-folder.sh" "$build" "$game"
if [ $# -eq 0 ]; then
  exec bash "$here/scripts/run-demo.sh" "$game" "$build/tools/kavel-demoserver"
fi
if [ "$1" = "--local" ]; then
  shift
  echo "setvariable LOCALMODE 1" >>"$game/config.cfg"
fi
cd "$game"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./KavelClient "$@"
fi
exec ./KavelClient "$@"
