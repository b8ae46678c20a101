#!/usr/bin/env bash
# Fails when the model's archive needs a symbol that only the screens' archive defines, but for those
# written in the list file (the files still built with the screens); a listed symbol no longer needed
# fails too until its line is taken out, so the list only shrinks.
# check-model-link.sh MODEL.a GAME.a LIST [LOWER.a ...]
set -euo pipefail
model="$1" game="$2" list="$3"
shift 3
defined() { nm -C --defined-only -g "$@" 2>/dev/null | sed -n 's/^[0-9a-f]* [A-Za-z] //p' | sort -u; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
nm -C -u "$model" | sed -n 's/^ *U //p' | sort -u >"$tmp/undefined"
defined "$model" "$@" >"$tmp/below"
defined "$game" >"$tmp/game"
comm -23 "$tmp/undefined" "$tmp/below" | comm -12 - "$tmp/game" >"$tmp/needed"
grep -v '^#' "$list" | grep -v '^$' | sort -u >"$tmp/allowed" || true
status=0
if comm -23 "$tmp/needed" "$tmp/allowed" | grep -q .; then
  echo "the model needs of the screens (move the piece below, or reach it through utility/ScreenPort.h):"
  comm -23 "$tmp/needed" "$tmp/allowed" | sed 's/^/  /'
  status=1
fi
if comm -13 "$tmp/needed" "$tmp/allowed" | grep -q .; then
  echo "no longer needed: take these lines out of $list:"
  comm -13 "$tmp/needed" "$tmp/allowed" | sed 's/^/  /'
  status=1
fi
[ $status -eq 0 ] && echo "model: $(wc -l <"$tmp/needed") symbols still taken from the screens, none new"
exit $status
