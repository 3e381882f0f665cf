// The round progress dial a list shows over itself during long operations:
// sectors filling clockwise from the top, a pictogram, and the time still
// needed at the rate seen so far.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLDoubleBufferedCtrl.h"

namespace Quorlin {

QL_RESSOURCE(QLHourglass, QLHourglass_RS_SecondesRestantes_D, u"%ds restante(s)")

class THourglass : public TQLDoubleBufferedCtrl {
  QL_CLASSE(THourglass, TQLDoubleBufferedCtrl)
public:
  explicit THourglass(TComponent* AOwner);

  // An operation begun at ADebut has reached APosition of [AMin, AMax]; the
  // dial is painted again at once when it moved by more than 1/90 of the
  // range since the last time.
  void DefinirProgression(TDateTime ADebut, double AMin, double AMax, double APosition);
  void RemettreAZero() { FDernierePosition = 0; }

  double Min() const { return FMin; }
  double Max() const { return FMax; }
  double Position() const { return FPosition; }
  double DernierePosition() const { return FDernierePosition; }
  TDateTime Debut() const { return FDebut; }
  // The remaining-time text; empty before any progress.
  String TexteTempsRestant() const;

  void DessinerTampon(int32_t AWidth, int32_t AHeight) override;

private:
  double FMin = 0;
  double FMax = 0;
  double FPosition = 0;
  double FDernierePosition = 0;
  TDateTime FDebut = 0;
};

} // namespace Quorlin
