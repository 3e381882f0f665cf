/*
 * Supplies the colours, fonts and DPI-scaled sizes that the skinned controls share, and the
 * routines that prepare a control or form with them. The colour functions choose between a dark
 * and a light value through EstModeSombre, mostly taking greys from EchelleGris. The font routines
 * end in InitialiserPolice, and the control routines in InitialiserStyleControle. Pixel values are
 * written for 96 dpi and scaled by ValeurPourDPI, while TypeDimensionsAuDPI remembers the DPI at
 * which each size was set and converts on reading.
 */
#include "ui/base/QLJeuxCouleurs.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// The index is not checked and must exist in EchelleGris.
TColor Gris(int AIndice) { return EchelleGris[size_t(AIndice)]; }

} // namespace

// Read again at each call: a colour already stored in a control or font does not follow a later
// change of mode until it is asked for again.
bool EstModeSombre() { return OptionsLibrairies.GestionThemesVCL.ModeSombre; }

TColor GetCouleurFond() { return EstModeSombre() ? clBlack : Gris(0); }
TColor GetCouleurArrierePlan() { return EstModeSombre() ? clBlack : clWhite; }
TColor GetCouleurPremierPlan() { return EstModeSombre() ? clWhite : clBlack; }
TColor GetCouleurFondFenetre() { return EstModeSombre() ? Gris(7) : clWhite; }
TColor GetCouleurFondNeutre() { return EstModeSombre() ? Gris(8) : Gris(3); }

TColor GetCouleurFondSaisie(bool ADesactiveOuLectureSeule) {
  if (ADesactiveOuLectureSeule) return EstModeSombre() ? Gris(7) : Gris(2);
  return EstModeSombre() ? clBlack : clWhite;
}

TColor GetCouleurBordureSaisie() { return EstModeSombre() ? Gris(1) : Gris(7); }
TColor GetCouleurBordure() { return EstModeSombre() ? clWhite : Gris(5); }

TColor GetCouleurTexte(bool AActif) {
  if (AActif) return EstModeSombre() ? clWhite : clWindowText;
  return EstModeSombre() ? RGB(0x80, 0x80, 0x80) : Gris(7);
}

TColor GetCouleurPictogramme(bool AActif) {
  if (AActif) return EstModeSombre() ? clWhite : Gris(8);
  return EstModeSombre() ? Gris(7) : Gris(5);
}

TColor GetCouleurLien() { return EstModeSombre() ? RGB(0x58, 0x89, 0xEF) : RGB(0x14, 0x52, 0xD2); }

// The condition groups as (APale or dark mode), here and in the icon colours below; APale thus
// makes no difference in dark mode.
TColor GetCouleurGrisee(bool APale) { return APale || EstModeSombre() ? Gris(4) : Gris(7); }

// The icon colours: dark mode always takes the pale variant.
TColor GetCouleurOrange(bool APale) { return APale || EstModeSombre() ? RGB(0xFF, 0x7F, 0x50) : RGB(0xFF, 0xA5, 0x00); }
TColor GetCouleurRouge(bool APale) { return APale || EstModeSombre() ? RGB(0xF5, 0x8B, 0x91) : RGB(0xDC, 0x00, 0x1E); }
TColor GetCouleurVerte(bool APale) { return APale || EstModeSombre() ? RGB(0xC0, 0xDC, 0xC0) : RGB(0x00, 0x80, 0x00); }
TColor GetCouleurBleue(bool APale) { return APale || EstModeSombre() ? RGB(0x87, 0xCE, 0xFA) : RGB(0x00, 0x00, 0xFF); }
TColor GetCouleurBleuClair(bool APale) { return APale || EstModeSombre() ? RGB(0xAD, 0xD8, 0xE6) : RGB(0x0E, 0x78, 0xD5); }

TColor GetCouleurSurlignage() { return RGB(0x01, 0x75, 0xE4); }
TColor GetCouleurTexteSurligne() { return clHighlightText; }
TColor GetCouleurFondMenu() { return RGB(0xF9, 0xF9, 0xF9); }

