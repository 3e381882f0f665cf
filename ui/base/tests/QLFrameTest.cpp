#include "platform/ihm/Bitmap.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLFrame.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLSplitter.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLFrameTest {

using namespace Quorlin;

class QLFrame : public TEssaiIhm {
protected:
  TForm* Forme(int32_t W = 400, int32_t H = 300) {
    auto* f = Nouveau<TForm>(nullptr);
    f->SetBounds(0, 0, W, H);
    return f;
  }
};

// A burst of size changes ends in one OnPostResize once the loop is idle;
// a frame hidden meanwhile fires it as soon as it is shown again.
TEST_F(QLFrame, DixRedimensionnementsUnSeulPostResize) {
  TForm* forme = Forme();
  auto* cadre = Nouveau<TQLFrame>(forme);
  cadre->SetParent(forme);
  int appels = 0;
  cadre->OnPostResize = [&](TObjet* s) {
    EXPECT_EQ(s, cadre);
    ++appels;
  };
  forme->Show();
  for (int i = 1; i <= 10; ++i) cadre->SetBounds(0, 0, 100 + i, 80 + i);
  EXPECT_EQ(appels, 0);
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(appels, 1);
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(appels, 1);

  cadre->Hide();
  for (int i = 1; i <= 10; ++i) cadre->SetWidth(200 + i);
  EXPECT_TRUE(cadre->PostResizeEnAttente());
  cadre->Show();
  EXPECT_EQ(appels, 2);
  EXPECT_FALSE(cadre->PostResizeEnAttente());
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(appels, 2);
}

// The caption is painted on the frame's own background, centred; without a
// caption nothing of the frame's own is drawn and the rectangle is empty.
TEST_F(QLFrame, CaptionDessineeSurLeFond) {
  TForm* forme = Forme();
  auto* cadre = Nouveau<TQLFrame>(forme);
  cadre->SetBounds(0, 0, 200, 60);
  cadre->SetParent(forme);
  forme->Show();

  auto vide = Capturer(cadre);
  EXPECT_TRUE(cadre->RectShowCaption.IsEmpty());
  EXPECT_TRUE(BoiteEncre(*vide, cadre->Color()).IsEmpty());

  cadre->SetShowCaption(u"Aucun élément");
  auto plein = Capturer(cadre);
  const TRect r = cadre->RectShowCaption;
  ASSERT_FALSE(r.IsEmpty());
  // Centred both ways (within a pixel).
  EXPECT_NEAR(r.Left, 200 - r.Right, 1);
  EXPECT_NEAR(r.Top, 60 - r.Bottom, 1);
  const TRect encre = BoiteEncre(*plein, cadre->Color());
  ASSERT_FALSE(encre.IsEmpty());
  EXPECT_GE(encre.Left, r.Left);
  EXPECT_LE(encre.Right, r.Right);

  cadre->SetShowCaption(u"");
  Capturer(cadre);
  EXPECT_TRUE(cadre->RectShowCaption.IsEmpty());
}

// The wheel moves a shown vertical bar by 120 a notch, only when asked for.
TEST_F(QLFrame, MoletteDefileDe120) {
  TForm* forme = Forme();
  auto* cadre = Nouveau<TQLFrame>(forme);
  cadre->SetBounds(0, 0, 200, 100);
  cadre->SetParent(forme);
  cadre->VertScrollBar()->SetRange(1000);
  cadre->Realign();
  ASSERT_TRUE(cadre->VertScrollBar()->Visible());
  EXPECT_FALSE(cadre->MouseWheel({}, -120, {10, 10}));
  EXPECT_EQ(cadre->VertScrollBar()->Position(), 0);
  cadre->DefilementMolette = true;
  EXPECT_TRUE(cadre->MouseWheel({}, -120, {10, 10}));
  EXPECT_TRUE(cadre->MouseWheel({}, -120, {10, 10}));
  EXPECT_EQ(cadre->VertScrollBar()->Position(), 240);
  EXPECT_TRUE(cadre->MouseWheel({}, 120, {10, 10}));
  EXPECT_EQ(cadre->VertScrollBar()->Position(), 120);
  // The range falls under the height: the bar goes.
  cadre->VertScrollBar()->SetRange(50);
  cadre->Realign();
  EXPECT_FALSE(cadre->VertScrollBar()->Visible());
  EXPECT_FALSE(cadre->MouseWheel({}, -120, {10, 10}));
}

