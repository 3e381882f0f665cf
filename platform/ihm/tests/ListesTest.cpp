// The list box: owner-drawn lines of a given height, the first visible
// line, and its scroll bar outside the client area, from the mouse and the
// wheel.
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class TListeEssai : public TCustomListBox {
public:
  using TCustomListBox::TCustomListBox;
  int32_t Defilements = 0;
  int32_t AppuisBarre = 0;
  std::vector<std::pair<int32_t, TOwnerDrawState>> Dessins;
  void Appui(int32_t X, int32_t Y) { MouseDown(mbLeft, {ssLeft}, X, Y); }
  void Deplacement(int32_t X, int32_t Y) { MouseMove({ssLeft}, X, Y); }
  void Relache(int32_t X, int32_t Y) { MouseUp(mbLeft, {}, X, Y); }
  void Peindre() { Paint(); }

protected:
  void Defilement() override { ++Defilements; }
  void MouseDownNonClient(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    ++AppuisBarre;
    TCustomListBox::MouseDownNonClient(AButton, AShift, X, Y);
  }
  void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) override {
    EXPECT_EQ(ARect, ItemRect(AIndex));
    Dessins.emplace_back(AIndex, AEtat);
  }
};

class Listes : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 300);
    FListe = Nouveau<TListeEssai>(FForme);
    FListe->SetParent(FForme);
    FListe->SetStyle(lbOwnerDrawFixed);
    FListe->SetItemHeight(20);
    FListe->SetBounds(10, 10, 150, 105);  // five lines and five pixels
    std::vector<String> lignes;
    for (int i = 0; i < 20; ++i) lignes.push_back(u"ligne");
    FListe->SetItems(lignes);
    FListe->OnClick = [this](TObjet*) { ++FClics; };
  }
  TForm* FForme = nullptr;
  TListeEssai* FListe = nullptr;
  int32_t FClics = 0;
};

TEST_F(Listes, LignesDeHauteurDonneeEtBarreHorsDeLaZoneCliente) {
  const int32_t barre = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  EXPECT_EQ(FListe->ItemHeight(), 20);
  EXPECT_TRUE(FListe->BarreVerticaleVisible());
  EXPECT_EQ(FListe->ClientWidth(), 150 - barre);
  FListe->SetTopIndex(100);
  EXPECT_EQ(FListe->TopIndex(), 15);  // the last page
  EXPECT_EQ(FListe->ItemRect(16), Rect(0, 20, 150 - barre, 40));
  EXPECT_EQ(FListe->ItemAtPos({5, 45}), 17);
  EXPECT_EQ(FListe->ItemAtPos({150 - barre + 1, 45}), -1);

  // The lines that fit: no bar, the whole width.
  FListe->SetItems({u"a", u"b", u"c", u"d", u"e"});
  EXPECT_FALSE(FListe->BarreVerticaleVisible());
  EXPECT_EQ(FListe->ClientWidth(), 150);
  // The standard style takes its height from the font again.
  FListe->SetStyle(lbStandard);
  EXPECT_NE(FListe->ItemHeight(), 20);
}

TEST_F(Listes, LaBarreDefileSansAtteindreMouseDownNiCliquer) {
  const int32_t x = FListe->ClientWidth() + 3;
  bool appuiVu = false;
  FListe->OnMouseDown = [&](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) { appuiVu = true; };
  // Below the thumb: a page down; above it: a page up.
  FListe->Appui(x, 100);
  FListe->Relache(x, 100);
  EXPECT_EQ(FListe->TopIndex(), 5);
  FListe->Appui(x, 1);
  FListe->Relache(x, 1);
  EXPECT_EQ(FListe->TopIndex(), 0);
  // The thumb dragged to the bottom: the last page.
  FListe->Appui(x, 3);
  FListe->Deplacement(x, 500);
  FListe->Relache(x, 500);
  EXPECT_EQ(FListe->TopIndex(), 15);
  EXPECT_EQ(FListe->AppuisBarre, 3);
  EXPECT_EQ(FListe->Defilements, 3);
  EXPECT_FALSE(appuiVu);
  EXPECT_EQ(FClics, 0);
  EXPECT_EQ(FListe->ItemIndex(), -1);

  // One notch of the wheel: three lines.
  EXPECT_TRUE(FListe->MouseWheel({}, 120, {0, 0}));
  EXPECT_EQ(FListe->TopIndex(), 12);
  EXPECT_EQ(FListe->Defilements, 4);

  // A click on a line selects it.
  FListe->Appui(5, 25);
  FListe->Relache(5, 25);
  EXPECT_EQ(FListe->ItemIndex(), 13);
  EXPECT_EQ(FClics, 1);
}

TEST_F(Listes, ChaqueLigneVisibleEstDessineeAvecSonEtat) {
  FListe->SetItemIndex(2);
  FForme->Show();
  FListe->Peindre();
  ASSERT_EQ(FListe->Dessins.size(), 6u);  // five lines and the top of the sixth
  for (const auto& [i, etat] : FListe->Dessins) {
    EXPECT_EQ(etat.Contient(odSelected), i == 2) << i;
    EXPECT_FALSE(etat.Contient(odDisabled));
  }
}

} // namespace

TEST_F(Listes, ChoixMultiple) {
  FListe->SetMultiSelect(true);
  auto choisies = [this] {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < FListe->Count(); ++i)
      if (FListe->Selected(i)) r.push_back(i);
    return r;
  };
  FListe->MouseDown(mbLeft, {ssLeft}, 5, 25);  // line 1 alone
  FListe->MouseDown(mbLeft, {ssLeft, ssShift}, 5, 65);  // lines 1 to 3
  EXPECT_EQ(choisies(), (std::vector<int32_t>{1, 2, 3}));
  FListe->MouseDown(mbLeft, {ssLeft, ssCtrl}, 5, 45);  // 2 taken away
  FListe->MouseDown(mbLeft, {ssLeft, ssCtrl}, 5, 85);  // 4 added
  EXPECT_EQ(choisies(), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(FListe->SelCount(), 3);
  EXPECT_EQ(FListe->ItemIndex(), 4);
  uint16_t bas = VK_DOWN;
  FListe->KeyDown(bas, {});
  EXPECT_EQ(choisies(), std::vector<int32_t>{5});
  bas = VK_DOWN;
  FListe->KeyDown(bas, {ssShift});
  EXPECT_EQ(choisies(), (std::vector<int32_t>{5, 6}));
  // A line removed takes its choice with it; lines added are not chosen.
  FListe->DeleteItem(5);
  EXPECT_EQ(choisies(), std::vector<int32_t>{5});
  FListe->Items().push_back(u"nouvelle");
  EXPECT_FALSE(FListe->Selected(FListe->Count() - 1));
  FListe->SelectAll();
  EXPECT_EQ(FListe->SelCount(), FListe->Count());
  FListe->ClearSelection();
  EXPECT_EQ(FListe->SelCount(), 0);
  // The chosen lines are drawn chosen, the caret's one focused.
  FListe->SetSelected(0, true);
  FListe->SetSelected(2, true);
  FListe->SetTopIndex(0);
  FListe->Dessins.clear();
  FListe->Peindre();
  ASSERT_GE(FListe->Dessins.size(), 3u);
  EXPECT_TRUE(FListe->Dessins[0].second.Contient(odSelected));
  EXPECT_FALSE(FListe->Dessins[1].second.Contient(odSelected));
  EXPECT_TRUE(FListe->Dessins[2].second.Contient(odSelected));
}
