/*
 * Collects today's log pieces from the controller's machine and joins them into one text. The data
 * folder is resolved first and gives the journal path; the folder is then tested, listed, filtered
 * by date and sorted, and each file is fetched whole and appended. Everything the caller learns
 * comes back in one record: path, text, or an error message.
 */
#include "console/support/JournalSecuriteControleur.h"

#include "common/foundation/DossierSpecial.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/support/AppelsSystemeFichiersADistance.h"
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "operations/journals/JournalPrive.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Quorlin {

namespace {

QL_RESSOURCE(JournalSecuriteControleur, RS_DossierDonneesInconnu,
             u"le contrôleur n'a pas dit où est son dossier de données")

// The name of today's file, without its extension: "yyyy-mm-dd".
String NomDuJour() {
  // Local time decides the day, so the name changes at the console's midnight. tm_year counts from
  // 1900 and tm_mon from 0: 125 and 2 become "2025-03".
  const time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&t, &local);
  return Format(u"%.4d-%.2d-%.2d", {int32_t(local.tm_year + 1900), int32_t(local.tm_mon + 1), int32_t(local.tm_mday)});
}

} // namespace

TypeJournalSecuriteDuJour LireJournalSecuriteDuJour(TGestionServeurAdministre* AServeur) {
  TypeJournalSecuriteDuJour journal;
  // Without a server the record comes back empty, with neither text nor error.
  if (!AServeur) return journal;
  IInformationApplication* information = AServeur->InformationApplicationServeur()
                                             ? AServeur->InformationApplicationServeur()
                                             : AServeur->InformationApplication();
  if (!information) return journal;
  TRef<TDossierSpecial> dossiers(Nouveau<TDossierSpecial>(information, nullptr, nullptr));
  if (!SituerDossiersSurLeServeur(AServeur, *dossiers)) {
    journal.Erreur = Res(RS_DossierDonneesInconnu);
    return journal;
  }
  const String donnees =
      dossiers->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_AppliVersionnee, ocdPays, String());
  journal.Chemin = DossierJournalDonnees(donnees, u"Securite");
  try {
    const TAppelsSystemeFichiersADistance appels(AServeur->GetService<IServiceSystemeFichiersADistance>().Get(),
                                                 String(), AServeur->Attente());
    // Nothing written yet: no folder, no line.
    if (!appels.TestAccesChemin(journal.Chemin, false, false)) return journal;
    const String jour = NomDuJour();
    // "<day>_0001.log", "<day>_0002.log"... then "<day>.log": the order of
    // their names.
    std::vector<String> pieces;
    String courant;
    for (const TypeFichierOuRepertoire& f : appels.RepertoiresEtFichiers(journal.Chemin, {u".log"}, false)) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (!f.EstUnFichier || f.Nom.rfind(jour, 0) != 0) continue;
      const String reste = f.Nom.substr(jour.size());
      // With the day "2025-03-07", "2025-03-07.log" leaves ".log" and is the current file;
      // "2025-03-07_0001.log" leaves "_0001.log" and is a piece. A bare "_.log" has five
      // characters and is skipped.
      if (reste == u".log") courant = f.Nom;
      else if (reste.size() > 5 && reste[0] == u'_' && reste.substr(reste.size() - 4) == u".log") pieces.push_back(f.Nom);
    }
    std::sort(pieces.begin(), pieces.end());
    // Added after the sort because '.' orders before '_', which would put the current file first.
    if (!courant.empty()) pieces.push_back(courant);
    for (const String& nom : pieces) {
      const TBytes octets = appels.RecupererContenuFichier(journal.Chemin + nom);
      journal.Texte += U(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
      // Keeps an unfinished last line from running into the first line of the next file.
      if (!journal.Texte.empty() && journal.Texte.back() != u'\n') journal.Texte += u'\n';
    }
  } catch (const Exception& e) {
    // Drops what was already read, so an error never comes with part of a journal.
    journal.Texte.clear();
    journal.Erreur = e.Message();
  }
  return journal;
}

} // namespace Quorlin
