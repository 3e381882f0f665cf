// The real setting a benchmark program's rows share (a controller started,
// a console logged in, what the rows measure made on it): made by the first
// row that needs it, each row skipped with what went wrong when it could not
// be made, and freed when a row needs a setting of another kind or once the
// rows ran, while the main thread's loop is still there (it goes before the
// program's statics).  TJeu has a public
// std::string Erreur, empty once it is ready.
#pragma once

#include "platform/rtl/Exception.h"
#include "platform/rtl/Chaine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QuorlinTest {

// The frees of the settings of every kind the program made.
inline std::vector<std::function<void()>>& LiberationsJeuxReels() {
  static std::vector<std::function<void()>> liberations;
  return liberations;
}

template <class TJeu> class TJeuReelBench {
public:
  static TJeu& Jeu() {
    std::unique_ptr<TJeu>& jeu = Instance();
    if (!jeu) {
      // One setting at a time: two consoles' entities of the same
      // controller cannot live side by side, and a program's rows of one
      // kind come together.
      LibererTout();
      jeu = std::make_unique<TJeu>();
      // A program of several files has one Main: it frees every setting.
      Liberations().push_back([] { Instance().reset(); });
    }
    return *jeu;
  }
  // The setting made; else the row is skipped with what went wrong.
  static bool Pret(benchmark::State& AEtat) {
    if (Jeu().Erreur.empty()) return true;
    AEtat.SkipWithError(Jeu().Erreur.c_str());
    return false;
  }
  // The rows of the whole program, then the setting freed.
  static int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    LibererTout();
    Instance().reset();
    benchmark::Shutdown();
    return 0;
  }

private:
  static std::vector<std::function<void()>>& Liberations() { return LiberationsJeuxReels(); }
  // The settings made last go first.
  static void LibererTout() {
    std::vector<std::function<void()>> liberations;
    liberations.swap(Liberations());
    for (auto it = liberations.rbegin(); it != liberations.rend(); ++it) (*it)();
  }
  static std::unique_ptr<TJeu>& Instance() {
    static std::unique_ptr<TJeu> jeu;
    return jeu;
  }
};

// Each round of a row makes ANombre calls; a call that raises ends the row
// with its message.
template <class F> void ToursBench(benchmark::State& AEtat, int32_t ANombre, F AUnTour) {
  for (auto _ : AEtat) {
    try {
      for (int32_t i = 0; i < ANombre; ++i) AUnTour();
    } catch (const Quorlin::Exception& E) {
      AEtat.SkipWithError(Quorlin::U8(E.Message()).c_str());
      return;
    }
  }
}

} // namespace QuorlinTest
