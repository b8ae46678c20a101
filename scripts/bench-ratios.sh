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
# fails prints its exit status. A program that misses a goal runs again (KAVEL_BENCH_RUNS_ON_MISS, 5
# runs in all by default): its rows give the medians of the runs and a goal most runs missed, and a list
# below the table names each program run again with the pairs its first run missed. A pair that a run
# could not measure (a side skipped in most repetitions: the real client's trace ended) runs again as a
# miss does, and when no run measured it its row gives the skip's reason.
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
# One run of a program: its rows as "name|pair|cpu|real|goal|verdict" ("" for a pair without a goal),
# or one "name|(the program failed ...)" row.
run_program() {
  local p="$1" name status output goals
  name="$(basename "$p")"
  status=0
  output="$("${run[@]}" "$p" --benchmark_min_time="${KAVEL_BENCH_MIN_TIME:-0.2}" --benchmark_color=false \
    --benchmark_repetitions="${KAVEL_BENCH_REPETITIONS:-5}" --benchmark_enable_random_interleaving=true \
    --benchmark_min_warmup_time=0.05 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g')" || status=$?
  if [ "$status" != 0 ]; then
    echo "$name|(the program failed with status $status)|||FAILED|"
    return
  fi
  if grep -aq 'ratio: ' <<<"$output"; then
    grep -a -o 'ratio: .*' <<<"$output" |
      sed -E -e 's/^ratio: (.*) not measured: (.*)$/\1|||\2|UNMEASURED/' \
        -e 's/^ratio: (.*) = ([0-9.]+x) cpu, ([0-9.]+x) real( \(medians\))?( \(goal at most ([0-9.]+x[^:]*): ([a-zA-Z]+)\))?$/\1|\2|\3|\6|\7/' |
      while IFS='|' read -r pair cpu real goal verdict; do
        echo "$name|$pair|$cpu|$real|$goal|$verdict"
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
      echo "$name|(no pair and no goal printed)||||"
      return
    fi
    while IFS='|' read -r bench goal verdict; do
      echo "$name|$bench (no pair)|||$goal|$verdict"
    done <<<"$goals"
  fi
}

# A program with a missed goal runs again, up to KAVEL_BENCH_RUNS_ON_MISS runs in all (default 5):
# each pair then shows the median of its runs' ratios and is missed only when most runs missed it,
# so one noisy run on a shared machine decides nothing.
# Below the table the script says which programs it ran again and why: each pair the first run missed,
# its ratio there and its goal.
runs_on_miss="${KAVEL_BENCH_RUNS_ON_MISS:-5}"
reruns=()
for p in "${programs[@]}"; do
  rows="$(run_program "$p")"
  runs=1
  if grep -q -E '\|(MISSED|UNMEASURED)$' <<<"$rows"; then
    while IFS='|' read -r name pair cpu real goal verdict; do
      if [ "$verdict" = UNMEASURED ]; then
        reruns+=("$name ran $runs_on_miss times in all: the first run did not measure $pair ($goal)")
      elif [ -z "$cpu$real" ]; then
        reruns+=("$name ran $runs_on_miss times in all: the first run missed $pair's goal ($goal)")
      else
        reruns+=("$name ran $runs_on_miss times in all: the first run missed $pair (${cpu:-?} cpu, ${real:-?} real; goal at most $goal)")
      fi
    done < <(grep -E '\|(MISSED|UNMEASURED)$' <<<"$rows")
    while ((runs < runs_on_miss)); do
      rows+=$'\n'"$(run_program "$p")"
      runs=$((runs + 1))
    done
  fi
  awk -F'|' -v runs="$runs" '
    function median(list, n,    i, j, t, v) {
      n = split(list, v, " ")
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      return n ? v[int((n + 1) / 2)] : ""
    }
    NF == 0 { next }
    {
      key = $1 "|" $2
      if (!(key in seen)) { seen[key] = 1; order[++count] = key }
      # A run that skipped a side of the pair: its reason, shown when no run measured the pair.
      if ($6 == "UNMEASURED") { why[key] = $5; next }
      if (!(key in goal)) goal[key] = $5
      if ($3 != "") { c = $3; sub(/x$/, "", c); cpu[key] = cpu[key] " " c }
      if ($4 != "") { r = $4; sub(/x$/, "", r); real[key] = real[key] " " r }
      if ($6 == "MISSED") missed[key]++
      if ($6 == "FAILED") failed[key] = 1
      if ($6 != "") judged[key]++
    }
    END {
      for (i = 1; i <= count; ++i) {
        key = order[i]; split(key, part, "|")
        c = median(cpu[key]); r = median(real[key])
        verdict = ""
        if (goal[key] != "") verdict = goal[key] " " (missed[key] * 2 > judged[key] ? "MISSED" : "met")
        if (failed[key]) { print "| " part[1] " | " part[2] " | | | |"; continue }
        if (c == "" && r == "" && (key in why)) { print "| " part[1] " | " part[2] " | | | not measured: " why[key] " |"; continue }
        note = runs > 1 ? " (median of " runs " runs)" : ""
        if (part[2] ~ / \(no pair\)$/) {
          print "| " part[1] " | " part[2] note " | | | " goal[key] ": " (missed[key] * 2 > judged[key] ? "MISSED" : "met") " |"
        } else {
          print "| " part[1] " | " part[2] note " | " (c != "" ? c "x" : "") " | " (r != "" ? r "x" : "") " | " verdict " |"
        }
      }
    }' <<<"$rows"
done
if ((${#reruns[@]} > 0)); then
  echo
  echo "Ran again:"
  for line in "${reruns[@]}"; do echo "- $line"; done
fi
