#!/usr/bin/env bash
# Runs the client of a laid-out game folder against the demo server: starts kavel-demoserver on free
# ports of 127.0.0.1, puts its setting lines (login address, allowed login hosts, the certificate to
# trust, the consignment search site) into the run section of the folder's config.cfg
# (scripts/game-config.sh), runs the client there and stops the server when the client ends.
#   bash scripts/run-demo.sh GAME_FOLDER DEMOSERVER
# The demo account is KAVEL_DEMO_ID / KAVEL_DEMO_PASSWORD (default demo / demo); KAVEL_DEMO_FRESH=1
# begins the demo world anew (it is kept in the user's data folder); KAVEL_DEMO_TUTORIAL=1 starts the
# characters made at the gate in the tutorial (--tutorial-start). KAVEL_DEMO_CHARACTER=N (1-4) sends
# the client straight to the demo's gate (no login window, no server list) and starts the account's
# Nth character (DeveloperGateServer, DeveloperGateService, CharacterIndex): for walks that begin in
# the game. Without a display the client runs under Xvfb.
set -euo pipefail
source "$(dirname "$0")/game-config.sh"
game="$1"
server="$2"
work="$(mktemp -d)"
pid=""
stop_server() {
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

fresh=()
[ "${KAVEL_DEMO_FRESH:-0}" = 1 ] && fresh=(--fresh)
[ "${KAVEL_DEMO_TUTORIAL:-0}" = 1 ] && fresh+=(--tutorial-start)
# A client sent straight to the gate has no web login: the server lets it play the ID's account.
[ -n "${KAVEL_DEMO_CHARACTER:-}" ] && fresh+=(--developer-gate)
# The password goes by the environment (KAVEL_DEMO_PASSWORD, read and dropped by the server), not the
# command line, which every user's process list shows.
# The server ends with this script however the script ends: one killed outright runs no trap, and the
# server stayed behind on its ports.
with_script=()
command -v setpriv >/dev/null 2>&1 && with_script=(setpriv --pdeathsig TERM)
"${with_script[@]}" "$server" --id "${KAVEL_DEMO_ID:-demo}" "${fresh[@]}" >"$work/lines" &
pid=$!
# Asked often: the server is ready in a few tenths of a second and the client waits on it.
for _ in $(seq 1000); do
  grep -qx ready "$work/lines" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if ! grep -qx ready "$work/lines"; then
  echo "The demo server did not start." >&2
  exit 1
fi
mapfile -t lines < <(grep '^setvariable ' "$work/lines")
character="${KAVEL_DEMO_CHARACTER:-}"
if [ -n "$character" ]; then
  if ! [[ "$character" =~ ^[1-4]$ ]]; then
    echo "KAVEL_DEMO_CHARACTER is 1 to 4, not \"$character\"." >&2
    exit 2
  fi
  read -r _ gate kind < <(grep '^gate ' "$work/lines")
  lines+=("setvariable DeveloperGateServer $gate" "setvariable DeveloperGateService $kind"
          "setvariable CharacterIndex $character")
fi
game_config_put_run "$game" "kavel-demoserver (scripts/run-demo.sh)" "${lines[@]}"
echo "Demo server ready: log in as ${KAVEL_DEMO_ID:-demo} / ${KAVEL_DEMO_PASSWORD:-demo}." >&2

cd "$game"
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under Xvfb." >&2
  xvfb-run -a -s "-screen 0 1280x1024x24" ./KavelClient || status=$?
else
  ./KavelClient || status=$?
fi
exit "$status"
