// The bars of the outer list: a scroll bar's actions turned into the
// grid's first shown row or column over rows of unequal heights, rows the
// search hides taking no room, the ranges, and the horizontal bar's
// children when it runs short of room.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeAscenseursTest {

using namespace Quorlin;

// A 400 x 300 list of 1,000 rows of 18, 22 and 26 pixels in turn under a
// 30-pixel title row.
class QLSkinListeAscenseurs : public ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FListe->DebutMiseAJour();
    FListe->SetRowCount(1001);
    for (int32_t r = 1; r < 1001; ++r) FGrille->SetRowHeights(r, Hauteur(r));
    FListe->FinMiseAJour();
    FBarre = FListe->AscenseurV()->ScrollBar();
  }
  static int32_t Hauteur(int32_t ARow) { return 18 + (ARow % 3) * 4; }
  // Height + line of the rows from the first data row to ARow - 1.
  int32_t Decalage(int32_t ARow) {
    int32_t d = 0;
    for (int32_t r = 1; r < ARow; ++r)
      if (int32_t h = FGrille->GetRowHeight(r); h > 0) d += h + 1;
    return d;
  }
  TListOrvikDrawInfo Info() {
    TListOrvikDrawInfo info;
    FGrille->CalculerDrawInfo(info);
    return info;
  }
  // The last row shows whole at the bottom and the row above the first
  // one shown would not fit any more.
  void VerifierFinAffleuree(int32_t ADerniere) {
    const TListOrvikDrawInfo info = Info();
    EXPECT_EQ(info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete), ADerniere);
    const int32_t bas = FGrille->CellRect(0, ADerniere).Bottom;
    int32_t precedente = FGrille->TopRow() - 1;
    while (precedente >= 1 && FGrille->GetRowHeight(precedente) == 0) --precedente;
    ASSERT_GE(precedente, 1);
    EXPECT_LE(bas, info.ListHeight);
    EXPECT_LT(info.ListHeight - bas, FGrille->GetRowHeight(precedente) + 1);
  }
  TQLScrollBar* FBarre = nullptr;
};

TEST_F(QLSkinListeAscenseurs, Plage) {
  const TListOrvikDrawInfo info = Info();
  EXPECT_TRUE(FBarre->Enabled());
  EXPECT_EQ(FBarre->Max(), Decalage(1001) - 1);
  EXPECT_EQ(FBarre->PageSize(), info.ListHeight - info.FixedBoundaryY);
  // What fits is not scrolled.
  FListe->SetRowCount(5);
  EXPECT_FALSE(FBarre->Enabled());
}

TEST_F(QLSkinListeAscenseurs, PouceJusquAuBout) {
  FBarre->Defiler(scTrack, FBarre->Max());
  VerifierFinAffleuree(1000);
  EXPECT_EQ(FBarre->Position(), FBarre->Max() - FBarre->PageSize() + 1);
  // Dragged anywhere else, the thumb lands on the row under it, the
  // position snapped to that row's top.
  for (int32_t pouce : {1, 5000, 12345}) {
    SCOPED_TRACE(pouce);
    FBarre->Defiler(scTrack, pouce);
    const int32_t t = FGrille->TopRow();
    EXPECT_LE(Decalage(t), pouce);
    EXPECT_GT(Decalage(t + 1), pouce);
    EXPECT_EQ(FBarre->Position(), Decalage(t));
  }
  FBarre->Defiler(scTop, 0);
  EXPECT_EQ(FGrille->TopRow(), 1);
  EXPECT_EQ(FBarre->Position(), 0);
  FBarre->Defiler(scBottom, 0);
  VerifierFinAffleuree(1000);
  // A taller list at the end shows more rows above, never space below.
  FListe->SetBounds(0, 0, 400, 450);
  VerifierFinAffleuree(1000);
  EXPECT_EQ(FBarre->Position(), Decalage(FGrille->TopRow()));
}

// The bar reads the rows' kept positions: a height changed after a drag
// moves the range and where the next drag lands.
TEST_F(QLSkinListeAscenseurs, HauteurChangeeApresDefilement) {
  FBarre->Defiler(scTrack, 12345);
  const int32_t avant = FBarre->Max();
  FGrille->SetRowHeights(10, Hauteur(10) + 40);
  EXPECT_EQ(FBarre->Max(), avant + 40);
  FBarre->Defiler(scTrack, 12345);
  const int32_t t = FGrille->TopRow();
  EXPECT_LE(Decalage(t), 12345);
  EXPECT_GT(Decalage(t + 1), 12345);
  EXPECT_EQ(FBarre->Position(), Decalage(t));
  FBarre->Defiler(scTrack, FBarre->Max());
  VerifierFinAffleuree(1000);
}

