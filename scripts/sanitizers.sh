#!/usr/bin/env bash
# Builds every library and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (g++) in their own build folder and runs the whole
# suite under them: any memory error, undefined behaviour or leak fails the
# test it happens in.  Not part of CI: it takes several times as long as the
# ordinary run.
#   SANITIZER=thread      ThreadSanitizer instead (data races, lock-order
#                         inversions), in build-tsan
#   SANITIZERS_BUILD_DIR  build folder (default build-asan, or build-tsan)
#   CTEST_ARGS            extra arguments for ctest (for instance -R Communication)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/commun.sh
if [ "${SANITIZER:-}" = thread ]; then
  BUILD_DIR=$(dossier_build "${SANITIZERS_BUILD_DIR:-build-tsan}")
  drapeaux="-fsanitize=thread -O1"
  edition="-fsanitize=thread"
else
  BUILD_DIR=$(dossier_build "${SANITIZERS_BUILD_DIR:-build-asan}")
  drapeaux="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
  edition="-fsanitize=address,undefined"
fi

# Line tables only: all the reports need is file and line, and full debug
# information made this folder over 20 GB.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_CXX_FLAGS="$drapeaux -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$edition" >/dev/null
fi
cmake --build "$BUILD_DIR"

# No option that hides a finding: leaks are reported (the default on
# Linux), UBSan stops the test at the first report.  The only suppressions
# are leaks made inside system libraries, each with its reason.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
if [ "${SANITIZER:-}" = thread ]; then
  # Every process's reports, those of the programs the tests start included,
  # go to a file of their own there (not to the test's output).
  mkdir -p "$BUILD_DIR/tsan"
  rm -f "$BUILD_DIR"/tsan/rapport.*
  export TSAN_OPTIONS="second_deadlock_stack=1:log_path=$BUILD_DIR/tsan/rapport"
  gcc -O2 -shared -fPIC -o "$BUILD_DIR/tsan/libclocklock.so" scripts/tsan-clocklock.c
  export LD_PRELOAD="$BUILD_DIR/tsan/libclocklock.so"
fi
read -r -a extra <<<"${CTEST_ARGS:-}"
cd "$BUILD_DIR"
statut=0
ctest --output-on-failure -j "$(nproc)" --timeout 900 "${extra[@]}" || statut=$?
if [ "${SANITIZER:-}" = thread ] && compgen -G "tsan/rapport.*" >/dev/null; then
  echo "ThreadSanitizer reports: $(ls tsan/rapport.* | wc -l) files in $BUILD_DIR/tsan"
  statut=1
fi
exit "$statut"
