#!/usr/bin/env bash
# Builds every library and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (g++) in their own build folder and runs the whole
# suite under them: any memory error, undefined behaviour or leak fails the
# test it happens in.  Not part of CI: it takes several times as long as the
# ordinary run.
#   SANITIZERS_BUILD_DIR  build folder (default build-asan)
#   CTEST_ARGS            extra arguments for ctest (for instance -R Communication)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/commun.sh
BUILD_DIR=$(dossier_build "${SANITIZERS_BUILD_DIR:-build-asan}")

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$BUILD_DIR"

# No option that hides a finding: leaks are reported (the default on
# Linux), UBSan stops the test at the first report.  The only suppressions
# are leaks made inside system libraries, each with its reason.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
read -r -a extra <<<"${CTEST_ARGS:-}"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 900 "${extra[@]}"
