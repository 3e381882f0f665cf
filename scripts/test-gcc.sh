#!/usr/bin/env bash
# Builds every library, program and test with g++ and optimisation
# (RelWithDebInfo: -O2) in their own build folder and runs the whole suite.
# What the unoptimised clang build of the test command lets pass shows here:
# a call on an object being destroyed, a value read before it is set, a wait
# that only a slower build wins.  Not part of the test command: its build
# costs about three times the test build's.
#   GCC_BUILD_DIR  build folder (default build-gcc)
#   JOBS           parallel compiles and tests (default: the number of cores)
#   CTEST_ARGS     extra arguments for ctest (for instance -R Communication)
# Tests that start servers use fixed ports: on a machine where other runs
# start them too, run it in a network namespace of its own:
#   unshare -n bash -c 'ip link set lo up; bash scripts/test-gcc.sh'
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/commun.sh
BUILD_DIR=$(dossier_build "${GCC_BUILD_DIR:-build-gcc}")
# Line tables only: file and line in a backtrace, a quarter of the folder's
# size with full debug information.  The benchmarks are built too, as in the
# test command's build: each benchmark program is one of the suite's tests
# (one pass of each benchmark), so that both builds run the same tests.
# The smaller unity batches of a working copy: g++ at -O2 takes 3 GB and
# more than three minutes for the controller's tests in one batch, which one
# compile per core would not find in memory.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DQUORLIN_BENCHMARKS=ON \
    -DQUORLIN_UNITY_BATCH=8 -DQUORLIN_UNITY_BATCH_TESTS=16 >/dev/null
elif ! grep -q "^QUORLIN_BENCHMARKS:BOOL=ON" "$BUILD_DIR/CMakeCache.txt"; then
  cmake -B "$BUILD_DIR" -DQUORLIN_BENCHMARKS=ON >/dev/null
fi
jobs="${JOBS:-$(nproc)}"
cmake --build "$BUILD_DIR" -j "$jobs"
read -r -a extra <<<"${CTEST_ARGS:-}"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$jobs" --timeout 300 "${extra[@]}"
