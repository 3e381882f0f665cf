#include "foundation/Temps.h"

#include "foundation/MethodesMathematique.h"

#include "foundation/ExceptionSysteme.h"
#include "platform/rtl/Format.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>

namespace Quorlin {

namespace {

// 1970-01-01 in days since 1601-01-01.
constexpr int64_t Jours1601A1970 = 134774;
// Largest file time (a signed 64-bit count of 100 ns) in milliseconds.
constexpr int64_t UtcMsMax = std::numeric_limits<int64_t>::max() / 10000;
// Last day the broken-down form can hold: 30827-12-31.
constexpr int32_t AnneeMax = 30827;

// The file-time conversions stand for system calls that fail with "invalid
// parameter"; report them the way every failed system call is reported.
[[noreturn]] void ErreurConversion(const char16_t* AContexte) {
  throw CreerExceptionSystemeRes(EINVAL, AContexte);
}

[[noreturn]] void HorsLimites(double AValeur) {
  throw ERangeError(Format(Res(RS_ValeurTempsHorsLimites_S), {FloatToStr(AValeur)}));
}

bool TientSur64Bits(double AValeur) {
  // 2^63 itself does not fit; every double below it does.  False for NaN.
  return AValeur >= -9223372036854775808.0 && AValeur < 9223372036854775808.0;
}

// Nearest whole value (halves go up, also when the product that gave the half
// fell a hair below it); a value beyond 64 bits is an error, not a clamp.
int64_t ArrondirVerifie(double AValeur) {
  if (!TientSur64Bits(std::floor(AValeur + 0.5 + 1e-12))) HorsLimites(AValeur);
  return ArrondirReel(AValeur, TRoundingMode::rmNearest);
}

int64_t DivisionEntiere(int64_t A, int64_t B) {
  int64_t q = A / B;
  if ((A % B != 0) && ((A < 0) != (B < 0))) --q;
  return q;
}

// Proleptic Gregorian calendar, days counted from 1601-01-01.
int64_t JoursDepuisDate(int64_t AAnnee, unsigned AMois, unsigned AJour) {
  AAnnee -= AMois <= 2;
  const int64_t ere = DivisionEntiere(AAnnee, 400);
  const unsigned anneeEre = static_cast<unsigned>(AAnnee - ere * 400);
  const unsigned jourAnnee = (153 * (AMois > 2 ? AMois - 3 : AMois + 9) + 2) / 5 + AJour - 1;
  const unsigned jourEre = anneeEre * 365 + anneeEre / 4 - anneeEre / 100 + jourAnnee;
  return ere * 146097 + static_cast<int64_t>(jourEre) - 719468 + Jours1601A1970;
}

void DateDepuisJours(int64_t AJours, int64_t& AAnnee, unsigned& AMois, unsigned& AJour) {
  const int64_t z = AJours - Jours1601A1970 + 719468;
  const int64_t ere = DivisionEntiere(z, 146097);
  const unsigned jourEre = static_cast<unsigned>(z - ere * 146097);
  const unsigned anneeEre = (jourEre - jourEre / 1460 + jourEre / 36524 - jourEre / 146096) / 365;
  const unsigned jourAnnee = jourEre - (365 * anneeEre + anneeEre / 4 - anneeEre / 100);
  const unsigned mp = (5 * jourAnnee + 2) / 153;
  AJour = jourAnnee - (153 * mp + 2) / 5 + 1;
  AMois = mp < 10 ? mp + 3 : mp - 9;
  AAnnee = static_cast<int64_t>(anneeEre) + ere * 400 + (AMois <= 2);
}

bool Bissextile(unsigned AAnnee) {
  return (AAnnee % 4 == 0 && AAnnee % 100 != 0) || AAnnee % 400 == 0;
}

unsigned JoursDansMois(unsigned AAnnee, unsigned AMois) {
  static constexpr unsigned jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return AMois == 2 && Bissextile(AAnnee) ? 29 : jours[AMois - 1];
}

// Offset of local time from UTC, in seconds, at a UTC instant; the local
// time zone is read again each time so that a change of TZ is followed.
bool DecalageLocal(int64_t AUtcSecondes, long& ADecalage, bool& AHeureEte) {
  const time_t t = static_cast<time_t>(AUtcSecondes);
  tm local{};
  if (!localtime_r(&t, &local)) return false;
  ADecalage = local.tm_gmtoff;
  AHeureEte = local.tm_isdst > 0;
  return true;
}

// tzset re-reads the zone (at least a stat of /etc/localtime when TZ is unset)
// at every call, which a date conversion per record made the cost of reading
// a base.  The zone is looked at again when TZ changes, and at most once a
// second otherwise so that a change of the machine's zone is still followed.
static void ActualiserFuseauHoraire() {
  static std::mutex verrou;
  static bool fait = false;
  static bool tzDefini = false;
  static std::string tzVu;
  static std::chrono::steady_clock::time_point suivant;
  const auto maintenant = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> garde(verrou);
  const char* tz = std::getenv("TZ");
  if (fait && maintenant < suivant && (tz != nullptr) == tzDefini && (!tz || tzVu == tz)) return;
  tzset();
  fait = true;
  tzDefini = tz != nullptr;
  tzVu = tz ? tz : "";
  suivant = maintenant + std::chrono::seconds(1);
}

// Milliseconds since 1601 counted on the local wall clock, from/to UTC.
int64_t UtcMsVersLocalMs(int64_t AUtcMs) {
  ActualiserFuseauHoraire();
  long decalage;
  bool ete;
  if (!DecalageLocal(DivisionEntiere(AUtcMs, 1000) - Jours1601A1970 * 86400, decalage, ete))
    HorsLimites(static_cast<double>(AUtcMs));
  int64_t local;
  if (__builtin_add_overflow(AUtcMs, static_cast<int64_t>(decalage) * 1000, &local))
    HorsLimites(static_cast<double>(AUtcMs));
  return local;
}

int64_t LocalMsVersUtcMs(int64_t ALocalMs) {
  ActualiserFuseauHoraire();
  const int64_t secondesLocales = DivisionEntiere(ALocalMs, 1000) - Jours1601A1970 * 86400;
  // The offsets in force around that wall-clock time are the only candidates;
  // one that gives back the same offset at the instant it designates is a
  // solution.  None: the time was skipped; two: it was repeated.
  struct Candidat { int64_t secondes; bool ete; };
  Candidat trouves[3];
  int nb = 0;
  bool lu = false;
  for (int64_t ecart : {int64_t(-86400), int64_t(0), int64_t(86400)}) {
    long decalage, decalageInstant;
    bool ete;
    if (!DecalageLocal(secondesLocales + ecart, decalage, ete)) continue;
    lu = true;
    const int64_t instant = secondesLocales - decalage;
    if (!DecalageLocal(instant, decalageInstant, ete) || decalageInstant != decalage) continue;
    bool dejaVu = false;
    for (int i = 0; i < nb; ++i) dejaVu |= trouves[i].secondes == instant;
    if (!dejaVu) trouves[nb++] = {instant, ete};
  }
  if (!lu) HorsLimites(static_cast<double>(ALocalMs) / MsParJour + DateTime1601);
  if (nb == 0) {
    int64_t annee;
    unsigned mois, jour;
    const int64_t jours = DivisionEntiere(ALocalMs, MsParJour);
    DateDepuisJours(jours, annee, mois, jour);
    const int64_t msJour = ALocalMs - jours * MsParJour;
    throw ELocalTimeInvalid(Format(
        Res(RS_HeureLocaleInvalide_S),
        {Format(u"%.4d-%.2d-%.2d %.2d:%.2d:%.2d",
                {annee, mois, jour, msJour / 3600000, msJour / 60000 % 60, msJour / 1000 % 60})}));
  }
  // A repeated time is taken as standard time.
  Candidat choisi = trouves[0];
  for (int i = 1; i < nb; ++i)
    if ((choisi.ete && !trouves[i].ete) ||
        (choisi.ete == trouves[i].ete && trouves[i].secondes < choisi.secondes))
      choisi = trouves[i];
  const int64_t decalageMs = (secondesLocales - choisi.secondes) * 1000;
  return ALocalMs - decalageMs;
}

} // namespace

int64_t TickCountMs() {
  // Like the system's tick count, the boot-time clock keeps counting while
  // the machine sleeps.
  timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t MaintenantUtcMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (static_cast<int64_t>(ts.tv_sec) + Jours1601A1970 * 86400) * 1000 + ts.tv_nsec / 1000000;
}

int64_t TickVersUtcMs(int64_t ATick) {
  const int64_t utc = MaintenantUtcMs();
  const int64_t tick = TickCountMs();
  return ATick + utc - tick;
}

int64_t UtcMsVersTick(int64_t AUtcMs) {
  const int64_t tick = TickCountMs();
  const int64_t utc = MaintenantUtcMs();
  return AUtcMs + tick - utc;
}

TDateTime UtcMsVersDateTime(int64_t AUtcMs, bool AEnUtc) {
  const int64_t ms = AEnUtc ? AUtcMs : UtcMsVersLocalMs(AUtcMs);
  return static_cast<double>(ms) / MsParJour + DateTime1601;
}

int64_t DateTimeVersUtcMs(TDateTime AValeur, bool AEnUtc) {
  // nearbyint follows the default rounding mode: halves to even.
  const double produit = (AValeur - DateTime1601) * MsParJour;
  if (!TientSur64Bits(produit)) HorsLimites(AValeur);
  const int64_t ms = static_cast<int64_t>(std::nearbyint(produit));
  return AEnUtc ? ms : LocalMsVersUtcMs(ms);
}

int64_t FileTimeVersMs(const TFileTime& AFileTime) {
  const uint64_t valeur = (static_cast<uint64_t>(AFileTime.dwHighDateTime) << 32) | AFileTime.dwLowDateTime;
  return static_cast<int64_t>(valeur) / 10000;
}

void UtcMsVersSystemTime(TSystemTime& ASystemTime, int64_t AUtcMs) {
  if (AUtcMs < 0 || AUtcMs > UtcMsMax) ErreurConversion(u"FileTimeToSystemTime");
  const int64_t jours = AUtcMs / MsParJour;
  int64_t msJour = AUtcMs % MsParJour;
  int64_t annee;
  unsigned mois, jour;
  DateDepuisJours(jours, annee, mois, jour);
  ASystemTime.wYear = static_cast<uint16_t>(annee);
  ASystemTime.wMonth = static_cast<uint16_t>(mois);
  ASystemTime.wDay = static_cast<uint16_t>(jour);
  // 1601-01-01 was a Monday.
  ASystemTime.wDayOfWeek = static_cast<uint16_t>((jours + 1) % 7);
  ASystemTime.wHour = static_cast<uint16_t>(msJour / 3600000);
  msJour %= 3600000;
  ASystemTime.wMinute = static_cast<uint16_t>(msJour / 60000);
  msJour %= 60000;
  ASystemTime.wSecond = static_cast<uint16_t>(msJour / 1000);
  ASystemTime.wMilliseconds = static_cast<uint16_t>(msJour % 1000);
}

int64_t SystemTimeVersUtcMs(const TSystemTime& ASystemTime) {
  const TSystemTime& s = ASystemTime;
  if (s.wYear < 1601 || s.wYear > AnneeMax || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1 ||
      s.wDay > JoursDansMois(s.wYear, s.wMonth) || s.wHour > 23 || s.wMinute > 59 ||
      s.wSecond > 59 || s.wMilliseconds > 999)
    ErreurConversion(u"SystemTimeToFileTime");
  const int64_t jours = JoursDepuisDate(s.wYear, s.wMonth, s.wDay);
  return jours * MsParJour + s.wHour * int64_t(3600000) + s.wMinute * int64_t(60000) +
         s.wSecond * int64_t(1000) + s.wMilliseconds;
}

String UtcMsVersIso8601(int64_t AUtcMs) {
  TSystemTime s;
  UtcMsVersSystemTime(s, AUtcMs);
  return Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
                {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds});
}

