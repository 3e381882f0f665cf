// The marks the paint gives the selected rows in their leading fixed cell,
// and the hover highlight of a cell that also tints its row's leading cell.
#include "ui/list/tests/ListeVillesEssai.h"

#include "platform/ihm/tests/support/ComparaisonImages.h"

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
      if (attendu) EXPECT_NE(image.Pixel(t.X, t.Y), image.Pixel(Teinte(1).X, Teinte(1).Y));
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

} // namespace QuorlinTest::QLSkinListeMarquesTest