// Aligned left or right the splitter is 8 pixels wide and draws its lines
// at x = 3 (border colour) and x = 4 (white); top or bottom, 8 high.
TEST_F(QLFrame, SeparateurHuitPixelsDeuxLignes) {
  TForm* forme = Forme(300, 200);
  forme->SetColor(clFuchsia);
  auto* gauche = Nouveau<TQLFrame>(forme);
  gauche->SetBounds(0, 0, 100, 100);
  gauche->SetAlign(alLeft);
  gauche->SetParent(forme);
  auto* sep = Nouveau<TQLSplitter>(forme);
  sep->SetLeft(100);
  sep->SetParent(forme);
  sep->SetAlign(alLeft);
  forme->Show();
  EXPECT_EQ(sep->Width(), 8);
  EXPECT_EQ(sep->Left(), 100);
  EXPECT_EQ(sep->Height(), forme->ClientHeight());
  EXPECT_EQ(sep->ResizeStyle(), rsUpdate);
  EXPECT_EQ(sep->Cursor(), crHSplit);

  auto image = Capturer(forme);
  for (int32_t y : {0, 50, 150}) {
    EXPECT_EQ(image->Pixel(103, y), ColorToRGB(GetCouleurBordure())) << y;
    EXPECT_EQ(image->Pixel(104, y), ColorToRGB(clWhite)) << y;
    EXPECT_EQ(image->Pixel(105, y), ColorToRGB(clFuchsia)) << y;
  }
  // Under the mouse the first line darkens.
  FixerPositionCurseur(sep->ClientToScreen({2, 20}));
  image = Capturer(forme);
  EXPECT_EQ(image->Pixel(103, 20), ColorToRGB(EchelleGris[8]));

  auto* haut = Nouveau<TQLSplitter>(forme);
  haut->SetParent(forme);
  haut->SetAlign(alTop);
  EXPECT_EQ(haut->Height(), 8);
  EXPECT_EQ(haut->Cursor(), crVSplit);
}

// Dragging the splitter resizes the control aligned just before it.
TEST_F(QLFrame, SeparateurRedimensionneSonVoisin) {
  TForm* forme = Forme(300, 200);
  auto* gauche = Nouveau<TQLFrame>(forme);
  gauche->SetBounds(0, 0, 100, 100);
  gauche->SetAlign(alLeft);
  gauche->SetParent(forme);
  auto* sep = Nouveau<TQLSplitter>(forme);
  sep->SetLeft(100);
  sep->SetParent(forme);
  sep->SetAlign(alLeft);
  sep->MouseDown(mbLeft, {ssLeft}, 4, 10);
  sep->MouseMove({ssLeft}, 34, 10);
  EXPECT_EQ(gauche->Width(), 130);
  EXPECT_EQ(sep->Left(), 130);
  sep->MouseMove({ssLeft}, -200, 10);
  EXPECT_EQ(gauche->Width(), sep->MinSize());
  sep->MouseUp(mbLeft, {}, 0, 10);
}

// Made vertical the line is 2 pixels wide and stays so when resized; made
// horizontal again it is 2 pixels high.
TEST_F(QLFrame, LigneSeparatriceGardeDeuxPixels) {
  TForm* forme = Forme();
  auto* ligne = Nouveau<TQLLineSep>(forme);
  ligne->SetParent(forme);
  EXPECT_EQ(ligne->Height(), 2);
  EXPECT_EQ(ligne->Shape(), bsTopLine);
  ligne->SetVertical(true);
  EXPECT_EQ(ligne->Width(), 2);
  EXPECT_EQ(ligne->Shape(), bsLeftLine);
  ligne->SetBounds(10, 10, 40, 120);
  EXPECT_EQ(ligne->Width(), 2);
  EXPECT_EQ(ligne->Height(), 120);
  ligne->SetAlign(alLeft);
  EXPECT_EQ(ligne->Width(), 2);
  ligne->SetAlign(alNone);
  ligne->SetVertical(false);
  ligne->SetHeight(30);
  EXPECT_EQ(ligne->Height(), 2);
}

} // namespace QuorlinTest::QLFrameTest

#include "ui/base/QLInfoTypeWindow.h"

