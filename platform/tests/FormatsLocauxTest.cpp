// The locale's separators as ICU gives them.
#include "platform/regional/FormatsLocaux.h"

#include <gtest/gtest.h>

using namespace Quorlin;

TEST(FormatsLocaux, LesSeparateursSelonLaLocale) {
  struct TCas {
    const char16_t* Locale;
    char16_t Date, Heure, Decimal;
  };
  const TCas cas[] = {
      {u"fr_FR", u'/', u':', u','},
      {u"en_US", u'/', u':', u'.'},
      {u"de_DE", u'.', u':', u','},
      // Hours and minutes parted by a point.
      {u"fi_FI", u'.', u'.', u','},
  };
  for (const TCas& c : cas) {
    const TypeFormatsLocaux f = FormatsLocauxDe(c.Locale);
    EXPECT_EQ(f.SeparateurDate, c.Date) << U8(c.Locale);
    EXPECT_EQ(f.SeparateurHeure, c.Heure) << U8(c.Locale);
    EXPECT_EQ(f.SeparateurDecimal, c.Decimal) << U8(c.Locale);
  }
}
