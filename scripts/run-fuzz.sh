#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time ($1 seconds, default 30),
# starting from a seed corpus that the project's own writers and data tools make at this point
# (scripts/fuzz-seeds.sh), and with the target's dictionary
# (fuzz/<target>.dict) when there is one. scripts/fuzz-coverage.sh measures what such a run reaches.
# By default the targets get a build of their own (build-fuzz, or $KAVEL_FUZZ_DIR: every library with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage instrumentation, so the
# fuzzer steers by what the game code does). KAVEL_FUZZ_REUSE=DIR (CI) makes that build from a
# finished ordinary build DIR: only the library batches that hold a file a target feeds
# (fuzz/targets.txt) are compiled again, instrumented; the rest, and the seed writer and data tools,
# come from DIR. KAVEL_FUZZ_BUILD=DIR uses the targets of a build configured with
# -DKAVEL_FUZZ_TARGETS=ON instead (linked to that build's libraries: no feedback from the game code).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/phase.sh"
secs="${1:-30}"
# The message-group targets (fuzz_group_<hh>) share one driver and a world that takes about two
# seconds to build; KAVEL_FUZZ_GROUP_SECONDS gives them a run time of their own (default: SECONDS).
group_secs="${KAVEL_FUZZ_GROUP_SECONDS:-$secs}"
target_secs() {
  case "$1" in
    fuzz_group_*) echo "$group_secs" ;;
    *) echo "$secs" ;;
  esac
}
build="${KAVEL_FUZZ_BUILD:-${KAVEL_FUZZ_DIR:-$here/build-fuzz}}"
reuse="${KAVEL_FUZZ_REUSE:-}"
# The seed writer and the data tools: the reused build's when there is one.
tools_build="$build"
if [ -z "${KAVEL_FUZZ_BUILD:-}" ] && [ -n "$reuse" ]; then tools_build="$(cd "$reuse" && pwd)"; fi
shopt -s nullglob
sources=("$here"/fuzz/fuzz_*.cpp)
if ((${#sources[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi
seed_targets=(kavel-fuzzseeds)
for tool in makedata cursewords maketex makeeffect makemap makemodel makeui; do seed_targets+=("kavel-$tool"); done
if [ -z "${KAVEL_FUZZ_BUILD:-}" ]; then
  # -O1 with line tables only: the usual fuzzing build, quicker to compile, with source lines in the
  # reports. Through the compiler cache when there is one, with paths taken from the top folder, so a
  # clone in another folder (CI) finds what an earlier build compiled.
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
  # Made from a test build (CI), the cold files it compiles again are unoptimised
  # (KAVEL_COLD_UNOPTIMISED: cmake/KavelSources.cmake), and the optimised ones take LLVM's quick
  # instruction selector (KAVEL_FAST_ISEL: -fast-isel, the one -O0 uses, on the compiles only) over the
  # code -O1 made: a batch of message handlers compiled in 15.0 CPU-s against 17.3. With the cold files, the fed files batched across
  # their folders and the drivers in three batches, CI's fuzzing build took 248 CPU-s against 383 on
  # three cores, the fuzz runs 39 s against 42 s and the sanitized client road 3.7-4.8 s against 5.4 s
  # (scripts/run-sanitizers.sh builds the same way).
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DKAVEL_FUZZ=ON "-DKAVEL_FAST_ISEL=${reuse:+ON}" \
    "-DKAVEL_FUZZ_REUSE=${reuse:+$tools_build}" "-DKAVEL_COLD_UNOPTIMISED=${reuse:+ON}" >/dev/null
fi
fuzz_targets=(kavel-fuzz)
if [ "$tools_build" = "$build" ]; then
  fuzz_targets+=("${seed_targets[@]}")
else
  phase "fuzz seed tools" cmake --build "$tools_build" --parallel "${KAVEL_JOBS:-$(nproc)}" --target "${seed_targets[@]}"
fi
phase "fuzz build" cmake --build "$build" --parallel "${KAVEL_JOBS:-$(nproc)}" --target "${fuzz_targets[@]}"
# KAVEL_FUZZ_BUILD_ONLY=1: the build alone (CI makes it beside its tests, then runs the targets).
if [ "${KAVEL_FUZZ_BUILD_ONLY:-0}" = 1 ]; then exit 0; fi
seeds="$build/seeds"
phase "fuzz seeds" bash "$here/scripts/fuzz-seeds.sh" "$tools_build" "$seeds"
# Leaks inside system libraries (fontconfig's configuration) are not ours to mend.
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# A handler that raises a box takes its default answer: nobody is there to answer it.
export KAVEL_NO_BOXES=1
# Targets run side by side, three a core; each one's closing lines are printed in order once it ends.
# A bounded run spends about half its time waiting (its own threads and sockets, the sanitizer's
# symbolizer): the 82 targets one after the other on one core took 290 s for 155 processor seconds,
# so one a core left a two-core machine half idle.
# At most two a GiB of memory (a target with the sanitizers takes 100-300 MB).
jobs="$(( $(nproc) * 3 ))"
memory_gib="$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo)"
if [ "$memory_gib" -ge 1 ] && [ "$jobs" -gt $((memory_gib * 2)) ]; then jobs=$((memory_gib * 2)); fi
jobs="${KAVEL_FUZZ_JOBS:-$jobs}"
logs="$build/logs"
rm -rf "$logs"
mkdir -p "$logs"
run_one() {
  local target="$1" name corpus
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  local args=(-max_total_time="$(target_secs "$name")" -rss_limit_mb=2048 -print_final_stats=1)
  [ -f "$here/fuzz/$name.dict" ] && args+=(-dict="$here/fuzz/$name.dict")
  local dirs=("$corpus")
  [ -d "$seeds/$name" ] && dirs+=("$seeds/$name")
  # Inputs that once found a fault stay in every run (fuzz/regressions/TARGET).
  [ -d "$here/fuzz/regressions/$name" ] && dirs+=("$here/fuzz/regressions/$name")
  # The closing note: coverage reached (cov:) and the run's statistics.
  local code=0
  "$target" "${args[@]}" "${dirs[@]}" > "$logs/$name.log" 2>&1 || code=$?
  echo "$code" > "$logs/$name.code"
}
targets=()
for src in "${sources[@]}"; do
  target="$build/fuzz/$(basename "$src" .cpp)"
  [ -x "$target" ] && targets+=("$target")
done
own_temp_folder
runs_start=$(date +%s)
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
took=$(( $(date +%s) - runs_start ))
echo "phase: fuzz runs ${took}s"
if [ -n "${KAVEL_PHASE_LOG:-}" ]; then echo "fuzz runs ${took}s" >> "$KAVEL_PHASE_LOG"; fi
failed=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  echo "fuzz: $name for $(target_secs "$name")s"
  grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$logs/$name.log" | tail -n 25
  code="$(cat "$logs/$name.code" 2>/dev/null || echo 1)"
  if [ "$code" != 0 ]; then
    echo "fuzz: $name failed with $code"
    failed=$((failed + 1))
  fi
done
echo "fuzz: ${#targets[@]} target(s) ran"
((failed == 0))
