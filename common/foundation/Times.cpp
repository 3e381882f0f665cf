/*
 * Splits instants into calendar parts, builds them from a date, and writes hours and durations as
 * text. Dates go through a day count from 1970, shifted by TimesDecalageEpoque to the 1899-12-30
 * origin of TDateTime. The duration routines work in integers on a 64-bit magnitude and put the
 * sign back last, so that -30 minutes keeps its minus although its hour part is 0, and the lowest
 * 32-bit value has a magnitude.
 */
#include "common/foundation/Times.h"

#include "platform/regional/FormatsLocaux.h"

#include <cmath>
#include <cstdlib>

namespace Quorlin {

namespace {

String TimesDeuxChiffres(int64_t AValeur) {
  String texte = IntToStr(AValeur);
  if (texte.size() < 2) texte.insert(0, 1, u'0');
  return texte;
}

String TimesGrouperMilliers(int64_t AValeur) {
  String chiffres = IntToStr(AValeur);
  // Goes from the right, so the positions still to come do not move: 1234567 becomes "1234 567",
  // then "1 234 567". Expects no minus sign, which would count as a digit.
  for (int64_t i = static_cast<int64_t>(chiffres.size()) - 3; i > 0; i -= 3) chiffres.insert(static_cast<size_t>(i), 1, u' ');
  return chiffres;
}

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t TimesJoursDepuisCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day at the very end: January 1970 is month
  // 10 of year 1969.
  y -= m <= 2;
  // An era is 400 years, or 146097 days; the correction makes the division round down for negative
  // years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void TimesCivilDepuisJours(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days gathered so far, so that dividing by 365 gives the year of the era, 0
  // to 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  // Reads m, which must therefore be set before y; January and February go back to the next civil
  // year.
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr int64_t TimesDecalageEpoque = -25569;

} // namespace

TypeDateDecomposee DecomposerDate(TDateTime AInstant) {
  TypeDateDecomposee parts;
  // The date is the whole part, the time the fraction's magnitude, as the
  // run time reads instants before 1899.
  int64_t jours = static_cast<int64_t>(std::trunc(AInstant));
  int64_t ms = std::llround(std::fabs(AInstant - std::trunc(AInstant)) * MsParJour);
  // Rounding to the millisecond can fill the day: 1.9999999999 gives 86400000 ms, which becomes
  // day 2 at midnight rather than hour 24.
  if (ms >= MsParJour) {
    ms -= MsParJour;
    jours += AInstant < 0 ? -1 : 1;
  }
  TimesCivilDepuisJours(jours + TimesDecalageEpoque, parts.Annee, parts.Mois, parts.Jour);
  parts.Heure = static_cast<int32_t>(ms / 3600000);
  parts.Minute = static_cast<int32_t>(ms / 60000 % 60);
  parts.Seconde = static_cast<int32_t>(ms / 1000 % 60);
  parts.Milliseconde = static_cast<int32_t>(ms % 1000);
  // 1899-12-30 was a Saturday.
  parts.JourSemaine = static_cast<int32_t>(((jours + 6) % 7 + 7) % 7);
  return parts;
}

// The date is not checked: 29 February 2023 gives the same value as 1 March 2023.
TDateTime ComposerDate(int32_t AAnnee, int32_t AMois, int32_t AJour) {
  return static_cast<TDateTime>(TimesJoursDepuisCivil(AAnnee, AMois, AJour) - TimesDecalageEpoque);
}

char16_t TCustomTime::SeparateurCentiemes() { return FormatsLocaux().SeparateurDecimal; }

String TCustomTime::HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat, StringView ACarSepar) {
  String separateur;
  if (AFormat) {
    if (AEnCentiemes)
      separateur = String(1, SeparateurCentiemes());
    else
      separateur = ACarSepar.empty() ? String(1, SeparateurHeure) : String(ACarSepar);
  }
  const bool negatif = AHeureCentieme < 0;
  const int64_t valeur = std::llabs(static_cast<int64_t>(AHeureCentieme));
  String texte = IntToStr(valeur / 100) + separateur;
  // Hundredths are written as they are, or turned into minutes rounded to the nearest: 833 gives
  // 33 * 60 + 50 = 2030, hence 20 minutes. The highest case, 99, gives 59, so no carry into the
  // hours is needed.
  if (AEnCentiemes)
    texte += TimesDeuxChiffres(valeur % 100);
  else
    texte += TimesDeuxChiffres((valeur % 100 * 60 + 50) / 100);
  return negatif ? u"-" + texte : texte;
}

String TCustomTime::MinuteToString(int32_t AMinutes, bool AAvecSepMilliers) {
  const int64_t valeur = std::llabs(static_cast<int64_t>(AMinutes));
  String texte = AAvecSepMilliers ? TimesGrouperMilliers(valeur / 60) : IntToStr(valeur / 60);
  texte += SeparateurHeure;
  texte += TimesDeuxChiffres(valeur % 60);
  return AMinutes < 0 ? u"-" + texte : texte;
}

int32_t TCustomTime::MinuteToCentihour(int32_t AMinutes) {
  const int64_t m = std::llabs(static_cast<int64_t>(AMinutes));
  // Adding 30 before dividing by 60 rounds the remainder: 50 minutes give 5030 / 60 = 83. At most
  // 98 comes out, for 59 minutes.
  const int64_t centiemes = 100 * (m / 60) + (100 * (m % 60) + 30) / 60;
  return static_cast<int32_t>(AMinutes < 0 ? -centiemes : centiemes);
}

String TCustomTime::CentihourToString(int32_t ACentihours, bool AMinimiser) {
  const int64_t valeur = std::llabs(static_cast<int64_t>(ACentihours));
  String centiemes = TimesDeuxChiffres(valeur % 100);
  if (AMinimiser)
    while (!centiemes.empty() && centiemes.back() == u'0') centiemes.pop_back();
  String texte = IntToStr(valeur / 100);
  // When both zeros were dropped, the separator goes too: 800 gives "8", while 805 keeps its "05".
  if (!centiemes.empty()) texte += SeparateurCentiemes() + centiemes;
  return ACentihours < 0 ? u"-" + texte : texte;
}

// Seconds are dropped, not rounded: 8:30:59 gives "08h30".
String TCustomTime::FormatHeure(TDateTime AHeure) {
  const TypeDateDecomposee parts = DecomposerDate(AHeure);
  return TimesDeuxChiffres(parts.Heure) + SeparateurHeure + TimesDeuxChiffres(parts.Minute);
}

} // namespace Quorlin
