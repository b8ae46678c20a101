# Sourced by the measuring scripts that run the client against the demo world: lays out a game folder
# under a scratch folder ($work, removed on exit), starts kavel-demoserver on a fresh world there, and
# stops both (stop_all, on exit). The server lets a client sent straight to the gate (DeveloperGateServer,
# no web login) play the demo account (--developer-gate). Needs $here and $build; sets $game,
# $server_lines (the run settings the server printed) and $gate_port. The client is started by the
# script in a process group ($group); start_server starts the server again on a fresh world. The server takes $demo_clients clients at once (set before this is
# sourced; 2 otherwise): the measured client and a crowd's load players.
#   client_pid: the KavelClient process of the group.
#   start_crowd ARG...: starts kavel-crowd (bench/CrowdMain.cpp: --players COUNT, the test kit's load
#     players walking about the start; --move, the client's player running a circle while the camera
#     turns) and waits until it is under way; stop_crowd ends it.
source "$here/scripts/game-config.sh"
source "$here/scripts/process-group.sh"
work="$(mktemp -d)"
server_pid=""
group=""
crowd_pid=""
stop_all() {
  stop_crowd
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

# start_server: (re)starts the server on a fresh world (a moved character starts at the start point
# again) and reads its run settings and gate anew.
start_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
  XDG_DATA_HOME="$work/server-data" "$build/tools/kavel-demoserver" --id demo --password demo --fresh --developer-gate \
    --max-clients "${demo_clients:-2}" \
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
}
start_server

# The KavelClient process below a started group: the one whose program is the game folder's.
client_pid() {
  local p
  for p in $(pgrep -g "$group" 2>/dev/null); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$(readlink -f "$game/KavelClient")" ] && { echo "$p"; return 0; }
  done
  return 1
}

# start_client NAME TRACE SETTING...: starts the client with the server's and the given run settings
# (its user data folder $work/data-NAME, its output $work/client-NAME.out) and waits for TRACE in its
# log; ends the script when it never comes.
start_client() {
  local name="$1" trace="$2" data="$work/data-$1"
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
}

# start_crowd [--players COUNT] [--move]: the crowd beside the running client (its load players on the
# server's gates after the client's); ends the script when it does not get under way.
start_crowd() {
  local args=() pid
  while (($# > 0)); do
    case "$1" in
      --players) args+=(--players "$work/server.out" "$2"); shift 2 ;;
      --move) pid="$(client_pid)" || { echo "the client is gone" >&2; stop_all; exit 1; }; args+=(--move "$pid"); shift ;;
      *) echo "start_crowd: $1?" >&2; stop_all; exit 1 ;;
    esac
  done
  if [ ! -x "$build/bench/kavel-crowd" ]; then
    echo "No $build/bench/kavel-crowd: build with -DKAVEL_BENCH=ON (bash scripts/build.sh -DKAVEL_BENCH=ON)" >&2
    stop_all
    exit 1
  fi
  "$build/bench/kavel-crowd" "${args[@]}" >"$work/crowd.out" 2>"$work/crowd.err" &
  crowd_pid=$!
  for _ in $(seq 1800); do
    grep -q "^crowd: ready" "$work/crowd.out" && return 0
    kill -0 "$crowd_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "The crowd did not get under way:" >&2
  cat "$work/crowd.err" >&2
  stop_all
  exit 1
}
stop_crowd() {
  [ -n "$crowd_pid" ] || return 0
  kill -TERM "$crowd_pid" 2>/dev/null || true
  wait "$crowd_pid" 2>/dev/null || true
  crowd_pid=""
}
