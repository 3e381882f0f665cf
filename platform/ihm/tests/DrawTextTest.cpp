#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

namespace QuorlinTest::DrawTextTest {

using namespace Quorlin;

constexpr uint32_t KEllipses = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

class DrawText : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Preparer(200, 100);
  }
  void Preparer(int32_t L, int32_t H) {
    B.SetSize(L, H);
    C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(Rect(0, 0, L, H));
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetName(u"Arial");
    C->Font()->SetHeight(-12);
    C->Font()->SetColor(clBlack);
  }
  // The box of every pixel that is not white; empty when there is none.
  TRect Encre() const { return BoiteEncre(B, clWhite); }
  int32_t PixelsEncre() const {
    int32_t n = 0;
    for (int32_t y = 0; y < B.Height(); ++y)
      for (int32_t x = 0; x < B.Width(); ++x) n += B.Pixel(x, y) != clWhite;
    return n;
  }
  TRect Calcul(StringView ATexte, int32_t ALargeur, uint32_t AFormat) {
    TRect r = Rect(0, 0, ALargeur, 10);
    C->DrawText(ATexte, r, AFormat | DT_CALCRECT);
    return r;
  }
  TBitmap B;
  TCanvas* C = nullptr;
};

TEST_F(DrawText, CalculAvecCoupureDesMotsJamaisPlusLargeQueDemande) {
  const String texte = u"Un texte assez long, avec unmotbeaucouptroplongpourlaligne et la suite";
  for (int32_t largeur : {20, 45, 80, 140, 400}) {
    SCOPED_TRACE(largeur);
    const TRect r = Calcul(texte, largeur, DT_WORDBREAK | KEllipses | DT_NOPREFIX);
    EXPECT_LE(r.Width(), largeur);
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Height() % C->TextHeight(u"M"), 0);
  }
  // Without an ellipsis a word too long widens the rectangle, as on the
  // original platform.
  EXPECT_GT(Calcul(u"unmotbeaucouptroplong", 30, DT_WORDBREAK).Width(), 30);
  // Lines are as many as needed, the rectangle as wide as the widest.
  const TRect deux = Calcul(u"aaa bbb", C->TextWidth(u"aaa b"), DT_WORDBREAK);
  EXPECT_EQ(deux.Height(), 2 * C->TextHeight(u"M"));
  EXPECT_EQ(deux.Width(), C->TextWidth(u"aaa"));
}

TEST_F(DrawText, Mesures) {
  struct TCas {
    const char16_t* Texte;
    uint32_t Format;
    int32_t Lignes;
    const char16_t* MemeLargeurQue;
  };
  const TCas cas[] = {
      {u"abc", DT_SINGLELINE, 1, u"abc"},
      {u"a\nbcd", 0, 2, u"bcd"},
      {u"a\r\nbcd\r\n", 0, 3, u"bcd"},
      {u"a\nbcd", DT_SINGLELINE, 1, u"a bcd"},
      {u"&Fichier", 0, 1, u"Fichier"},
      {u"&Fichier", DT_NOPREFIX, 1, u"&Fichier"},
      {u"A && B", 0, 1, u"A & B"},
      {u"", DT_SINGLELINE, 1, u""},
      {u"", 0, 0, u""},
  };
  const int32_t hl = C->TextHeight(u"M");
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    const TRect r = Calcul(c.Texte, 500, c.Format);
    EXPECT_EQ(r.Height(), c.Lignes * hl);
    EXPECT_EQ(r.Width(), C->TextWidth(c.MemeLargeurQue));
  }
  // An expanded tab goes to the next stop.
  const TRect t = Calcul(u"a\tb", 500, DT_EXPANDTABS | DT_SINGLELINE);
  EXPECT_GT(t.Width(), C->TextWidth(u"a b"));
  EXPECT_EQ((t.Width() - C->TextWidth(u"b")) % 8, 0);
}

