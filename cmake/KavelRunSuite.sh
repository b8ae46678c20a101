#!/usr/bin/env bash
# Runs one GoogleTest suite for ctest: KavelRunSuite.sh PROGRAM ARGUMENTS...
# Without a display the suite gets an X server of its own, so that its real-client and window cases
# run as they do under xvfb-run. A suite whose every case skipped itself exits 77, which ctest
# reports as skipped (SKIP_RETURN_CODE), never as passed.
set -uo pipefail
work="$(mktemp -d)"
xpid=""
cleanup() {
  if [ -n "$xpid" ]; then kill -TERM "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  # -displayfd: the server picks a free display and names it once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 400); do
    [ "$(wc -l <"$work/display")" -ge 1 ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.025
  done
  number="$(head -n 1 "$work/display")"
  if [ -n "$number" ]; then export DISPLAY=":$number"; fi
fi
"$@" 2>&1 | tee "$work/output"
status=$?
if [ "$status" -eq 0 ] && grep -q '^\[  PASSED  \] 0 tests\.' "$work/output" &&
   grep -q '^\[  SKIPPED \] ' "$work/output"; then
  status=77
fi
exit "$status"
