#!/usr/bin/env bash
# Builds everything and runs every test (under Xvfb when there is no display). KAVEL_CI=1 (.ci/run)
# builds as CI does: no compiler cache (a fresh clone has none to hit), debug information as line
# tables only, and with the fuzz seed writer (clang; -DKAVEL_FUZZ_TARGETS=ON), whose libraries and
# data tools CI's fuzzing build takes over (scripts/run-fuzz.sh with KAVEL_FUZZ_REUSE).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/phase.sh"
phase deps bash "$here/scripts/deps.sh"
# The model and the transport include no screen header (beyond the shrinking list of old ones).
phase layers bash "$here/scripts/check-layers.sh"
# The C library's heap on huge pages (where the kernel gives them on request): on this kind of
# virtual machine a page fault is costly, and the compiler, the clients and their start-up touch
# hundreds of megabytes afresh. A unity batch compiled in 8 % less processor time, a set of client
# start-ups in 30-40 % less, a set of real-client suites on two cores in 11 % less wall time.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
args=(-DKAVEL_TESTS=ON -DKAVEL_BENCH=ON)
if [ "${KAVEL_CI:-0}" = 1 ]; then
  export CCACHE_DISABLE=1
  args+=(-DKAVEL_CCACHE=OFF -DKAVEL_LINE_TABLES=ON)
  # A new compiler warning fails CI's build (only there: a developer's other compiler may warn of more).
  args+=(-DKAVEL_WERROR=ON)
  # The libraries at -O1 and the benchmarks unoptimised (CI compiles them but runs none): some 80 % of
  # the real-client suites' processor time is the software GL driver's, so the tests run as fast, and
  # the build takes about a quarter less processor time.
  args+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG"
    -DKAVEL_BENCH_UNOPTIMISED=ON)
  # The code the client runs per click, per message or per opened window rather than per frame (the
  # windows but their base classes, the items, skills, quests, rules and message handlers:
  # cmake/KavelSources.cmake) and the demo server unoptimised: their batches compile in about half
  # the processor time (the screens' 317 CPU-s became about 190, the demo server's 76 about 23, in
  # batches), while the client's frames
  # (scripts/measure-frame.sh: login 5.1-5.3 ms, game 52-54 ms of processor time) and a set of seven
  # real-client suites on two cores (50-51 s, 75-79 CPU-s) took what they took before. The data tools
  # but the picture and map tools go with them (tools/CMakeLists.txt).
  args+=(-DKAVEL_COLD_UNOPTIMISED=ON)
  command -v clang++ >/dev/null && args+=(-DKAVEL_FUZZ_TARGETS=ON)
else
  args+=(-DKAVEL_WERROR=OFF)
