#!/usr/bin/env bash
# Builds the client, prepares its small generated game folder and runs it.
#   bash scripts/run-client.sh            the demo server on this machine (scripts/run-demo.sh)
#   bash scripts/run-client.sh --local    local mode: no server at all
#   bash scripts/run-client.sh ARGUMENT   the client's one command-line argument, e.g.
#                                         "https://login.example.net/&0&JP&1": its login host is
#                                         allowed for this run
# Your own settings go into the middle section of build/game/config.cfg, which is kept from run to
# run (scripts/game-config.sh); KAVEL_RUN_SETTINGS (lines "setvariable NAME VALUE") adds settings to
# this run only. The client's exit status is the script's: a refused address is not 0.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/game-config.sh"
# KAVEL_SKIP_BUILD=1 runs what is built as it stands; KAVEL_GAME_DIR lays the game folder out elsewhere.
if [ "${KAVEL_SKIP_BUILD:-0}" != 1 ]; then
  bash "$here/scripts/deps.sh"
  # Only what the client and its game folder need (the demo server is one of the tools); the tests
  # are built by run-tests.sh.
  KAVEL_TARGETS="KavelClient kavel-tools" bash "$here/scripts/build.sh"
fi
build="${KAVEL_BUILD_DIR:-$here/build}"
game="${KAVEL_GAME_DIR:-$build/game}"
bash "$here/scripts/make-game-folder.sh" "$build" "$game"
if [ -n "${KAVEL_RUN_SETTINGS:-}" ]; then
  mapfile -t extra <<<"$KAVEL_RUN_SETTINGS"
  game_config_add_run "$game" "${extra[@]}"
fi
if [ $# -eq 0 ]; then
  exec bash "$here/scripts/run-demo.sh" "$game" "$build/tools/kavel-demoserver"
fi
if [ "$1" = "--local" ]; then
  shift
  game_config_add_run "$game" "setvariable LOCALMODE 1"
else
  host="$(login_host "$1")"
  if [ -n "$host" ]; then
    # A host written plainly allows https only; an http address needs its scheme written out.
    allowed="$host"
    [ "$(login_scheme "$1")" = http ] && allowed="http://$host"
    game_config_add_run "$game" "setvariable LoginAllowedHosts $allowed"
    echo "Login host $host allowed for this run (LoginAllowedHosts $allowed)." >&2
  fi
fi
cd "$game"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under Xvfb." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./KavelClient "$@"
fi
exec ./KavelClient "$@"
