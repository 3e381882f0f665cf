// The drop-down list of the drawn combo boxes: its size from the items, its
// place on the work area, and the ways it closes (keys, clicks, focus, the
// application going to the background), with the hover frame.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLListBox.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Saisies.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// The host control of the combo boxes: it records the keys it is given.
class THote : public TCustomControl {
public:
  // The host has to be able to hold the focus, because the tests give it the focus before opening
  // the list and expect it back after closing.
  explicit THote(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  // Counts presses and releases together through the two overrides below, so zero means that no
  // part of a keystroke reached the host.
  int32_t Touches = 0;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override {
    ++Touches;
    TCustomControl::KeyDown(AKey, AShift);
  }
  void KeyUp(uint16_t& AKey, TShiftState AShift) override {
    ++Touches;
    TCustomControl::KeyUp(AKey, AShift);
  }
};

// The text lengths cycle through one, two and three x, so index 0 and index 3 hold the same text
// and the widest one first appears at index 2. N = 0 gives an empty list.
std::vector<String> Elements(int32_t N) {
  std::vector<String> r;
  for (int32_t i = 0; i < N; ++i) r.push_back(u"Élément " + String(size_t(i % 3 + 1), u'x'));
  return r;
}

// Each test starts with a shown form holding the host, which has the focus, and an edit box that
// serves as the other place to click. FEvenements keeps hides and acceptances in the order they
// arrive, so tests can check the sequence as well as the count.
class ListeDeroulante : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 300);
    FHote = Nouveau<THote>(FForme);
    FHote->SetParent(FForme);
    FHote->SetBounds(10, 10, 300, 200);
    FAutre = Nouveau<TEdit>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(10, 250, 100, 20);
    FForme->Show();
    FHote->SetFocus();
    FLien = TAutoCloseListBoxAbstractLinker::CreateControl(FHote);
    FListe = FLien->ListBox();
    FLien->SetOnHide([this](TObjet* S) {
      EXPECT_EQ(S, FListe);
      FEvenements.push_back("cache");
    });
    // The index is read while the acceptance is being told, so the record shows what the owner
    // would read at that moment, "accepte 3" for instance.
    FLien->SetOnCloseAccept([this](TObjet*) { FEvenements.push_back("accepte " + std::to_string(FLien->GetItemIndex())); });
  }
  // The linker belongs to the fixture and goes first, before the base class undoes what its own
  // SetUp did.
  void TearDown() override {
    delete FLien;
    TEssaiIhm::TearDown();
  }
  // APos and the combo rectangle are in the host's client coordinates. The defaults give a combo
  // box from (20, 30) to (140, 50), and the click test picks its points inside and outside that
  // rectangle. An AIndex of -1 opens the list with nothing selected.
  void Ouvrir(const std::vector<String>& AItems, TPoint APos = {20, 30}, int32_t ALargeur = 120,
              int32_t AHauteur = 20, int32_t AIndex = 0) {
    FLien->SetComboRect(Rect(APos.X, APos.Y, APos.X + ALargeur, APos.Y + AHauteur));
    FLien->DropDown(APos, AItems, ALargeur, AHauteur, AIndex);
  }
  // Messages are processed again after the loop pass, so that what this pass posts is also handled
  // before the caller checks anything.
  static void Pomper() {
    Application->ProcessMessages();
    TBoucle::DuThread().Traiter(0);
    Application->ProcessMessages();
  }
  // Measures on the list's font.
  TSize Mesure(const String& ATexte) {
    TBitmap b(1, 1);
    b.Canvas()->SetFont(*FListe->Font());
    return b.Canvas()->TextExtent(ATexte);
  }
  int32_t HauteurZero() { return Mesure(u"0").cy; }
  int32_t LargeurMax(const std::vector<String>& AItems) {
    int32_t w = 0;
    for (const String& s : AItems) w = std::max(w, Mesure(s).cx);
    return w;
  }

  TForm* FForme = nullptr;
  THote* FHote = nullptr;
  TEdit* FAutre = nullptr;
  TAutoCloseListBoxAbstractLinker* FLien = nullptr;
  TAutoCloseListBox* FListe = nullptr;
  std::vector<std::string> FEvenements;
};

