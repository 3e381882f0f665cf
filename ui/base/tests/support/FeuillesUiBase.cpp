/*
 * Draws the reference sheets into bitmaps and registers them with the gallery under fixed names.
 * Colours and scaled sizes depend on two shared settings, the screen's DPI and the dark mode flag,
 * so a sheet function saves both, sets its own, draws, then puts the saved values back before it
 * returns. The settings have to be in place before a size is scaled or a colour is asked for.
 * InscrireFeuillesUiBase draws nothing itself: it hands the gallery callbacks that make a new
 * bitmap when they are run.
 */
#include "ui/base/tests/support/FeuillesUiBase.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/Galerie.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// One panel of the sheet, in the mode in force, at the DPI of the screen.
void DessinerPanneau(TCanvas& C, int32_t X0, int32_t Y0, int32_t ALargeur, int32_t AHauteur) {
  // y runs down the panel and x restarts at the margin for a new row. With one unit to the pixel
  // at 96 DPI, the face rows start at 8 and 38, the check boxes at 68, the radio buttons at 89,
  // the arrows at 110 and the symbols at 126, ending at 137 in a panel 160 high. A new or taller
  // row has to fit in what is left.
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
      // The block below takes its colour from the canvas font as this call leaves it, so the face
      // has to be drawn first.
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
    // The drawing functions return a rectangle whose right edge places the next shape, so the gap
    // stays the same whatever the width of the shape.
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
  // Set before the two sizes below, which depend on it: at 144 DPI a panel of 296 by 160 units
  // becomes 444 by 240 pixels.
  Screen->SetPixelsPerInch(ADpi);
  const int32_t largeur = ValeurAuDPI(296);
  const int32_t hauteur = ValeurAuDPI(160);
  auto feuille = std::make_unique<TBitmap>(2 * largeur, hauteur);
  for (bool sombre : {false, true}) {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    // The light panel starts at 0 and the dark one at largeur. The flag is changed first because
    // DessinerPanneau asks for its colours while it draws.
    DessinerPanneau(*feuille->Canvas(), sombre ? largeur : 0, 0, largeur, hauteur);
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
  Screen->SetPixelsPerInch(dpiAvant);
  return feuille;
}

std::unique_ptr<TBitmap> DessinerFeuillePictogrammes(bool ASombre) {
  // The glyphs below come from the icon font, so it is loaded before any drawing.
  ChargerPoliceQuorFont();
  const int32_t dpiAvant = Screen->PixelsPerInch();
  const bool sombreAvant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  Screen->SetPixelsPerInch(96);
  OptionsLibrairies.GestionThemesVCL.ModeSombre = ASombre;
  constexpr int32_t cote = 28, pas = 34, colonnes = 12;
  const int32_t marques = int32_t(QlNombreValeurs(TypeQuorFontSuperposition{}));
  // Rounds up to whole rows: 25 marks would give (25 + 11) / 12 = 3 rows, 24 would give 2.
  const int32_t lignesMarques = (marques + colonnes - 1) / colonnes;
  auto feuille = std::make_unique<TBitmap>(colonnes * pas + 6, (lignesMarques + 3) * pas + 6);
  TCanvas& c = *feuille->Canvas();
  const TColor fond = GetCouleurFond();
  c.Brush()->SetColor(fond);
  c.FillRect(Rect(0, 0, feuille->Width(), feuille->Height()));
  // Turns a cell number into its frame, left to right, then down: cell 13 is column 1 of row 1, so
  // its 28 pixel square starts at (40, 40).
  auto place = [&](int32_t i) { return Bounds(6 + (i % colonnes) * pas, 6 + (i / colonnes) * pas, cote, cote); };
  const TColor glyphe = GetCouleurPictogramme(true);
  // Every mark on the same glyph, colourless marks in blue.
  for (int32_t m = 0; m < marques; ++m) {
    TypeInfoChar i = TypeInfoChar::CreateFull(C_icon_glass, TypeQuorFontSuperposition(m), taAlignBottom,
                                              TypeQuorFontColor::fcBlue, TypeQuorFontState::efsNormal);
    // The colour passed to CreateFull is the mark's; the glyph's own colour has to be set
    // afterwards.
    i.FontColor = glyphe;
    DessinerInfoChar(c, place(m), i, taCenter, taVerticalCenter, fond);
  }
  // The samples below start on a fresh row, even when the last row of marks is partly filled. They
  // take 8 + 5 + 2 = 15 cells, which run into a second row; the bitmap's height allows three rows
  // after the marks.
  int32_t n = lignesMarques * colonnes;
  // Full-frame glyphs at the four ratios, outlined and not.
  for (bool detoure : {false, true})
    for (int32_t r = 0; r < 4; ++r) {
      TypeInfoChar i = TypeInfoChar::CreateBasic(C_icon_bug, glyphe, TypeQuorFontState::efsNormal,
                                                 TypeQuorFontRatio::rNormal);
      auto f = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_remove, TypeQuorFontRatio(r),
                                                                 TypeQuorFontColor::fcRed);
      f.Detoure = detoure;
      i.FullFrameSuperpositionInfo.push_back(f);
      DessinerInfoChar(c, place(n++), i, taCenter, taVerticalCenter, fond);
    }
  // Halo, white disc, mark texts, plain text, states.
  TypeInfoChar halo = TypeInfoChar::CreateBasic(C_icon_star, GetCouleurOrange(false), TypeQuorFontState::efsNormal,
                                                TypeQuorFontRatio::rNormal);
  halo.DetourageForce = true;
  halo.DetourageColor = clBlack;
  DessinerInfoChar(c, place(n++), halo, taCenter, taVerticalCenter, fond);
  TypeInfoChar disque = TypeInfoChar::CreateFull(C_icon_rond, TypeQuorFontSuperposition::fsCheckAll, taAlignTop,
                                                 TypeQuorFontColor::fcNone, TypeQuorFontState::efsNormal);
  disque.FontColor = GetCouleurBleue(false);
  disque.AvecRondBlancDessous = true;
  DessinerInfoChar(c, place(n++), disque, taCenter, taVerticalCenter, fond);
  TypeInfoChar texte = TypeInfoChar::CreateFullSupText(C_icon_envelope, u"12", taAlignTop, TypeQuorFontColor::fcRed,
                                                       TypeQuorFontState::efsNormal);
  texte.FontColor = glyphe;
  DessinerInfoChar(c, place(n++), texte, taCenter, taVerticalCenter, fond);
  DessinerInfoChar(c, place(n++), TypeInfoChar::CreateBaseString(u"42", glyphe, TypeQuorFontState::efsNormal),
                   taCenter, taVerticalCenter, fond);
  DessinerInfoChar(c, place(n++), TypeInfoChar::CreateBaseString(u"AB", glyphe, TypeQuorFontState::efsNormal),
                   taCenter, taVerticalCenter, fond);
  for (TypeQuorFontState e : {TypeQuorFontState::efsDisabled, TypeQuorFontState::efsDown}) {
    TypeInfoChar i = TypeInfoChar::CreateFull(C_icon_lock, TypeQuorFontSuperposition::fsCheckNone, taAlignBottom,
                                              TypeQuorFontColor::fcNone, e);
    i.FontColor = glyphe;
    DessinerInfoChar(c, place(n++), i, taCenter, taVerticalCenter, fond);
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
  Screen->SetPixelsPerInch(dpiAvant);
  return feuille;
}

void InscrireFeuillesUiBase() {
  // The callbacks are kept for later, so they capture dpi by value: a reference to the loop
  // variable would dangle once the loop is over.
  for (int32_t dpi : {96, 144})
    InscrireFeuille(u"faces-etats-" + IntToStr(dpi), [dpi] { return DessinerFeuilleFacesEtats(dpi); });
  for (bool sombre : {false, true})
    InscrireFeuille(sombre ? u"pictogrammes-sombre" : u"pictogrammes-clair",
                    [sombre] { return DessinerFeuillePictogrammes(sombre); });
}

} // namespace QuorlinTest
