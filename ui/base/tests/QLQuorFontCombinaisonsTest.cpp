/*
 * Checks the table of glyph codes, the records that describe a glyph with their comparisons and
 * hash, and the rectangle arithmetic that places pictures. Records are built by factory methods
 * and then changed in one field, which shows what plain equality and rendering each depend on. The
 * table, record and hash checks draw nothing; the last test draws into bitmaps and so sets up the
 * application support first.
 */
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace QuorlinTest::QLQuorFontCombinaisonsTest {

using namespace Quorlin;
using enum TypeQuorFontSuperposition;
using enum TypeQuorFontColor;
using enum TypeQuorFontRatio;
using enum TypeQuorFontState;

TEST(TableQuorFont, CodesUniquesEtNomsRetrouves) {
  const auto liste = ListeCodesQuorFont();
  ASSERT_EQ(liste.size(), 565u);
  std::set<TypeCodeChar> codes;
  for (const auto& e : liste) {
    EXPECT_NE(e.Code, 0) << U8(e.Nom);
    codes.insert(e.Code);
  }
  // The list and the set built from its codes both have 565 entries, so no code appears twice.
  EXPECT_EQ(codes.size(), 565u);
  const std::pair<TypeCodeChar, const char16_t*> cas[] = {
      {0xE900, u"C_icon_observation_attention_parents"},
      {0xEA52, u"C_icon_chaise_ergo"},
      {0xF188, u"C_icon_bug"},
      {0xF2D4, u"C_icon_uniF2D4"},
      {0xEA53, u""},
      {0xF00F, u""},
      {0, u""},
  };
  // A code that is not in the list, 0 included, gives an empty name rather than an error.
  for (const auto& [code, nom] : cas) EXPECT_EQ(NomCodeQuorFont(liste, code), nom) << std::hex << int(code);
  EXPECT_EQ(C_icon_ok, 0xF00C);
  EXPECT_EQ(C_icon_fermeture_widget, 0xE98A);
}

TEST(InfoChar, EmptyEtResetDifferent) {
  const TypeInfoChar vide = TypeInfoChar::Empty();
  const TypeInfoChar remis = TypeInfoChar::Reset();
  EXPECT_EQ(vide.FRatio, rNormal);
  EXPECT_EQ(vide.BkgColor, clNone);
  EXPECT_EQ(vide.FontColor, clNone);
  EXPECT_EQ(remis.FRatio, rGrand);
  // 0 is black as a TColor, so a record from Reset carries real colours where one from Empty has
  // clNone.
  EXPECT_EQ(remis.BkgColor, 0);
  EXPECT_EQ(remis.FontColor, 0);
  for (const TypeInfoChar& i : {vide, remis}) {
    // Both hold one null character, which is a string of length 1 and not an empty one, yet they
    // count as uninitialised.
    EXPECT_EQ(i.CharsString(), String(1, u'\0'));
    EXPECT_FALSE(i.Initialized());
  }
  EXPECT_TRUE(TypeFullFrameSuperpositionInfoChar::Empty().Detoure);
  EXPECT_EQ(TypeFullFrameSuperpositionInfoChar::Empty().Ratio, rNormal);
}

TEST(InfoChar, CreateBaseString) {
  struct TCas {
    String Chaine;
    String Stockee;
  };
  // A lone null character is stored as an empty string, so both ways of giving no text end up the
  // same.
  const TCas cas[] = {{String(1, u'\0'), u""}, {u"", u""}, {u"\uF00C\uF00D", u"\uF00C\uF00D"}};
  for (const TCas& c : cas) {
    TypeInfoChar i = TypeInfoChar::CreateBaseString(c.Chaine, clRed, efsDown);
    EXPECT_EQ(i.FQuorString, c.Stockee);
    EXPECT_EQ(i.FontColor, clRed);
    EXPECT_EQ(i.PictoState, efsDown);
    EXPECT_EQ(i.BkgColor, clNone);
  }
  TypeInfoChar deux = TypeInfoChar::CreateBaseString(u"\uF00C\uF00D", clRed, efsNormal);
  // With both a code and a string set, CharsString returns the string.
  deux.FCodeChar = C_icon_bug;
  EXPECT_EQ(deux.CharsString(), u"\uF00C\uF00D");
}

// What two records that differ in one field make of the plain equality and
// of the rendering comparer (and its hash).
TEST(InfoChar, EgaliteEtComparateurDeRendu) {
  const TypeInfoChar base = TypeInfoChar::CreateBasic(C_icon_bug, clBlue, efsNormal, rNormal);
  struct TCas {
    const char* Quoi;
    std::function<void(TypeInfoChar&)> Changer;
    bool Egaux;
    bool MemeRendu;
  };
  // Neither comparison implies the other. Ratio, background and full-frame glyphs change the
  // rendering but not plain equality, while the colour of an absent mark does the reverse. A cache
  // of drawn glyphs keyed on plain equality would mix up different pictures.
  const TCas cas[] = {
      {"ratio", [](TypeInfoChar& i) { i.FRatio = rPetit; }, true, false},
      {"fond", [](TypeInfoChar& i) { i.BkgColor = clYellow; }, true, false},
      {"plein cadre",
       [](TypeInfoChar& i) { i.FullFrameSuperpositionInfo.push_back(TypeFullFrameSuperpositionInfoChar::Empty()); },
       true, false},
      {"bulle", [](TypeInfoChar& i) { i.HintQuorFont = u"aide"; }, true, true},
      {"couleur de marque sans marque", [](TypeInfoChar& i) { i.InfoSuperposition.SuperposClr = fcGreen; }, false,
       true},
      {"couleur", [](TypeInfoChar& i) { i.FontColor = clRed; }, false, false},
      {"etat", [](TypeInfoChar& i) { i.PictoState = efsDisabled; }, false, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    TypeInfoChar autre = base;
    c.Changer(autre);
    EXPECT_EQ(base == autre, c.Egaux);
    EXPECT_EQ(TComparateurInfoCharPourRendu::Equals(base, autre), c.MemeRendu);
    // Records that compare equal must hash alike, or a hashed container would miss them. Unequal
    // records may collide, so their hashes are not compared in this loop.
    if (c.MemeRendu)
      EXPECT_EQ(TComparateurInfoCharPourRendu::GetHashCode(base), TComparateurInfoCharPourRendu::GetHashCode(autre));
  }
  // With a mark, its colour counts.
  TypeInfoChar verrou = TypeInfoChar::CreateFull(C_icon_bug, fsLock, taAlignTop, fcNone, efsNormal);
  TypeInfoChar bleu = verrou;
  bleu.InfoSuperposition.SuperposClr = fcBlue;
  EXPECT_FALSE(TComparateurInfoCharPourRendu::Equals(verrou, bleu));
  EXPECT_NE(TComparateurInfoCharPourRendu::GetHashCode(verrou), TComparateurInfoCharPourRendu::GetHashCode(bleu));
}

TEST(InfoChar, HachageLookup3) {
  // The published check values of lookup3's hashlittle.
  EXPECT_EQ(HachageBobJenkins("", 0, 0), 0xDEADBEEFu);
  // With no bytes the start value comes back unmixed: 0xDEADBEEF + length + seed. Here that is
  // 0xDEADBEEF twice, which cut to 32 bits is 0xBD5B7DDE.
  EXPECT_EQ(HachageBobJenkins("", 0, 0xDEADBEEF), 0xBD5B7DDEu);
  EXPECT_EQ(HachageBobJenkins("Four score and seven years ago", 30, 0), 0x17770551u);
  EXPECT_EQ(HachageBobJenkins("Four score and seven years ago", 30, 1), 0xCD628161u);
}

TEST(DrawTypes, PariteEtPlacement) {
  // The result is made odd, and the flag chooses the direction: 4 goes up to 5 or down to 3. A
  // value that is already odd stays.
  EXPECT_EQ(AjusterParite(4, true), 5);
  EXPECT_EQ(AjusterParite(4, false), 3);
  EXPECT_EQ(AjusterParite(5, false), 5);
  EXPECT_EQ(AjusterPair(5, true), 6);
  // The width becomes 11, which leaves 7 on both sides of 25. The height stays 10, so the odd
  // pixel goes below: 7 above and 8 under.
  const TRect centre = RectAligne(10, 10, Rect(0, 0, 25, 25), taCenter, taVerticalCenter);
  EXPECT_EQ(centre, Rect(7, 7, 18, 17));
  EXPECT_EQ(RectAligne(10, 4, Rect(5, 5, 25, 25), taRightJustify, taAlignBottom), Rect(15, 21, 25, 25));
}

TEST(DrawTypes, ImageAjusteeEtAlignee) {
  QuorlinTest::AssurerApplicationIhm();
  TBitmap large(32, 16);
  TRect r;
  // 32 x 16 is halved to 16 x 8 to fit the width, which leaves 4 pixels above and below.
  EXPECT_TRUE(RectImageAjustee(Rect(0, 0, 16, 16), &large, taCenter, taVerticalCenter, r));
  EXPECT_EQ(r, Rect(0, 4, 16, 12));
  // Without a picture the answer is false, but the rectangle is still set: zero width at the left
  // edge, full height of the frame.
  EXPECT_FALSE(RectImageAjustee(Rect(3, 4, 16, 16), nullptr, taCenter, taVerticalCenter, r));
  EXPECT_EQ(r, Rect(3, 4, 3, 16));

  // A 16 x 16 picture keeps its size in 20 x 20 and is reduced in 10 x 10.
  TBitmap image(16, 16);
  image.Canvas()->Brush()->SetColor(clRed);
  image.Canvas()->FillRect(Rect(0, 0, 16, 16));
  TBitmap cible(40, 40);
  cible.Canvas()->Brush()->SetColor(clWhite);
  cible.Canvas()->FillRect(Rect(0, 0, 40, 40));
  EXPECT_EQ(DessinerImageAlignee(*cible.Canvas(), Rect(0, 0, 20, 20), &image, taCenter, taVerticalCenter),
            Rect(2, 2, 18, 18));
  EXPECT_EQ(DessinerImageAlignee(*cible.Canvas(), Rect(20, 20, 30, 30), &image, taCenter, taVerticalCenter),
            Rect(20, 20, 30, 30));
  EXPECT_EQ(cible.Pixel(2, 2), clRed);
  EXPECT_EQ(cible.Pixel(1, 1), clWhite);
  // Right and bottom edges are exclusive: pixel 29 is drawn and pixel 30 is not.
  EXPECT_EQ(cible.Pixel(29, 29), clRed);
  EXPECT_EQ(cible.Pixel(30, 30), clWhite);
}

} // namespace QuorlinTest::QLQuorFontCombinaisonsTest
