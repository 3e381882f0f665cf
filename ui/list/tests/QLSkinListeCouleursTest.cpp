// The grid's colours from the "NEUTRE" set, light and dark: backgrounds by
// cell state, the selection with and without the focus, totals, levels and
// adapted text colours.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/GrilleEssai.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeCouleursTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;
using E = TOrvikDrawState;

// Checks colours by calling the grid's colour methods directly and comparing the values they
// return, without painting. Most tests go through Appliquer, which sets the light or dark mode
// shared by the whole program, loads the set into the grid and then plants a selection colour of
// its own; it has to run again after each change of mode.
class QLSkinListeCouleurs : public TEssaiGrille {
protected:
  // The mode is global and outlives the fixture, so it is put back to light here, before the base
  // class cleans up; otherwise a test ending in dark, as TextesAdaptes does, would pass it on to
  // the next one.
  void TearDown() override {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    TEssaiGrille::TearDown();
  }
  void Appliquer(bool ASombre) {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = ASombre;
    FGrille->AppliquerJeuCouleurs(JeuCouleursNeutre());
    // Written after the set is applied, with a value that no other expected colour shares, so a
    // match can come only from the selection.
    FGrille->FCouleurSelection = RGB(1, 2, 3);
  }
};

TEST_F(QLSkinListeCouleurs, FondsParEtat) {
  struct TCas {
    TListOrvikDrawState Etat;
    TColor Clair, Sombre;
  };
  const TColor selection = RGB(1, 2, 3);
  // Together the rows fix the precedence: selected, deactivated, not editable, alternate, fixed,
  // then plain. For example gdAlternate1 alone gives 0xF8 in light, but 0xE2 once gdNotEditable
  // joins it. Not editable has two shades: 0xE2 with gdAlternate1 or gdFixed, 0xED with
  // gdAlternate2 or alone.
  const TCas cas[] = {
      {{E::gdNotEditable, E::gdAlternate1}, RGB(0xE2, 0xE2, 0xE2), RGB(0x4B, 0x4B, 0x4B)},
      {{E::gdNotEditable, E::gdAlternate2}, RGB(0xED, 0xED, 0xED), RGB(0x6B, 0x6E, 0x77)},
      {{E::gdNotEditable, E::gdFixed}, RGB(0xE2, 0xE2, 0xE2), RGB(0x4B, 0x4B, 0x4B)},
      {{E::gdNotEditable}, RGB(0xED, 0xED, 0xED), RGB(0x6B, 0x6E, 0x77)},
      {{E::gdAlternate1}, RGB(0xF8, 0xF8, 0xF8), RGB(0x9C, 0x9C, 0x9C)},
      {{E::gdAlternate2}, RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0)},
      {{E::gdFixed}, RGB(0xE2, 0xE2, 0xE2), RGB(0x4B, 0x4B, 0x4B)},
      {{}, RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0)},
      {{E::gdDeactivate}, RGB(0x94, 0x94, 0x94), RGB(0xC5, 0xC5, 0xC5)},
      // An alternate row that is also fixed takes the alternate colour.
      {{E::gdAlternate1, E::gdFixed}, RGB(0xF8, 0xF8, 0xF8), RGB(0x9C, 0x9C, 0x9C)},
      {{E::gdNotEditable, E::gdAlternate1, E::gdFixed}, RGB(0xE2, 0xE2, 0xE2), RGB(0x4B, 0x4B, 0x4B)},
      // Deactivated wins over every bit but the selection.
      {{E::gdDeactivate, E::gdNotEditable, E::gdAlternate1, E::gdFixed}, RGB(0x94, 0x94, 0x94),
       RGB(0xC5, 0xC5, 0xC5)},
      {{E::gdSelected, E::gdDeactivate, E::gdFixed}, selection, selection},
  };
  for (bool sombre : {false, true}) {
    Appliquer(sombre);
    for (const TCas& c : cas) EXPECT_EQ(FGrille->CouleurFondEtat(c.Etat), sombre ? c.Sombre : c.Clair) << sombre;
  }
}

// Focused, the selection is the highlight colour; otherwise grey, except
// while a cell is edited in place.
TEST_F(QLSkinListeCouleurs, CouleurDeLaSelection) {
  // Appliquer is not called in this test, so the planted selection colour plays no part in the
  // results.
  const TColor gris = RGB(0x6B, 0x6E, 0x77);
  // Without a form: grey.
  TQuorlinListe* seule = Nouveau<TQuorlinListe>(static_cast<TComponent*>(nullptr));
  EXPECT_EQ(seule->CouleurSelection(), gris);
  // Created with a null owner, so the test frees it itself.
  seule->Free();
  // A second control able to take the focus, so that the form can be active while the grid is not.
  auto* autre = Nouveau<TCustomControl>(FForme);
  autre->SetParent(FForme);
  autre->SetBounds(410, 10, 50, 20);
  autre->SetTabStop(true);
  FForme->Show();
  Application->ProcessMessages();
  FForme->SetActiveControl(autre);
  EXPECT_EQ(FGrille->CouleurSelection(), gris);
  // The focus stays on the other control; only the flag changes, so the highlight comes from the
  // edit alone.
  FGrille->EditionEnCours = true;
  EXPECT_EQ(FGrille->CouleurSelection(), GetCouleurSurlignage());
  FGrille->EditionEnCours = false;
  FForme->SetActiveControl(FGrille);
  EXPECT_EQ(FGrille->CouleurSelection(), GetCouleurSurlignage());
  // The outer list's own controls count as the list.
  FForme->SetActiveControl(FListe);
  EXPECT_EQ(FGrille->CouleurSelection(), GetCouleurSurlignage());
}

