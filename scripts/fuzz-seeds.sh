#!/usr/bin/env bash
# scripts/fuzz-seeds.sh BUILD OUT: the seed corpus of every fuzz target in OUT/<target>, made by the
# project's own writers (kavel-fuzzseeds of the fuzz build BUILD) and by its data tools, which lay a
# game folder out from data/ first (OUT/.game) for the file-reader targets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/.game/data"
export ASAN_OPTIONS=detect_leaks=0
for tool in makedata cursewords maketex makeeffect makemap; do
  "$build/tools/kavel-$tool" "$here/data" "$out/.game" >/dev/null
done
"$build/fuzz/kavel-fuzzseeds" "$out" "$here/data" "$out/.game"
