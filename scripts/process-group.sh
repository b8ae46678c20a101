# Sourced by the measuring scripts: stops a client started in a process group of its own (setsid),
# with everything it started. It asks first, waits up to 5 seconds, then kills what is left.
#   stop_group PGID
stop_group() {
  local pgid="$1"
  [ -n "$pgid" ] || return 0
  kill -TERM -- "-$pgid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 -- "-$pgid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$pgid" 2>/dev/null || true
}
