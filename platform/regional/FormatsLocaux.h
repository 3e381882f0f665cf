// Date and number conventions of the user's locale, read through ICU: the
// short date pattern and its separator and the time separator from LC_TIME,
// the decimal separator
// from LC_NUMERIC (LC_ALL first, then LANG, as the C library reads them).
// The host's installed C locales play no part, so every locale ICU knows is
// available.
#pragma once

#include "platform/rtl/Chaine.h"

#include <array>

namespace Quorlin {

struct TypeFormatsLocaux {
  String NomLocale;            // ICU name, "fr_FR"
  String FormatDateCourte;     // ICU pattern, "dd/MM/y"
  char16_t SeparateurDate = u'/';
  char16_t SeparateurHeure = u':';
  char16_t SeparateurDecimal = u'.';
  std::array<String, 7> NomsJoursCourts;  // Sunday first
  std::array<String, 7> NomsJoursLongs;
  std::array<String, 12> NomsMoisLongs;   // January first, as in a date
};

// The conventions of the process (those of ANomLocale when one was forced).
// Read once, then kept.
const TypeFormatsLocaux& FormatsLocaux();
// The conventions of an ICU locale name ("ja_JP"); unknown names fall back
// as ICU does.
TypeFormatsLocaux FormatsLocauxDe(const String& ANomLocale);
// Forces the locale of the process's conventions (empty: back to the
// environment's).  For start-up and tests only: not thread-safe.
void ForcerLocaleFormats(const String& ANomLocale);
// A number written with '.' as its decimal point (by Format or FloatToStr),
// with the user's decimal separator instead, as the original run time's
// float formatting gives it.
String AvecSeparateurDecimal(String ANombre);

} // namespace Quorlin
