// The outer list's update lock held by a selection list's unit while it
// changes rows, released on every way out.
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

} // namespace Quorlin
