#!/usr/bin/env bash
# Configures and builds into build/ (or $KAVEL_BUILD_DIR). Extra arguments go to cmake's configure.
# KAVEL_TARGETS (space-separated) builds only those targets; everything otherwise.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, is the number of compile jobs; every core otherwise.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
# clang by default: with the precompiled standard headers it builds the project in about a third of
# g++'s time. A build folder keeps the compiler it was first configured with.
# A configured build folder without new arguments is not configured again: ninja re-runs cmake itself
# when a CMake file or a globbed folder changed, and a configure run costs seconds on every client run.
if [ $# -gt 0 ] || [ -n "${KAVEL_BUILD_TYPE:-}" ] || [ ! -f "$build/build.ninja" ]; then
  CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KAVEL_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
fi
targets=()
for t in ${KAVEL_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
