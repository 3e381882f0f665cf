#include "ui/base/tests/support/FeuillesUiBase.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/Galerie.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// One panel of the sheet, in the mode in force, at the DPI of the screen.
void DessinerPanneau(TCanvas& C, int32_t X0, int32_t Y0, int32_t ALargeur, int32_t AHauteur) {
  C.Pen()->SetWidth(1);
  C.Pen()->SetStyle(psSolid);
  C.Brush()->SetColor(GetCouleurFond());
  C.FillRect(Bounds(X0, Y0, ALargeur, AHauteur));
  const int32_t marge = ValeurAuDPI(8);
  const int32_t lf = ValeurAuDPI(40);
  const int32_t hf = ValeurAuDPI(24);
  const int32_t pas = lf + ValeurAuDPI(6);
  int32_t y = Y0 + marge;
  for (bool bordure : {true, false}) {
    for (int e = 0; e <= FBITI_DownMouseOn; ++e) {
      const TRect r = Bounds(X0 + marge + e * pas, y, lf, hf);
      DessinerFondEtat(C, r, EnumFBITypeImage(e), bordure, false, clNone, clNone, clNone);
      // The glyph's colour, as a small block in the middle of the face.
      C.Brush()->SetColor(C.Font()->Color());
      C.FillRect(Bounds(r.Left + lf / 2 - ValeurAuDPI(4), r.Top + hf / 2 - ValeurAuDPI(3), ValeurAuDPI(8), ValeurAuDPI(6)));
    }
    y += hf + ValeurAuDPI(6);
  }
  const int32_t taille = ValeurAuDPI(13);
  const TypeEtatDessinCase etats[] = {
      {false, false, true, false, false, false}, {true, false, true, false, false, false},
      {true, false, true, true, false, false},   {true, false, true, false, true, false},
      {false, false, false, false, false, false}, {true, false, false, false, false, false}};
  for (bool radio : {false, true}) {
    int32_t x = X0 + marge;
    for (const TypeEtatDessinCase& etat : etats) {
      if (radio) DessinerBoutonRadioCanevas(C, x, y, taille, etat);
      else DessinerCaseACocherCanevas(C, x, y, taille, etat);
      x += taille + ValeurAuDPI(10);
    }
    y += taille + ValeurAuDPI(8);
  }
  int32_t x = X0 + marge;
  const TColor fleche = GetCouleurPictogramme(true);
  for (uint8_t d = FlecheGauche; d <= FlecheCoin; ++d) {
    const TRect r = DessinerFleche(C, x, y, ValeurAuDPI(8), d, fleche, fleche);
    x = r.Right + ValeurAuDPI(8);
  }
  for (uint8_t d = FlecheGauche; d <= FlecheBas; ++d) {
    const TRect r = DessinerFlecheEpaisse(C, x, y, ValeurAuDPI(11), d, fleche, GetCouleurFondNeutre());
    x = r.Right + ValeurAuDPI(8);
  }
  y += ValeurAuDPI(16);
  x = X0 + marge;
  for (uint8_t s = SymboleCarre; s <= SymboleFleche; ++s) {
    const TRect r = DessinerSymbole(C, x, y, ValeurAuDPI(11), s, GetCouleurBordureSaisie(), GetCouleurRouge(false));
    x = r.Right + ValeurAuDPI(8);
  }
}

} // namespace

std::unique_ptr<TBitmap> DessinerFeuilleFacesEtats(int32_t ADpi) {
  const int32_t dpiAvant = Screen->PixelsPerInch();
  const bool sombreAvant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  Screen->SetPixelsPerInch(ADpi);
  const int32_t largeur = ValeurAuDPI(296);
  const int32_t hauteur = ValeurAuDPI(160);
  auto feuille = std::make_unique<TBitmap>(2 * largeur, hauteur);
  for (bool sombre : {false, true}) {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    DessinerPanneau(*feuille->Canvas(), sombre ? largeur : 0, 0, largeur, hauteur);
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
  Screen->SetPixelsPerInch(dpiAvant);
  return feuille;
}

void InscrireFeuillesUiBase() {
  for (int32_t dpi : {96, 144})
    InscrireFeuille(u"faces-etats-" + IntToStr(dpi), [dpi] { return DessinerFeuilleFacesEtats(dpi); });
}

} // namespace QuorlinTest
