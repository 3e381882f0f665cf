// The double-buffered control: when its buffer is rebuilt (first paint,
// invalidation, the resize debounce, update locking), the hover protocol of
// its drawn widgets seen in captures of the window, the routing of the mouse
// and hints, and drawing for print.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/CanvasMetriqueFixe.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLDoubleBufferedCtrl.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/tests/support/WidgetEssai.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace QuorlinTest::QLDoubleBufferedCtrlTest {

using namespace Quorlin;

constexpr TColor KGauche = 0x603010;
constexpr TColor KDroite = 0x106030;

// Two halves of colour, and the widgets placed where Placements says (a
// widget without a place is left out of the rebuild).
class THoteEssai : public TQLDoubleBufferedCtrl {
public:
  using TQLDoubleBufferedCtrl::TQLDoubleBufferedCtrl;
  std::vector<std::optional<TRect>> Placements;
  std::function<void(THoteEssai&)> Dessin;
  int32_t Reconstructions = 0;
  bool GDIPlusPendantDessin = false;
  std::vector<bool> Affichages;

  TWidgetEssai* AjouterWidget(const TRect& APlace) {
    auto* w = Nouveau<TWidgetEssai>(this, Tampon()->Canvas(), CanvasFenetre(), false, crHandPoint);
    Widgets.Ajouter(w);
    Placements.push_back(APlace);
    return w;
  }
  void DessinerTampon(int32_t W, int32_t H) override {
    ++Reconstructions;
    GDIPlusPendantDessin = UtiliserGDIPlus();
    TCanvas* c = GetCanvas();
    c->Brush()->SetColor(KGauche);
    c->FillRect(Rect(0, 0, W / 2, H));
    c->Brush()->SetColor(KDroite);
    c->FillRect(Rect(W / 2, 0, W, H));
    if (Dessin) Dessin(*this);
    for (size_t i = 0; i < Placements.size() && i < Widgets.Count(); ++i) {
      if (!Placements[i]) continue;
      Widgets[i]->SetBoundsRect(*Placements[i]);
      Widgets[i]->SetVisible(true);
    }
  }
  void ApresAffichage(bool APremier) override { Affichages.push_back(APremier); }
  // Draws for print on another canvas, as a chart does.
  void DessinerSur(TCanvas* ACanvas) {
    CanvasExterne = ACanvas;
    MarquerTamponPerime();
    Paint();
    CanvasExterne = nullptr;
  }
};

// A recording canvas: it records and never shows pixels.
class TCanvasEnregistreurEssai : public TCanvasMetriqueFixe {
public:
  bool EstMetafile() const override { return true; }
};

// Where two captures of one size differ, and how many pixels do.
struct TDifference {
  TRect Boite{1 << 30, 1 << 30, -1, -1};
  int64_t Pixels = 0;
};
TDifference Differences(const TBitmap& A, const TBitmap& B) {
  TDifference d;
  EXPECT_EQ(A.Width(), B.Width());
  EXPECT_EQ(A.Height(), B.Height());
  for (int32_t y = 0; y < std::min(A.Height(), B.Height()); ++y)
    for (int32_t x = 0; x < std::min(A.Width(), B.Width()); ++x) {
      if (A.PixelARGB(x, y) == B.PixelARGB(x, y)) continue;
      ++d.Pixels;
      d.Boite = Rect(std::min(d.Boite.Left, x), std::min(d.Boite.Top, y), std::max(d.Boite.Right, x + 1),
                     std::max(d.Boite.Bottom, y + 1));
    }
  return d;
}

class DoubleBufferedCtrl : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(30, 40, 400, 300);
    FHote = Nouveau<THoteEssai>(FForme);
    FHote->SetParent(FForme);
    FHote->SetBounds(10, 10, 200, 100);
    FHote->OnEndUpdate = [this] { ++FFinsMiseAJour; };
    FForme->Show();
  }
  void TearDown() override {
    TGestionBulles::CancelHint();
    TEssaiIhm::TearDown();
  }
  std::unique_ptr<TBitmap> Capture() { return Capturer(FHote); }
  TForm* FForme = nullptr;
  THoteEssai* FHote = nullptr;
  int32_t FFinsMiseAJour = 0;
};

