// The hover feedback of the grid, read on the window: the highlight of
// the hovered row, erased when the pointer goes to the next row, and the
// Ctrl outline of the hovered cell's column and row.
#include "ui/list/tests/ListeVillesEssai.h"

#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/html/QLDrawHTML.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeSurvolTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

class QLSkinListeSurvol : public TEssaiVilles {
protected:
  void SetUp() override {
    TEssaiVilles::SetUp();
    Application->ProcessMessages();
    FBase = Capturer(FGrille);
  }
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect r = FGrille->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Whether the window differs from the picture at a cell's centre.
  static bool Change(const TBitmap& AAvant, const TBitmap& AApres, TPoint AP) {
    return AAvant.Pixel(AP.X, AP.Y) != AApres.Pixel(AP.X, AP.Y);
  }
  std::unique_ptr<TBitmap> FBase;
};

TEST_F(QLSkinListeSurvol, LigneSuivanteEffaceLaPrecedente) {
  // Beside the text, where only the background shows.
  auto fond = [this](int32_t ARow) {
    const TRect r = FGrille->CellRect(1, ARow);
    return TPoint{r.Right - 3, (r.Top + r.Bottom) / 2};
  };
  const TPoint p1 = Centre(0, 1), p2 = Centre(0, 2);
  FGrille->SuivreSurvol({}, p1.X, p1.Y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 4);
  EXPECT_EQ(FGrille->CelluleSurvol, (TListCoord{0, 1}));
  std::unique_ptr<TBitmap> sur1 = Capturer(FGrille);
  EXPECT_TRUE(Change(*FBase, *sur1, fond(1)));
  EXPECT_FALSE(Change(*FBase, *sur1, fond(2)));
  // The highlight covers the row across the grid, not the title.
  EXPECT_FALSE(Change(*FBase, *sur1, fond(0)));

  // A move inside the same cell draws nothing new.
  FGrille->SuivreSurvol({}, p1.X + 2, p1.Y, 0);
  std::unique_ptr<TBitmap> encore = Capturer(FGrille);
  EXPECT_EQ(encore->Pixel(fond(1).X, fond(1).Y), sur1->Pixel(fond(1).X, fond(1).Y));

  FGrille->SuivreSurvol({}, p2.X, p2.Y, 0);
  std::unique_ptr<TBitmap> sur2 = Capturer(FGrille);
  EXPECT_FALSE(Change(*FBase, *sur2, fond(1)));
  EXPECT_TRUE(Change(*FBase, *sur2, fond(2)));

  FGrille->MasquerSurvol();
  std::unique_ptr<TBitmap> apres = Capturer(FGrille);
  EXPECT_FALSE(Change(*FBase, *apres, fond(2)));

  // A repaint covers the highlight: the next move in the same cell draws
  // it again.
  FGrille->SuivreSurvol({}, p2.X, p2.Y, 0);
  FGrille->Invalidate();
  Application->ProcessMessages();
  EXPECT_FALSE(Change(*FBase, *Capturer(FGrille), fond(2)));
  FGrille->SuivreSurvol({}, p2.X + 1, p2.Y, 0);
  EXPECT_TRUE(Change(*FBase, *Capturer(FGrille), fond(2)));
}

TEST_F(QLSkinListeSurvol, CtrlEncadreColonneEtLigne) {
  const TPoint p = Centre(1, 3);
  FGrille->SuivreSurvol({ssCtrl}, p.X, p.Y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 8);
  const TRect r = FGrille->CellRect(1, 3);
  std::unique_ptr<TBitmap> image = Capturer(FGrille);
  // The column's outline from the top of the grid, the row's from the
  // left edge; nothing drawn in the middle of another cell.
  EXPECT_TRUE(Change(*FBase, *image, {r.Left - 1, 3}));
  EXPECT_TRUE(Change(*FBase, *image, {3, r.Top - 1}));
  EXPECT_FALSE(Change(*FBase, *image, Centre(0, 5)));
  // Releasing Ctrl takes it away.
  uint16_t touche = VK_CONTROL;
  FGrille->KeyUp(touche, {});
  EXPECT_EQ(FGrille->EtatSurvol, 0);
  image = Capturer(FGrille);
  EXPECT_FALSE(Change(*FBase, *image, {r.Left - 1, 3}));
}

