#!/usr/bin/env bash
# Measures the processor time of the client's frames against the demo world, on what is built: at the
# login window, at the character window and in the game at the start point (the town, facing the
# meadow): standing ("game"), running a circle in town while the camera turns ("moving": the auto-run
# key and the Left arrow held), among a crowd of walking players ("crowd": the test kit's load players,
# KAVEL_FRAME_CROWD of them, 50 unless said, each walking to a random point within 500 of the start every
# 1.5 s) and both at once ("crowd-moving"); the moving and crowd places need kavel-crowd (a build with
# -DKAVEL_BENCH=ON). Each place has a game folder run of its own under a scratch folder, under Xvfb at
# 1280x1024 with the software rasteriser on the client's own thread (LP_NUM_THREADS=0, as the tests run it).
#   bash scripts/measure-frame.sh [SECONDS]
# Each run waits for its frame's trace, lets the client settle 3 seconds, then reads the client's
# processor time (/proc/PID/stat) across SECONDS (default 10) of its own "frame rate:" traces
# (DeveloperFrameRateTrace) and prints the processor milliseconds a frame and the frames a second.
# KAVEL_FRAME_COUNTS=1 also prints the renderer's counts of the last traced second (draws, clears,
# pixels filled, texture uploads, target switches: DeveloperFrameRateTrace 2, how many windows were
# drawn from their still pictures, how many other characters were in view and drawn, and the pointer's
# hover pick's time a frame and the figures whose triangles it tested); KAVEL_FRAME_PASSES=1
# also where each frame's processor time went, pass by pass (DeveloperFrameRateTrace 3, the mean of the
# measured seconds: each pass closed by a one-pixel read, so the frame costs a little more that way).
# KAVEL_FRAME_PLACES chooses the places (default "login characters game moving crowd crowd-moving");
# KAVEL_FRAME_SETTINGS adds run
# settings, lines separated by ';' (for example "setvariable NoStillScenePicture 1", the ground drawn
# every frame as before its kept picture, or "setvariable DeveloperDirectWindows 1", every window drawn
# from its records as before their pictures, to set the two side by side).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
seconds="${1:-10}"
crowd="${KAVEL_FRAME_CROWD:-50}"
demo_clients=$((crowd + 1))
source "$here/scripts/demo-measure.sh"
# The software rasteriser on the client's own thread, as the tests run it.
export LP_NUM_THREADS=0
# The client's user and system processor time in clock ticks.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
rates() { grep -c "frame rate: " "$1" 2>/dev/null || true; }

# measure NAME TRACE SETTING...: starts the client with the run settings, waits for TRACE in its log,
# starts the crowd ($crowd_args: start_crowd's arguments) when there is one, lets it settle and prints
# its processor time a frame.
crowd_args=()
measure() {
  local name="$1" log="$work/data-$1/kavel/Kavel.txt" pid t0 t1 n0 frames level=1
  [ "${KAVEL_FRAME_COUNTS:-0}" = 1 ] && level=2
  [ "${KAVEL_FRAME_PASSES:-0}" = 1 ] && level=3
  local extra=()
  [ -n "${KAVEL_FRAME_SETTINGS:-}" ] && IFS=';' read -r -a extra <<<"$KAVEL_FRAME_SETTINGS"
  start_client "$@" "${extra[@]}" "setvariable DeveloperFrameRateTrace $level"
  ((${#crowd_args[@]} == 0)) || start_crowd "${crowd_args[@]}"
  sleep 3
  pid="$(client_pid)" || { echo "$name: the client is gone" >&2; exit 1; }
  # From one traced second's end to another's, so that the processor time spans the counted frames.
  n0="$(rates "$log")"
  while [ "$(rates "$log")" -le "$n0" ]; do sleep 0.01; done
  n0="$(rates "$log")"
  t0="$(ticks "$pid")"
  while [ "$(rates "$log")" -lt $((n0 + seconds)) ]; do sleep 0.01; done
  t1="$(ticks "$pid")"
  frames="$(grep "frame rate: " "$log" | sed -n "$((n0 + 1)),$((n0 + seconds))p" |
    awk '{ for (i = 1; i <= NF; ++i) if ($i == "rate:") s += $(i + 1) } END { print s }')"
  awk -v n="$name" -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v f="$frames" -v s="$seconds" \
    'BEGIN { printf "%-16s %6.1f ms of processor time a frame, %5.1f frames a second\n", n, t * 1000 / hz / f, f / s }'
  if [ "$level" -ge 2 ]; then
    grep "frame counts: " "$log" | tail -1 | sed 's/^.*frame counts: /                 /'
    grep "window pictures: " "$log" | tail -1 | sed 's/^.*window pictures: /                 windows: /'
    grep "other characters: " "$log" | tail -1 | sed 's/^.*other characters: /                 other characters: /'
    grep "pointer pick: " "$log" | tail -1 | sed 's/^.*pointer pick: /                 pointer pick: /'
  fi
  if [ "$level" = 3 ]; then
    grep "frame passes: " "$log" | tail -n "$seconds" | sed 's/^.*frame passes: //; s/;.*$//' |
      awk -F', ' '{ for (i = 1; i <= NF; ++i) { n = split($i, w, " "); name = w[1]; for (j = 2; j < n - 1; ++j) name = name " " w[j]
                      if (!(name in sum)) order[++count] = name; sum[name] += w[n - 1] } ++lines }
        END { printf "                 passes (ms a frame):"; for (i = 1; i <= count; ++i) { printf "%s %s %.2f", (i > 1 ? "," : ""), order[i], sum[order[i]] / lines; total += sum[order[i]] }
              printf "; %.2f in all\n", total / lines }'
  fi
  stop_crowd
  stop_group "$group"
  group=""
}

places="${KAVEL_FRAME_PLACES:-login characters game moving crowd crowd-moving}"
started=0
for place in $places; do
  crowd_args=()
  # Each game place on a fresh world: the character a run moved starts at the start point again.
  if [ "$place" != login ]; then
    ((started == 0)) || start_server
    started=1
  fi
  gate=("setvariable DeveloperGateServer 127.0.0.1:$gate_port" "setvariable DeveloperGateService 4")
  case "$place" in
    login) measure login "frame 2 current" ;;
    characters) measure characters "frame 5 current" "${gate[@]}" ;;
    game) measure game "frame 3 current" "${gate[@]}" "setvariable CharacterIndex 1" ;;
    moving) crowd_args=(--move); measure moving "frame 3 current" "${gate[@]}" "setvariable CharacterIndex 1" ;;
    crowd) crowd_args=(--players "$crowd"); measure "crowd-$crowd" "frame 3 current" "${gate[@]}" "setvariable CharacterIndex 1" ;;
    crowd-moving)
      crowd_args=(--players "$crowd" --move)
      measure "crowd-$crowd-moving" "frame 3 current" "${gate[@]}" "setvariable CharacterIndex 1" ;;
    *) echo "measure-frame.sh: no place \"$place\" (login, characters, game, moving, crowd, crowd-moving)" >&2; exit 2 ;;
  esac
done