TEST_F(DoubleBufferedCtrl, RienAvantLePremierPeintPuisUneReconstructionParPeremption) {
  EXPECT_EQ(FHote->GetCanvas(), FHote->Tampon()->Canvas());
  EXPECT_TRUE(FHote->TamponPerime());
  FHote->Invalidate();
  FHote->Repaint();
  FHote->Rafraichir();
  EXPECT_EQ(FHote->Reconstructions, 0);
  EXPECT_FALSE(FHote->DejaPeint());

  // The first paint draws, then tells once that it did.
  std::unique_ptr<TBitmap> image = Capture();
  EXPECT_EQ(FHote->Reconstructions, 1);
  EXPECT_TRUE(FHote->DejaPeint());
  EXPECT_TRUE(FHote->PremierPeintFait());
  EXPECT_EQ(FFinsMiseAJour, 1);
  EXPECT_EQ(FHote->Affichages, (std::vector<bool>{false, true}));
  EXPECT_EQ(image->Pixel(10, 50), KGauche);
  EXPECT_EQ(image->Pixel(190, 50), KDroite);
  EXPECT_EQ(FHote->RectTampon(), Rect(0, 0, 200, 100));
  EXPECT_EQ(FHote->Tampon()->Width(), 200);

  // Painting again is a copy; an invalidation makes the next paint rebuild,
  // a repaint rebuilds at once.
  Capture();
  EXPECT_EQ(FHote->Reconstructions, 1);
  FHote->Invalidate();
  EXPECT_EQ(FHote->Reconstructions, 1);
  Capture();
  EXPECT_EQ(FHote->Reconstructions, 2);
  FHote->Repaint();
  EXPECT_EQ(FHote->Reconstructions, 3);
  EXPECT_EQ(FFinsMiseAJour, 1);
}

TEST_F(DoubleBufferedCtrl, DesRedimensionnementsRapprochesDonnentUneReconstruction100msApresLeDernier) {
  Capture();
  ASSERT_EQ(FHote->Reconstructions, 1);
  for (int32_t largeur : {220, 240, 260}) {
    FHote->SetBounds(10, 10, largeur, 100);
    EXPECT_EQ(FHote->IdTimer(), 1u);
    THorlogeIhm::Avancer(50);
  }
  THorlogeIhm::Avancer(49);
  // Meanwhile the window shows the old buffer, at the new size.
  std::unique_ptr<TBitmap> image = Capture();
  EXPECT_EQ(FHote->Reconstructions, 1);
  EXPECT_EQ(image->Width(), 260);
  EXPECT_EQ(image->Pixel(150, 50), KDroite);
  EXPECT_EQ(FHote->Tampon()->Width(), 200);

  THorlogeIhm::Avancer(1);
  EXPECT_EQ(FHote->IdTimer(), 0u);
  image = Capture();
  EXPECT_EQ(FHote->Reconstructions, 2);
  EXPECT_EQ(image->Pixel(150, 50), KDroite);
  EXPECT_EQ(image->Pixel(120, 50), KGauche);
  EXPECT_EQ(FHote->Tampon()->Width(), 260);
  EXPECT_EQ(FHote->Affichages.back(), false);
  THorlogeIhm::Avancer(1000);
  Capture();
  EXPECT_EQ(FHote->Reconstructions, 2);

  // Shown again, a pending refresh is dropped.
  FHote->SetVisible(false);
  FHote->SetBounds(10, 10, 180, 100);
  EXPECT_EQ(FHote->IdTimer(), 1u);
  FHote->SetVisible(true);
  EXPECT_EQ(FHote->IdTimer(), 0u);
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(FHote->Affichages.size(), 2u);
}