TEST_F(QLSkinListeAscenseurs, LignesEtPages) {
  FGrille->SetTopRow(500);
  FBarre->Defiler(scLineUp, 0);
  EXPECT_EQ(FGrille->TopRow(), 499);
  EXPECT_EQ(FBarre->Position(), Decalage(499));
  FBarre->Defiler(scLineDown, 0);
  EXPECT_EQ(FGrille->TopRow(), 500);
  EXPECT_EQ(FBarre->Position(), Decalage(500));

  // A page down brings the row the view cut to the top.
  const int32_t coupee = Info().GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete) + 1;
  FBarre->Defiler(scPageDown, 0);
  EXPECT_EQ(FGrille->TopRow(), coupee);
  // A page up goes back by as many rows as fit.
  FBarre->Defiler(scPageUp, 0);
  const int32_t t = FGrille->TopRow();
  const TListOrvikDrawInfo info = Info();
  const int32_t place = info.ListBoundaryY - info.FixedBoundaryY;
  EXPECT_LE(Decalage(coupee) - Decalage(t), place);
  EXPECT_GT(Decalage(coupee) - Decalage(t - 1), place);

  FGrille->SetTopRow(1);
  FBarre->Defiler(scLineUp, 0);
  EXPECT_EQ(FGrille->TopRow(), 1);
  EXPECT_EQ(FBarre->Position(), 0);
}

// Rows the search hides take no room: the range shrinks by them, a line
// down from a hidden first row moves past it to the next row shown, and
// the end still shows the last row flush.
TEST_F(QLSkinListeAscenseurs, LignesMasqueesParLaRecherche) {
  const int32_t avant = FBarre->Max();
  TypeEnsemble<int32_t> masquees{1, 2};
  int32_t retire = (Hauteur(1) + 1) + (Hauteur(2) + 1);
  for (int32_t r = 990; r <= 1000; ++r) {
    masquees.Ajouter(r);
    retire += Hauteur(r) + 1;
  }
  FListe->DefinirRecherche(true, masquees);
  EXPECT_EQ(FBarre->Max(), avant - retire);

  ASSERT_EQ(FGrille->TopRow(), 1);
  FBarre->Defiler(scLineDown, 0);
  EXPECT_EQ(FGrille->TopRow(), 4);
  EXPECT_EQ(FBarre->Position(), Hauteur(3) + 1);

  FBarre->Defiler(scTrack, FBarre->Max());
  VerifierFinAffleuree(989);

  // The search closes: every row takes its room again.
  FListe->DefinirRecherche(false, {});
  EXPECT_EQ(FBarre->Max(), avant);
}

// With everything in view, a line or a page down leaves the first row.
TEST_F(QLSkinListeAscenseurs, ToutTient) {
  FListe->SetRowCount(6);
  for (TScrollCode code : {scLineDown, scPageDown, scBottom}) {
    SCOPED_TRACE(int(code));
    FBarre->Defiler(code, 0);
    EXPECT_EQ(FGrille->TopRow(), 1);
  }
}

// A bar with nothing to scroll is not drawn, the other is: its arrows and
// thumb come back when rows are added, and go with them (a short list
// showed a thumb as tall as its track).
TEST_F(QLSkinListeAscenseurs, UneBarreNApparaitQueSIlYAADefiler) {
  TQLScrollBar* h = FListe->AscenseurH()->ScrollBar();
  FForme->Show();
  const auto dessinee = [](TQLScrollBar* ABarre) {
    const std::unique_ptr<TBitmap> image = Capturer(ABarre);
    for (int32_t y = 0; y < image->Height(); ++y)
      for (int32_t x = 0; x < image->Width(); ++x)
        if (image->Pixel(x, y) != ColorToRGB(GetCouleurFondFenetre())) return true;
    return false;
  };
  ASSERT_TRUE(FBarre->Visible() && h->Visible());
  EXPECT_TRUE(dessinee(FBarre));
  EXPECT_FALSE(dessinee(h));
  FListe->SetRowCount(5);
  EXPECT_FALSE(dessinee(FBarre));
  FListe->SetRowCount(1001);
  EXPECT_TRUE(dessinee(FBarre));
  FListe->SetColCount(12);
  for (int32_t c = 1; c < 12; ++c) FGrille->SetColWidths(c, 40 + 10 * (c % 4));
  FListe->ArrangerControles();
  EXPECT_TRUE(dessinee(h));
}

