// The HTML viewer: how it sizes itself to its document, zooms, keeps the
// keys it gets, orders the pieces of a selection and names the file it
// saves.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLHTMLViewer.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

String Lignes(int ANombre) {
  String s;
  for (int i = 0; i < ANombre; ++i) s += u"<p>ligne</p>";
  return s;
}

class Visionneuse : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(10, 10, 600, 500);
    FForme->Show();
    FVue = Nouveau<TQLHTMLViewer>(FForme);
    FVue->SetBounds(0, 0, 400, 300);
    FVue->SetParent(FForme);
  }
  void TearDown() override {
    OptionsLibrairies.debug = false;
    TEssaiIhm::TearDown();
  }
  // The document's height at the viewer's width, scroll bar room included.
  int32_t HauteurContenu(const String& AHTML) {
    FVue->AfficherHTML(AHTML);
    TRect r;
    FVue->MesurerDocument(r, FVue->Width());
    return r.Bottom;
  }
  int32_t Barre() const { return TControlScrollBar::Epaisseur(96); }
  TForm* FForme = nullptr;
  TQLHTMLViewer* FVue = nullptr;
};

TEST_F(Visionneuse, PrendLaHauteurDuContenuJusquAuMaximumPuisDefile) {
  const int32_t court = HauteurContenu(Lignes(2));
  const int32_t long_ = HauteurContenu(Lignes(40));
  ASSERT_GT(court, 0);
  ASSERT_GT(long_, 200);

  FVue->SetDimensionsMax(0, court + 80);
  FVue->AfficherHTML(Lignes(2));
  EXPECT_EQ(FVue->Height(), court);
  EXPECT_FALSE(FVue->VertScrollBar()->Visible());

  FVue->SetDimensionsMax(0, 200);
  FVue->AfficherHTML(Lignes(40));
  EXPECT_EQ(FVue->Height(), 200);
  EXPECT_TRUE(FVue->VertScrollBar()->Visible());
  EXPECT_EQ(FVue->VertScrollBar()->Range(), long_);
  EXPECT_EQ(FVue->VertScrollBar()->Position(), 0);
  EXPECT_EQ(FVue->Zone()->Height(), long_);
  EXPECT_TRUE(FVue->MiseEnPageFaite());
}

TEST_F(Visionneuse, UneLargeurFixeDonneLaLargeurDuContenuPlusLaBarre) {
  FVue->SetDimensionsMax(300, 0);
  FVue->AfficherHTML(u"<p>abc</p>");
  TRect r;
  FVue->MesurerDocument(r, 300);
  ASSERT_LT(r.Right, 300 - Barre());
  EXPECT_EQ(FVue->Width(), r.Right + Barre());
}

TEST_F(Visionneuse, SansBarreLeLongDocumentGardeLaHauteurEtNeZoomePas) {
  FVue->RemoveScroll = true;
  FVue->AfficherHTML(Lignes(40));
  EXPECT_FALSE(FVue->VertScrollBar()->Visible());
  EXPECT_EQ(FVue->Height(), 300);
  EXPECT_EQ(FVue->Zone()->Width(), 400);

  EXPECT_FALSE(FVue->DoMouseWheel(TShiftState{ssCtrl}, 120, TPoint{10, 10}));
  EXPECT_EQ(FVue->Document()->ZoomFactor(), 1.0f);
  OptionsLibrairies.debug = true;
  EXPECT_TRUE(FVue->DoMouseWheel(TShiftState{ssCtrl}, 120, TPoint{10, 10}));
  EXPECT_EQ(FVue->Document()->ZoomFactor(), 2.0f);
}

TEST_F(Visionneuse, LaMoletteAvecCtrlZoomeParPasBornes) {
  FVue->AfficherHTML(u"<p>abc</p>");
  struct TCas {
    float Depart;
    int32_t Delta;
    float Attendu;
  };
  const TCas cas[] = {
      {1.0f, 120, 2.0f}, {2.0f, 120, 3.0f},   {1.0f, -120, 0.5f}, {0.5f, -120, 0.25f},
      {0.5f, 120, 1.0f}, {0.25f, -120, 0.25f}, {8.0f, 120, 8.0f},
  };
  for (const TCas& c : cas) {
    FVue->Document()->SetZoomFactor(c.Depart);
    ASSERT_EQ(FVue->Document()->ZoomFactor(), c.Depart);
    EXPECT_TRUE(FVue->DoMouseWheel(TShiftState{ssCtrl}, c.Delta, TPoint{10, 10}));
    EXPECT_EQ(FVue->Document()->ZoomFactor(), c.Attendu) << c.Depart << " " << c.Delta;
  }
  uint16_t touche = u'0';
  FVue->KeyDown(touche, TShiftState{ssCtrl});
  EXPECT_EQ(FVue->Document()->ZoomFactor(), 1.0f);
}

TEST_F(Visionneuse, GardeToutesLesTouchesEtFaitDefilerAuClavier) {
  FVue->SetDimensionsMax(0, 200);
  FVue->AfficherHTML(Lignes(40));
  ASSERT_TRUE(FVue->VertScrollBar()->Visible());
  struct TCas {
    uint16_t Touche;
    int32_t Position;
  };
  const int32_t page = FVue->ClientHeight();
  const TCas cas[] = {{0x22, page}, {0x28, page + 10}, {0x26, page}, {0x21, 0}, {0x23, -1}, {0x24, 0}, {u'X', 0}};
  for (const TCas& c : cas) {
    uint16_t t = c.Touche;
    FVue->KeyDown(t, TShiftState{});
    EXPECT_EQ(t, 0) << c.Touche;
    if (c.Position >= 0) EXPECT_EQ(FVue->VertScrollBar()->Position(), c.Position) << c.Touche;
    EXPECT_EQ(FVue->Zone()->Top(), -FVue->VertScrollBar()->Position()) << c.Touche;
  }
}

TEST(ListeTextes, TrieeParHautPuisGauche) {
  TListTxtInfo l = TListTxtInfo::CreateSort();
  l.Ajouter({u"c", Rect(50, 20, 60, 30)});
  l.Ajouter({u"b", Rect(40, 0, 50, 10)});
  l.Ajouter({u"a", Rect(0, 0, 10, 10)});
  l.Ajouter({u"d", Rect(0, 20, 10, 30)});
  String ordre;
  for (const TRectTextInfo& i : l) ordre += i.FTxtInfo;
  EXPECT_EQ(ordre, u"abdc");
}

TEST_F(Visionneuse, LeMenuNOffreLesOutilsQuEnDebug) {
  FVue->PreparerMenu(TPoint{0, 0});
  EXPECT_FALSE(FVue->MenuItem(mvRecharger).Visible);
  EXPECT_TRUE(FVue->MenuItem(mvCopierSelection).Visible);
  EXPECT_FALSE(FVue->MenuItem(mvCopierSelection).Enabled);
  EXPECT_TRUE(FVue->MenuItem(mvTexteBrut).Visible);
  OptionsLibrairies.debug = true;
  FVue->PreparerMenu(TPoint{0, 0});
  EXPECT_TRUE(FVue->MenuItem(mvRecharger).Visible);
  // One command per entry that does something: not the separator, not the
  // automatic navigation.
  auto commandes = FVue->GetCommandesDebug();
  int32_t n = 0;
  for (const TDbgCommand& c : *commandes) {
    EXPECT_NE(c.Name, u"-");
    EXPECT_NE(c.Name, u"Navigation automatique");
    EXPECT_EQ(FVue->Menu()[size_t(c.Tag)].Caption, c.Name);
    ++n;
  }
  EXPECT_EQ(n, 10);
}

} // namespace