TEST_F(DoubleBufferedCtrl, DeuxVerrousDeMiseAJourDonnentUneFinEtUnRepeint) {
  Capture();
  FFinsMiseAJour = 0;
  FHote->BeginUpdate();
  FHote->BeginUpdate();
  EXPECT_TRUE(FHote->EstVerrouille());
  FHote->Invalidate();
  FHote->Repaint();
  Capture();
  EXPECT_EQ(FHote->Reconstructions, 1);
  FHote->EndUpdate();
  EXPECT_EQ(FFinsMiseAJour, 0);
  EXPECT_EQ(FHote->Reconstructions, 1);
  FHote->EndUpdate();
  EXPECT_EQ(FFinsMiseAJour, 1);
  EXPECT_EQ(FHote->Reconstructions, 2);
  // Without a lock, nothing.
  FHote->EndUpdate();
  EXPECT_EQ(FHote->CompteurMiseAJour(), 0);
  EXPECT_EQ(FFinsMiseAJour, 1);
  EXPECT_EQ(FHote->Reconstructions, 2);
}

TEST_F(DoubleBufferedCtrl, LeSurvolNeChangeQueLeRectangleDuWidgetEtSEffaceParUneCopie) {
  TWidgetEssai* un = FHote->AjouterWidget(Bounds(10, 10, 40, 20));
  TWidgetEssai* deux = FHote->AjouterWidget(Bounds(120, 60, 50, 30));
  std::unique_ptr<TBitmap> repos = Capture();
  EXPECT_EQ(repos->Pixel(20, 20), KLookNormal);
  EXPECT_EQ(repos->Pixel(130, 70), KLookNormal);
  EXPECT_EQ(un->OrigineEcran, FHote->ClientOrigin());

  FHote->MouseMove(TShiftState{}, 20, 20);
  EXPECT_EQ(FHote->WidgetSurvole(), un);
  std::unique_ptr<TBitmap> survol = Capture();
  TDifference d = Differences(*repos, *survol);
  EXPECT_GT(d.Pixels, 0);
  EXPECT_EQ(d.Boite, un->GetBoundsRect());
  EXPECT_EQ(survol->Pixel(20, 20), KLookSurvol);
  // The buffer keeps the normal look, and hovering never rebuilds it.
  EXPECT_EQ(FHote->Tampon()->Pixel(20, 20), KLookNormal);

  // On to the other widget: the first highlight goes, the second comes.
  FHote->MouseMove(TShiftState{}, 130, 70);
  d = Differences(*repos, *Capture());
  EXPECT_EQ(d.Boite, deux->GetBoundsRect());

  // Off every widget: the window is the unhovered one again, to the byte.
  FHote->MouseMove(TShiftState{}, 100, 5);
  EXPECT_EQ(FHote->WidgetSurvole(), nullptr);
  d = Differences(*repos, *Capture());
  EXPECT_EQ(d.Pixels, 0);

  // Out of the window straight from a widget: its highlight goes too.
  FHote->MouseMove(TShiftState{}, 20, 20);
  EXPECT_GT(Differences(*repos, *Capture()).Pixels, 0);
  FHote->MouseLeave();
  EXPECT_EQ(FHote->WidgetSurvole(), nullptr);
  EXPECT_EQ(Differences(*repos, *Capture()).Pixels, 0);
  EXPECT_EQ(FHote->Reconstructions, 1);
}