std::vector<TJeuxCouleurs> ListeJeuxCouleurs() {
  // Built once, at the first call, and copied to each caller. The order counts: JeuCouleursNeutre
  // takes entry 1, and DescriptionCouleur stops at the first match.
  static const std::vector<TJeuxCouleurs> jeux = {
      {RGB(0xC7, 0xC7, 0xC7), RGB(0xB3, 0xB3, 0xB3), RGB(0x73, 0x73, 0x73), RGB(0x55, 0x55, 0x55), u"GRIS"},
      {RGB(0xE2, 0xE2, 0xE2), RGB(0xD9, 0xDB, 0xDC), RGB(0x6B, 0x6E, 0x77), RGB(0x4B, 0x4B, 0x4B), u"NEUTRE"},
      {RGB(0xED, 0xD5, 0xDB), RGB(0xF8, 0xC2, 0xCD), RGB(0xB9, 0x33, 0x5F), RGB(0x91, 0x1C, 0x42),
       Res(QLJeuxCouleurs_RS_Framboise)},
      {RGB(0xF1, 0xD7, 0xD9), RGB(0xFF, 0xB5, 0xB9), RGB(0xC2, 0x3B, 0x44), RGB(0x97, 0x20, 0x28),
       Res(QLJeuxCouleurs_RS_Fraise)},
      {RGB(0xEE, 0xD7, 0xCC), RGB(0xFA, 0xB9, 0x9D), RGB(0xD0, 0x57, 0x22), RGB(0xAC, 0x40, 0x11),
       Res(QLJeuxCouleurs_RS_Citrouille)},
      {RGB(0xF1, 0xDB, 0xBD), RGB(0xFF, 0xCA, 0x80), RGB(0xE1, 0x84, 0x00), RGB(0xB9, 0x61, 0x03),
       Res(QLJeuxCouleurs_RS_Mandarine)},
      {RGB(0xEA, 0xD7, 0xE3), RGB(0xE4, 0xC1, 0xD8), RGB(0x9D, 0x44, 0x7F), RGB(0x6B, 0x17, 0x4E),
       Res(QLJeuxCouleurs_RS_Mure)},
      {RGB(0xE9, 0xDF, 0xEE), RGB(0xDC, 0xC5, 0xF7), RGB(0x88, 0x55, 0xA3), RGB(0x6A, 0x32, 0x88),
       Res(QLJeuxCouleurs_RS_Lavande)},
      {RGB(0xDC, 0xD9, 0xED), RGB(0xC8, 0xBA, 0xF6), RGB(0x70, 0x5C, 0xB1), RGB(0x49, 0x35, 0x8C),
       Res(QLJeuxCouleurs_RS_Prune)},
      {RGB(0xDA, 0xE5, 0xF2), RGB(0xB5, 0xD6, 0xF9), RGB(0x32, 0x73, 0xB5), RGB(0x11, 0x4B, 0x88),
       Res(QLJeuxCouleurs_RS_Bleu)},
      {RGB(0xDA, 0xE5, 0xF2), RGB(0xAA, 0xE0, 0xF0), RGB(0x02, 0x81, 0xA6), RGB(0x04, 0x5F, 0x79),
       Res(QLJeuxCouleurs_RS_BleuOcean)},
      {RGB(0xD4, 0xE9, 0xE9), RGB(0x9E, 0xDE, 0xDC), RGB(0x15, 0x87, 0x86), RGB(0x09, 0x66, 0x65),
       Res(QLJeuxCouleurs_RS_BleuCanard)},
      {RGB(0xD1, 0xE9, 0xDA), RGB(0xA1, 0xE5, 0xC6), RGB(0x0A, 0x9B, 0x6A), RGB(0x05, 0x7C, 0x54),
       Res(QLJeuxCouleurs_RS_Emeraude)},
      {RGB(0xDB, 0xE4, 0xC8), RGB(0xCD, 0xE8, 0x93), RGB(0x69, 0x9A, 0x00), RGB(0x54, 0x7A, 0x04),
       Res(QLJeuxCouleurs_RS_Feuille)},
      {RGB(0xE4, 0xDA, 0xDD), RGB(0xCC, 0xBE, 0xC2), RGB(0x87, 0x73, 0x79), RGB(0x6F, 0x59, 0x60),
       Res(QLJeuxCouleurs_RS_Taupe)},
      {RGB(0xE2, 0xDC, 0xCD), RGB(0xDE, 0xCB, 0x95), RGB(0x93, 0x7A, 0x33), RGB(0x7A, 0x63, 0x21),
       Res(QLJeuxCouleurs_RS_Chocolat)},
      {RGB(0xD3, 0x9F, 0x27), RGB(0xB5, 0x8E, 0x33), RGB(0x7A, 0x5C, 0x0D), RGB(0x7A, 0x5C, 0x0D),
       Res(QLJeuxCouleurs_RS_Orvik)},
  };
  return jeux;
}

