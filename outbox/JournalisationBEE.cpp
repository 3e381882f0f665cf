/*
 * Writes the outbox journal as text under the data folder, with one lock shared by both ways of
 * writing.
 */
#include "outbox/JournalisationBEE.h"

#include "common/foundation/DossierSpecial.h"

namespace Quorlin {

String TJournalisationBEE::Dossier(const String& ADossierDonnees) {
  return DossierJournalDonnees(ADossierDonnees, u"JournalisationBEE");
}

// Without a folder service the data folder is taken as an empty string.
TJournalisationBEE::TJournalisationBEE(IDossierSpecial* ADossierSpecial)
    : TJournalisationBEE(ADossierSpecial ? ADossierSpecial->GetDossierTravail() : String()) {}

TJournalisationBEE::TJournalisationBEE(const String& ADossierDonnees, THorlogeJournal AHorloge)
    : FJournal(Nouveau<TJournalPriveBEE>(u"JournalisationBEE", Dossier(ADossierDonnees) + u".log", true, true,
                                         TypeHorodatageJournal::hjDateHeure, true, 0, true, String())) {
  // A clock with either of its functions set is installed before the journal becomes active, so no
  // line is stamped by another clock.
  if (AHorloge.UtcMs || AHorloge.DecalageLocalSec) FJournal->DefinirHorloge(std::move(AHorloge));
  FJournal->SetActif(true);
}

void TJournalisationBEE::Ecrire(const String& ATexte) {
  // The same lock serves EcrireFormat, so calls from several threads reach the journal one at a
  // time.
  std::lock_guard<std::mutex> verrou(FVerrou);
  FJournal->Tracer(ATexte);
}

void TJournalisationBEE::EcrireFormat(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FJournal->FormatterEtTracer(AFormat, AArgs);
}

} // namespace Quorlin
