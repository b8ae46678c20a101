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
source "$here/scripts/phase.sh"
secs="${1:-60}"
shift || true
jobs="${KAVEL_JOBS:-$(nproc)}"
run="${KAVEL_FUZZ_DIR:-$here/build-fuzz}"
cov="${KAVEL_FUZZCOV_DIR:-$here/build-fuzzcov}"
reuse=()
tools="$run"
# Only the fuzz program and what writes the seeds: the other programs of a build (the demo server,
# the launcher, the data tools the seeds do not use) would double a fresh clone's compile.
seed_tools=(kavel-fuzzseeds kavel-makedata kavel-cursewords kavel-maketex kavel-makeeffect kavel-makemap
  kavel-makemodel kavel-makeui)
run_targets=(kavel-fuzz)
cov_targets=(kavel-fuzz)
if [ -n "${KAVEL_FUZZ_REUSE:-}" ]; then
  tools="$(cd "$KAVEL_FUZZ_REUSE" && pwd)"
  reuse=("-DKAVEL_FUZZ_REUSE=$tools")
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
  cmake --build "$tools" --parallel "$jobs" --target "${seed_tools[@]}" >/dev/null
elif [ "${KAVEL_FUZZCOV_ONE_BUILD:-0}" = 1 ]; then
  cov_targets+=("${seed_tools[@]}")
else
  run_targets+=("${seed_tools[@]}")
fi
if [ "${KAVEL_FUZZCOV_ONE_BUILD:-0}" = 1 ]; then
  run="$cov"
  [ -n "${KAVEL_FUZZ_REUSE:-}" ] || tools="$cov"
else
  CC=clang CXX=clang++ cmake -S "$here" -B "$run" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEL_FUZZ=ON \
    "${reuse[@]}" >/dev/null
  cmake --build "$run" --parallel "$jobs" --target "${run_targets[@]}" >/dev/null
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEL_FUZZ=ON \
  -DKAVEL_FUZZ_COVERAGE=ON "${reuse[@]}" >/dev/null