namespace QuorlinTest::QLFrameTest {

// The tip sits at its point, goes above it when it would pass the limits
// on the right, and below when there is no room above.
TEST_F(QLFrame, BulleInfoPlaceeSelonLesLimites) {
  TForm* forme = Forme();
  auto* bulle = Nouveau<TInfoTipWindow>(static_cast<TControl*>(forme));
  EXPECT_EQ(bulle->FControl, forme);
  EXPECT_EQ(bulle->Color(), clWhite);
  const TRect limites = Rect(0, 0, 1920, 1080);
  const String texte = u"Le mot de passe doit contenir au moins douze caractères, dont un chiffre.";
  EXPECT_EQ(bulle->DisplayHint(texte, limites, {100, 200}), Point(100, 200));
  const int32_t l = bulle->Width();
  const int32_t h = bulle->Height();
  EXPECT_LE(l, 250);
  EXPECT_GT(h, 0);
  EXPECT_EQ(bulle->DisplayHint(texte, limites, {1800, 500}), Point(1800, 500 - h));
  EXPECT_EQ(bulle->DisplayHint(texte, limites, {1800, 5}), Point(1800, 5 + h));
}

} // namespace QuorlinTest::QLFrameTest

#include "ui/base/QLFlowPanel.h"
#include "ui/base/QLGridPanel.h"

namespace QuorlinTest::QLFrameTest {

// Cells framed in the border colour, neighbours sharing their edge; an item
// in a column of value 0 gets none; the panels bind the skin like the
// others.
TEST_F(QLFrame, GrilleBorduresDesCellules) {
  TForm* forme = Forme(400, 300);
  auto* grille = Nouveau<TQLGridPanel>(forme);
  grille->SetBounds(0, 0, 200, 100);
  grille->ColumnCollection() = {{ssAbsolute, 80}, {ssPercent, 100}, {ssAbsolute, 0}};
  grille->RowCollection() = {{ssPercent, 50}, {ssPercent, 50}};
  grille->SetParent(forme);
  auto cellule = [&](int32_t C, int32_t R, int32_t NC = 1) {
    auto* c = Nouveau<TControl>(forme);
    c->SetBounds(0, 0, 10, 10);
    grille->PlacerControle(c, C, R, NC);
    return c;
  };
  cellule(0, 0);
  cellule(1, 0);
  cellule(0, 1, 2);
  cellule(2, 1);
  const auto items = grille->ControlCollection();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(grille->RectCellule(&items[0]), Rect(0, 0, 80, 50));
  EXPECT_EQ(grille->RectCellule(&items[1]), Rect(79, 0, 199, 50));
  EXPECT_EQ(grille->RectCellule(&items[2]), Rect(0, 49, 200, 99));
  EXPECT_TRUE(grille->RectCellule(&items[3]).IsEmpty());
  EXPECT_TRUE(grille->RectCellule(nullptr).IsEmpty());
  EXPECT_EQ(grille->TailleCellule(items[2]), (TSize{200, 50}));

  grille->SetDrawBorders(true);
  forme->Show();
  auto image = Capturer(grille);
  const TColor bordure = ColorToRGB(GetCouleurBordure());
  EXPECT_EQ(image->Pixel(79, 20), bordure);
  EXPECT_EQ(image->Pixel(40, 49), bordure);
  EXPECT_NE(image->Pixel(40, 20), bordure);
  EXPECT_EQ(grille->Color(), forme->Color());

  auto* flux = Nouveau<TQLFlowPanel>(forme);
  EXPECT_EQ(flux->BevelOuter(), bvNone);
  EXPECT_FALSE(flux->ShowCaption());
}

// A grid fitted to its content: each row (column) as high (wide) as its
// tallest (widest) control with its margins; a control over several cells
// gives what they lack to the last; a grid filling its width leaves its last
// column and its width alone; a hidden grid stays as it is.
TEST_F(QLFrame, GrilleAjusteeASonContenu) {
  TForm* forme = Forme(400, 300);
  struct TControleCas {
    int32_t Colonne, Ligne, NbColonnes, NbLignes, Largeur, Hauteur, Marge;
  };
  struct TCas {
    TAlign Alignement;
    std::vector<TControleCas> Controles;
    std::vector<int32_t> Lignes, Colonnes;
    TSize Client;
  };
  const TCas cas[] = {
      // Margins count; a span over two columns grows the second.
      {alNone, {{0, 0, 1, 1, 50, 20, 0}, {1, 0, 1, 1, 30, 24, 2}, {0, 1, 2, 1, 120, 16, 0}}, {28, 16}, {50, 70},
       {120, 44}},
      // A span over two rows: the first keeps its height, the second takes the rest.
      {alNone, {{0, 0, 1, 2, 40, 60, 0}, {1, 0, 1, 1, 30, 20, 0}, {1, 1, 1, 1, 30, 10, 0}}, {20, 40}, {40, 30},
       {70, 60}},
      // Filling the width (the form's 400): the last column keeps its share,
      // the width stays.
      {alTop, {{0, 0, 1, 1, 50, 20, 0}, {1, 0, 1, 1, 300, 24, 0}, {0, 1, 2, 1, 390, 16, 0}}, {24, 16}, {50, -1},
       {400, 40}},
  };
  for (const TCas& c : cas) {
    auto* grille = Nouveau<TQLGridPanel>(forme);
    grille->SetBounds(0, 0, 200, 100);
    grille->ColumnCollection() = {{ssPercent, 50}, {ssPercent, 50}};
    grille->RowCollection() = {{ssPercent, 50}, {ssPercent, 50}};
    grille->SetParent(forme);
    grille->SetAlign(c.Alignement);
    for (const TControleCas& k : c.Controles) {
      auto* e = Nouveau<TControl>(forme);
      e->SetBounds(0, 0, k.Largeur, k.Hauteur);
      if (k.Marge) {
        e->SetAlignWithMargins(true);
        e->Margins().SetBounds(k.Marge, k.Marge, k.Marge, k.Marge);
      }
      grille->PlacerControle(e, k.Colonne, k.Ligne, k.NbColonnes, k.NbLignes);
    }
    AjusterGridPanelAuContenu(grille);
    for (size_t i = 0; i < c.Lignes.size(); ++i) {
      EXPECT_EQ(ssAbsolute, grille->RowCollection()[i].SizeStyle);
      EXPECT_EQ(c.Lignes[i], int32_t(grille->RowCollection()[i].Value)) << i;
    }
    for (size_t i = 0; i < c.Colonnes.size(); ++i)
      if (c.Colonnes[i] < 0)
        EXPECT_EQ(ssPercent, grille->ColumnCollection()[i].SizeStyle) << i;
      else
        EXPECT_EQ(c.Colonnes[i], int32_t(grille->ColumnCollection()[i].Value)) << i;
    EXPECT_EQ(c.Client, (TSize{grille->ClientWidth(), grille->ClientHeight()}));
    grille->Free();
  }
  auto* cachee = Nouveau<TQLGridPanel>(forme);
  cachee->SetBounds(0, 0, 200, 100);
  cachee->ColumnCollection() = {{ssPercent, 100}};
  cachee->RowCollection() = {{ssPercent, 100}};
  cachee->SetVisible(false);
  AjusterGridPanelAuContenu(cachee);
  EXPECT_EQ(ssPercent, cachee->RowCollection()[0].SizeStyle);
  EXPECT_EQ(100, cachee->Height());
  AjusterGridPanelAuContenu(nullptr);
}

} // namespace QuorlinTest::QLFrameTest

