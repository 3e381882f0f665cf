/*
 * Runs the daily analysis through a scheduled task that calls back the notifier's Analyser, which
 * derived classes supply. The task is created and activated after construction, and switched off
 * on destruction. Two free functions work on dates alone, counted in days: one words a password's
 * expiry, the other picks out the first two Thursdays of a month.
 */
#include "userbase/NotifieurAnalyseSecuriteBase.h"

#include "platform/rtl/Format.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <chrono>
#include <cmath>
#include <random>

namespace Quorlin {

namespace detail_notifieur_securite {

constexpr int32_t KPremiereMinute = 300;  // 05:00
constexpr int32_t KEtendueMinutes = 120;

// Rounds down, so 1.9 days count as 1.
int32_t JoursEntiers(TDateTime ADe, TDateTime AA) { return static_cast<int32_t>(std::floor(AA - ADe)); }

} // namespace detail_notifieur_securite

using namespace detail_notifieur_securite;

TTacheRechercheMDPPerime::TTacheRechercheMDPPerime(TNotifieurAnalyseSecuriteBase_* ANotifieur)
    : TTachePlanifiee(false, true), FNotifieur(ANotifieur) {}

void TTacheRechercheMDPPerime::Executer() { FNotifieur->Analyser(); }

TNotifieurAnalyseSecuriteBase_::TNotifieurAnalyseSecuriteBase_() : TObjetInterfacable(false) {}

TNotifieurAnalyseSecuriteBase_::~TNotifieurAnalyseSecuriteBase_() {
  // The task holds a plain pointer to this object, so it must not stay active after it.
  if (FTache) FTache->SetActif(false);
}

void TNotifieurAnalyseSecuriteBase_::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FTache = TRef<TTacheRechercheMDPPerime>(Nouveau<TTacheRechercheMDPPerime>(this));
  FTache->SetPeriode(1.0);
  std::random_device graine;
  std::uniform_int_distribution<int32_t> tirage(0, KEtendueMinutes - 1);
  const int32_t minutes = KPremiereMinute + tirage(graine);
  // Midnight today plus 300 to 419 minutes. The start is set before activation and may already be
  // past if the object is created later in the day.
  FTache->SetDateDebut(std::floor(TTachePlanifiee::Maintenant()) + minutes / 1440.0);
  FTache->SetActif(true);
}

String TexteExpirationMotDePasse(const TypeSecretAuthentification& ASecret, int32_t AValidite, int32_t ADelaiGrace,
                                 TDateTime AMaintenant) {
  if (!ASecret.EstUnMotDePassePersonnalise()) return String();
  // Negative before expiry: with a validity of 90 days, a password 85 days old gives -5, worded as
  // 5 days left. At -11 or below there is no text yet.
  const int32_t ecart = JoursEntiers(ASecret.DateModif_, AMaintenant) - AValidite;
  if (ecart >= -10 && ecart <= -2) return Format(Res(RS_MdpExpireDans_D), {-ecart});
  if (ecart == -1) return Res(RS_MdpExpireDansUnJour);
  if (ecart >= 0 && ASecret.DateSignalementMDPExpire_ != 0) {
    // With 7 days of grace and a report 5.5 days old, 7 - 5 leaves 2. Zero and negative results
    // share the "less than a day" wording.
    const int32_t grace = ADelaiGrace - JoursEntiers(ASecret.DateSignalementMDPExpire_, AMaintenant);
    String texte = Res(RS_MdpExpire) + u"\r\n";
    if (grace >= 2) texte += Format(Res(RS_DelaiGrace_D), {grace});
    else if (grace == 1) texte += Res(RS_DelaiGraceUnJour);
    else texte += Res(RS_DelaiGraceMoinsUnJour);
    return texte;
  }
  return String();
}

int32_t RangJeudiDuMois(TDateTime ADate) {
  using namespace std::chrono;
  // Day 0 of a TDateTime is 30 December 1899, so 44987 is Thursday 2 March 2023 and gives 1; a
  // week later gives 2.
  const sys_days date = sys_days(year(1899) / December / 30) + days(static_cast<int64_t>(std::floor(ADate)));
  if (weekday(date) != Thursday) return 0;
  const unsigned jour = static_cast<unsigned>(year_month_day(date).day());
  if (jour <= 7) return 1;
  if (jour <= 14) return 2;
  return 0;
}

} // namespace Quorlin
