# Sourced by the run scripts: a display for the client where there is none. Xvfb starts in the
# background at the start of a run (it takes a second or more to come up), so it comes up while the
# build is checked and the game folder laid out, not after.
#   display_start   without DISPLAY or WAYLAND_DISPLAY: starts Xvfb on a free display number
#   display_ready   waits for it and exports DISPLAY; false (with Xvfb's own words) when it failed
#   display_stop    stops it (run it on the way out: trap display_stop EXIT)
#   display_handover  before an exec: a watcher stops Xvfb once this process (the program exec'd
#                   into it, whose process id stays the script's) has ended
KAVEL_XVFB_PID=""
KAVEL_XVFB_DIR=""

display_start() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "$KAVEL_XVFB_PID" ]; then return 0; fi
  # Not installed yet (scripts/deps.sh installs it): display_ready starts it later.
  command -v Xvfb >/dev/null || return 0
  KAVEL_XVFB_DIR="$(mktemp -d)"
  # -displayfd: Xvfb picks a free number and writes it once it takes connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$KAVEL_XVFB_DIR/display" 2>"$KAVEL_XVFB_DIR/log" &
  KAVEL_XVFB_PID=$!
}

display_ready() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then return 0; fi
  display_start
  if [ -z "$KAVEL_XVFB_PID" ]; then
    echo "No display and no Xvfb to run the client on (scripts/deps.sh installs it)." >&2
    return 1
  fi
  local number=""
  for _ in $(seq 3000); do
    number="$(cat "$KAVEL_XVFB_DIR/display" 2>/dev/null || true)"
    if [[ "$number" =~ ^[0-9]+$ ]]; then
      export DISPLAY=":$number"
      echo "No display: running under Xvfb on $DISPLAY." >&2
      return 0
    fi
    kill -0 "$KAVEL_XVFB_PID" 2>/dev/null || break
    sleep 0.01
  done
  echo "Xvfb did not start:" >&2
  cat "$KAVEL_XVFB_DIR/log" >&2
  return 1
}

display_stop() {
  if [ -n "$KAVEL_XVFB_PID" ]; then
    kill -TERM "$KAVEL_XVFB_PID" 2>/dev/null || true
    wait "$KAVEL_XVFB_PID" 2>/dev/null || true
    KAVEL_XVFB_PID=""
  fi
  if [ -n "$KAVEL_XVFB_DIR" ]; then rm -rf "$KAVEL_XVFB_DIR"; KAVEL_XVFB_DIR=""; fi
}

display_handover() {
  trap - EXIT
  [ -n "$KAVEL_XVFB_PID" ] || return 0
  local owner=$$
  ( while kill -0 "$owner" 2>/dev/null; do sleep 0.5; done; display_stop ) </dev/null >/dev/null 2>&1 &
}
