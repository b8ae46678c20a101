#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time ($1 seconds, default 30),
# starting from a seed corpus that the project's own writers make at this point (kavel-fuzzseeds)
# and with the target's dictionary (fuzz/<target>.dict) when there is one.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-30}"
build="$here/build-fuzz"
shopt -s nullglob
sources=("$here"/fuzz/fuzz_*.cpp)
if ((${#sources[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEL_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "${KAVEL_JOBS:-$(nproc)}"
seeds="$build/seeds"
rm -rf "$seeds"
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/kavel-fuzzseeds" "$seeds" "$here/data"
# The model readers start from what the model tool makes of data/model; the first byte picks the
# reader (0 bundle, 1 material summary, 2 material file).
if [ -x "$build/fuzz/kavel-makemodel" ]; then
  models="$build/model-seeds"
  rm -rf "$models"
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/kavel-makemodel" "$here/data" "$models" >/dev/null
  mkdir -p "$seeds/fuzz_models"
  for f in "$models"/model/*/bin/*.qbf "$models"/model/*/material/*.tst "$models"/model/*/material/*.crf; do
    case "$f" in *.qbf) pick='\000' ;; *.tst) pick='\001' ;; *) pick='\002' ;; esac
    { printf "$pick"; cat "$f"; } > "$seeds/fuzz_models/$(basename "$f")"
  done
fi
ran=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  args=(-max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=1)
  [ -f "$here/fuzz/$name.dict" ] && args+=(-dict="$here/fuzz/$name.dict")
  dirs=("$corpus")
  [ -d "$seeds/$name" ] && dirs+=("$seeds/$name")
  echo "fuzz: $name for ${secs}s"
  # The closing note: coverage reached (cov:) and the run's statistics.
  "$target" "${args[@]}" "${dirs[@]}" 2>&1 | grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' | tail -n 25
  ran=$((ran + 1))
done
echo "fuzz: $ran target(s) ran"
