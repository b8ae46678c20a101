#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time ($1 seconds, default 30),
# starting from a seed corpus that the project's own writers and data tools make at this point
# (scripts/fuzz-seeds.sh), and with the target's dictionary
# (fuzz/<target>.dict) when there is one. scripts/fuzz-coverage.sh measures what such a run reaches.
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
# -O1 with line tables only: the usual fuzzing build, quicker to compile, with source lines in the reports.
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DKAVEL_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "${KAVEL_JOBS:-$(nproc)}"
seeds="$build/seeds"
bash "$here/scripts/fuzz-seeds.sh" "$build" "$seeds"
# Leaks inside system libraries (fontconfig's configuration) are not ours to mend.
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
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
