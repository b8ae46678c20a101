#!/usr/bin/env bash
# Lays out docs/windows: every window of the game screen's window registry opened alone in the real
# client on the sample data (the WindowShotsClient test of a build, under Xvfb without a display),
# as contact sheets windows-N.png, and windows.md listing each window's missing images and texts.
#   bash scripts/window-shots.sh [BUILD [FOLDER]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$here/docs/windows}"
mkdir -p "$out"
rm -f "$out"/windows-*.png "$out/windows.md"
out="$(cd "$out" && pwd)"
status=0
shoot() {
  if [ -z "${DISPLAY:-}" ]; then
    KAVEL_WINDOW_SHEETS="$out" xvfb-run -a -s "-screen 0 1280x1024x24" "$@" || status=$?
  else
    KAVEL_WINDOW_SHEETS="$out" "$@" || status=$?
  fi
}
shoot "$build/tests/test_devtools" --gtest_filter='WindowShotsClient.*'
# The rolling banner's own run (window-405.png): its first text scrolls a minute after its list.
shoot "$build/tests/test_Interface3" --gtest_filter='RollingBannerClient.*'
echo "window sheets in $out (the test's result: $status)" >&2
exit "$status"