TEST_F(QLSkinListeAscenseurs, Colonnes) {
  TQLScrollBar* h = FListe->AscenseurH()->ScrollBar();
  FListe->SetColCount(12);
  for (int32_t c = 1; c < 12; ++c) FGrille->SetColWidths(c, 40 + 10 * (c % 4));
  FListe->ArrangerControles();
  ASSERT_TRUE(h->Enabled());
  h->Defiler(scTrack, h->Max());
  const TListOrvikDrawInfo info = Info();
  EXPECT_EQ(info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete), 11);
  EXPECT_LE(FGrille->CellRect(11, 0).Right, info.ListWidth);
  EXPECT_GT(FGrille->CellRect(11, 0).Right + FGrille->GetColWidth(FGrille->LeftCol() - 1) + 1, info.ListWidth);
  h->Defiler(scLineUp, 0);
  int32_t position = 0;
  for (int32_t c = 1; c < FGrille->LeftCol(); ++c) position += FGrille->GetColWidth(c) + 1;
  EXPECT_EQ(h->Position(), position);
  h->Defiler(scTop, 0);
  EXPECT_EQ(FGrille->LeftCol(), 1);
}

// Too narrow for its counters, the horizontal bar keeps the room of its
// extra buttons and scroll bar at the right, over the counters, and drops
// its zoom buttons first.
TEST_F(QLSkinListeAscenseurs, BarreHorizontaleEtroite) {
  TQLAscenseurHListe* h = FListe->AscenseurH();
  // Columns that never fit: the bar runs to the vertical bar.
  FListe->SetColCount(12);
  TQLSkinListeBoutonImage* bouton = TQLSkinListeBoutonImage::CreateBouton(FListe->Externe(), false);
  bouton->SetBounds(0, 0, 17, 17);
  h->AjouterBoutonSupplementaire(bouton);
  FListe->LibelleSelection().SetCaption(u"25 lignes sélectionnées");
  FListe->LibelleExtraction().SetCaption(u"1000 lignes listées");

  FListe->SetBounds(0, 0, 220, 300);
  const int32_t hauteur = h->Height();
  ASSERT_TRUE(h->ScrollBar()->Enabled());
  EXPECT_FALSE(h->ZoomPlus()->Visible());
  EXPECT_FALSE(h->ZoomMoins()->Visible());
  ASSERT_TRUE(h->ScrollBar()->Visible());
  EXPECT_EQ(h->ScrollBar()->BoundsRect().Right, h->Width());
  EXPECT_EQ(h->ScrollBar()->Width(), 4 * hauteur);
  EXPECT_EQ(bouton->BoundsRect(), Rect(h->Width() - 4 * hauteur - 18, 1, h->Width() - 4 * hauteur - 1, hauteur - 1));
  EXPECT_LT(bouton->Left(), h->LabelExtraction()->BoundsRect().Right);

  FListe->SetBounds(0, 0, 600, 300);
  EXPECT_TRUE(h->ZoomPlus()->Visible());
  EXPECT_TRUE(h->ZoomMoins()->Visible());
  // The counters first, the extra button, then the zoom buttons before
  // the scroll bar.
  EXPECT_EQ(bouton->Left(), h->LabelExtraction()->BoundsRect().Right);
  EXPECT_EQ(h->ZoomMoins()->Left(), bouton->BoundsRect().Right + 2);
  EXPECT_EQ(h->ZoomPlus()->Left(), h->ZoomMoins()->BoundsRect().Right + 2);
  EXPECT_EQ(h->ScrollBar()->Left(), h->ZoomPlus()->BoundsRect().Right);
}

// The zoom buttons drive the grid's zoom and follow its limits.
TEST_F(QLSkinListeAscenseurs, BoutonsDeZoom) {
  TQLAscenseurHListe* h = FListe->AscenseurH();
  EXPECT_FALSE(h->ZoomMoins()->Enabled());
  EXPECT_TRUE(EstTexteHtml(h->ZoomPlus()->Hint()));
  h->ZoomPlus()->Click();
  EXPECT_EQ(FGrille->NiveauZoom(), 2);
  EXPECT_TRUE(h->ZoomMoins()->Enabled());
  for (int32_t i = 0; i < 6; ++i) h->ZoomPlus()->Click();
  EXPECT_EQ(FGrille->NiveauZoom(), 6);
  EXPECT_FALSE(h->ZoomPlus()->Enabled());
  h->ZoomMoins()->Click();
  EXPECT_EQ(FGrille->NiveauZoom(), 5);
}

} // namespace QuorlinTest::QLSkinListeAscenseursTest
