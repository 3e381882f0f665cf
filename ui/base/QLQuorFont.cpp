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
  auto png = std::make_unique<TQLPngImage>();
  png->AssignGraphique(travail);
  if (ATransparent) {
    // White is the transparent colour: the PNG carries it as alpha.
    png->SetPixelFormat(pf32bit);
    for (int32_t y = 0; y < png->Height(); ++y)
      for (int32_t x = 0; x < png->Width(); ++x)
        if ((png->PixelARGB(x, y) & 0xFFFFFF) == 0xFFFFFF) png->SetPixelARGB(x, y, 0);
    png->SetTransparent(true);
  }
  return png;
}

} // namespace Quorlin