const TJeuxCouleurs& JeuCouleursNeutre() {
  // A copy of its own, because the list returned is a temporary and a reference into it would
  // dangle.
  static const TJeuxCouleurs neutre = ListeJeuxCouleurs()[1];
  return neutre;
}

// Palettes are searched before the greys, and the first match wins: RGB(0xDA, 0xE5, 0xF2) belongs
// to both Bleu and BleuOcean and is reported as Bleu. A colour found nowhere gives its
// ColorToString text with nothing named after it.
String DescriptionCouleur(TColor ACouleur) {
  String correspondance;
  for (const TJeuxCouleurs& j : ListeJeuxCouleurs()) {
    const std::pair<TColor, const char16_t*> teintes[] = {
        {j.CouleurClaire, u"Claire"}, {j.CouleurMoyen, u"Moyen"}, {j.CouleurFoncee, u"Fonce"}, {j.CouleurSombre, u"Sombre"}};
    for (const auto& [c, libelle] : teintes)
      if (c == ACouleur) {
        correspondance = Format(u"[JC%s] %s", {j.Nom, String(libelle)});
        break;
      }
    // The break above leaves only the loop over the shades; this one ends the search through the
    // palettes.
    if (!correspondance.empty()) break;
  }
  if (correspondance.empty()) {
    const std::pair<int, const char16_t*> gris[] = {
        {0, u"Light"}, {1, u"Legere"}, {2, u"Legere2"}, {4, u"Moyen1"}, {5, u"Moyen2"}};
    for (const auto& [i, libelle] : gris)
      if (Gris(i) == ACouleur) {
        correspondance = Format(u"[JC%s] %s", {String(u"Neutre"), String(libelle)});
        break;
      }
  }
  return Format(u"%s %s", {ColorToString(ACouleur), correspondance});
}

// The order of the tests is the priority, and ACouleurs must be filled by the same indexes.
// Pressed beats everything; a hovered cell that is both fixed and row-selected takes 0, and the
// same cell without hover takes 4. Entry 7 serves a cell with none of these states.
TColor CouleurSelonEtatCellule(TGridDrawState AEtat, const TypeCouleursEtatsCellule& ACouleurs) {
  const bool survol = AEtat.Contient(gdHotTrack);
  if (AEtat.Contient(gdPressed)) return ACouleurs[8];
  if (survol && AEtat.Contient(gdFixed)) return ACouleurs[0];
  if (survol && AEtat.Contient(gdRowSelected)) return ACouleurs[1];
  if (survol && AEtat.Contient(gdFocused)) return ACouleurs[2];
  if (survol) return ACouleurs[3];
  if (AEtat.Contient(gdFixed)) return ACouleurs[4];
  if (AEtat.Contient(gdRowSelected)) return ACouleurs[5];
  if (AEtat.Contient(gdFocused)) return ACouleurs[6];
  return ACouleurs[7];
}

// ---------------------------------------------------------------------------

String NomPolice(TypeFontName AType) {
  switch (AType) {
    case TypeFontName::fontDefault: return u"Arial";
    case TypeFontName::fontSmall: return u"Small Fonts";
    case TypeFontName::fontChasseFixe: return u"Courier New";
  }
  // Reached only by a value outside the enumeration.
  return u"Arial";
}

namespace {
// Offsets of the font-size levels 0 to 3; the level stays 0.
constexpr int32_t KDecalagesNiveaux[4] = {0, 1, 2, 3};
// Index into KDecalagesNiveaux, so it must stay between 0 and 3; InitialiserPoliceAuNiveau uses it
// without clamping.
constexpr int32_t KNiveauTaillePolice = 0;
} // namespace