fi
phase build bash "$here/scripts/build.sh" "${args[@]}"
build="${KAVEL_BUILD_DIR:-$here/build}"
# The test commands README.md and docs/ show run something (a filter that matches nothing passes).
# It fails the run after the tests, which run all the same.
docs_code=0
phase "documents' test commands" bash "$here/scripts/check-doc-commands.sh" "$build" || docs_code=$?
cd "$build"
# A build that has never run its tests starts from the suites' recorded times, so that ctest
# starts the long real-client suites first rather than last.
# A suite the recorded times do not name yet (a new one) starts before them all: ctest would start it
# last, and a new real-client suite of a minute or three, started last on two cores, was the test
# phase's last minute and a half; a short one started early costs nothing.
if [ ! -s Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p Testing/Temporary
  costs="$here/tests/ctest-costs.txt"
  first="$(awk '$3 + 0 > top { top = $3 + 0 } END { printf "%.2f", top + 1 }' "$costs")"
  {
    sed '/^---$/q' "$costs" | grep -vx -- '---' || true
    { ctest -N 2>/dev/null || true; } | sed -n 's/^ *Test  *#[0-9]*: //p' |
      awk -v first="$first" 'NR == FNR { known[$1] = 1; next } !($1 in known) { print $1, 1, first }' "$costs" -
  } > Testing/Temporary/CTestCostData.txt
fi
# One job more than there are cores, and at least eleven: the real-client tests spend most of their
# time waiting for the client's frames, so a small machine gains from more of them at once (on two
# cores six jobs ran a set of eight in 49 s against 75 s with three, eight jobs the whole suite in
# 553 s against 608 s with six, and eleven in 551 s against 636 s with eight at the same load, on
# 1,041 CPU-s against 1,168, as each client lived shorter and drew fewer frames; eight left the two
# cores idle 5-15 % of the time in the suite's second half). At most one job a GiB of memory: a
# client with its X server takes up to about half a GiB.
jobs="$(( $(nproc) + 1 ))"
if [ "$jobs" -lt 11 ]; then jobs=11; fi
memory_gib="$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo)"
if [ "$memory_gib" -ge 2 ] && [ "$jobs" -gt "$memory_gib" ]; then jobs="$memory_gib"; fi
jobs="${KAVEL_TEST_JOBS:-$jobs}"
# The C library hands large freed blocks back to the system and takes them again page by page; on a
# virtual machine where a page touched afresh costs tens of microseconds, the clients, their X
# servers and the screen reads of the tests spent a third of their processor time so. Keeping the
# memory (the tests' processes live a minute at most) ran a set of real-client suites on two cores
# in two thirds of the time and processor time.
export MALLOC_MMAP_THRESHOLD_="${MALLOC_MMAP_THRESHOLD_:-536870912}"
export MALLOC_TRIM_THRESHOLD_="${MALLOC_TRIM_THRESHOLD_:-536870912}"
export MALLOC_TOP_PAD_="${MALLOC_TOP_PAD_:-67108864}"
# The software rasterizer draws on the client's own thread: every core is already busy with another
# test, and its worker threads only added hand-overs (a set of real-client suites on two cores took
# about 10 % less processor time without them).
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# KAVEL_BESIDE_TESTS (CI: its fuzzing build) runs beside the tests at the lowest priority: it takes the
# processor time the real-client tests leave idle while they wait on their clients (5-8 % of the test
# phase on two cores) and hardly any of theirs. In the idle scheduling class as well as at nice 19: on
# two cores seven real-client suites starved in the test phase's first minutes beside it at nice 19
# alone, none so. Its output goes to beside-tests.log in the build folder.
beside=""
if [ -n "${KAVEL_BESIDE_TESTS:-}" ]; then
  nice -n 19 chrt --idle 0 bash -c "$KAVEL_BESIDE_TESTS" > "$build/beside-tests.log" 2>&1 &
  beside=$!
fi
own_temp_folder
# Every suite that makes a temporary folder names itself here (tests/support/TestKit.cpp).
export KAVEL_TEMP_USERS="$KAVEL_RUN_TMP/temporary-folder-users"
run_ctest() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 300 "$@"
  else
    ctest --output-on-failure -j "$jobs" --timeout 300 "$@"
  fi
}
code=0
phase tests run_ctest || code=$?
# The suites that made a temporary folder run once more with it on the other kind of file system: a
# tmpfs (/dev/shm) where the run's was on a disk, a folder in the build folder where it was a tmpfs.
# A test that leans on the order a folder is listed in (a tmpfs lists the newest first, ext4 by hash)
# or on what one file system allows fails in one of the two. The real-client suites lay their folders
# out through the same kit and are left out (CI's time), and so are suites of 30 s or more in the run's
# times (a demo server's protocol suite, which runs alone).
if [ "$code" = 0 ] && [ "${KAVEL_OTHER_TEMP_PASS:-${KAVEL_CI:-0}}" = 1 ] && [ -s "$KAVEL_TEMP_USERS" ]; then
  other=""
  if [ "$(stat -f -c %T "$TMPDIR")" = tmpfs ]; then
    other="$(mktemp -d "$build/kavel-run-disk-XXXXXX")"
  elif [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ]; then
    other="$(mktemp -d /dev/shm/kavel-run-XXXXXX)"
  fi
  if [ -n "$other" ]; then
    numbers="$(ctest -N | sed -n 's/^ *Test  *#\([0-9]*\): \(.*\)$/\1 \2/p' |
      awk -v users="$KAVEL_TEMP_USERS" -v costs=Testing/Temporary/CTestCostData.txt '
        BEGIN { while ((getline l < users) > 0) { split(l, u, " "); if (u[1] == "client") client[u[2]] = 1; else user[u[2]] = 1 }
                while ((getline l < costs) > 0) { if (l == "---") break; split(l, f, " "); cost[f[1]] = f[3] } }
        { name = $2; suite = name; sub(/@.*/, "", suite)
          if ((suite in user) && !(suite in client) && (name in cost) && cost[name] + 0 < 30) printf ",%s", $1 }')"
    if [ -n "$numbers" ]; then
      echo "tests again, the temporary folder on $(stat -f -c %T "$other"): $(( $(echo "$numbers" | tr -cd , | wc -c) )) suites"
      TMPDIR="$other" KAVEL_TEMP_USERS="" phase "tests, the temporary folder on $(stat -f -c %T "$other")" \
        run_ctest -I "0,0,0$numbers" || code=$?
    fi
    rm -rf "$other"
  fi
fi
if [ -n "$beside" ]; then
  if ! phase "beside the tests, after them" wait "$beside"; then
    echo "what ran beside the tests failed:" >&2
    tail -n 40 "$build/beside-tests.log" >&2
    code=1
  fi
fi
if [ "$docs_code" -ne 0 ]; then code=1; fi
exit "$code"