TEST_F(QLSkinListeCouleurs, TotauxEtNiveaux) {
  const TColor g2 = RGB(0xED, 0xED, 0xED), g3 = RGB(0xE2, 0xE2, 0xE2), g4 = RGB(0xD9, 0xDB, 0xDC),
               g7 = RGB(0x6B, 0x6E, 0x77), g8 = RGB(0x4B, 0x4B, 0x4B);
  // The expected totals are the same in both modes, unlike the cell backgrounds.
  for (bool sombre : {false, true}) {
    SCOPED_TRACE(sombre);
    Appliquer(sombre);
    TColor fond = 0, texte = 0;
    FGrille->CouleursTotal({}, TypeTotalStyle::tsDarkTotal, fond, texte);
    EXPECT_EQ(fond, g7);
    EXPECT_EQ(texte, clWhite);
    // With the alternate bits the dark total moves from g7 to the darker g8.
    FGrille->CouleursTotal({E::gdAlternate1, E::gdAlternate2}, TypeTotalStyle::tsDarkTotal, fond, texte);
    EXPECT_EQ(fond, g8);
    FGrille->CouleursTotal({E::gdAlternate2}, TypeTotalStyle::tsAverage, fond, texte);
    EXPECT_EQ(fond, g2);
    EXPECT_EQ(texte, clBlack);
    // The selection overrides the total's style for both background and text.
    FGrille->CouleursTotal({E::gdSelected}, TypeTotalStyle::tsLightTotal, fond, texte);
    EXPECT_EQ(fond, RGB(1, 2, 3));
    EXPECT_EQ(texte, clHighlightText);
  }

  // The loop ends in dark mode, so light is applied again before the levels are checked.
  Appliquer(false);
  const TJeuxCouleurs& n = JeuCouleursNeutre();
  // Two levels: every group row in the light tint; the detail rows in the
  // colour of a cell that cannot be edited.
  EXPECT_EQ(FGrille->CouleurNiveau({}, 1, 2), g3);
  EXPECT_EQ(FGrille->CouleurNiveau({}, 2, 2), FGrille->CouleurFondEtat({E::gdNotEditable}));
  struct TCas {
    int32_t Niveau, Niveaux;
    TColor Attendu;
  };
  // The tint depends on the number of levels as well as the level: level 1 is CouleurMoyen out of
  // 4 but CouleurFoncee out of 7, and level 3 goes from g4 to CouleurClaire.
  const TCas cas[] = {{1, 4, n.CouleurMoyen},  {2, 4, n.CouleurClaire}, {3, 4, g4},
                      {4, 5, g3},              {1, 7, n.CouleurFoncee}, {2, 7, n.CouleurMoyen},
                      {3, 7, n.CouleurClaire}, {4, 7, g4},              {6, 7, g3}};
  for (const TCas& c : cas) EXPECT_EQ(FGrille->CouleurNiveau({}, c.Niveau, c.Niveaux), c.Attendu) << c.Niveau;
  // The grid's own level count stands for -1.
  FGrille->NombreNiveaux = 7;
  EXPECT_EQ(FGrille->CouleurNiveau({}, 1, -1), n.CouleurFoncee);
  EXPECT_EQ(FGrille->CouleurTexteNiveau({}, 1, 7), clWhite);
  EXPECT_EQ(FGrille->CouleurTexteNiveau({}, 1, 2), clBlack);
  EXPECT_EQ(FGrille->CouleurTexteNiveau({E::gdSelected}, 1, 2), clHighlightText);
}

TEST_F(QLSkinListeCouleurs, TextesAdaptes) {
  const TColor rouge = RGB(0xFF, 0, 0), autre = RGB(0x12, 0x34, 0x56);
  Appliquer(false);
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({E::gdSelected}, rouge), clHighlightText);
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({}, rouge), rouge);
  // clNone stands for no colour of its own and falls back to the window text.
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({}, clNone), clWindowText);
  EXPECT_EQ(FGrille->CouleurTexteTitre(), JeuCouleursNeutre().CouleurFoncee);
  EXPECT_EQ(FGrille->CouleurFond(), RGB(0xF8, 0xF8, 0xF8));

  Appliquer(true);
  // Red stays red (the dark mode's red), lighter when selected.
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({}, rouge), GetCouleurRouge(false));
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({E::gdSelected}, rouge), GetCouleurRouge(true));
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({}, clBlack), clWhite);
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({E::gdSelected}, clWindowText), clHighlightText);
  // In dark mode a colour with no special case is kept even when selected, whereas in light mode
  // the selection replaced red with the highlight text.
  EXPECT_EQ(FGrille->CouleurTexteAdaptee({E::gdSelected}, autre), autre);
  EXPECT_EQ(FGrille->CouleurTexteTitre(), clWhite);
  EXPECT_EQ(FGrille->CouleurFondTitre(), JeuCouleursNeutre().CouleurSombre);
  // In dark mode the grid's background is the black of a plain cell; in light mode it was the 0xF8
  // of gdAlternate1.
  EXPECT_EQ(FGrille->CouleurFond(), clBlack);
}

} // namespace QuorlinTest::QLSkinListeCouleursTest
