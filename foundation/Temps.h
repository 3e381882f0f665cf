// Clocks of the system and the conversions between them.
//
// Time-outs, deadlines and ages are measured on a monotonic millisecond tick
// clock, whose values mean something only within one boot.  Instants that
// outlive the process or go to another one are UTC milliseconds since
// 1601-01-01 (the Windows file-time epoch the stored data and the peers use),
// or ISO-8601 UTC text with milliseconds.  TDateTime is for display and
// user-facing settings only.  Every function is stateless and thread-safe.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(Temps, RS_DateHeureIncorrecte_S,
             u"'%s' ne correspond pas à une date et une heure correctes")
QL_RESSOURCE(Temps, RS_HeureLocaleInvalide_S,
             u"L'heure locale %s n'existe pas (elle tombe dans l'heure sautée au passage à l'heure d'été)")
QL_RESSOURCE(Temps, RS_ValeurTempsHorsLimites_S,
             u"Valeur de date ou de durée hors limites : %s")

// The run time's floating-point date-time: days since 1899-12-30 00:00, the
// fraction being the time of day.
using TDateTime = double;

// The run time's broken-down date (SYSTEMTIME): day of week 0 = Sunday.
struct TSystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// A file time as stored (FILETIME): 100-ns intervals since 1601-01-01 UTC,
// in two 32-bit halves.
struct TFileTime {
  uint32_t dwLowDateTime = 0;
  uint32_t dwHighDateTime = 0;
};

// Raised when a local date-time falls in the hour skipped when daylight
// saving begins.
QL_EXCEPTION(ELocalTimeInvalid, Exception)

QL_ENUMERATION(TypeFormatDureeEnChaine, fdcHeuresMinutes, fdcHeuresCentiemes, fdcSequences,
               fdcPersonnalise)

// 1601-01-01 as a TDateTime.
inline constexpr TDateTime DateTime1601 = -109205.0;
inline constexpr int64_t MsParJour = 86400000;
// Wait time that never ends, for the system's wait functions.
inline constexpr uint32_t DelaiInfini = 0xFFFFFFFFu;

int64_t TickCountMs();
// A tick clock; code that watches delays takes one so that tests can move it.
using TypeHorlogeTicks = int64_t (*)();
int64_t MaintenantUtcMs();
int64_t TickVersUtcMs(int64_t ATick);
int64_t UtcMsVersTick(int64_t AUtcMs);

TDateTime UtcMsVersDateTime(int64_t AUtcMs, bool AEnUtc);
// Raises ELocalTimeInvalid for a local time inside the skipped hour; an
// ambiguous local time is taken as standard time.
int64_t DateTimeVersUtcMs(TDateTime AValeur, bool AEnUtc);

int64_t FileTimeVersMs(const TFileTime& AFileTime);
// Both raise the internal-error exception for a value outside the file-time
// range (before 1601, after 30827) or an impossible date.
void UtcMsVersSystemTime(TSystemTime& ASystemTime, int64_t AUtcMs);
int64_t SystemTimeVersUtcMs(const TSystemTime& ASystemTime);

// "YYYY-MM-DDTHH:MM:SS.mmmZ".
String UtcMsVersIso8601(int64_t AUtcMs);
int64_t Iso8601VersUtcMs(StringView ATexte);

TDateTime TickVersDateTime(int64_t ATick, bool AEnUtc);
int64_t DateTimeVersTick(TDateTime AValeur, bool AEnUtc);
String TickVersIso8601(int64_t ATick);
int64_t Iso8601VersTick(StringView ATexte);

// Wait time for a delay: DelaiInfini for 0 or less.  Delays too long for 32
// bits are clamped to the longest finite wait, never to DelaiInfini.
uint32_t DelaiEnTimeout(int64_t ADelai);

// A duration held in days as a whole number of units (86400 per day for
// seconds…), halves rounded upward.
int64_t DureeEnUnites(double ADuree, int32_t AUnitesParJour);
void DureeDepuisUnites(double& ADuree, int32_t AUnitesParJour, int64_t AValeur);

} // namespace Quorlin
