#!/usr/bin/env bash
# Measures the client's processor time from launch to its first game frame against the demo world, on
# what is built: each run starts a client in a fresh user data folder with the character chosen, waits
# for the game frame's trace ("frame 3 current") and reads the client's user and system time
# (/proc/PID/stat). Run it pinned (for example `taskset -c 2`), as its figure is processor time.
#   bash scripts/measure-startup.sh [RUNS] [SETTING...]
# RUNS defaults to 3; the settings are added to the run's (for example "setvariable StartupTrace 1").
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
runs="${1:-3}"
shift || true
source "$here/scripts/demo-measure.sh"
# The software rasteriser on the client's own thread, as the tests run it.
export LP_NUM_THREADS=0
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
gate=("setvariable DeveloperGateServer 127.0.0.1:$gate_port" "setvariable DeveloperGateService 4")
for run in $(seq "$runs"); do
  start_client "run$run" "frame 3 current" "${gate[@]}" "setvariable CharacterIndex 1" "$@"
  pid="$(client_pid)" || { echo "run $run: the client is gone" >&2; exit 1; }
  awk -v r="$run" -v t="$(ticks "$pid")" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "run %s: %d ms of processor time to the first game frame\n", r, t * 1000 / hz }'
  stop_group "$group"
  group=""
done
