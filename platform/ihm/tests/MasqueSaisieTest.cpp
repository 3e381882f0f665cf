// Input masks: the shape of the text, what each position takes, typing,
// erasing and pasting over it, and what the program reads back.
#include "platform/ihm/MasqueSaisie.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace {

TEST(MasqueSaisie, LectureDesMasques) {
  struct TCas {
    String Masque;
    String Vide;
    bool Gardes;
  };
  const TCas cas[] = {
      {u"!99 99 99 99 99 99;0;–", u"–– –– –– –– –– ––", false},
      {u"!\\+\\ 999;0;–", u"+ –––", false},
      {u"!90\\/90\\/0000;1;0", u"00/00/0000", true},
      {u"!0000\\.90\\.90;1;0", u"0000.00.00", true},
      {u"!aaaaaa;1;0", u"000000", true},
      {u">LL-00", u"  -  ", false},
  };
  for (const TCas& c : cas) {
    const TMasqueSaisie m(c.Masque);
    EXPECT_EQ(m.TexteVide(), c.Vide) << U8(c.Masque);
    EXPECT_EQ(m.LitterauxGardes(), c.Gardes) << U8(c.Masque);
  }
}

TEST(MasqueSaisie, FrappeEtEffacement) {
  const TMasqueSaisie m(u"!99 99 99;0;_");
  String t = m.TexteVide();
  int32_t caret = 0;
  // Digits fill the groups, the caret jumps over the literals.
  for (char16_t c : String(u"123")) ASSERT_TRUE(m.Taper(t, caret, 0, c));
  EXPECT_EQ(t, u"12 3_ __");
  EXPECT_EQ(caret, 4);
  EXPECT_FALSE(m.Taper(t, caret, 0, u'x')) << "a letter in a digit";
  EXPECT_EQ(t, u"12 3_ __");
  // Backspace blanks the digit before the caret, over a literal.
  caret = 3;
  m.Effacer(t, caret, 0, true);
  EXPECT_EQ(t, u"1_ 3_ __");
  EXPECT_EQ(caret, 1);
  // Delete blanks the one at the caret; a selection is blanked whole.
  m.Effacer(t, caret, 0, false);
  EXPECT_EQ(t, u"1_ 3_ __");
  caret = 0;
  m.Effacer(t, caret, 4, false);
  EXPECT_EQ(t, u"__ __ __");
  // Typing at the end of the mask is refused.
  caret = 8;
  EXPECT_FALSE(m.Taper(t, caret, 0, u'5'));
}

TEST(MasqueSaisie, CollageEtTexteLu) {
  const TMasqueSaisie telephone(u"!99 99 99 99 99 99;0;–");
  String t = telephone.TexteVide();
  int32_t caret = 0;
  // Spaces and other refused characters are skipped.
  telephone.Coller(t, caret, 0, u"01 23-45 67 89");
  EXPECT_EQ(t, u"01 23 45 67 89 ––");
  EXPECT_EQ(telephone.TexteLu(t), u"0123456789");
  // A text set by the program takes the mask's shape, idempotently.
  EXPECT_EQ(telephone.Formater(u"0123"), u"01 23 –– –– –– ––");
  EXPECT_EQ(telephone.Formater(telephone.Formater(u"0123")), u"01 23 –– –– –– ––");

  const TMasqueSaisie date(u"!90\\/90\\/0000;1;0");
  EXPECT_EQ(date.Formater(u"15/03/2024"), u"15/03/2024");
  EXPECT_EQ(date.TexteLu(u"15/03/2024"), u"15/03/2024");
  // The blank "0" is a digit: a date with zeros is complete.
  EXPECT_TRUE(date.Complet(u"10/03/2000"));
  const TMasqueSaisie jour(u"!90\\/90\\/0000;1;_");
  EXPECT_EQ(jour.PremiereManquante(u"15/03/20__"), 8);
  EXPECT_EQ(jour.PremiereManquante(u"_5/03/2024"), -1) << "an optional digit";

  const TMasqueSaisie majuscules(u">LL-00;1;_");
  String m = majuscules.TexteVide();
  caret = 0;
  majuscules.Coller(m, caret, 0, u"ab12");
  EXPECT_EQ(m, u"AB-12");
}

} // namespace