TEST_F(DrawText, EllipseDeFinTientDansLeRectangle) {
  const String texte = u"Une ligne bien trop longue pour la largeur donnée";
  const TRect calc = Calcul(texte, 90, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(calc.Width(), 90);
  EXPECT_GT(calc.Width(), 60);
  TRect r = Rect(0, 0, 90, 20);
  C->DrawText(texte, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(Encre().Right, 90);
  // Without the ellipsis and without clipping, the text runs out.
  Preparer(400, 40);
  r = Rect(0, 0, 90, 20);
  C->DrawText(texte, r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Encre().Right, 150);
}

TEST_F(DrawText, LePrefixeSoulignePourLeDessin) {
  const int32_t largeur = C->TextWidth(u"x") + 4;
  auto dessiner = [&](StringView t, uint32_t f) {
    Preparer(40, 30);
    TRect r = Rect(2, 2, 2 + largeur, 28);
    C->DrawText(t, r, f | DT_SINGLELINE);
    return std::pair(PixelsEncre(), Encre());
  };
  const auto [seul, boiteSeul] = dessiner(u"x", 0);
  const auto [souligne, boiteSouligne] = dessiner(u"&x", 0);
  const auto [cache, boiteCache] = dessiner(u"&x", DT_HIDEPREFIX);
  const auto [brut, boiteBrut] = dessiner(u"&x", DT_NOPREFIX);
  EXPECT_GT(souligne, seul);
  // The line is under the letter.
  EXPECT_GT(boiteSouligne.Bottom, boiteSeul.Bottom);
  EXPECT_EQ(boiteSouligne.Top, boiteSeul.Top);
  EXPECT_EQ(cache, seul);
  // Without prefixes "&" is drawn as a character.
  EXPECT_NE(brut, seul);
  EXPECT_EQ(boiteBrut.Bottom, boiteSeul.Bottom);
}

TEST_F(DrawText, PlacementHorizontalEtVertical) {
  const int32_t l = C->TextWidth(u"ab");
  const int32_t hl = C->TextHeight(u"ab");
  struct TCas {
    uint32_t Format;
    int32_t Gauche;  // of the text cell
    int32_t Haut;
  };
  const TCas cas[] = {
      {DT_LEFT | DT_SINGLELINE, 10, 10},
      {DT_RIGHT | DT_SINGLELINE, 110 - l, 10},
      {DT_CENTER | DT_SINGLELINE, 10 + (100 - l) / 2, 10},
      {DT_VCENTER | DT_SINGLELINE, 10, 10 + (60 - hl) / 2},
      {DT_BOTTOM | DT_SINGLELINE, 10, 70 - hl},
      // Vertical placement needs a single line.
      {DT_BOTTOM, 10, 10},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Format);
    // The same text drawn by TextOut at the expected cell gives the same ink.
    Preparer(200, 100);
    C->TextOut(c.Gauche, c.Haut, u"ab");
    const TRect attendue = Encre();
    Preparer(200, 100);
    TRect r = Rect(10, 10, 110, 70);
    C->DrawText(u"ab", r, c.Format);
    EXPECT_EQ(Encre(), attendue);
  }
}

TEST_F(DrawText, DecoupeAuBasDuRectangle) {
  const int32_t hl = C->TextHeight(u"M");
  // Three lines in a rectangle two lines high: nothing below it.
  TRect r = Rect(0, 0, 200, 2 * hl);
  C->DrawText(u"un\ndeux\ntrois", r, DT_WORDBREAK);
  EXPECT_LE(Encre().Bottom, 2 * hl);
  Preparer(200, 100);
  r = Rect(0, 0, 200, 2 * hl);
  C->DrawText(u"un\ndeux\ntrois", r, DT_WORDBREAK | DT_NOCLIP);
  EXPECT_GT(Encre().Bottom, 2 * hl);
  // The last whole line shows that text is left out.
  Preparer(200, 100);
  r = Rect(0, 0, 200, 2 * hl);
  C->DrawText(u"un\ndeux\ntrois", r, DT_WORDBREAK | DT_END_ELLIPSIS);
  const TRect avecEllipse = Encre();
  Preparer(200, 100);
  r = Rect(0, 0, 200, 2 * hl);
  C->DrawText(u"un\ndeux", r, DT_WORDBREAK | DT_END_ELLIPSIS);
  EXPECT_GT(avecEllipse.Right, Encre().Right);
  EXPECT_LE(avecEllipse.Bottom, 2 * hl);
}

TEST_F(DrawText, FondOpaqueSousChaqueLigne) {
  C->Brush()->SetColor(clYellow);
  TRect r = Rect(0, 0, 100, 40);
  C->DrawText(u"ab", r, DT_SINGLELINE);
  EXPECT_EQ(B.Pixel(0, 0), clYellow);
  EXPECT_EQ(B.Pixel(C->TextWidth(u"ab") + 1, 0), clWhite);
}

TEST_F(DrawText, TexteLongSansBlancCoupeParSonEllipse) {
  // 43679 characters without a blank: one line, cut by its ellipsis.
  const String texte(43679, u'w');
  const TRect r = Calcul(texte, 150, DT_WORDBREAK | KEllipses);
  EXPECT_LE(r.Width(), 150);
  EXPECT_EQ(r.Height(), C->TextHeight(u"M"));
}

} // namespace QuorlinTest::DrawTextTest
