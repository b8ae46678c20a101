#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time ($1 seconds, default 30).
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
cmake --build "$build" --parallel "$(nproc)"
shopt -s nullglob
ran=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$here/fuzz/seeds/$name" ] && seeds=("$here/fuzz/seeds/$name")
  echo "fuzz: $name for ${secs}s"
  "$target" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=1 "$corpus" "${seeds[@]}" 2>&1 | tail -n 12
  ran=$((ran + 1))
done
echo "fuzz: $ran target(s) ran"
