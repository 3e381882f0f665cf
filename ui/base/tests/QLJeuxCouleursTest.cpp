/*
 * Checks the values that give the interface its look: sizes scaled by DPI, role colours in light
 * and dark mode, named colour sets, cell colours, fonts, and the preparation of controls and
 * forms. Some tests loop over a table of cases; others take one object through ordered changes,
 * where a later expectation relies on the state left by the earlier calls. The dark mode option
 * and the DPI are state shared with the functions tested, and a test changes them with Sombre and
 * FixerDPI between calls. The same call must then give a new result, with nothing to refresh in
 * between.
 */
#include "foundation/OptionsLibrairies.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLJeuxCouleursContrastes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace QuorlinTest::QLJeuxCouleursTest {

using namespace Quorlin;

class JeuxCouleurs : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
  }
  // The option outlives the fixture, so it is reset here too; otherwise a test ending in dark mode
  // would pass it on to tests of other fixtures.
  void TearDown() override {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    TEssaiIhm::TearDown();
  }
  static void Sombre(bool A) { OptionsLibrairies.GestionThemesVCL.ModeSombre = A; }
};

TEST_F(JeuxCouleurs, ValeursAuDPITronquees) {
  struct TCas {
    int32_t Dpi;
    int32_t Valeur;
    int32_t Attendu;
  };
  // Scaling is Valeur * Dpi / 96, cut toward zero: 13 at 144 DPI is 19.5 and gives 19, and -5 at
  // 120 DPI is -6.25 and gives -6, where rounding down would give -7.
  const TCas cas[] = {{96, 0, 0},    {96, 7, 7},    {96, -7, -7},  {120, 1, 1},   {120, 3, 3},  {120, 5, 6},
                      {120, 20, 25}, {120, -5, -6}, {120, -1, -1}, {144, 3, 4},   {144, 1, 1},  {144, 13, 19}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Valeur << "@" << c.Dpi);
    FixerDPI(c.Dpi);
    EXPECT_EQ(ValeurAuDPI(c.Valeur), c.Attendu);
    // The variant that is handed the DPI must agree with the one that reads the current DPI.
    EXPECT_EQ(ValeurPourDPI(c.Valeur, c.Dpi), c.Attendu);
  }
  FixerDPI(120);
  EXPECT_TRUE(EstDPIEleve());
  EXPECT_EQ(GetHauteurChampSaisie(), 25);
  FixerDPI(96);
  EXPECT_FALSE(EstDPIEleve());
}

TEST_F(JeuxCouleurs, DPICourantDeLaFichePrincipaleSinonDeLEcran) {
  FixerDPI(120);
  EXPECT_EQ(GetDPICourant(), 120);
  auto* principale = Nouveau<TForm>(nullptr);
  Application->SetMainForm(principale);
  // Once a main form is set its own PPI decides, and no longer the value fixed above.
  EXPECT_EQ(GetDPICourant(), principale->CurrentPPI());
  // Application outlives the test, so the form must not stay registered as its main form.
  Application->SetMainForm(nullptr);
}