cmake --build "$cov" --parallel "$jobs" --target "${cov_targets[@]}" >/dev/null
seeds="$cov/seeds"
bash "$here/scripts/fuzz-seeds.sh" "$tools" "$seeds" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(sed -n 's/^\(fuzz_[a-z0-9_]*\):.*/\1/p' "$here/fuzz/targets.txt")
fi
# A message-group target (fuzz_group_<hh>) is counted on what its group's handlers reach in its handler
# files: the files hold several groups' code (NoticeMessages.cpp serves 0x02, 0x05 and 0x18,
# login_func.cpp the gate's answers beside 0x00's two, SharedPackers.cpp packs for a dozen groups),
# and its input's byte 0 picks only among its own group's kinds, so another group's handlers and the
# helpers only they call are out of its reach by design, and so are the packers of the requests the
# windows send. Counted: the group's handlers (the program lists each kind's,
# KAVEL_FUZZ_HANDLER_LIST in fuzz/FuzzMessageGroup.h, named by the symbol table) and every function
# of the files that they call or name, directly or through one another (the files' call graph, from
# their unoptimised LLVM code); llvm-cov's rows by function are summed over those.
# Targets measured side by side may share a file: each writes its own temporary edges file.
call_edges() {
  local f="$1" out="$2" batch flags tmp
  [ -s "$out" ] && [ "$out" -nt "$here/$f" ] && return 0
  batch=$(grep -l "/$f\"" "$cov"/CMakeFiles/*/Unity/*.cxx 2>/dev/null | head -n 1)
  [ -n "$batch" ] || return 1
  flags=$(grep -B1 "\"file\": \"$batch\"" "$cov/compile_commands.json" | head -n 1 |
    grep -oE -- '-I[^ ]+|-isystem [^ ]+|-D[^ ]+|-std=[^ ]+' | tr '\n' ' ')
  # Named here, in this shell: $BASHPID inside the pipeline below would be the pipeline's own subshell.
  tmp="$out.tmp.$BASHPID"
  # shellcheck disable=SC2086
  clang++ $flags -O0 -w -S -emit-llvm -o - "$here/$f" 2>/dev/null | awk '
    /^define / { if (match($0, /@[A-Za-z0-9_.$]+\(/)) { fn = substr($0, RSTART + 1, RLENGTH - 2); print fn, fn } next }
    /^}/ { fn = ""; next }
    fn != "" { line = $0
      while (match(line, /@[A-Za-z0-9_.$]+/)) { print fn, substr(line, RSTART + 1, RLENGTH - 1); line = substr(line, RSTART + RLENGTH) } }' \
    | sort -u >"$tmp" && mv "$tmp" "$out"
}
group_coverage() {
  local name="$1" work="$2" files="$3" group paths=() edges=() f e
  group="${name#fuzz_group_}"
  KAVEL_FUZZ_HANDLER_LIST="$work/handlers.txt" "$cov/fuzz/$name" >/dev/null 2>&1 || { echo "none"; return; }
  nm --defined-only "$cov/fuzz/kavel-fuzz" | awk '{ print $1, $3 }' >"$work/symbols.txt"
  awk -v g="$group" 'NR == FNR { sym[$1] = $2; next }
    substr($1, length($1) - 3, 2) == g && $2 !~ /^0+$/ && sym[$2] != "" { print sym[$2] }' \
    "$work/symbols.txt" "$work/handlers.txt" | sort -u >"$work/roots.txt"
  mkdir -p "$cov/callgraph"
  for f in $files; do
    paths+=("$here/$f")
    e="$cov/callgraph/$(echo "$f" | tr / _).edges"
    call_edges "$f" "$e" && edges+=("$e")
  done
  ((${#edges[@]})) || { echo "none"; return; }
  # What the roots reach through the files' calls.
  awk 'NR == FNR { reach[$1] = 1; next } { from[NR] = $1; to[NR] = $2; n = NR }
    END { do { grew = 0; for (i in from) if ((from[i] in reach) && !(to[i] in reach)) { reach[to[i]] = 1; grew = 1 } } while (grew)
          for (r in reach) print r }' "$work/roots.txt" <(cat "${edges[@]}") >"$work/reached.txt"
  llvm-cov report -show-functions "$cov/fuzz/$name" -instr-profile="$work/replay.profdata" "${paths[@]}" \
    >"$work/functions.txt"
  # Function rows: name, regions, missed, cover, lines, missed, cover, ... (a local function's name is
  # "file:symbol").
  awk 'NR == FNR { reach[$1] = 1; next }
    $4 ~ /%$/ && $7 ~ /%$/ && $1 != "TOTAL" && $1 != "Name" {
      n = $1; sub(/^.*:/, "", n)
      if (!(n in reach)) { skipped++; next }
      r += $2; rm += $3; l += $5; lm += $6; fn++; if ($5 > $6) fx++
    }
    END { if (!fn || !r || !l) { print "none"; exit }
          printf "lines %.1f%% (%d of %d) regions %.1f%% functions %.1f%% (%d of %d functions reached from its handlers)",
                 100 * (l - lm) / l, l - lm, l, 100 * (r - rm) / r, 100 * fx / fn, fn, fn + skipped }' \
    "$work/reached.txt" "$work/functions.txt"
}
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
  case "$name" in
    fuzz_group_*) t=$(group_coverage "$name" "$work" "$files") ;;
    *) t=$(awk -v list="$files" 'BEGIN { n = split(list, f, " "); for (i = 1; i <= n; i++) own[f[i]] = 1 }
         ($1 in own) { r += $2; rm += $3; fn += $5; fm += $6; l += $8; lm += $9; seen++ }
         END { if (!seen || !r || !fn || !l) { print "none"; exit }
               printf "lines %.1f%% (%d of %d) regions %.1f%% functions %.1f%%", 100 * (l - lm) / l, l - lm, l,
                      100 * (r - rm) / r, 100 * (fn - fm) / fn }' "$work/report.txt") ;;
  esac
  edges=$(grep -o 'cov: [0-9]*' "$work/fuzz.log" | tail -n 1 | cut -c6- || true)
  echo "coverage: $name ${secs}s: $t of its $(echo $files | wc -w) file(s) ($edges edges)"
}

# As scripts/run-fuzz.sh runs the targets: a handler that raises a box takes its default answer (a
# box waited for its answer on whatever screen SDL found, and the run and its replay hung until
# libFuzzer's 20-minute timeout), and the system libraries' leaks are suppressed.
export KAVEL_NO_BOXES=1
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
own_temp_folder
parallel="${KAVEL_FUZZ_PARALLEL:-1}"
failed=0
for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || failed=1; done
  measure "$name" &
done
while (($(jobs -rp | wc -l) > 0)); do wait -n || failed=1; done
exit "$failed"
