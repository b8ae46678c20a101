#!/usr/bin/env bash
# Runs the launcher of a laid-out game folder against the demo's patch server: starts
# kavel-patchserver on a free port of 127.0.0.1, points the folder's launcher files at it (the patch
# server's port, the login server whose permission page the launcher asks, the window's web page),
# runs kavel-launch there and, when it ends, stops the server and puts the sample launcher files back.
#   bash scripts/run-launcher.sh GAME_FOLDER PATCHSERVER
# Each run begins without the patch (version.dat and the patched files are removed first), so the
# launcher receives and applies it again; KAVEL_PATCH_KEEP=1 keeps the last run's, and the launcher
# checks every file instead. KAVEL_PATCH_FAULT=damaged serves the picture's package damaged (the
# download fails), KAVEL_PATCH_FAULT=closed says patching is not allowed now. Without a display the
# launcher runs under Xvfb.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="$1"
server="$2"
work="$(mktemp -d)"
pid=""
launcher=""
stop_server() {
  if [ -n "$launcher" ]; then
    # A launcher in one of its boxes takes the signal for a close request it answers later: killed
    # after three seconds.
    kill -TERM "$launcher" 2>/dev/null || true
    for _ in $(seq 300); do
      kill -0 "$launcher" 2>/dev/null || break
      sleep 0.01
    done
    kill -KILL "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
  fi
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  # The samples again: a launcher started by hand later finds the files make-game-folder.sh laid out.
  cp -f "$here"/data/launcher/LauncherSettingTable.xml "$here"/data/launcher/LauncherInterfaceTable.xml "$game/" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

if [ ! -x "$game/kavel-launch" ] || [ ! -f "$game/libPatchgate.so" ]; then
  echo "No launcher in $game: build Patchgate and kavel-launch and lay the folder out again." >&2
  exit 1
fi
fault=()
case "${KAVEL_PATCH_FAULT:-}" in
  "") ;;
  damaged) fault=(--damaged) ;;
  closed) fault=(--closed) ;;
  *) echo "KAVEL_PATCH_FAULT is damaged or closed, not \"$KAVEL_PATCH_FAULT\"." >&2; exit 2 ;;
esac
if [ "${KAVEL_PATCH_KEEP:-0}" != 1 ]; then
  rm -rf "$game/version.dat" "$game/patchnotes.txt" "$game/patch" "$game/down.log"
fi

"$server" "${fault[@]}" >"$work/lines" &
pid=$!
for _ in $(seq 1000); do
  grep -qx ready "$work/lines" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if ! grep -qx ready "$work/lines"; then
  echo "The patch server did not start." >&2
  exit 1
fi
read -r _ host port remote < <(grep '^patchserver ' "$work/lines")
# The run's launcher files: the sample's, with the patch server's port and address in them.
sed -e "s|<PatchServer Name=\"LocalPatch\" Address=\"[^\"]*\" RemotePath=\"[^\"]*\" Port=\"[^\"]*\"|<PatchServer Name=\"LocalPatch\" Address=\"$host\" RemotePath=\"$remote\" Port=\"$port\"|" \
  "$here/data/launcher/LauncherSettingTable.xml" >"$game/LauncherSettingTable.xml"
sed -e "s|<LoginServer Name=\"Local\" Address=\"[^\"]*\"|<LoginServer Name=\"Local\" Address=\"http://$host:$port/\"|" \
    -e "s|<LinkPage Name=\"Home\" Address=\"[^\"]*\"|<LinkPage Name=\"Home\" Address=\"http://$host:$port/\"|" \
    -e "s|<MainWebBrowse |<MainWebBrowse Address=\"http://$host:$port/\" |" \
  "$here/data/launcher/LauncherInterfaceTable.xml" >"$game/LauncherInterfaceTable.xml"
echo "Patch server ready on http://$host:$port$remote: the launcher patches from it." >&2

cd "$game"
status=0
# In the background, waited for: a stopping signal reaches the script at once, which ends the
# launcher and the server.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under Xvfb." >&2
  xvfb-run -a -s "-screen 0 1280x1024x24" ./kavel-launch &
else
  ./kavel-launch &
fi
launcher=$!
wait "$launcher" || status=$?
launcher=""
exit "$status"
