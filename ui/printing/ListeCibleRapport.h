// The targets a report keeps, one per kind, and the targets that send their
// documents after the run.
#pragma once

#include "ui/printing/Rapport.h"

#include <array>

namespace Quorlin {

struct ICibleAvecEnvoiDiffere : IInterface {
  QL_INTERFACE(ICibleAvecEnvoiDiffere, IInterface, "{EC70A67B-A4C2-44F3-AD1E-E60D2E8C335C}")
  // Sends what the run prepared.  The implementing target adds its own
  // second operation.
  virtual void EnvoyerDiffere(IProgression* AProgression) = 0;
};

class TListeCibleRapport : public TObjet {
  QL_CLASSE(TListeCibleRapport, TObjet)
public:
  TListeCibleRapport() = default;
  ~TListeCibleRapport() override { Vider(); }
  TListeCibleRapport(const TListeCibleRapport&) = delete;
  TListeCibleRapport& operator=(const TListeCibleRapport&) = delete;

  // Takes the target; the one kept under that kind is freed.
  void AjouterCible(TCibleRapport* ACible, TypeCibleRapport ATypeCible);
  // nullptr for impCibleAucune and for a kind without target.
  TCibleRapport* GetCibleRapport(TypeCibleRapport ATypeCible) const;
  void Vider();

private:
  std::array<TCibleRapport*, 8> FCibles{};
};

} // namespace Quorlin
