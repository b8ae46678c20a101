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

# `own_temp_folder` points TMPDIR at a folder of this run's own, removed when the script ends: what a
# test or fuzz target killed at its time limit, crashed or stopped by a sanitizer leaves in the
# temporary folder (its folders, a demo server's, the sound library's) goes with the run.
own_temp_folder() {
  KAVEL_RUN_TMP="$(mktemp -d "${TMPDIR:-/tmp}/kavel-run-XXXXXX")"
  export TMPDIR="$KAVEL_RUN_TMP"
  # The test kit keeps a copy of the laid-out game folder there for links where TMPDIR's file system
  # is not the build folder's (tests/support/ClientProcess.cpp).
  export KAVEL_RUN_TMP
  trap 'rm -rf "$KAVEL_RUN_TMP"' EXIT
  trap 'exit 130' INT TERM
}
