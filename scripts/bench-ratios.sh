#!/usr/bin/env bash
# Runs every benchmark program of a build once (build/bench/bench_*, or $KAVEL_BUILD_DIR; under Xvfb
# when there is no display) and prints the benchmark table of docs/development.md: each pair's ratio of
# the measured benchmark to its plain baseline, as the programs print it. KAVEL_BENCH_MIN_TIME sets each
# benchmark's minimum time (seconds, default 0.2) and KAVEL_BENCH_REPETITIONS how often each runs
# (default 5; with more than one, the ratios are those of the medians); arguments name the programs
# to run (all otherwise). The repetitions of a program's benchmarks run interleaved in a random
# order, each after a short warm-up: on a shared machine a pair's two sides then meet the same
# spells of load, so one slow spell moves neither side's median.
# A program without a pair prints a row for each goal its benchmarks judge themselves; a program that
# fails prints its exit status.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
programs=()
if (($# > 0)); then
  for p in "$@"; do programs+=("$build/bench/$p"); done
else
  for p in "$build"/bench/bench_*; do [ -x "$p" ] && programs+=("$p"); done
fi
run=()
[ -z "${DISPLAY:-}" ] && run=(xvfb-run -a -s "-screen 0 1280x1024x24")
export KAVEL_TEST=1 KAVEL_NO_BOXES=1
echo "| Program | Measured / baseline | CPU time | Real time | Goal |"
echo "|---|---|---|---|---|"
for p in "${programs[@]}"; do
  name="$(basename "$p")"
  status=0
  output="$("${run[@]}" "$p" --benchmark_min_time="${KAVEL_BENCH_MIN_TIME:-0.2}" --benchmark_color=false \
    --benchmark_repetitions="${KAVEL_BENCH_REPETITIONS:-5}" --benchmark_enable_random_interleaving=true \
    --benchmark_min_warmup_time=0.05 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g')" || status=$?
  if [ "$status" != 0 ]; then
    echo "| $name | (the program failed with status $status) | | | |"
    continue
  fi
  if grep -aq 'ratio: ' <<<"$output"; then
    grep -a -o 'ratio: .*' <<<"$output" |
      sed -E 's/^ratio: (.*) = ([0-9.]+x) cpu, ([0-9.]+x) real( \(medians\))?( \(goal at most ([0-9.]+x( real)?): ([a-zA-Z]+)\))?$/\1|\2|\3|\6 \8/' |
      while IFS='|' read -r pair cpu real goal; do
        echo "| $name | $pair | $cpu | $real | ${goal:- } |"
      done
  else
    # A program without a pair (the real client's frame rates) judges its own figures: each
    # benchmark's goal label, the medians' when there are repetitions.
    goals="$(grep -a -E '^BM_[^ ]* .*goal [^:]*: (met|MISSED)' <<<"$output" |
      sed -E 's/^(BM_[^ ]*) .*goal ([^:]*): (met|MISSED).*$/\1|\2|\3/' |
      awk -F'|' '$1 ~ /_(mean|stddev|cv)$/ { next }
        { base = $1; sub(/_median$/, "", base); order[base] = 1
          if ($1 ~ /_median$/) median[base] = base "|" $2 "|" $3; else if (!(base in plain)) plain[base] = $0 }
        END { for (b in order) print (b in median) ? median[b] : plain[b] }' | sort || true)"
    if [ -z "$goals" ]; then
      echo "| $name | (no pair and no goal printed) | | | |"
      continue
    fi
    while IFS='|' read -r bench goal verdict; do
      echo "| $name | $bench (no pair) | | | $goal: $verdict |"
    done <<<"$goals"
  fi
done