#include "ui/base/QLSkinFrame.h"

namespace QuorlinTest::QLFrameTest {

// A page frame made with a skin passes it to the frames placed in it, which
// relay it to OnPostInitSkinData; showing changes are told.
TEST_F(QLFrame, CadreSkinneTransmetSaSkin) {
  TForm* forme = Forme();
  TQLSkinData skin(nullptr);
  auto* page = Nouveau<TQLSkinFrame>(forme, &skin);
  EXPECT_EQ(page->GetQLSkinData(), &skin);
  EXPECT_TRUE(page->Name().empty());
  page->SetParent(forme);
  auto* sous = Nouveau<TQLSkinFrame>(forme);
  TObjet* recue = nullptr;
  sous->OnPostInitSkinData = [&](TObjet* s) { recue = s; };
  EXPECT_EQ(sous->GetQLSkinData(), nullptr);
  sous->SetParent(page);
  EXPECT_EQ(sous->GetQLSkinData(), &skin);
  EXPECT_EQ(recue, &skin);

  int changements = 0;
  sous->OnShowingChanged = [&] { ++changements; };
  forme->Show();
  sous->Hide();
  sous->Show();
  EXPECT_EQ(changements, 2);
  page->ResetSkinData(true);
  EXPECT_EQ(sous->GetQLSkinData(), nullptr);
}

} // namespace QuorlinTest::QLFrameTest
