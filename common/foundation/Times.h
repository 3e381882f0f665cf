// Times of day and durations as text: 8h30, 8,50 (hundredths of an hour),
// 1 250h05.  Durations and instants are days (an hour is 1/24).
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeFormatHeure, FH_HeuresMinutesSecondes, FH_HeuresMinutes, FH_CentiemesHeures)

class TCustomTime {
public:
  TCustomTime() = delete;

  static constexpr char16_t SeparateurHeure = u'h';
  static constexpr const char16_t* SuffixeMinutes = u"mn";
  static constexpr const char16_t* SuffixeSecondes = u"s";
  // The locale's decimal separator.
  static char16_t SeparateurCentiemes();

  // Without AFormat the two parts are run together; the separator is then
  // the locale's decimal one in hundredths, else ACarSepar ("h" when empty).
  static String HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat, StringView ACarSepar);
  // 510 gives 8h30; with AAvecSepMilliers the hours are grouped by three.
  static String MinuteToString(int32_t AMinutes, bool AAvecSepMilliers);
  // Minutes rounded half up to hundredths of an hour, sign kept.
  static int32_t MinuteToCentihour(int32_t AMinutes);
  // 850 gives 8,50; AMinimiser drops the trailing zeros (8,5, 8).
  static String CentihourToString(int32_t ACentihours, bool AMinimiser);
  // "08h30".
  static String FormatHeure(TDateTime AHeure);
};

// Calendar parts of an instant (days since 1899-12-30), to the millisecond.
struct TypeDateDecomposee {
  int32_t Annee = 0;
  int32_t Mois = 0;
  int32_t Jour = 0;
  int32_t Heure = 0;
  int32_t Minute = 0;
  int32_t Seconde = 0;
  int32_t Milliseconde = 0;
  int32_t JourSemaine = 0;  // 0 Sunday
};
TypeDateDecomposee DecomposerDate(TDateTime AInstant);
TDateTime ComposerDate(int32_t AAnnee, int32_t AMois, int32_t AJour);

} // namespace Quorlin