TEST_F(JeuxCouleurs, CouleursDeRoleClairesEtSombres) {
  struct TCas {
    const char* Nom;
    // Getters that take a flag are wrapped in a lambda with the flag fixed, so that one loop can
    // call them all.
    std::function<TColor()> Getter;
    TColor Clair;
    TColor SombreAttendu;
  };
  const TCas cas[] = {
      {"Fond", GetCouleurFond, RGB(0xF8, 0xF8, 0xF8), clBlack},
      {"FondFenetre", GetCouleurFondFenetre, clWhite, RGB(0x6B, 0x6E, 0x77)},
      {"FondSaisie(desactive)", [] { return GetCouleurFondSaisie(true); }, RGB(0xED, 0xED, 0xED), RGB(0x6B, 0x6E, 0x77)},
      {"FondSaisie", [] { return GetCouleurFondSaisie(false); }, clWhite, clBlack},
      {"BordureSaisie", GetCouleurBordureSaisie, RGB(0x6B, 0x6E, 0x77), RGB(0xF6, 0xF6, 0xF6)},
      {"Bordure", GetCouleurBordure, RGB(0xC5, 0xC5, 0xC5), clWhite},
      {"Texte(actif)", [] { return GetCouleurTexte(true); }, clWindowText, clWhite},
      {"Texte(inactif)", [] { return GetCouleurTexte(false); }, RGB(0x6B, 0x6E, 0x77), RGB(0x80, 0x80, 0x80)},
      {"Pictogramme(actif)", [] { return GetCouleurPictogramme(true); }, RGB(0x4B, 0x4B, 0x4B), clWhite},
      {"Pictogramme(inactif)", [] { return GetCouleurPictogramme(false); }, RGB(0xC5, 0xC5, 0xC5), RGB(0x6B, 0x6E, 0x77)},
      {"Grisee", [] { return GetCouleurGrisee(false); }, RGB(0x6B, 0x6E, 0x77), RGB(0xD9, 0xDB, 0xDC)},
      {"Rouge", [] { return GetCouleurRouge(false); }, RGB(0xDC, 0x00, 0x1E), RGB(0xF5, 0x8B, 0x91)},
      {"Rouge(pale)", [] { return GetCouleurRouge(true); }, RGB(0xF5, 0x8B, 0x91), RGB(0xF5, 0x8B, 0x91)},
      {"Orange", [] { return GetCouleurOrange(false); }, RGB(0xFF, 0xA5, 0x00), RGB(0xFF, 0x7F, 0x50)},
      {"Verte", [] { return GetCouleurVerte(false); }, RGB(0x00, 0x80, 0x00), RGB(0xC0, 0xDC, 0xC0)},
      {"Bleue", [] { return GetCouleurBleue(false); }, RGB(0x00, 0x00, 0xFF), RGB(0x87, 0xCE, 0xFA)},
      {"BleuClair", [] { return GetCouleurBleuClair(false); }, RGB(0x0E, 0x78, 0xD5), RGB(0xAD, 0xD8, 0xE6)},
      {"Lien", GetCouleurLien, RGB(0x14, 0x52, 0xD2), RGB(0x58, 0x89, 0xEF)},
      {"Surlignage", GetCouleurSurlignage, RGB(0x01, 0x75, 0xE4), RGB(0x01, 0x75, 0xE4)},
      {"TexteSurligne", GetCouleurTexteSurligne, clHighlightText, clHighlightText},
      {"FondMenu", GetCouleurFondMenu, RGB(0xF9, 0xF9, 0xF9), RGB(0xF9, 0xF9, 0xF9)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The option is read at every call: no colour is kept from before.
    Sombre(false);
    EXPECT_EQ(c.Getter(), c.Clair);
    Sombre(true);
    EXPECT_EQ(c.Getter(), c.SombreAttendu);
  }
}

TEST_F(JeuxCouleurs, JeuxStandardEtContrastes) {
  const std::vector<TJeuxCouleurs> jeux = ListeJeuxCouleurs();
  // An assertion rather than an expectation: with a shorter list the indexes below would read past
  // its end.
  ASSERT_EQ(jeux.size(), 17u);
  EXPECT_EQ(jeux[0].Nom, u"GRIS");
  EXPECT_EQ(jeux[1].Nom, u"NEUTRE");
  EXPECT_EQ(jeux[6].Nom, u"Mûre");
  EXPECT_EQ(jeux[10].CouleurFoncee, RGB(0x02, 0x81, 0xA6));
  EXPECT_EQ(jeux[16].Nom, u"ORVIK");
  EXPECT_EQ(jeux[1].Couleur(TypeEnumFlagCouleurs::fcFoncee), RGB(0x6B, 0x6E, 0x77));
  const std::vector<TJeuxCouleurs>& contrastes = ListeJeuxCouleursContrastes();
  ASSERT_EQ(contrastes.size(), 7u);
  EXPECT_EQ(contrastes[6].Nom, u"Thème Varnelle");
  EXPECT_EQ(contrastes[0].CouleurMoyen, RGB(0xB9, 0x33, 0x5F));
}

TEST_F(JeuxCouleurs, DescriptionDUneCouleur) {
  struct TCas {
    TColor Couleur;
    const char16_t* Attendu;
  };
  // The hexadecimal text puts blue first and red last: red FF, green B5, blue B9 reads $00B9B5FF.
  // A colour found in no set keeps the trailing space with nothing after it.
  const TCas cas[] = {
      {RGB(0xFF, 0xB5, 0xB9), u"$00B9B5FF [JCFraise] Moyen"},
      {RGB(0xB9, 0x33, 0x5F), u"$005F33B9 [JCFramboise] Fonce"},
      {RGB(0xED, 0xED, 0xED), u"$00EDEDED [JCNeutre] Legere2"},
      // The light tint of NEUTRE is found before the grey scale.
      {RGB(0xE2, 0xE2, 0xE2), u"$00E2E2E2 [JCNEUTRE] Claire"},
      {RGB(0x12, 0x34, 0x56), u"$00563412 "},
      {clBlack, u"clBlack "},
      // A system colour never matches.
      {clWindowText, u"clWindowText "},
  };
  for (const TCas& c : cas) EXPECT_EQ(DescriptionCouleur(c.Couleur), c.Attendu);
}

TEST_F(JeuxCouleurs, CouleurDUneCelluleSelonSonEtat) {
  TypeCouleursEtatsCellule couleurs;
  // Each entry holds its own index, so the colour returned tells directly which slot was chosen.
  for (int i = 0; i < 9; ++i) couleurs[size_t(i)] = i;
  struct TCas {
    TGridDrawState Etat;
    TColor Attendu;
  };
  // The fullest match wins: hot, row selected and focused gives 1, although slots 2, 3, 5 and 6
  // would fit part of that state. gdSelected alone counts for nothing and falls to the default, 7.
  const TCas cas[] = {
      {{gdPressed, gdFixed}, 8}, {{gdHotTrack, gdFixed, gdRowSelected}, 0}, {{gdHotTrack, gdRowSelected, gdFocused}, 1},
      {{gdHotTrack, gdFocused}, 2}, {{gdHotTrack}, 3}, {{gdFixed, gdRowSelected}, 4}, {{gdRowSelected, gdFocused}, 5},
      {{gdFocused}, 6}, {{}, 7}, {{gdSelected}, 7}};
  for (const TCas& c : cas) EXPECT_EQ(CouleurSelonEtatCellule(c.Etat, couleurs), c.Attendu);
}

TEST_F(JeuxCouleurs, PolicesDeLInterface) {
  // A null font must be accepted; the test only needs the call to return.
  InitialiserPolice(nullptr, {fsBold}, 8, clRed);
  TFont f;
  InitialiserPoliceStandard(&f);
  EXPECT_EQ(f.Name(), u"Arial");
  EXPECT_EQ(f.Size(), 8);
  // 8 points at 96 DPI are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign means
  // character height without the internal leading.
  EXPECT_EQ(f.Height(), -11);
  EXPECT_TRUE(f.Style().EstVide());
  EXPECT_EQ(f.Color(), clWindowText);
  Sombre(true);
  // In dark mode clWindowText is replaced by white, while an explicit colour such as clRed is
  // kept.
  InitialiserPoliceGras(&f, clWindowText);
  EXPECT_EQ(f.Color(), clWhite);
  EXPECT_TRUE(f.Style().Contient(fsBold));
  InitialiserPoliceGras(&f, clRed);
  EXPECT_EQ(f.Color(), clRed);
  InitialiserPoliceMoyenne(&f);
  EXPECT_EQ(f.Size(), 9);
  // Dark mode is still on here, yet this function leaves the system text colour as it is.
  EXPECT_EQ(f.Color(), clWindowText);
  EXPECT_EQ(GetNiveauTaillePolice(), 0);
  EXPECT_EQ(GetTaillePolice(0, TypeFontName::fontSmall), 7);
  EXPECT_EQ(GetTaillePolice(2, TypeFontName::fontChasseFixe), 10);
  EXPECT_EQ(NomPolice(TypeFontName::fontChasseFixe), u"Courier New");
}

TEST_F(JeuxCouleurs, ValeurSelonLaHauteurReelleDeLaPolice) {
  EXPECT_EQ(ValeurSelonPolice(42), 42);
  FixerDPI(144);
  TFont f;
  InitialiserPoliceStandard(&f);
  // The height is measured because it depends on the font rendering. With a height of 21, for
  // example, 42 would become 42 * 1.5 = 63.
  const int32_t h = GetTailleTexteAuDPI(&f, u"0", 144).cy;
  // Above 14 the factor exceeds 1, so a function that returned 42 unchanged could not pass.
  EXPECT_GT(h, 14);
  // The quotient first, then the product, truncated.
  EXPECT_EQ(ValeurSelonPolice(42), int32_t(std::trunc(42 * (h / 14.0))));
}

TEST_F(JeuxCouleurs, DimensionsGardeesAvecLeurDPI) {
  auto* forme = Nouveau<TForm>(nullptr);
  TypeDimensionsAuDPI d = TypeDimensionsAuDPI::Create(forme);
  EXPECT_EQ(d.DPILargeur, 96);
  d.SetLargeur(100);
  d.SetHauteur(33);
  EXPECT_EQ(d.GetLargeur(), 100);
  // The sizes were stored at 96 DPI and are converted when read: 100 gives 150, and 33 gives 49.5,
  // cut to 49.
  FixerDPI(144);
  EXPECT_EQ(d.GetLargeur(), 150);
  EXPECT_EQ(d.GetHauteur(), 49);
  d.Vider();
  EXPECT_EQ(d.GetLargeur(), 0);
  // While designing: as stored.
  forme->SetDesigning(true);
  // In design mode no DPI is recorded with the width, so 80 comes back unscaled although the
  // current DPI is 144.
  d.SetLargeur(80);
  EXPECT_EQ(d.DPILargeur, 0);
  EXPECT_EQ(d.GetLargeur(), 80);
}

TEST_F(JeuxCouleurs, PreparationDesControlesEtDesFiches) {
  InitialiserControleSaisie(nullptr, {});
  auto* forme = Nouveau<TForm>(nullptr);
  auto* saisie = Nouveau<TWinControl>(forme);
  saisie->SetBounds(7, 8, 100, 100);
  saisie->SetControlStyle({csParentBackground, csClickEvents});
  InitialiserControleSaisie(saisie, {seBorder});
  // The position is kept and only the size is replaced.
  EXPECT_EQ(saisie->BoundsRect(), Bounds(7, 8, 60, 20));
  EXPECT_FALSE(saisie->ControlStyle().Contient(csParentBackground));
  EXPECT_TRUE(saisie->ControlStyle().Contient(csClickEvents));
  EXPECT_EQ(saisie->StyleElements(), TStyleElements{seBorder});
  EXPECT_FALSE(saisie->DoubleBuffered());
  EXPECT_FALSE(saisie->ParentDoubleBuffered());
  InitialiserBoutonSkin(saisie);
  EXPECT_EQ(saisie->BoundsRect(), Bounds(7, 8, 69, 22));
  // The button's elements replace the {seBorder} set by the earlier call.
  EXPECT_EQ(saisie->StyleElements(), (TStyleElements{seClient, seBorder}));

  // Set away from 96 first, so that the 96 expected below can only come from the preparation.
  forme->SetPixelsPerInch(144);
  Sombre(true);
  InitialiserFicheSkin(forme);
  EXPECT_EQ(forme->Color(), clBlack);
  EXPECT_EQ(forme->StyleElements(), TStyleElements{seBorder});
  EXPECT_EQ(forme->PixelsPerInch(), 96);
  EXPECT_EQ(forme->Font()->Name(), u"Arial");
  EXPECT_EQ(forme->Font()->Height(), -11);
  EXPECT_EQ(forme->Font()->Color(), clWhite);
  // Without themes in the non-client area the form drops every element and
  // its window is made again.
  forme->HandleNeeded();
  const HWND avant = forme->Handle();
  RestrictionsApiWindows.SansThemeZoneNCFenetres = true;
  InitialiserFicheSkin(forme);
  // Restored before the checks, since the flag is global and would otherwise reach later tests.
  RestrictionsApiWindows.SansThemeZoneNCFenetres = false;
  EXPECT_TRUE(forme->StyleElements().EstVide());
  EXPECT_NE(forme->Handle(), avant);
}

} // namespace QuorlinTest::QLJeuxCouleursTest
