#!/usr/bin/env bash
# Measures the client's resident memory (VmRSS, and its peak VmHWM) against the demo world, on what is
# built: once at the login window, once in the game. Each run has a game folder and user data folder
# of its own under a scratch folder; without a display the client runs under Xvfb.
#   bash scripts/measure-memory.sh [SETTLE_SECONDS]
# The login run waits for the login frame's trace ("frame 2 current"), the game run goes straight to
# the demo server's gate (DeveloperGateServer) and chooses the first character (CharacterIndex 1) and
# waits for the game frame's ("frame 3 current"); each then lets the client run SETTLE_SECONDS
# (default 5) before reading /proc. Goals: 200 MB at the login window, 260 MB in the game.
# KAVEL_MEMORY_DETAIL=N also lists each run's N largest mappings by resident size.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
settle="${1:-5}"
source "$here/scripts/game-config.sh"
source "$here/scripts/process-group.sh"
work="$(mktemp -d)"
server_pid=""
group=""
stop_all() {
  stop_group "$group"
  group=""
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
trap 'stop_all; rm -rf "$work"' EXIT

game="$work/game"
bash "$here/scripts/make-game-folder.sh" "$build" "$game" >/dev/null

XDG_DATA_HOME="$work/server-data" "$build/tools/kavel-demoserver" --id demo --password demo --fresh \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do
  grep -qx ready "$work/server.out" && grep -q "gates on" "$work/server.err" && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -qx ready "$work/server.out"; then
  echo "The demo server did not start:" >&2
  cat "$work/server.err" >&2
  exit 1
fi
mapfile -t server_lines < <(grep '^setvariable ' "$work/server.out")
gate_port="$(sed -nE 's/.*gates on 127\.0\.0\.1 at ([0-9]+).*/\1/p' "$work/server.err" | head -1)"

# The KavelClient process below a started group: the one whose program is the game folder's.
client_pid() {
  local p
  for p in $(pgrep -g "$group" 2>/dev/null); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$(readlink -f "$game/KavelClient")" ] && { echo "$p"; return 0; }
  done
  return 1
}

# measure NAME TRACE SETTING...: starts the client with the run settings, waits for TRACE in its log,
# lets it settle and prints its resident memory.
measure() {
  local name="$1" trace="$2" data="$work/data-$1" pid rss hwm
  shift 2
  mkdir -p "$data"
  game_config_write "$here" "$game"
  game_config_add_run "$game" "${server_lines[@]}" "setvariable DeveloperTraceLevel 1" "$@"
  (
    cd "$game"
    XDG_DATA_HOME="$data" KAVEL_NO_BOXES=1 exec setsid xvfb-run -a -s "-screen 0 1280x1024x24" ./KavelClient
  ) >"$work/client-$name.out" 2>&1 &
  group=$!
  for _ in $(seq 1200); do
    grep -q "$trace" "$data/kavel/Kavel.txt" 2>/dev/null && break
    kill -0 "$group" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "$trace" "$data/kavel/Kavel.txt" 2>/dev/null; then
    echo "$name: the client never traced \"$trace\"; it said:" >&2
    tail -20 "$work/client-$name.out" >&2
    stop_all
    exit 1
  fi
  sleep "$settle"
  pid="$(client_pid)" || { echo "$name: the client is gone" >&2; exit 1; }
  rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")"
  hwm="$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")"
  awk -v n="$name" -v r="$rss" -v h="$hwm" 'BEGIN { printf "%-6s resident %6.1f MB (peak %6.1f MB)\n", n, r / 1024, h / 1024 }'
  if [ "${KAVEL_MEMORY_DETAIL:-0}" -gt 0 ]; then
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anon]" : $6) } /^Rss:/ { rss[name] += $2; n[name]++ }
         END { for (k in rss) printf "  %8.1f MB  %4d maps  %s\n", rss[k] / 1024, n[k], k }' "/proc/$pid/smaps" |
      sort -rn | head -n "$KAVEL_MEMORY_DETAIL"
  fi
  stop_group "$group"
  group=""
}

measure login "frame 2 current"
measure game "frame 3 current" "setvariable DeveloperGateServer 127.0.0.1:$gate_port" \
  "setvariable DeveloperGateService 4" "setvariable CharacterIndex 1"
