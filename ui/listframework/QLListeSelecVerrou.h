// Guards of the selection list's units: the outer list's update lock held
// while rows change, and a flag set for the time of a step; both undone on
// every way out.
#pragma once

#include "ui/list/QLSkinListeExterne.h"

namespace Quorlin {

class TVerrouListe {
public:
  explicit TVerrouListe(TQLCustomSkinListe& AListe) : FListe(AListe), FPris(AListe.DebutMiseAJour()) {}
  ~TVerrouListe() {
    if (FPris) FListe.FinMiseAJour();
  }
  TVerrouListe(const TVerrouListe&) = delete;
  TVerrouListe& operator=(const TVerrouListe&) = delete;

private:
  TQLCustomSkinListe& FListe;
  bool FPris;
};

// Gives a flag a value for the guard's lifetime, then its value before.
class TDrapeauTemporaire {
public:
  TDrapeauTemporaire(bool& ADrapeau, bool AValeur) : FDrapeau(ADrapeau), FAvant(ADrapeau) { ADrapeau = AValeur; }
  ~TDrapeauTemporaire() { FDrapeau = FAvant; }
  TDrapeauTemporaire(const TDrapeauTemporaire&) = delete;
  TDrapeauTemporaire& operator=(const TDrapeauTemporaire&) = delete;

private:
  bool& FDrapeau;
  bool FAvant;
};

} // namespace Quorlin
