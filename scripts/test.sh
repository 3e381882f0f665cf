#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)
# The tests' build also builds the benchmarks (unoptimised): each runs once
# as a test, to show it links and runs.
bash scripts/setup.sh -DQUORLIN_BENCHMARKS=ON
fin_build=$(date +%s)
# The fuzz targets' own clang build goes on beside the tests, below them in
# priority: most of the tests' time is spent waiting on the programs they
# start (the tour on its X screen above all), which leaves the cores idle.
# The targets run once the tests are done (a fuzz run slowed down by the
# tests would take its inputs' time-outs for crashes).
journal_fuzz="${FUZZ_BUILD_DIR:-build-fuzz}/fuzz-run.log"
mkdir -p "$(dirname "$journal_fuzz")"
FUZZ_ETAPE=construire nice -n 19 bash scripts/fuzz.sh >"$journal_fuzz.construction" 2>&1 &
pid_construction_fuzz=$!
BUILD_DIR="${BUILD_DIR:-build}"
journal="$BUILD_DIR/ctest.log"
# The tests' build stops at the first undefined behaviour; its report names
# the calls that led there, in the programs the tests start too.
export UBSAN_OPTIONS="print_stacktrace=1"
statut=0
# Two runs beyond the cores: most tests spend their time waiting on a peer
# process or socket, and the controller's tests run one at a time beside them;
# one more for the console tours' second line, beside the first.
( cd "$BUILD_DIR" && ctest --output-on-failure -j "$(( $(nproc) + 3 ))" --timeout 300 ) 2>&1 | tee "$journal" || true
grep -q "tests passed" "$journal" || statut=1
grep -Eq "100% tests passed" "$journal" || statut=1
fin_tests=$(date +%s)
# The fuzz targets: their build (when it has not ended with the tests),
# then a short run of each.
statut_fuzz=0
set +e
wait "$pid_construction_fuzz"
statut_fuzz=$?
cat "$journal_fuzz.construction"
[ "$statut_fuzz" -eq 0 ] && { FUZZ_ETAPE=lancer bash scripts/fuzz.sh 2>&1 | tee "$journal_fuzz"; statut_fuzz=${PIPESTATUS[0]}; }
set -e
fin=$(date +%s)
[ "$statut_fuzz" -eq 0 ] || { grep -h "^fuzz: " "$journal_fuzz.construction" "$journal_fuzz" 2>/dev/null || true; echo "Fuzzing failed (status $statut_fuzz)"; statut=1; }
echo "Build time: $((fin_build - debut)) s; test time: $((fin_tests - fin_build)) s (the fuzz build beside it); fuzz runs after the tests: $((fin - fin_tests)) s; in all: $((fin - debut)) s"
# CPU-seconds of the compilers and linkers beside the wall time of each build.
read -r cpu mur somme <"$BUILD_DIR/temps-build.txt" 2>/dev/null || { cpu=?; mur=?; somme=?; }
read -r cpu_f mur_f somme_f <"${FUZZ_BUILD_DIR:-build-fuzz}/temps-build.txt" 2>/dev/null || { cpu_f=?; mur_f=?; somme_f=?; }
echo "Build: ${cpu} CPU-s in ${mur} s wall (Ninja log: ${somme} s); fuzz build: ${cpu_f} CPU-s in ${mur_f} s wall (${somme_f} s); $(nproc) cores"
# CTest's summary stays the last line of the run.
grep -E "tests passed, .* tests failed out of" "$journal" | tail -1 || true
exit $statut
