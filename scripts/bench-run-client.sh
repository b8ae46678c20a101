#!/usr/bin/env bash
# Measures how long scripts/run-client.sh takes from its start to the client's login window (the
# login frame's trace in the client's log), on a warm build: one run to warm up, then RUNS timed runs
# (default 3), each printed, then the median.
#   bash scripts/bench-run-client.sh [RUNS]
# Each run has a user data folder of its own and points the client at a login address nobody
# answers (with --demo: the demo server, as the README's command): the login window is where the
# measurement stops. Each run also prints the client's own phases from its log (the start-up steps'
# times since the program started): the main window, the engine, the services and the loop's start.
#   bash scripts/bench-run-client.sh [--demo] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/process-group.sh"
target=("http://127.0.0.1/&0&JP")
if [ "${1:-}" = --demo ]; then
  target=()
  shift
fi
runs="${1:-3}"
work="$(mktemp -d)"
group=""
stop_client() {
  stop_group "$group"
  group=""
}
trap 'stop_client; rm -rf "$work"' EXIT

# The client's own phases from its log, in seconds since the program started.
phases() {
  awk -F'start-up step at | ms: ' '
    /^start-up step at / { at[$3] = $2 / 1000 }
    END {
      printf " s (client: main window %.2f, engine %.2f, services %.2f, loop at %.2f)\n",
        at["new nuvorsystem"] - at["before dxdiaginfo"], at["end launch"] - at["before launch"],
        at["new CIndunDiceMgr"] - at["end launch"], at["main loop"]
    }' "$1"
}

# One run: seconds from the script's start to the login frame.
one_run() {
  local data="$work/data$1" start now
  mkdir -p "$data"
  start="$(date +%s.%N)"
  XDG_DATA_HOME="$data" KAVEL_RUN_SETTINGS="setvariable DeveloperTraceLevel 1
setvariable StartupTrace 1" \
    setsid bash "$here/scripts/run-client.sh" "${target[@]}" >"$work/out$1" 2>&1 &
  group=$!
  for _ in $(seq 1200); do
    if grep -q "frame 2 current" "$data/kavel/Kavel.txt" 2>/dev/null; then
      now="$(date +%s.%N)"
      stop_client
      awk -v a="$now" -v b="$start" 'BEGIN { printf "%.2f", a - b }'
      phases "$data/kavel/Kavel.txt"
      return 0
    fi
    if ! kill -0 "$group" 2>/dev/null; then break; fi
    sleep 0.05
  done
  stop_client
  echo "run $1: the login window never came; the run said:" >&2
  tail -20 "$work/out$1" >&2
  return 1
}

echo "warm-up run: $(one_run 0)" >&2
times=()
for i in $(seq "$runs"); do
  line="$(one_run "$i")"
  echo "run $i: $line"
  times+=("${line%% *}")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "median: %.2f s to the login window\n", a[int((NR + 1) / 2)] }'
