// The fixed counts and durations of the benchmarks, cut short in two cases:
// QUORLIN_BENCH_UNE_ITERATION set (the test command runs every benchmark
// once, to show that it links and runs: one iteration, one repetition, the
// shortest load) and QUORLIN_BENCH_RAPIDE set (scripts/bench.sh --quick:
// the same counts, shorter durations).
#pragma once

#include <cstdint>
#include <cstdlib>

namespace QuorlinTest {

inline bool BancUneIteration() {
  static const bool oui = std::getenv("QUORLIN_BENCH_UNE_ITERATION") != nullptr;
  return oui;
}
inline bool BancRapide() {
  static const bool oui = std::getenv("QUORLIN_BENCH_RAPIDE") != nullptr;
  return oui;
}

// A benchmark's fixed number of iterations, and of repetitions.
inline int64_t IterationsBanc(int64_t ANombre) { return BancUneIteration() ? 1 : ANombre; }
inline int RepetitionsBanc(int ANombre) { return BancUneIteration() ? 1 : ANombre; }
// A benchmark's own least duration in seconds (Google Benchmark wants more
// than zero).
inline double DureeMinBanc(double ASecondes) {
  return BancUneIteration() ? 1e-6 : BancRapide() ? ASecondes / 5 : ASecondes;
}
// A benchmark's amount of work (users in a base, pages scrolled), smaller
// when each benchmark runs once only to show that it runs.
inline int32_t QuantiteBanc(int32_t ANombre, int32_t AEnEssai) { return BancUneIteration() ? AEnEssai : ANombre; }
// The seconds a load generator runs for (wrk's -d).
inline int SecondesChargeBanc(int ASecondes) { return BancUneIteration() || BancRapide() ? 1 : ASecondes; }

} // namespace QuorlinTest
