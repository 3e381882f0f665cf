/*
 * Paints two text columns under a title row, dividing the width at two thirds. Changes go through
 * Changer, which asks for a repaint unless BeginUpdate holds a lock; the outermost EndUpdate then
 * asks once for the whole batch.
 */
#include "ui/charts/QLListeValeurs.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

TQLListeValeurs::TQLListeValeurs(TComponent* AOwner) : TCustomControl(AOwner) {}

void TQLListeValeurs::SetTitres(const String& ACle, const String& AValeur) {
  FTitreCle = ACle;
  FTitreValeur = AValeur;
  Changer();
}

void TQLListeValeurs::Vider() {
  FLignes.clear();
  Changer();
}

void TQLListeValeurs::AjouterLigne(const String& ACle, const String& AValeur) {
  FLignes.emplace_back(ACle, AValeur);
  Changer();
}

void TQLListeValeurs::EndUpdate() {
  // Locks nest, and an EndUpdate too many is ignored instead of driving the count negative.
  if (FVerrou > 0 && --FVerrou == 0) Changer();
}

void TQLListeValeurs::Changer() {
  if (FVerrou == 0) Invalidate();
}

int32_t TQLListeValeurs::DefaultRowHeight() const { return MulDiv(18, CurrentPPI(), 96); }

int32_t TQLListeValeurs::VisibleRowCount() const {
  // One row less for the titles: 100 pixels at 18 a row give 5 - 1 = 4. The lower bound of 1
  // avoids a division by zero.
  return std::max(0, Height() / std::max(1, DefaultRowHeight()) - 1);
}

void TQLListeValeurs::Paint() {
  TCanvas& c = *Canvas();
  const int32_t h = DefaultRowHeight();
  const int32_t milieu = Width() * 2 / 3;
  const int32_t marge = MulDiv(4, CurrentPPI(), 96);
  c.Font()->Assign(*Font());
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurFondSaisie(false));
  c.FillRect(Rect(0, 0, Width(), Height()));
  c.Brush()->SetColor(GetCouleurFondNeutre());
  c.FillRect(Rect(0, 0, Width(), h));
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetColor(GetCouleurTexte(true));
  c.Pen()->SetColor(GetCouleurBordure());
  const auto ligne = [&](int32_t AY, const String& ACle, const String& AValeur) {
    c.TextRect(Rect(0, AY, milieu, AY + h), marge, AY + (h - c.TextHeight(u"Ag")) / 2, ACle);
    c.TextRect(Rect(milieu, AY, Width(), AY + h), milieu + marge, AY + (h - c.TextHeight(u"Ag")) / 2, AValeur);
    c.MoveTo(0, AY + h - 1);
    c.LineTo(Width(), AY + h - 1);
  };
  ligne(0, FTitreCle, FTitreValeur);
  // A row cut by the bottom edge is still drawn, so this may paint one more than VisibleRowCount.
  for (size_t i = 0; i < FLignes.size() && int32_t(i + 1) * h < Height(); ++i)
    ligne(int32_t(i + 1) * h, FLignes[i].first, FLignes[i].second);
  c.MoveTo(milieu, 0);
  c.LineTo(milieu, std::min(Height(), int32_t(FLignes.size() + 1) * h));
}

} // namespace Quorlin
