// Date and number conventions of the user's locale, read through ICU: the
// short date pattern and its separator and the time separator from LC_TIME,
// the decimal and thousands separators and the pattern of amounts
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
  // As ICU gives it: a no-break space in many locales (U+202F in French).
  char16_t SeparateurMilliers = u',';
  // ICU pattern of an amount, "¤" for the currency symbol: "#,##0.00 ¤",
  // "¤#,##0.00", or a positive and a negative part around ";".
  String FormatMonetaire = u"\u00A4#,##0.00";
  std::array<String, 7> NomsJoursCourts;  // Sunday first
  std::array<String, 7> NomsJoursLongs;
  std::array<String, 12> NomsMoisLongs;   // January first, as in a date
  std::array<String, 12> NomsMoisCourts;  // "janv.", "Jan"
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
// The run time's reading of a real written with that decimal separator:
// blanks around, a sign, digits with one separator, an exponent; no
// thousands separator.  False, AValeur unchanged, for anything else and for
// a value a double cannot hold.  Whatever the C library's locale.
bool LireReel(StringView ATexte, char16_t ASeparateurDecimal, double& AValeur);

} // namespace Quorlin
