#!/usr/bin/env bash
# Builds the client, prepares its small generated game folder and runs it.
#   bash scripts/run-client.sh            the demo server on this machine (scripts/run-demo.sh)
#   bash scripts/run-client.sh --local    local mode: no server at all
#   bash scripts/run-client.sh --launcher the launcher, patching from the demo's patch server on
#                                         this machine (scripts/run-launcher.sh)
#   bash scripts/run-client.sh ARGUMENT   the client's one command-line argument, e.g.
#                                         "https://login.example.net/&0&JP&1": its login host is
#                                         allowed for this run
# Your own settings go into the middle section of build/game/config.cfg, which is kept from run to
# run (scripts/game-config.sh); KAVEL_RUN_SETTINGS (lines "setvariable NAME VALUE") adds settings to
# this run only. The client's exit status is the script's: a refused address is not 0.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/game-config.sh"
source "$here/scripts/display.sh"
# Without a display Xvfb comes up while the build is checked and the game folder laid out.
trap display_stop EXIT
trap 'exit 130' INT TERM
display_start
# KAVEL_SKIP_BUILD=1 runs what is built as it stands; KAVEL_GAME_DIR lays the game folder out elsewhere.
build="${KAVEL_BUILD_DIR:-$here/build}"
# The build (and the packages) are checked when a source is newer than the last build this script
# made, or that build is missing: ninja's own check re-reads every globbed folder, a second on a busy
# machine. The stamp is taken before the build, so a file changed while it ran is built next time.
stamp="$build/.run-client-built"
# The launcher's library is built only for --launcher runs, which keep a stamp of their own.
[ "${1:-}" = --launcher ] && stamp="$build/.run-client-built-launcher"
if [ "${KAVEL_SKIP_BUILD:-0}" != 1 ]; then
  if [ ! -f "$stamp" ] || [ ! -x "$build/KavelClient" ] || [ ! -x "$build/tools/kavel-demoserver" ] ||
     { [ "${1:-}" = --launcher ] && [ ! -f "$build/libPatchgate.so" ]; } || [ -n "${KAVEL_BUILD_TYPE:-}" ] ||
     [ -n "$(cd "$here" && find src tools tests cmake bench fuzz CMakeLists.txt -newer "$stamp" -print -quit 2>/dev/null)" ]; then
    bash "$here/scripts/deps.sh"
    mkdir -p "$build"
    touch "$stamp.new"
    # Only what the client and its game folder need (the demo server, the patch server and the
    # launcher's loader are tools), with --launcher the launcher's library; the tests are built by
    # run-tests.sh.
    targets="KavelClient kavel-tools"
    [ "${1:-}" = --launcher ] && targets+=" Patchgate"
    KAVEL_TARGETS="$targets" bash "$here/scripts/build.sh"
    mv -f "$stamp.new" "$stamp"
  fi
fi
game="${KAVEL_GAME_DIR:-$build/game}"
bash "$here/scripts/make-game-folder.sh" "$build" "$game"
if [ -n "${KAVEL_RUN_SETTINGS:-}" ]; then
  mapfile -t extra <<<"$KAVEL_RUN_SETTINGS"
  game_config_add_run "$game" "${extra[@]}"
fi
if [ $# -eq 0 ]; then
  display_ready
  display_handover
  exec bash "$here/scripts/run-demo.sh" "$game" "$build/tools/kavel-demoserver"
fi
if [ "$1" = "--launcher" ]; then
  display_ready
  display_handover
  exec bash "$here/scripts/run-launcher.sh" "$game" "$build/tools/kavel-patchserver"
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
display_ready
cd "$game"
display_handover
exec ./KavelClient "$@"
