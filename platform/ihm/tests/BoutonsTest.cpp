// The label's sizing to its caption, the push button's accelerator mark,
// and the scroll bar's messages from the mouse.
#include "platform/ihm/Boutons.h"
#include "platform/ihm/Etiquettes.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class TBarreSouris : public TScrollBar {
public:
  using TScrollBar::TScrollBar;
  void Appui(int32_t X) { MouseDown(mbLeft, {ssLeft}, X, 5); }
  void Deplacement(int32_t X) { MouseMove({ssLeft}, X, 5); }
  void Relache(int32_t X) { MouseUp(mbLeft, {}, X, 5); }
};

class Boutons : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 200);
  }
  TForm* FForme = nullptr;
};

// Sized to its caption, the label keeps the edge of its alignment; wrapping,
// it keeps within its width and grows downwards.
TEST_F(Boutons, EtiquetteALaTailleDeSonTexte) {
  auto* e = Nouveau<TCustomLabel>(FForme);
  e->SetParent(FForme);
  e->SetBounds(100, 10, 50, 17);
  e->SetAlignment(taRightJustify);
  e->SetCaption(u"Un libellé bien plus large");
  const int32_t largeur = e->Width();
  EXPECT_GT(largeur, 50);
  EXPECT_EQ(e->Left() + e->Width(), 150);
  const int32_t hauteurLigne = e->Height();
  e->SetAlignment(taLeftJustify);
  e->SetBounds(100, 10, largeur / 2, hauteurLigne);
  e->SetWordWrap(true);
  EXPECT_LE(e->Width(), largeur / 2);
  EXPECT_GE(e->Height(), 2 * hauteurLigne);
  EXPECT_EQ(e->Left(), 100);
  // Without AutoSize nothing moves.
  e->SetAutoSize(false);
  e->SetBounds(100, 10, 30, 10);
  e->SetCaption(u"Autre chose encore");
  EXPECT_EQ(e->BoundsRect(), Bounds(100, 10, 30, 10));
}

// A push button's "&" is not drawn: the letter after it is underlined, the
// caption otherwise in place.
TEST_F(Boutons, AccelerateurDuBoutonSouligne) {
  auto image = [&](const char16_t* ACaption) {
    auto* b = Nouveau<TButton>(FForme);
    b->SetParent(FForme);
    b->SetBounds(10, 10, 90, 26);
    b->SetCaption(ACaption);
    return Capturer(b);
  };
  // The rows where two pictures differ.
  auto lignesDifferentes = [](const TBitmap& A, const TBitmap& B) {
    std::vector<int32_t> lignes;
    for (int32_t y = 0; y < A.Height(); ++y)
      for (int32_t x = 0; x < A.Width(); ++x)
        if (A.Pixel(x, y) != B.Pixel(x, y)) {
          lignes.push_back(y);
          break;
        }
    return lignes;
  };
  const auto simple = image(u"Oui"), marque = image(u"&Oui");
  const auto lignes = lignesDifferentes(*simple, *marque);
  ASSERT_FALSE(lignes.empty());
  EXPECT_LE(lignes.size(), 2u) << "only the underline differs";
  EXPECT_GT(lignes.front(), simple->Height() / 2) << "below the letters";
}

// The arrows step by SmallChange, the track by LargeChange, repeated while
// the button is held (after 400 ms, then every 50 ms), the end of scroll at
// the release; dragging the thumb tracks, then gives the position
// and the end.  The position never passes Max less the page.
TEST_F(Boutons, BarreMessagesDeLaSouris) {
  auto* b = Nouveau<TBarreSouris>(FForme);
  b->SetParent(FForme);
  b->SetBounds(0, 0, 220, 20);
  b->SetParams(0, 0, 100);
  b->SetPageSize(20);
  b->SetLargeChange(10);
  std::vector<std::pair<TScrollCode, int32_t>> codes;
  b->OnScroll = [&](TObjet*, TScrollCode C, int32_t& P) { codes.emplace_back(C, P); };

  b->Appui(215);
  b->Relache(215);
  EXPECT_EQ(b->Position(), 1);
  b->Appui(180);
  b->Relache(180);
  EXPECT_EQ(b->Position(), 11);
  b->Appui(5);
  EXPECT_EQ(b->Position(), 10);
  THorlogeIhm::Avancer(399);
  EXPECT_EQ(b->Position(), 10);
  THorlogeIhm::Avancer(1 + 2 * 50);
  EXPECT_EQ(b->Position(), 7);
  b->Relache(5);
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(b->Position(), 7);
  EXPECT_EQ(codes, (std::vector<std::pair<TScrollCode, int32_t>>{{scLineDown, 1},
                                                                 {scEndScroll, 1},
                                                                 {scPageDown, 11},
                                                                 {scEndScroll, 11},
                                                                 {scLineUp, 10},
                                                                 {scLineUp, 9},
                                                                 {scLineUp, 8},
                                                                 {scLineUp, 7},
                                                                 {scEndScroll, 7}}));

  codes.clear();
  b->SetPosition(0);
  const int32_t pouce = 20 + 2;  // inside the thumb, at the start of the track
  b->Appui(pouce);
  EXPECT_TRUE(codes.empty());
  b->Deplacement(pouce + 60);
  b->Deplacement(pouce + 1000);
  b->Relache(pouce + 1000);
  ASSERT_EQ(codes.size(), 4u);
  EXPECT_EQ(codes[0].first, scTrack);
  EXPECT_GT(codes[0].second, 0);
  EXPECT_EQ(codes[1], std::make_pair(scTrack, 81));
  EXPECT_EQ(codes[2], std::make_pair(scPosition, 81));
  EXPECT_EQ(codes[3], std::make_pair(scEndScroll, 81));
  EXPECT_EQ(b->Position(), 81);
}

} // namespace
