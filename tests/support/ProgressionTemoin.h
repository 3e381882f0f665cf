// A progress indicator for tests: its starts, stops and refreshes counted,
// and the interruption a test sets (from any thread).
#pragma once

#include "foundation/FabriqueProgression.h"

#include <atomic>

namespace QuorlinTest {

class TProgressionTemoin : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IProgression> {
  QL_CLASSE(TProgressionTemoin, Quorlin::TObjetInterfacable)
public:
  using String = Quorlin::String;
  // Atomic because another thread may set it while the code under test polls Interrompue(); the
  // counters below are plain ints, so they need a single thread or a join before being read.
  std::atomic<bool> FInterrompue{false};
  int Demarrages = 0, Arrets = 0, Actualisations = 0;

  bool Interrompue() override { return FInterrompue; }
  void Actualiser() override { ++Actualisations; }
  void SetTexte(const String&) override {}
  void SetTexteSecondaire(const String&) override {}
  // Position and bounds stay 0 whatever the setters receive, so a test cannot check progress
  // values through them.
  int32_t GetPosition() override { return 0; }
  void SetPosition(int32_t) override {}
  int32_t GetMin() override { return 0; }
  void SetMin(int32_t) override {}
  int32_t GetMax() override { return 0; }
  void SetMax(int32_t) override {}
  void Avancer(int32_t) override {}
  Quorlin::TQLPatienceOptions GetOptions() override { return {}; }
  void SetOptions(Quorlin::TQLPatienceOptions) override {}
  // Nested starts count: two starts and one stop still read as running. A surplus stop also weighs
  // on the next start, since 2 > 2 is false.
  bool GetEnCours() override { return Demarrages > Arrets; }
  Quorlin::TGUID GetIdentifiant() override { return Quorlin::TGUID(); }
  void Demarrer() override { ++Demarrages; }
  void Arreter() override { ++Arrets; }
};

} // namespace QuorlinTest
