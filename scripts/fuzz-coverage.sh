#!/usr/bin/env bash
# Measures what a bounded fuzz run reaches of each target's own code (fuzz/targets.txt).
#   scripts/fuzz-coverage.sh [SECONDS] [TARGET...]     (default 60 s, every target of fuzz/targets.txt)
# Each target runs as CI runs it (build-fuzz, the seeds of scripts/fuzz-seeds.sh, the
# dictionary) for SECONDS into a fresh corpus; the corpus is then replayed once by the same target
# built with clang's source-based coverage (build-fuzzcov), and llvm-cov reports the lines, regions
# and functions of the target's own files that ran. One "coverage:" line a target.
# KAVEL_FUZZ_PARALLEL=N measures N targets at a time (default 1); the builds use KAVEL_JOBS.
# KAVEL_FUZZCOV_ONE_BUILD=1 fuzzes with the coverage build itself (its targets are libFuzzer
# programs too): one compile instead of two, at the price of somewhat slower runs.
# KAVEL_FUZZ_REUSE=DIR (a finished ordinary build) makes both builds as CI's fuzzing build is made:
# only the library batches that hold a target's own files are compiled (the figures are the same,
# since only those files are counted); the seed writer and the data tools are DIR's.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-60}"
shift || true
jobs="${KAVEL_JOBS:-$(nproc)}"
run="$here/build-fuzz"
cov="$here/build-fuzzcov"
reuse=()
tools="$run"
build_targets=()
if [ -n "${KAVEL_FUZZ_REUSE:-}" ]; then
  tools="$(cd "$KAVEL_FUZZ_REUSE" && pwd)"
  reuse=("-DKAVEL_FUZZ_REUSE=$tools")
  build_targets=(--target kavel-fuzz)
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
  cmake --build "$tools" --parallel "$jobs" --target kavel-fuzzseeds kavel-makedata kavel-cursewords \
    kavel-maketex kavel-makeeffect kavel-makemap kavel-makemodel kavel-makeui >/dev/null
fi
if [ "${KAVEL_FUZZCOV_ONE_BUILD:-0}" = 1 ]; then
  run="$cov"
  [ -n "${KAVEL_FUZZ_REUSE:-}" ] || tools="$cov"
else
  CC=clang CXX=clang++ cmake -S "$here" -B "$run" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEL_FUZZ=ON \
    "${reuse[@]}" >/dev/null
  cmake --build "$run" --parallel "$jobs" "${build_targets[@]}" >/dev/null
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEL_FUZZ=ON \
  -DKAVEL_FUZZ_COVERAGE=ON "${reuse[@]}" >/dev/null
cmake --build "$cov" --parallel "$jobs" "${build_targets[@]}" >/dev/null
seeds="$cov/seeds"
bash "$here/scripts/fuzz-seeds.sh" "$tools" "$seeds" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(sed -n 's/^\(fuzz_[a-z0-9_]*\):.*/\1/p' "$here/fuzz/targets.txt")
fi
measure() {
  local name="$1" work files t edges dirs args
  work="$cov/measure/$name"
  files=$(sed -n "s/^$name: *//p" "$here/fuzz/targets.txt")
  if [ -z "$files" ] || [ ! -x "$run/fuzz/$name" ]; then
    echo "coverage: $name: unknown target" >&2
    return 2
  fi
  rm -rf "$work"
  mkdir -p "$work/corpus"
  dirs=("$work/corpus")
  [ -d "$seeds/$name" ] && dirs+=("$seeds/$name")
  args=(-max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=1)
  [ -f "$here/fuzz/$name.dict" ] && args+=(-dict="$here/fuzz/$name.dict")
  # (A coverage build run as the fuzzer writes a profile of its own: kept apart, then dropped.)
  ASAN_OPTIONS=detect_leaks=0 LLVM_PROFILE_FILE="$work/fuzzing.profraw" "$run/fuzz/$name" "${args[@]}" "${dirs[@]}" \
    >"$work/fuzz.log" 2>&1 || true
  rm -f "$work/fuzzing.profraw"
  ASAN_OPTIONS=detect_leaks=0 LLVM_PROFILE_FILE="$work/replay-%p.profraw" \
    "$cov/fuzz/$name" -runs=0 "${dirs[@]}" >"$work/replay.log" 2>&1 || true
  llvm-profdata merge -sparse "$work"/replay-*.profraw -o "$work/replay.profdata"
  # The report names files from the top folder; the target's own files are summed from its rows
  # (columns: regions, missed, cover, functions, missed, executed, lines, missed, cover, ...).
  llvm-cov report "$cov/fuzz/$name" -instr-profile="$work/replay.profdata" >"$work/report.txt"
  t=$(awk -v list="$files" 'BEGIN { n = split(list, f, " "); for (i = 1; i <= n; i++) own[f[i]] = 1 }
    ($1 in own) { r += $2; rm += $3; fn += $5; fm += $6; l += $8; lm += $9; seen++ }
    END { if (!seen || !r || !fn || !l) { print "none"; exit }
          printf "lines %.1f%% (%d of %d) regions %.1f%% functions %.1f%%", 100 * (l - lm) / l, l - lm, l,
                 100 * (r - rm) / r, 100 * (fn - fm) / fn }' "$work/report.txt")
  edges=$(grep -o 'cov: [0-9]*' "$work/fuzz.log" | tail -n 1 | cut -c6- || true)
  echo "coverage: $name ${secs}s: $t of its $(echo $files | wc -w) file(s) ($edges edges)"
}

parallel="${KAVEL_FUZZ_PARALLEL:-1}"
failed=0
for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || failed=1; done
  measure "$name" &
done
while (($(jobs -rp | wc -l) > 0)); do wait -n || failed=1; done
exit "$failed"