TEST_F(DoubleBufferedCtrl, UnWidgetNonPlaceEstCacheEtNeRecoitPasLaSouris) {
  int32_t clicsUn = 0, clicsDeux = 0;
  TWidgetEssai* un = FHote->AjouterWidget(Bounds(10, 10, 40, 20));
  TWidgetEssai* deux = FHote->AjouterWidget(Bounds(120, 60, 50, 30));
  un->OnClick = [&](TObjet*) { ++clicsUn; };
  deux->OnClick = [&](TObjet*) { ++clicsDeux; };
  Capture();
  Cliquer(FHote, {130, 70}, mbLeft);
  Cliquer(FHote, {130, 70}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(clicsDeux, 1);

  FHote->Placements[1].reset();
  FHote->Rafraichir();
  std::unique_ptr<TBitmap> image = Capture();
  EXPECT_FALSE(deux->GetVisible());
  EXPECT_TRUE(un->GetVisible());
  EXPECT_EQ(image->Pixel(130, 70), KDroite);
  EXPECT_EQ(FHote->TrouverWidget(130, 70, true), nullptr);
  FHote->MouseMove(TShiftState{}, 130, 70);
  EXPECT_EQ(FHote->WidgetSurvole(), nullptr);
  Cliquer(FHote, {130, 70}, mbLeft);
  Cliquer(FHote, {130, 70}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(clicsDeux, 1);
  EXPECT_FALSE(deux->Presse);

  // A disabled widget is found only when asked for.
  un->SetEnabled(false);
  EXPECT_EQ(FHote->TrouverWidget(20, 20, false), nullptr);
  EXPECT_EQ(FHote->TrouverWidget(20, 20, true), un);
}

TEST_F(DoubleBufferedCtrl, AppuyerSortirEtRelacherAilleursNeCliquePas) {
  int32_t clics = 0;
  TWidgetEssai* un = FHote->AjouterWidget(Bounds(10, 10, 40, 20));
  un->OnClick = [&](TObjet*) { ++clics; };
  Capture();
  Cliquer(FHote, {20, 20}, mbLeft);
  EXPECT_TRUE(un->Presse);
  FHote->MouseMove(TShiftState{ssLeft}, 150, 80);
  Cliquer(FHote, {150, 80}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(clics, 0);
  // The press ended with that release: a later release over the widget,
  // pressed elsewhere, is no click either.
  EXPECT_FALSE(un->Presse);
  EXPECT_EQ(FHote->Tampon()->Pixel(20, 20), KLookNormal);
  Cliquer(FHote, {150, 80}, mbLeft);
  FHote->MouseMove(TShiftState{ssLeft}, 20, 20);
  Cliquer(FHote, {20, 20}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(clics, 0);
  // The right button does not press.
  Cliquer(FHote, {20, 20}, mbRight);
  Cliquer(FHote, {20, 20}, mbRight, TGenreClic::Relache);
  EXPECT_EQ(clics, 0);
  Cliquer(FHote, {20, 20}, mbLeft);
  Cliquer(FHote, {20, 20}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(clics, 1);
}

TEST_F(DoubleBufferedCtrl, LaBulleEstCelleDuWidgetSousLePointeur) {
  FHote->SetHint(u"L'hôte");
  FHote->SetShowHint(true);
  const auto bulle = [&](TPoint AClient) -> String {
    TGestionBulles::ActivateHint(FHote, FHote->ClientToScreen(AClient));
    THintWindow* f = TGestionBulles::FenetreAffichee();
    return f ? f->Caption() : u"(aucune)";
  };
  Capture();
  // No widget: the control's own hint.
  EXPECT_EQ(bulle({100, 5}), u"L'hôte");

  TWidgetEssai* un = FHote->AjouterWidget(Bounds(10, 10, 40, 20));
  FHote->AjouterWidget(Bounds(120, 60, 50, 30))->SetHint(u"Deux");
  un->SetHint(u"Un");
  FHote->Rafraichir();
  Capture();
  EXPECT_EQ(bulle({20, 20}), u"Un");
  EXPECT_EQ(bulle({130, 70}), u"Deux");
  // Widgets, but none there: no hint.
  EXPECT_EQ(bulle({100, 5}), u"(aucune)");
  THintInfo info;
  info.HintStr = u"L'hôte";
  info.CursorPos = {20, 20};
  FHote->HintShow(info);
  EXPECT_EQ(info.HintStr, u"Un");
  EXPECT_EQ(info.ReshowTimeout, 200u);
}

TEST_F(DoubleBufferedCtrl, LImpressionSurUnEnregistreurDessineSansLissageNiOrigine) {
  TWidgetEssai* un = FHote->AjouterWidget(Bounds(10, 10, 40, 20));
  Capture();
  EXPECT_TRUE(FHote->GDIPlusPendantDessin);
  EXPECT_NE(un->OrigineEcran, (TPoint{0, 0}));
  const int32_t dessins = un->Dessins;

  TCanvasEnregistreurEssai enregistreur;
  FHote->SetBounds(10, 10, 150, 80);
  FHote->DessinerSur(&enregistreur);
  EXPECT_FALSE(FHote->GDIPlusPendantDessin);
  EXPECT_EQ(un->OrigineEcran, (TPoint{0, 0}));
  // The buffer keeps its size; the widgets are not painted into it.
  EXPECT_EQ(FHote->Tampon()->Width(), 200);
  EXPECT_EQ(un->Dessins, dessins);
  EXPECT_EQ(FHote->RectTampon(), Rect(0, 0, 150, 80));

  // Sizes follow the recorder's resolution.
  enregistreur.Font()->SetPixelsPerInch(600);
  FHote->CanvasExterne = &enregistreur;
  EXPECT_EQ(FHote->ValeurAuDPICanvas(10), ValeurPourDPI(10, 600));
  FHote->CanvasExterne = nullptr;
  EXPECT_EQ(FHote->ValeurAuDPICanvas(10), 10);
}

TEST_F(DoubleBufferedCtrl, PeintDeForcePourDessinerSansAvoirEteAffiche) {
  TCanvasEnregistreurEssai enregistreur;
  FHote->CanvasExterne = &enregistreur;
  FHote->ForcerDejaPeint();
  EXPECT_FALSE(FHote->DejaPeint());
  FHote->CanvasExterne = nullptr;
  FHote->ForcerDejaPeint();
  EXPECT_TRUE(FHote->DejaPeint());
  // From then on a repaint rebuilds at once.
  FHote->Repaint();
  EXPECT_EQ(FHote->Reconstructions, 1);
}

// Anti-aliased through the smooth surface while the buffer is rebuilt, plain
// in GDI mode, where a translucent fill becomes a hatch and a wide dashed pen
// a thin one.
TEST_F(DoubleBufferedCtrl, FormesLisseesOuSimplesSelonLeMode) {
  struct TVu {
    TBrushStyle StyleApresEllipse = bsSolid;
    int32_t LargeurApresTrait = 0;
    size_t Couleurs = 0;
  } vu;
  FHote->Dessin = [&](THoteEssai& H) {
    TCanvas* c = H.GetCanvas();
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Brush()->SetColor(clWhite);
    c->Brush()->SetStyle(bsSolid);
    H.Ellipse(Rect(20, 20, 60, 60), 0, HachureUnie);
    c->Brush()->SetStyle(bsSolid);
    H.Ellipse(Rect(120, 20, 160, 60), 128, HachureUnie);
    vu.StyleApresEllipse = c->Brush()->Style();
    c->Brush()->SetStyle(bsSolid);
    c->Pen()->SetStyle(psDash);
    c->Pen()->SetWidth(3);
    H.MoveTo(0, 90);
    H.LineTo(190, 90);
    vu.LargeurApresTrait = c->Pen()->Width();
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
  };
  const auto couleursDuDisque = [&] {
    std::set<uint32_t> couleurs;
    for (int32_t y = 20; y < 60; ++y)
      for (int32_t x = 20; x < 60; ++x) couleurs.insert(FHote->Tampon()->PixelARGB(x, y));
    return couleurs.size();
  };
  Capture();
  EXPECT_EQ(vu.StyleApresEllipse, bsFDiagonal);
  EXPECT_EQ(vu.LargeurApresTrait, 3);
  EXPECT_GT(couleursDuDisque(), 3u);

  FHote->SetModeGDI(true);
  Capture();
  EXPECT_FALSE(FHote->GDIPlusPendantDessin);
  EXPECT_EQ(vu.StyleApresEllipse, bsSolid);
  EXPECT_EQ(vu.LargeurApresTrait, 1);
  // Background, pen and brush only.
  EXPECT_EQ(couleursDuDisque(), 3u);
}

} // namespace QuorlinTest::QLDoubleBufferedCtrlTest