TEST_F(ListeDeroulante, LaTailleSuitLesElementsEtLaBarreDeDefilement) {
  const int32_t d = 4;  // at 96 dpi
  const int32_t h = HauteurZero();
  const int32_t barre = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  struct TCas {
    int32_t Nombre;
    int32_t LargeurCombo;
    int32_t Lignes;
    bool Barre;
  };
  // Nine items against eight is the boundary: the list stops at eight rows by default and needs
  // the scroll bar only from the ninth. The 400-pixel combo box is there to be wider than the
  // contents, the 10-pixel one to be narrower.
  for (const TCas& c : {TCas{9, 50, 8, true}, TCas{8, 50, 8, false}, TCas{3, 400, 3, false}, TCas{0, 10, 0, false},
                        TCas{0, 200, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.Nombre << " items, combo " << c.LargeurCombo);
    const auto items = Elements(c.Nombre);
    Ouvrir(items, {20, 30}, c.LargeurCombo, 20, 0);
    // An empty list is given five heights of "0" as its content width. Otherwise the widest text
    // gets the scroll bar, if there is one, and one more height of "0" as margin.
    const int32_t contenu = c.Nombre == 0 ? 5 * h : LargeurMax(items) + (c.Barre ? barre : 0) + h;
    const TPoint combo = FHote->ClientToScreen({20, 30});
    // The list starts one pixel under the combo box, at 20 + 1. Its width is the larger of
    // contents and combo box; its height is a gap of 4 plus the rows. With h = 14, three rows make
    // 4 + 18 * 3 = 58, and no item at all leaves just the 4.
    EXPECT_EQ(FListe->RectListe(), Rect(combo.X, combo.Y + 21, combo.X + std::max(contenu, c.LargeurCombo),
                                        combo.Y + 21 + d + (d + h) * c.Lignes));
    EXPECT_EQ(FListe->BoundsRect(), FListe->RectListe());
    EXPECT_EQ(FListe->ItemHeight(), d + h);
    EXPECT_EQ(FListe->BarreVerticaleVisible(), c.Barre);
    EXPECT_TRUE(FLien->DroppedDown());
    FLien->Hide();
  }
}

TEST_F(ListeDeroulante, ElleSOuvreDuCoteOuIlYALePlusDePlaceCoupeeAcettePlace) {
  const int32_t ligne = 4 + HauteurZero();
  const int32_t neuf = 4 + 9 * ligne;
  const int32_t cent = 4 + 100 * ligne;
  // The two cases of a hundred rows mean something only if the whole list is taller than the work
  // area and has to be cut.
  ASSERT_GT(cent, 1080);
  // Screen tops of the combo box (20 pixels high) against a work area of
  // 0 to 1080.
  struct TCas {
    int32_t HautCombo;
    int32_t Nombre;
    int32_t Haut;
    int32_t Bas;
  };
  // With the combo box at 1000, 1080 - 1020 = 60 pixels remain below and 1000 above, so the list
  // ends at the top of the combo box. At 500 there are 560 below against 500 above, so it starts
  // at 500 + 21 and stops at 1080.
  for (const TCas& c : {TCas{300, 9, 321, 321 + neuf},  // room below
                        TCas{1000, 9, 1000 - neuf, 1000},  // more room above: above, whole
                        TCas{500, 100, 521, 1080},  // more room below: below, cut to it
                        TCas{700, 100, 0, 700}}) {  // more room above: above, cut to it
    SCOPED_TRACE(c.HautCombo);
    // Without this the list would stop at eight rows, and neither the nine-row nor the hundred-row
    // height would be reached.
    FLien->SetDropDownCount(100);
    const TPoint origine = FHote->ClientToScreen({0, 0});
    // The cases give screen positions while Ouvrir expects host coordinates, hence the
    // subtraction. The combo rectangle may lie outside the host, which is just 200 pixels high.
    Ouvrir(Elements(c.Nombre), {20, c.HautCombo - origine.Y});
    EXPECT_EQ(FListe->RectListe().Top, c.Haut);
    EXPECT_EQ(FListe->RectListe().Bottom, c.Bas);
    FLien->Hide();
  }
}

TEST_F(ListeDeroulante, EntreeAccepteEchapFermeEtLaToucheNeVaPasPlusLoin) {
  Ouvrir(Elements(5), {20, 30}, 120, 20, 2);
  TaperTouche(FListe, VK_DOWN, {}, u"");
  TaperTouche(FListe, VK_RETURN, {}, u"\r");
  // The list is hidden before the acceptance is told, so an owner reacting to the acceptance
  // already finds it closed. Index 2 moved down once gives 3.
  EXPECT_EQ(FEvenements, (std::vector<std::string>{"cache", "accepte 3"}));
  EXPECT_FALSE(FLien->DroppedDown());
  Pomper();
  // Whatever was still waiting in the queue must not accept the same choice a second time.
  EXPECT_EQ(std::count(FEvenements.begin(), FEvenements.end(), "accepte 3"), 1);

  FEvenements.clear();
  Ouvrir(Elements(5));
  TaperTouche(FListe, VK_ESCAPE, {}, u"\x1b");
  Pomper();
  EXPECT_FALSE(FLien->DroppedDown());
  ASSERT_FALSE(FEvenements.empty());
  EXPECT_EQ(FEvenements[0], "cache");
  // Escape may tell the hiding more than once. The test fixes no number, but requires that nothing
  // other than hides was told.
  EXPECT_EQ(std::count(FEvenements.begin(), FEvenements.end(), "cache"), int64_t(FEvenements.size()));
  EXPECT_EQ(FHote->Touches, 0);

  // Closing a closed list still tells it.
  FEvenements.clear();
  FLien->Hide();
  EXPECT_EQ(FEvenements, std::vector<std::string>{"cache"});
}

TEST_F(ListeDeroulante, UnAppuiSurLaBarrePuisUnRelachementSurUnElementNAcceptePas) {
  Ouvrir(Elements(20), {20, 30}, 120, 20, 0);
  ASSERT_TRUE(FListe->BarreVerticaleVisible());
  // The point is taken from the second visible row before scrolling. Rows keep their place in the
  // client area, so after the page move the same point lies on the new TopIndex() + 1.
  const TPoint element{10, FListe->ItemRect(FListe->TopIndex() + 1).Top + 2};
  // An x beyond ClientWidth() falls on the scroll bar, and a y near the bottom falls below the
  // thumb while the list is at its top.
  Cliquer(FListe, {FListe->ClientWidth() + 4, FListe->Height() - 3}, mbLeft, TGenreClic::Appui);
  EXPECT_GT(FListe->TopIndex(), 0);  // a press below the thumb moves a page
  EXPECT_EQ(FListe->PremierVisible(), FListe->TopIndex());
  // The button went down on the scroll bar, so its release over an item must neither accept nor
  // close.
  Cliquer(FListe, element, mbLeft, TGenreClic::Relache);
  EXPECT_TRUE(FEvenements.empty());
  EXPECT_TRUE(FLien->DroppedDown());

  // A click on an item accepts it: hidden by the acceptance, then again.
  const int32_t vise = FListe->TopIndex() + 1;
  Cliquer(FListe, element, mbLeft, TGenreClic::Appui);
  Cliquer(FListe, element, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FEvenements, (std::vector<std::string>{"cache", "accepte " + std::to_string(vise), "cache"}));
  EXPECT_FALSE(FLien->DroppedDown());
}

TEST_F(ListeDeroulante, UnClicAilleursFermeApresLeMessageEtRendLeFocusALHote) {
  Ouvrir(Elements(5));
  Pomper();
  ASSERT_EQ(GetFocus(), FListe->Handle());
  // A press on the combo box moves the focus to the host: the list stays
  // for the combo box to decide.
  FixerPositionCurseur(FHote->ClientToScreen({25, 35}));
  // The focus is moved by code, so the cursor position set just before stands for where the press
  // took place. (25, 35) is inside the combo rectangle given by Ouvrir.
  FHote->SetFocus();
  Pomper();
  EXPECT_TRUE(FLien->DroppedDown());
  EXPECT_TRUE(FEvenements.empty());
  EXPECT_EQ(GetFocus(), FHote->Handle());

  // A press anywhere else: closed once the message it posted is handled,
  // and the focus goes back to the host.
  FListe->DonnerFocus();
  Pomper();
  ASSERT_EQ(GetFocus(), FListe->Handle());
  FixerPositionCurseur(FAutre->ClientToScreen({5, 5}));
  FAutre->SetFocus();
  // Still open at this point: losing the focus merely posts the closing, which Pomper then carries
  // out.
  EXPECT_TRUE(FLien->DroppedDown());
  Pomper();
  EXPECT_FALSE(FLien->DroppedDown());
  EXPECT_EQ(FEvenements, std::vector<std::string>{"cache"});
  // The host gets the focus even though the edit box had just asked for it.
  EXPECT_EQ(GetFocus(), FHote->Handle());
}

TEST_F(ListeDeroulante, PasserAUneAutreApplicationFermeLaListe) {
  Ouvrir(Elements(5));
  PasserAutreApplication();
  EXPECT_FALSE(FLien->DroppedDown());
  EXPECT_EQ(FEvenements, std::vector<std::string>{"cache"});
}

TEST_F(ListeDeroulante, LeCadreDeSurvolEntoureLElementSousLaSourisSeulement) {
  Ouvrir(Elements(6), {20, 30}, 120, 20, -1);
  const TColor bleu = RGB(0x01, 0x75, 0xE4);
  // Returns the smallest rectangle around every pixel of exactly this blue, or an empty one when
  // there is none. If items 2 and 4 were both framed, the box would run from the top of one to the
  // bottom of the other and the comparison with a single ItemRect would fail.
  auto boiteBleue = [&] {
    auto image = Capturer(FListe);
    TRect boite;
    bool vide = true;
    for (int32_t y = 0; y < image->Height(); ++y)
      for (int32_t x = 0; x < image->Width(); ++x)
        if (image->Pixel(x, y) == bleu) {
          // The first pixel found starts the box; otherwise the minimums below would be taken
          // against the empty rectangle's own corner. Right and bottom are exclusive, hence the +
          // 1.
          if (vide) boite = Rect(x, y, x + 1, y + 1);
          vide = false;
          boite.Left = std::min(boite.Left, x);
          boite.Top = std::min(boite.Top, y);
          boite.Right = std::max(boite.Right, x + 1);
          boite.Bottom = std::max(boite.Bottom, y + 1);
        }
    return boite;
  };
  EXPECT_TRUE(boiteBleue().IsEmpty());
  FListe->MouseMove({}, 10, FListe->ItemRect(2).Top + 3);
  EXPECT_EQ(boiteBleue(), FListe->ItemRect(2));
  FListe->MouseMove({}, 10, FListe->ItemRect(4).Top + 1);
  EXPECT_EQ(boiteBleue(), FListe->ItemRect(4));
  // The other items keep a frame of the background: only one is framed.
  auto image = Capturer(FListe);
  EXPECT_EQ(image->Pixel(0, FListe->ItemRect(2).Top), ColorToRGB(GetCouleurFondSaisie(false)));
}

TEST_F(ListeDeroulante, LeDessinDesElementsRevientAuProprietaire) {
  std::vector<std::pair<int32_t, bool>> dessines;
  FLien->SetOnDrawItem([&](TObjet* S, int32_t I, const TRect& R, TOwnerDrawState E) {
    EXPECT_EQ(S, FListe);
    EXPECT_EQ(R, FListe->ItemRect(I));
    dessines.emplace_back(I, E.Contient(odSelected));
  });
  Ouvrir(Elements(9), {20, 30}, 120, 20, 1);
  // Capturing paints the list, and the painting calls the handler that fills dessines.
  Capturer(FListe);
  // Eight whole rows, and the top of the ninth in the spare pixels below.
  std::vector<std::pair<int32_t, bool>> attendus;
  for (int32_t i = 0; i < 9; ++i) attendus.emplace_back(i, i == 1);
  EXPECT_EQ(dessines, attendus);
  // The list is four pixels taller than its eight rows, which is why the ninth row is partly
  // visible and gets drawn too.
  EXPECT_LE(FListe->ItemRect(7).Bottom, FListe->ClientHeight());
  EXPECT_GT(FListe->ItemRect(8).Bottom, FListe->ClientHeight());
  // The host's wheel moves the selection.
  FListe->Deplacer(true);
  EXPECT_EQ(FLien->GetItemIndex(), 2);
  // Each call moves by one row: from 2, two calls the other way lead to 0.
  FListe->Deplacer(false);
  FListe->Deplacer(false);
  EXPECT_EQ(FLien->GetItemIndex(), 0);
}

TEST_F(ListeDeroulante, RienNeDeplaceNiNeRedimensionneLaListeOuverte) {
  Ouvrir(Elements(5));
  const TRect r = FListe->RectListe();
  // An open list ignores new bounds; the same call takes effect once the list is hidden.
  FListe->SetBounds(0, 0, 50, 50);
  EXPECT_EQ(FListe->BoundsRect(), r);
  FLien->Hide();
  FListe->SetBounds(0, 0, 50, 50);
  EXPECT_EQ(FListe->BoundsRect(), Rect(0, 0, 50, 50));
}

TEST_F(ListeDeroulante, LaListeSkinneeEstEnGrasSurLeFondDesSaisies) {
  TQLListBox* l = Nouveau<TQLListBox>(FForme);
  l->SetParent(FForme);
  l->SetBounds(150, 250, 100, 40);
  EXPECT_EQ(l->Font()->Name(), u"Arial");
  EXPECT_EQ(l->Font()->Size(), 8);
  EXPECT_TRUE(l->Font()->Style().Contient(fsBold));
  EXPECT_EQ(l->Color(), GetCouleurFondSaisie(false));
  EXPECT_TRUE(l->DonnerFocus());
  EXPECT_TRUE(l->Focused());
}

TEST_F(ListeDeroulante, LesEcartsEtLaBarreSuiventLeDPIDeLaFenetre) {
  // The DPI is set before the form is created, and the assertion on CurrentPPI() below makes sure
  // the new host really took it.
  FixerDPI(120);
  TForm* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(100, 100, 400, 300);
  THote* hote = Nouveau<THote>(forme);
  hote->SetParent(forme);
  hote->SetBounds(10, 10, 300, 200);
  forme->Show();
  ASSERT_EQ(hote->CurrentPPI(), 120);
  TAutoCloseListBoxAbstractLinker* lien = TAutoCloseListBoxAbstractLinker::CreateControl(hote);
  TAutoCloseListBox* liste = lien->ListBox();
  lien->DropDown({20, 30}, {}, 10, 20, -1);
  EXPECT_EQ(liste->RectListe().Height(), 5);  // 4 at 96 dpi
  const auto items = Elements(9);
  // The list is dropped again without being hidden first, and it must take the size of the new
  // items. A combo width of 10 leaves the contents to decide the width.
  lien->DropDown({20, 30}, items, 10, 20, -1);
  TBitmap b(1, 1);
  b.Canvas()->SetFont(*liste->Font());
  const int32_t h = b.Canvas()->TextHeight(u"0");
  int32_t w = 0;
  for (const String& s : items) w = std::max(w, b.Canvas()->TextWidth(s));
  // The gap of 4 becomes 4 * 120 / 96 = 5, both once for the list and once in each of the eight
  // rows. The text height is measured on the list's own font rather than scaled.
  EXPECT_EQ(liste->RectListe().Height(), 5 + 8 * (5 + h));
  EXPECT_EQ(liste->RectListe().Width(), w + GetSystemMetricsForDpi(SM_CXVSCROLL, 120) + h);
  // TearDown deletes just the fixture's linker, so this second one is deleted here.
  delete lien;
}

} // namespace