int64_t Iso8601VersUtcMs(StringView ATexte) {
  if (ATexte.size() != 24 || ATexte[4] != u'-' || ATexte[7] != u'-' || ATexte[10] != u'T' ||
      ATexte[13] != u':' || ATexte[16] != u':' || ATexte[19] != u'.' || ATexte[23] != u'Z')
    throw Exception(Format(Res(RS_DateHeureIncorrecte_S), {ATexte}));
  // Fields the broken-down form cannot hold are made impossible so that the
  // conversion refuses them (a negative year must not wrap to a valid one).
  auto champ = [&](size_t ADebut, size_t ALongueur) -> uint16_t {
    const int32_t v = StrToInt(ATexte.substr(ADebut, ALongueur));
    return v < 0 || v > 0xFFFF ? uint16_t(0xFFFF) : static_cast<uint16_t>(v);
  };
  TSystemTime s;
  s.wYear = champ(0, 4);
  s.wMonth = champ(5, 2);
  s.wDay = champ(8, 2);
  s.wHour = champ(11, 2);
  s.wMinute = champ(14, 2);
  s.wSecond = champ(17, 2);
  s.wMilliseconds = champ(20, 3);
  s.wDayOfWeek = 0;
  return SystemTimeVersUtcMs(s);
}

TDateTime TickVersDateTime(int64_t ATick, bool AEnUtc) {
  return UtcMsVersDateTime(TickVersUtcMs(ATick), AEnUtc);
}

int64_t DateTimeVersTick(TDateTime AValeur, bool AEnUtc) {
  return UtcMsVersTick(DateTimeVersUtcMs(AValeur, AEnUtc));
}

String TickVersIso8601(int64_t ATick) { return UtcMsVersIso8601(TickVersUtcMs(ATick)); }

int64_t Iso8601VersTick(StringView ATexte) { return UtcMsVersTick(Iso8601VersUtcMs(ATexte)); }

uint32_t DelaiEnTimeout(int64_t ADelai) {
  if (ADelai <= 0) return DelaiInfini;
  // Keeping only the low 32 bits would turn 2^32 ms into an immediate
  // time-out, and 2^32 - 1 into a wait without end.
  if (ADelai >= int64_t(DelaiInfini)) return DelaiInfini - 1;
  return static_cast<uint32_t>(ADelai);
}

int64_t DureeEnUnites(double ADuree, int32_t AUnitesParJour) {
  return ArrondirVerifie(ADuree * AUnitesParJour);
}

void DureeDepuisUnites(double& ADuree, int32_t AUnitesParJour, int64_t AValeur) {
  ADuree = static_cast<double>(AValeur) / AUnitesParJour;
}

} // namespace Quorlin
