#!/usr/bin/env bash
# Builds the programs and the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or $KAVEL_SANITIZE_DIR) and runs the whole test suite there, under Xvfb when
# there is no display. The real-client tests start the sanitized client, so its runs are checked
# too. Any sanitizer report (a memory error, undefined behaviour or a leak at exit) ends the process
# that made it with a failure, so the test fails and its output holds the report. Leaks at exit are
# left to ASAN_OPTIONS=detect_leaks=1: test programs keep their fixtures' singletons to the end.
# KAVEL_JOBS bounds the build's and the tests' parallelism (default: one per core); further
# arguments go to ctest (for example -R SceneGraph).
#
# CI's subset (KAVEL_SANITIZE_REUSE=DIR, a finished ordinary build, with KAVEL_SANITIZE_PROGRAMS="transport
# platform ..."): no build of its own. The fuzzing build of scripts/run-fuzz.sh made from DIR
# (build-fuzz, or $KAVEL_FUZZ_DIR; its library batches that the fuzz targets feed carry both
# sanitizers) links the client and DIR's test programs test_<name> again from their objects, and
# those programs' suites run there, the real-client ones with that client (KAVEL_TEST_CLIENT).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/phase.sh"
jobs="${KAVEL_JOBS:-$(nproc)}"
reuse="${KAVEL_SANITIZE_REUSE:-}"
if [ -n "$reuse" ]; then
  build="${KAVEL_FUZZ_DIR:-$here/build-fuzz}"
  programs=()
  for name in ${KAVEL_SANITIZE_PROGRAMS:?KAVEL_SANITIZE_PROGRAMS names the test programs}; do programs+=("test_$name"); done
  # The same settings as scripts/run-fuzz.sh with KAVEL_FUZZ_REUSE (the cold files unoptimised, the
  # quick instruction selector), so that neither build compiles the other's work again.
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DKAVEL_FUZZ=ON -DKAVEL_FAST_ISEL=ON \
    "-DKAVEL_FUZZ_REUSE=$(cd "$reuse" && pwd)" -DKAVEL_COLD_UNOPTIMISED=ON "-DKAVEL_SANITIZE_PROGRAMS=${KAVEL_SANITIZE_PROGRAMS// /;}" >/dev/null
  phase "sanitizer link" cmake --build "$build" --parallel "$jobs" --target KavelClient "${programs[@]}"
  export KAVEL_TEST_CLIENT="$build/KavelClient"
else
  build="${KAVEL_SANITIZE_DIR:-$here/build-sanitize}"
  # -O1 with line tables only, as the fuzzing build: the sanitized build compiles in far less time
  # and its reports still name the source lines.
  CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DKAVEL_TESTS=ON -DKAVEL_SANITIZE=ON >/dev/null
  cmake --build "$build" --parallel "$jobs"
fi
# With leak checks asked for: leaks inside system libraries (fontconfig, the desktop bus, SDL's
# start-up) are not ours to mend.
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="detect_leaks=0:strict_string_checks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
own_temp_folder
cd "$build"
# The sanitized programs run several times slower: a longer limit per test.
if [ -z "${DISPLAY:-}" ]; then
  phase "sanitizer tests" xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 900 "$@"
else
  phase "sanitizer tests" ctest --output-on-failure -j "$jobs" --timeout 900 "$@"
fi
