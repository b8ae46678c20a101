# Sourced by the build and test scripts: `phase NAME COMMAND...` runs the command and prints how long
# it took ("phase: NAME 12s"); with KAVEL_PHASE_LOG set the line is also added to that file (.ci/run
# prints them together at the end).
phase() {
  local name="$1" start code=0 took
  shift
  start=$(date +%s)
  "$@" || code=$?
  took=$(( $(date +%s) - start ))
  echo "phase: $name ${took}s"
  if [ -n "${KAVEL_PHASE_LOG:-}" ]; then echo "$name ${took}s" >> "$KAVEL_PHASE_LOG"; fi
  return "$code"
}
