#!/usr/bin/env bash
# Measures the client's resident memory (VmRSS, and its peak VmHWM) against the demo world, on what is
# built: once at the login window, once in the game. Each run has a game folder and user data folder
# of its own under a scratch folder; without a display the client runs under Xvfb.
#   bash scripts/measure-memory.sh [SETTLE_SECONDS]
# The login run waits for the login frame's trace ("frame 2 current"), the game run goes straight to
# the demo server's gate (DeveloperGateServer) and chooses the first character (CharacterIndex 1) and
# waits for the game frame's ("frame 3 current"); each then lets the client run SETTLE_SECONDS
# (default 5) before reading /proc. A third run ("crowd") is the game run with KAVEL_MEMORY_CROWD others
# in view (100 unless said; 0 leaves it out): the test kit's load players, walking about the start
# (kavel-crowd, a build with -DKAVEL_BENCH=ON), started once the game frame is there; it settles twice as
# long (their figures come and load). Goals: 200 MB at the login window, 260 MB in the game, with the
# crowd too.
# KAVEL_MEMORY_DETAIL=N also lists each run's N largest mappings by resident size.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
settle="${1:-5}"
crowd="${KAVEL_MEMORY_CROWD:-100}"
demo_clients=$((crowd + 1))
source "$here/scripts/demo-measure.sh"

# measure NAME TRACE SETTING...: starts the client with the run settings, waits for TRACE in its log,
# lets it settle and prints its resident memory.
crowd_players=0
measure() {
  local name="$1" pid rss hwm
  start_client "$@"
  if ((crowd_players > 0)); then
    start_crowd --players "$crowd_players"
    sleep "$settle"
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
  stop_crowd
  stop_group "$group"
  group=""
}

measure login "frame 2 current"
in_game=("setvariable DeveloperGateServer 127.0.0.1:$gate_port" "setvariable DeveloperGateService 4" "setvariable CharacterIndex 1")
measure game "frame 3 current" "${in_game[@]}"
if ((crowd > 0)); then
  crowd_players="$crowd"
  measure crowd "frame 3 current" "${in_game[@]}"
fi
