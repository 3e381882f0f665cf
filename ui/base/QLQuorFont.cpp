#include "ui/base/QLQuorFont.h"

#include "platform/ihm/Polices.h"
#include "platform/rtl/Flux.h"
#include "ui/base/QLDrawQuorFont.h"

namespace Quorlin {

void InscrireRessourcesUiBase();

uintptr_t ChargerPoliceRessource(const String& ANomRessource) {
  InscrireRessourcesUiBase();
  const uint8_t* octets = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(ANomRessource, u"RCDATA", octets, taille)) return 0;
  return AjouterPoliceMemoire(octets, taille);
}

uintptr_t ChargerPoliceQuorFont() { return ChargerPoliceRessource(u"QuorFont"); }

std::unique_ptr<TQLPngImage> InfoCharEnPng(TSize ATaille, const TypeInfoChar& AInfo, bool ATransparent,
                                           TColor ACouleurPolice) {
  if (!AInfo.Initialized()) return nullptr;
  TBitmap travail(1, 1);
  TCanvas& c = *travail.Canvas();
  c.Font()->SetName(NomPoliceQuorFont);
  TSize s = ATaille;
  if (!AjusterTexteQuorFont(c, s, AInfo.CharsString())) s.cx = ATaille.cx;
  travail.SetSize(s.cx, s.cy);
  c.Font()->SetColor(ACouleurPolice);
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, s.cx, s.cy));
  DessinerInfoChar(c, Rect(0, 0, s.cx, s.cy), AInfo, taCenter, taVerticalCenter, clNone);
  if (ATransparent) travail.SetTransparent(true);
  auto png = std::make_unique<TQLPngImage>();
  png->AssignGraphique(travail);
  return png;
}

} // namespace Quorlin
