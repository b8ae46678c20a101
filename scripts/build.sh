#!/usr/bin/env bash
# Configures and builds into build/ (or $KAVEL_BUILD_DIR). Extra arguments go to cmake's configure.
# KAVEL_TARGETS (space-separated) builds only those targets; everything otherwise.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
# clang by default: with the precompiled standard headers it builds the project in about a third of
# g++'s time. A build folder keeps the compiler it was first configured with.
CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KAVEL_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
targets=()
for t in ${KAVEL_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
