#!/usr/bin/env bash
# Starts the real client on the generated game folder many times, several at once, and counts the
# starts whose login window was late or never drawn (by the start-picture check of the main-road
# tests, which reads the window's pixels). Not run by CI: a check by hand for start-up races.
#   bash scripts/login-stress.sh [STARTS [AT_ONCE]]     defaults: 200 starts, 4 at once
# The build directory (KAVEL_BUILD_DIR, default build/) must hold test_Sheet3 and kavel-tools.
# Without a display it runs under one Xvfb shared by all the clients.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
starts="${1:-200}"
atOnce="${2:-4}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$starts" "$atOnce"
fi
logs="$(mktemp -d)"
each=$(((starts + atOnce - 1) / atOnce))
for i in $(seq 1 "$atOnce"); do
  (cd "$build/tests" && KAVEL_TEST=1 KAVEL_NO_BOXES=1 KAVEL_LOGIN_STARTS="$each" \
    KAVEL_TEST_SHOTS="${KAVEL_TEST_SHOTS:-}" \
    ./test_Sheet3 --gtest_filter=LoginStartsClient.TheLoginWindowFollowsTheStartPictureEveryTime \
    >"$logs/run$i.log" 2>&1) &
done
wait
ran=$(cat "$logs"/run*.log | grep -c "^start [0-9]*: login window after")
never=$(cat "$logs"/run*.log | grep -c "^start [0-9]*: login window after .* (never)")
late=$(cat "$logs"/run*.log | grep "^start [0-9]*: login window after" | grep -v "(never)" |
  awk '{ if ($6 > 3000) n++ } END { print n + 0 }')
slowest=$(cat "$logs"/run*.log | grep "^start [0-9]*: login window after" | grep -v "(never)" |
  awk 'BEGIN { m = 0 } { if ($6 > m) m = $6 } END { print m }')
echo "starts: $ran, never drawn: $never, later than 3 s: $late, slowest shown: $slowest ms (logs in $logs)"
[ "$ran" -ge "$starts" ] && [ "$never" -eq 0 ] && [ "$late" -eq 0 ]
