#include "outbox/JournalisationBEE.h"

#include "application/DossierSpecial.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

void TJournalPriveBEE::FaireTracer(const String& AMessage) {
  // The file is made here, private, before the journal opens it for
  // appending: the journal's own creation would leave it readable by all.
  try {
    const String nom = FaireGetNomFichierCourant();
    const std::string chemin = U8(nom);
    struct stat infos {};
    if (::stat(chemin.c_str(), &infos) != 0) {
      CreerDossierJournal(Dossier());
      const int d = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (d >= 0) ::close(d);
    }
  } catch (...) {
    // the journal's own write reports nothing either
  }
  TJournalHttpPeriodiqueSimple::FaireTracer(AMessage);
}

String TJournalisationBEE::Dossier(const String& ADossierDonnees) {
  String dossier = ADossierDonnees;
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return dossier + u"Journaux/JournalisationBEE/";
}

TJournalisationBEE::TJournalisationBEE(IDossierSpecial* ADossierSpecial)
    : TJournalisationBEE(ADossierSpecial ? ADossierSpecial->GetDossierTravail() : String()) {}

TJournalisationBEE::TJournalisationBEE(const String& ADossierDonnees, THorlogeJournal AHorloge)
    : FJournal(Nouveau<TJournalPriveBEE>(u"JournalisationBEE", Dossier(ADossierDonnees) + u".log", true, true,
                                         TypeHorodatageJournal::hjDateHeure, true, 0, true, String())) {
  if (AHorloge.UtcMs || AHorloge.DecalageLocalSec) FJournal->DefinirHorloge(std::move(AHorloge));
  FJournal->SetActif(true);
}

void TJournalisationBEE::Ecrire(const String& ATexte) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FJournal->Tracer(ATexte);
}

void TJournalisationBEE::EcrireFormat(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FJournal->FormatterEtTracer(AFormat, AArgs);
}

} // namespace Quorlin