// A link of an HTML cell is framed alone; when the pointer goes the frame
// goes with it.
TEST_F(QLSkinListeSurvol, LienHtmlEncadre) {
  auto document = std::make_unique<THtmlDocument>();
  document->SetHTMLString(u"<a href=\"https://exemple.fr/salle\">Salle B</a> et le reste du texte");
  auto* colonne = static_cast<TColonneEssai*>(FGrille->Colonnes[0]);
  colonne->Cellule = [&](uint32_t ANumero, TypeInfosCell& AInfos) {
    if (ANumero == NumeroDe(2))
      AInfos.CreateHtmlCache(document.get());
    else
      AInfos.CreateStd(u"x");
    return true;
  };
  FGrille->SetColWidths(0, 250);
  FGrille->Invalidate();
  Application->ProcessMessages();
  FBase = Capturer(FGrille);
  ASSERT_FALSE(FGrille->DocumentsHtml().empty());
  const TRect cellule = FGrille->CellRect(0, 2);
  const TPoint lien{cellule.Left + FGrille->MargeCellule() + 3, (cellule.Top + cellule.Bottom) / 2};
  FGrille->SuivreSurvol({}, lien.X, lien.Y, 0);
  ASSERT_NE(FGrille->ZoneHtmlSurvolee, nullptr);
  const TRect zone = FGrille->ZoneHtmlSurvolee->ZoneRect();
  std::unique_ptr<TBitmap> image = Capturer(FGrille);
  EXPECT_TRUE(Change(*FBase, *image, {zone.Left, (zone.Top + zone.Bottom) / 2}));
  // Beyond the link, the rest of the cell is left alone.
  EXPECT_FALSE(Change(*FBase, *image, {cellule.Right - 3, (cellule.Top + cellule.Bottom) / 2}));
  const TPoint ailleurs = Centre(1, 4);
  FGrille->SuivreSurvol({}, ailleurs.X, ailleurs.Y, 0);
  EXPECT_EQ(FGrille->ZoneHtmlSurvolee, nullptr);
  image = Capturer(FGrille);
  EXPECT_FALSE(Change(*FBase, *image, {zone.Left, (zone.Top + zone.Bottom) / 2}));
  colonne->Cellule = nullptr;
}

// Over a title: a column previews its sort when the list sorts and the
// screen allows it; otherwise nothing is drawn.
TEST_F(QLSkinListeSurvol, ApercuTitreTriable) {
  const TPoint ville = Centre(0, 0), code = Centre(1, 0);
  FListe->SetNombreTris(0);
  FGrille->SuivreSurvol({}, ville.X, ville.Y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 0);
  FListe->SetNombreTris(1);
  FGrille->SuivreSurvol({}, ville.X, ville.Y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 16);
  std::unique_ptr<TBitmap> image = Capturer(FGrille);
  EXPECT_TRUE(Change(*FBase, *image, {ville.X, 2}));
  EXPECT_FALSE(Change(*FBase, *image, {code.X, 2}));
  // Refused by the screen: nothing.
  FListe->SurAutoriserTri = [](TObjet*, int32_t, int32_t, const String& ANom, bool& AAccepte) {
    AAccepte = ANom != u"Code";
  };
  FGrille->SuivreSurvol({}, code.X, code.Y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 0);
  image = Capturer(FGrille);
  EXPECT_FALSE(Change(*FBase, *image, {ville.X, 2}));
}

// A column with an overlay of its own draws it over the hovered cell.
class TColonneSuperposee : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  std::vector<TListCoord> Cellules;
  void DessinerCelluleOverlay(int32_t ACol, int32_t ARow, TRect& ARect, TCanvas* ACanvas, bool ACreation,
                              bool& ARefresh) override {
    Cellules.push_back({ACol, ARow});
    EXPECT_FALSE(ACreation);
    ACanvas->Brush()->SetColor(clRed);
    ACanvas->FillRect(Rect(ARect.Left + 1, ARect.Top + 1, ARect.Left + 4, ARect.Top + 4));
    ARefresh = true;
  }
};

TEST_F(QLSkinListeSurvol, SuperpositionDeLaColonne) {
  auto* colonne = Nouveau<TColonneSuperposee>(u"Note", 60);
  colonne->Cellule = [](uint32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"n");
    return true;
  };
  FGrille->AjouterColonne(colonne);
  FGrille->Invalidate();
  Application->ProcessMessages();
  const TRect r = FGrille->CellRect(2, 2);
  ASSERT_FALSE(r.IsEmpty());
  const TPoint p = Centre(2, 2);
  FGrille->SuivreSurvol({}, p.X, p.Y, 0);
  EXPECT_EQ(colonne->Cellules, (std::vector<TListCoord>{{2, 2}}));
  EXPECT_EQ(FGrille->EtatSurvol & 2, 2);
  // Red under the row's translucent highlight.
  const TColor pixel = Capturer(FGrille)->Pixel(r.Left + 2, r.Top + 2);
  EXPECT_GT(pixel & 0xFF, 0xC0u) << std::hex << pixel;
  EXPECT_LT((pixel >> 8) & 0xFF, 0x40u) << std::hex << pixel;
}

} // namespace QuorlinTest::QLSkinListeSurvolTest
