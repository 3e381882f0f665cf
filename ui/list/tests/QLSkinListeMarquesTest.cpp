// The marks the paint gives the selected rows in their leading fixed cell,
// and the hover highlight of a cell that also tints its row's leading cell.
#include "ui/list/tests/ListeVillesEssai.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeMarquesTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

class QLSkinListeMarques : public TEssaiVilles {
protected:
  void SetUp() override {
    TEssaiVilles::SetUp();
    FGrille->SetFixedCols(1);
    FGrille->SetLignesSelectionnees({2, 4});
  }
  void Repeindre() {
    FGrille->Invalidate();
    Application->ProcessMessages();
  }
  // The line at the right of the leading cell, and inside it the tint.
  TPoint Ligne(int32_t ARow) {
    const TRect r = FGrille->CellRect(0, ARow);
    return {r.Right - 1, (r.Top + r.Bottom) / 2};
  }
  TPoint Teinte(int32_t ARow) {
    const TRect r = FGrille->CellRect(0, ARow);
    return {r.Right - 4, r.Top + 2};
  }
};

// (A selected row's fixed cells are painted selected whole, so the marks
// show in cell selection.)
TEST_F(QLSkinListeMarques, CellulesSelectionneesMarqueesDansLeurCelluleDeTete) {
  struct TCas {
    const char* Nom;
    bool FixeSelectionnable, Tableur;
    bool Marques;
  };
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  for (const TCas& k : {TCas{"cellules", false, false, true}, TCas{"colonne fixe sélectionnable", true, false, false},
                        TCas{"mode tableur", false, true, false}}) {
    SCOPED_TRACE(k.Nom);
    TOrvikOptions o = FGrille->OrvikOptions();
    if (k.FixeSelectionnable) o.Inclure(TOrvikOption::AvecSelectionFixedCol);
    else o.Exclure(TOrvikOption::AvecSelectionFixedCol);
    FGrille->SetOrvikOptions(o);
    FListe->ModeTableur = k.Tableur;
    FGrille->SelectionnerCellule({1, 3});
    FGrille->SelectionnerBloc({1, 3}, {1, 4});
    Repeindre();
    const TBitmap& image = *FGrille->BitmapHorsEcran();
    const TColor selection = FGrille->CouleurSelection();
    for (int32_t row = 1; row <= 5; ++row) {
      SCOPED_TRACE(row);
      const bool attendu = k.Marques && (row == 3 || row == 4);
      // The line in the selection colour beside a tint of it.
      const TPoint l = Ligne(row), t = Teinte(row);
      EXPECT_EQ(image.Pixel(l.X, l.Y) == selection && image.Pixel(t.X, t.Y) != selection, attendu);
      if (attendu) {
        EXPECT_NE(image.Pixel(t.X, t.Y), image.Pixel(Teinte(1).X, Teinte(1).Y));
      }
    }
  }
  FListe->ModeTableur = false;
}

// A hovered cell highlighted by itself (cell selection) also tints its
// row's leading fixed cell; a row highlight covers it already.
TEST_F(QLSkinListeMarques, SurvolDUneCelluleTeinteSaCelluleDeTete) {
  FGrille->SetLignesSelectionnees({});
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  Repeindre();
  auto avant = Capturer(FGrille);
  const TRect r = FGrille->CellRect(1, 3);
  FGrille->SuivreSurvol({}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 0);
  EXPECT_EQ(FGrille->EtatSurvol & 4, 4);
  auto apres = Capturer(FGrille);
  const TPoint tete = Teinte(3), autre = Teinte(2);
  EXPECT_NE(avant->Pixel(tete.X, tete.Y), apres->Pixel(tete.X, tete.Y));
  EXPECT_EQ(avant->Pixel(autre.X, autre.Y), apres->Pixel(autre.X, autre.Y));
  FGrille->MasquerSurvol();
  EXPECT_EQ(ComparerImages(*Capturer(FGrille), *FGrille->BitmapHorsEcran()).PixelsDifferents, 0);
}

// The type-ahead over the window: the found cell framed in the selection
// colour, the typed text in a green tag beside the rows it was sought in;
// nothing found, a red tag at the top right; the text's end takes it all
// away, and the picture never holds it.
TEST_F(QLSkinListeMarques, BoiteDeLaRechercheAuClavier) {
  FGrille->SetLignesSelectionnees({});
  FListe->SetNombreTris(1);
  FListe->GetCurseurTri(1)->SetNomColonne(u"Ville");
  Repeindre();
  TaperTexte(FGrille, u"na");
  const int32_t row = LigneDe(4);  // Nantes
  ASSERT_EQ(FGrille->CandidatRecherche, (TListCoord{0, row}));
  auto ecran = Capturer(FGrille);
  const TRect cellule = FGrille->CellRect(0, row);
  const TColor selection = FGrille->CouleurSelection();
  EXPECT_EQ(ecran->Pixel((cellule.Left + cellule.Right) / 2, cellule.Top), selection);
  // The range (every row here) framed in the colour that stands out from
  // the selection's, beside a row the picture shows unframed.
  const TRect haut = FGrille->CellRect(0, FGrille->FixedRows());
  const TPoint cadre{haut.Right, (haut.Top + haut.Bottom) / 2};
  const TColor contraste = GetCouleurTexteContrastee(selection);
  EXPECT_EQ(ecran->Pixel(cadre.X, cadre.Y), contraste);
  EXPECT_NE(FGrille->BitmapHorsEcran()->Pixel(cadre.X, cadre.Y), contraste);
  // The tag right of the range.
  const TPoint tag{haut.Right + 6, haut.Top + 1};
  ASSERT_LT(tag.X, FGrille->ClientWidth());
  EXPECT_EQ(ecran->Pixel(tag.X, tag.Y), GetCouleurVerte(false));
  // For the structure spy the tag also says how the row was found: longer.
  auto longueurTag = [&](const TBitmap& AImage) {
    int32_t x = tag.X;
    while (x < AImage.Width() && AImage.Pixel(x, tag.Y) == GetCouleurVerte(false)) ++x;
    return x - tag.X;
  };
  const int32_t court = longueurTag(*ecran);
  OptionsLibrairies.EspionStructureQuorlin = true;
  FGrille->MasquerSurvol();
  FGrille->DessinerBoiteRecherche();
  const int32_t long_ = longueurTag(*Capturer(FGrille));
  OptionsLibrairies.EspionStructureQuorlin = false;
  EXPECT_GT(long_, court);

  THorlogeIhm::Avancer(2500);
  EXPECT_EQ(ComparerImages(*Capturer(FGrille), *FGrille->BitmapHorsEcran()).PixelsDifferents, 0);
  TaperTexte(FGrille, u"zz");
  EXPECT_EQ(FGrille->CandidatRecherche, (TListCoord{-1, -1}));
  ecran = Capturer(FGrille);
  EXPECT_EQ(ecran->Pixel(FGrille->ClientWidth() - FGrille->Marge4() - 2, 2), GetCouleurRouge(false));
  THorlogeIhm::Avancer(2500);
  EXPECT_EQ(ComparerImages(*Capturer(FGrille), *FGrille->BitmapHorsEcran()).PixelsDifferents, 0);
}

} // namespace QuorlinTest::QLSkinListeMarquesTest
