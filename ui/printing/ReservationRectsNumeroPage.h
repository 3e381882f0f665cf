// Rectangles that printables reserve on their pages for the page number,
// filled in once the page count is known.
#pragma once

#include "ui/printing/PoliceImpression.h"

#include "platform/ihm/Graphiques.h"

#include <vector>

namespace Quorlin {

class TReservationRectsNumeroPage {
public:
  struct TCouple {
    int32_t NumeroPage = 0;
    TRect Rect;
  };

  void Vider() { FCouples.clear(); }
  static TRect RectParDefaut() { return TRect{}; }
  static String StrPage() { return u"Page"; }
  void Ajouter(int32_t ANumeroPage, const TRect& ARect) { FCouples.push_back({ANumeroPage, ARect}); }
  // The first reservation of that page, else RectParDefaut.
  TRect GetRectPageNumero(int32_t ANumeroPage) const;
  TRect DernierRect() const;
  // Nothing without a reservation.
  void SetDernierRect(const TRect& ARect);
  int32_t Count() const { return static_cast<int32_t>(FCouples.size()); }
  const TCouple& Couple(int32_t AIndice) const { return FCouples.at(static_cast<size_t>(AIndice)); }

  TPoliceImpression& Police() { return FPolice; }
  const TPoliceImpression& Police() const { return FPolice; }
  TAlignment Alignment() const { return FAlignement; }
  TFontStyles Style;
  // "Page" before the number, the page count after it, and a number even on
  // a document of a single page.
  bool LibellePage = true;
  bool AvecPageTotale = true;
  bool AvecPageDeDocumentUnique = false;

private:
  TPoliceImpression FPolice{u"Arial", 8, 3};
  TAlignment FAlignement = taRightJustify;
  std::vector<TCouple> FCouples;
};

} // namespace Quorlin