void InitialiserPolice(TFont* APolice, TFontStyles AStyle, int32_t ATaille, TColor ACouleur) {
  if (!APolice) return;
  APolice->SetName(u"Arial");
  APolice->SetSize(ATaille);
  APolice->SetStyle(AStyle);
  APolice->SetColor(ACouleur);
  APolice->SetCharset(DEFAULT_CHARSET);
}

void InitialiserPoliceStandard(TFont* APolice) { InitialiserPolice(APolice, {}, 8, GetCouleurTexte(true)); }

void InitialiserPoliceGras(TFont* APolice, TColor ACouleur) {
  // clWindowText stands for the default here: it becomes white in dark mode, while any other
  // colour is kept as given.
  InitialiserPolice(APolice, {fsBold}, 8, ACouleur == clWindowText ? GetCouleurTexte(true) : ACouleur);
}

void InitialiserPoliceMoyenne(TFont* APolice) { InitialiserPolice(APolice, {}, 9, clWindowText); }

void InitialiserPoliceAuNiveau(TFont* APolice) {
  InitialiserPolice(APolice, {}, 8 + KDecalagesNiveaux[KNiveauTaillePolice], GetCouleurTexte(true));
}

int32_t GetNiveauTaillePolice() { return KNiveauTaillePolice; }

// The level is clamped, so any integer is accepted: fontSmall at level 5 counts as level 3 and
// gives 7 + 3 = 10, and a negative level gives the base size.
int32_t GetTaillePolice(int32_t ANiveau, TypeFontName AType) {
  const int32_t base = AType == TypeFontName::fontSmall ? 7 : 8;
  return base + KDecalagesNiveaux[size_t(std::clamp(ANiveau, 0, 3))];
}

// ---------------------------------------------------------------------------

int32_t GetDPICourant() {
  // The main form's DPI comes first; before that form exists the screen's is used, and without a
  // Screen object the system value.
  if (Application)
    if (TCustomForm* f = Application->MainForm()) return f->CurrentPPI();
  return Screen ? Screen->PixelsPerInch() : PixelsParPouceEcran();
}

bool EstDPIEleve() { return GetDPICourant() > 96; }

// 15 at 120 dpi gives 1800 / 96 = 18.75, hence 18, and -15 gives -18. The product goes through
// unsigned because overflow of a signed one is undefined in C++.
int32_t ValeurPourDPI(int32_t AValeur, int32_t ADpi) {
  // A 32-bit product that wraps, truncated towards zero: the integer
  // quotient, exactly what a floating one truncates to (a whole 32-bit
  // product over 96 is never within rounding of the next integer).
  const int32_t produit = int32_t(uint32_t(AValeur) * uint32_t(ADpi));
  return produit / 96;
}

int32_t ValeurAuDPI(int32_t AValeur) { return ValeurPourDPI(AValeur, GetDPICourant()); }

// Follows the real height of the standard font rather than the DPI ratio: if "0" measures 21
// pixels, a value of 5 becomes 5 * 1.5 = 7.5, hence 7. At 96 dpi or less the value comes back
// unchanged.
int32_t ValeurSelonPolice(int32_t AValeur) {
  if (!EstDPIEleve()) return AValeur;
  TFont police;
  InitialiserPoliceStandard(&police);
  const int32_t h = GetTailleTexteAuDPI(&police, u"0", GetDPICourant()).cy;
  return int32_t(std::trunc(AValeur * (h / 14.0)));
}

int32_t GetHauteurChampSaisie() { return ValeurAuDPI(20); }

int32_t GetHauteurCocheMenu() {
  // The menu check mark of the original platform: 15 pixels at 96 dpi.
  return ValeurPourDPI(15, GetDPICourant());
}

TypeDimensionsAuDPI TypeDimensionsAuDPI::Create(TControl* AControle) {
  TypeDimensionsAuDPI d;
  d.Controle = AControle;
  // Without a control 96 is recorded, but the getters then return the stored sizes unscaled.
  const int32_t ppp = AControle ? AControle->CurrentPPI() : 96;
  d.DPILargeur = ppp;
  d.DPIHauteur = ppp;
  return d;
}

