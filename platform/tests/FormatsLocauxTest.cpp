// The locale's separators as ICU gives them.
#include "platform/regional/FormatsLocaux.h"

#include <gtest/gtest.h>

using namespace Quorlin;

TEST(FormatsLocaux, LesSeparateursSelonLaLocale) {
  struct TCas {
    const char16_t* Locale;
    char16_t Date, Heure, Decimal, Milliers;
    const char16_t* Monetaire;
  };
  // French groups digits by a narrow no-break space, Finnish by a no-break
  // space.
  const TCas cas[] = {
      {u"fr_FR", u'/', u':', u',', u'\u202F', u"#,##0.00\u00A0\u00A4"},
      {u"en_US", u'/', u':', u'.', u',', u"\u00A4#,##0.00"},
      {u"de_DE", u'.', u':', u',', u'.', u"#,##0.00\u00A0\u00A4"},
      // Hours and minutes parted by a point.
      {u"fi_FI", u'.', u'.', u',', u'\u00A0', u"#,##0.00\u00A0\u00A4"},
  };
  for (const TCas& c : cas) {
    const TypeFormatsLocaux f = FormatsLocauxDe(c.Locale);
    EXPECT_EQ(f.SeparateurDate, c.Date) << U8(c.Locale);
    EXPECT_EQ(f.SeparateurHeure, c.Heure) << U8(c.Locale);
    EXPECT_EQ(f.SeparateurDecimal, c.Decimal) << U8(c.Locale);
    EXPECT_EQ(f.SeparateurMilliers, c.Milliers) << U8(c.Locale);
    EXPECT_EQ(f.FormatMonetaire, c.Monetaire) << U8(c.Locale);
  }
}

TEST(FormatsLocaux, LectureDUnReelAvecSonSeparateur) {
  struct TCas {
    const char16_t* Texte;
    char16_t Separateur;
    bool Lu;
    double Valeur;
  };
  const TCas cas[] = {
      {u" 12,5 ", u',', true, 12.5},   {u"-3,25", u',', true, -3.25},  {u"+7", u',', true, 7},
      {u"1,5E3", u',', true, 1500},    {u",5", u',', true, 0.5},       {u"12.5", u'.', true, 12.5},
      {u"12.5", u',', false, 0},       {u"1 234", u',', false, 0},     {u"1,2,3", u',', false, 0},
      {u"5e", u',', false, 0},         {u"-", u',', false, 0},         {u"", u',', false, 0},
      {u"1e400", u'.', false, 0},      {u"12 k", u' ', false, 0},      {u"5k3", u'k', true, 5.3},
  };
  for (const TCas& c : cas) {
    double v = -1;
    EXPECT_EQ(LireReel(c.Texte, c.Separateur, v), c.Lu) << U8(c.Texte);
    EXPECT_DOUBLE_EQ(v, c.Lu ? c.Valeur : -1) << U8(c.Texte);
  }
}