// The control and recorded DPIs stay; a size of 0 reads as 0 at any DPI.
void TypeDimensionsAuDPI::Vider() {
  Largeur = 0;
  Hauteur = 0;
}

namespace {
bool EnConception(const TControl* AControle) {
  return AControle && AControle->ComponentState().Contient(csDesigning);
}
int32_t LireAuDPI(const TControl* AControle, int32_t AValeur, int32_t ADpi) {
  // A recorded DPI of 0 marks a size to be returned as stored, and this test also keeps it out of
  // the division. In the designer sizes are never converted.
  if (EnConception(AControle) || !AControle || ADpi == 0) return AValeur;
  // A width of 100 set at 96 dpi reads as 14400 / 96 = 150 once the control is at 144.
  const int32_t produit = int32_t(uint32_t(AControle->CurrentPPI()) * uint32_t(AValeur));
  return int32_t(std::trunc(double(produit) / ADpi));
}
} // namespace

void TypeDimensionsAuDPI::SetLargeur(int32_t A) {
  Largeur = A;
  // Width and height each keep their own DPI, since one can be set again after the control has
  // changed DPI without the other. Storing a new size without its DPI would make the getter scale
  // it from the old one.
  DPILargeur = EnConception(Controle) || !Controle ? 0 : Controle->CurrentPPI();
}

void TypeDimensionsAuDPI::SetHauteur(int32_t A) {
  Hauteur = A;
  DPIHauteur = EnConception(Controle) || !Controle ? 0 : Controle->CurrentPPI();
}

int32_t TypeDimensionsAuDPI::GetLargeur() const { return LireAuDPI(Controle, Largeur, DPILargeur); }
int32_t TypeDimensionsAuDPI::GetHauteur() const { return LireAuDPI(Controle, Hauteur, DPIHauteur); }

// ---------------------------------------------------------------------------

void InitialiserStyleControle(TWinControl* AControle, TStyleElements AElements) {
  if (!AControle) return;
  TControlStyle style = AControle->ControlStyle();
  style.Exclure(csParentBackground);
  AControle->SetControlStyle(style);
  // Turned off first, so that a double-buffered parent does not impose its setting on the control.
  AControle->SetParentDoubleBuffered(false);
  AControle->SetDoubleBuffered(false);
  AControle->SetStyleElements(AElements);
}

void InitialiserControleSaisie(TWinControl* AControle, TStyleElements AElements) {
  if (!AControle) return;
  InitialiserStyleControle(AControle, AElements);
  // Keeps the position and sets a size in plain pixels, with no DPI scaling here.
  AControle->SetBounds(AControle->Left(), AControle->Top(), 60, 20);
}

void InitialiserBoutonSkin(TWinControl* AControle) {
  if (!AControle) return;
  InitialiserStyleControle(AControle, {seClient, seBorder});
  AControle->SetBounds(AControle->Left(), AControle->Top(), 69, 22);
}

void InitialiserFicheSkin(TCustomForm* AForme) {
  if (!AForme) return;
  AForme->SetColor(GetCouleurFond());
  // Themes are always active here (the skin paints every window); only the
  // restriction of the non-client area drops them.
  TStyleElements cible{seBorder};
  bool recreer = false;
  if (RestrictionsApiWindows.SansThemeZoneNCFenetres) {
    cible = {};
    // Must be read before InitialiserStyleControle replaces the set, or it would always be found
    // empty and the window never recreated.
    recreer = !AForme->StyleElements().EstVide();
  }
  InitialiserStyleControle(AForme, cible);
  // A form whose window handle does not exist yet has nothing to recreate.
  if (recreer && AForme->HandleAllocated()) AForme->RecreateWnd();
  AForme->SetPixelsPerInch(96);
  InitialiserPoliceStandard(AForme->Font());
  // Must follow InitialiserPoliceStandard, whose SetSize would override it. A negative height is
  // the character height in pixels: 8 points at 96 dpi are 8 * 96 / 72 = 10.67, rounded to 11.
  AForme->Font()->SetHeight(-11);
}

} // namespace Quorlin
