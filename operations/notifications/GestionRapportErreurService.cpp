/*
 * Journals the exceptions of the service and, when the policy allows it, sends error reports.
 * GererException sorts an exception, journals it and passes it to SignalerErreur, which holds back
 * repeats of the latest reported error and hands the rest to EnvoyerRapport. That method gathers
 * the information, builds the document and sends it to the configured address. The class, message,
 * count and dates of the latest error are the state that links one call to the next. Failures
 * while journalling or reporting are swallowed, so that handling an error does not raise another.
 */
#include "operations/notifications/GestionRapportErreurService.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "communication/I_AdminJournalEvenement.h"
#include "foundation/I_JournalException.h"
#include "foundation/Temps.h"
#include "platform/rtl/Format.h"

#include <cstdio>
#include <ctime>

namespace Quorlin {

// --- the base manager --------------------------------------------------------------------------------

TGestionRapportErreur::TGestionRapportErreur(IInformationApplication* AInformation,
                                             TypeConfigurationRapportErreur AConfiguration,
                                             std::vector<const TClasse*> AClassesIgnorees,
                                             std::vector<const TClasse*> AClassesJournalisees)
    : FInformation(AInformation), FConfiguration(std::move(AConfiguration)),
      FClassesIgnorees(std::move(AClassesIgnorees)), FClassesJournalisees(std::move(AClassesJournalisees)) {}

// Null is ignored, but duplicates are not filtered: a provider added twice is asked twice, and
// RetirerFournisseur then removes both entries.
void TGestionRapportErreur::AjouterFournisseur(IFournisseurInformationsRapportErreur* AFournisseur) {
  if (AFournisseur) FFournisseurs.emplace_back(AFournisseur);
}

void TGestionRapportErreur::RetirerFournisseur(IFournisseurInformationsRapportErreur* AFournisseur) {
  std::erase_if(FFournisseurs, [AFournisseur](const auto& A) { return A.Get() == AFournisseur; });
}

// Returns 2 for an exception to ignore, 1 for one to journal without a report, and 0 for one to
// journal and report. The journalled classes are tested first, so a class found in both lists
// gives 1. A listed class also covers those derived from it. With two empty lists, as the service
// manager passes, the result is 0.
int32_t TGestionRapportErreur::ClasserException(const Exception& AException) const {
  auto derive = [&AException](const std::vector<const TClasse*>& AClasses) {
    for (const TClasse* classe : AClasses)
      if (classe && AException.ClasseDe().InheritsFrom(*classe)) return true;
    return false;
  };
  if (derive(FClassesJournalisees)) return 1;
  if (derive(FClassesIgnorees)) return 2;
  return 0;
}

int64_t TGestionRapportErreur::Maintenant() const {
  return FConfiguration.MaintenantUtcMs ? FConfiguration.MaintenantUtcMs() : MaintenantUtcMs();
}

// Reads the first word of the object, which in the usual C++ object layout points to the virtual
// table of its class. Two errors of the same class therefore give the same address, wherever they
// were thrown.
String TGestionRapportErreur::AdresseErreur(const Exception& AException) {
  // No throw site is kept: the code of the exception's class stands for it.
  return AdresseDansModule(*reinterpret_cast<const void* const*>(&AException));
}

// An active test option takes precedence over the configured address. An empty result means that
// no report is sent.
String TGestionRapportErreur::AdresseService() const {
  const TypeOptionsUrlActive& test = OptionsCommunProduits.RapportErreurTest;
  if (test.urlactive) return test.url;
  return FConfiguration.Adresse ? FConfiguration.Adresse() : String();
}

String CommentaireRapportErreur(const String& AInfo, int32_t ANbOccurrences, int64_t ADatePremiereUtcMs) {
  // A single occurrence needs no repeat phrase, so the caller's text is returned untouched, even
  // when it is empty.
  if (ANbOccurrences < 2) return AInfo;
  const time_t t = static_cast<time_t>(ADatePremiereUtcMs / 1000);
  tm local{};
  localtime_r(&t, &local);
  // tm counts months from 0 and years from 1900: tm_mon 2 and tm_year 124 are written "03/2024".
  // The time is local to the machine.
  const String date = Format(u"%.2d/%.2d/%.4d à %.2d:%.2d:%.2d", {local.tm_mday, local.tm_mon + 1,
                                                                   local.tm_year + 1900, local.tm_hour, local.tm_min,
                                                                   local.tm_sec});
  const String phrase = Format(Res(RS_ErreurRepetee_DS), {ANbOccurrences, date});
  return AInfo.empty() ? phrase : Format(u"%s (%s)", {AInfo, phrase});
}

void TGestionRapportErreur::EnvoyerRapport(const String& AClasse, const String& AMessage, int64_t ADatePremiereUtcMs,
                                           int64_t ADateUtcMs, int32_t ANbOccurrences, const String& AInfo,
                                           TObjet* AFiche, const String& AAdresseErreur) {
  try {
    const String adresse = AdresseService();
    if (adresse.empty() || !FInformation) return;
    // Any other scheme stops the report before a provider is asked or anything is sent;
    // SignalerAdresseRefusee is told of the address.
    if (!StartsText(u"https://", adresse)) {
      SignalerAdresseRefusee(adresse);
      return;
    }
    TypeContenuRapportErreur contenu;
    // Walks a copy, so a provider that adds or removes one during its call does not invalidate the
    // loop. The copy also keeps each provider referenced until the loop ends.
    for (const auto& fournisseur : std::vector(FFournisseurs)) {
      try {
        fournisseur->AjouterInformations(contenu.Informations, AFiche);
      } catch (...) {
        // A failing provider leaves its entries out.
      }
    }
    contenu.IdClient = FConfiguration.IdClient ? FConfiguration.IdClient() : String();
    contenu.AdresseErreur = AAdresseErreur;
    contenu.ClasseException = AClasse;
    contenu.MessageException = AMessage;
    contenu.Commentaire = CommentaireRapportErreur(AInfo, ANbOccurrences, ADatePremiereUtcMs);
    contenu.DateUtcMs = ADateUtcMs;
    contenu.Debug = OptionsCommunProduits.debug;
    const TypeMachineRapportErreur machine =
        FConfiguration.Machine ? FConfiguration.Machine() : MachineRapportErreur();
    TServiceRapportErreur(FConfiguration.Envoi, adresse)
        .Envoyer(DocumentRapportErreur(FInformation.Get(), machine, contenu));
  } catch (...) {
    // A report that cannot be made is lost; the error was journalled.
  }
}

// --- the controller's manager ------------------------------------------------------------------------

TGestionRapportErreurService::TGestionRapportErreurService(IInformationApplication* AInformation,
                                                           TypeConfigurationRapportErreur AConfiguration,
                                                           IJournalException* AJournalException,
                                                           IAdminJournalEvenement* AJournal,
                                                           IStockagePolitiqueRapportErreur* APolitique)
    : TGestionRapportErreur(AInformation, std::move(AConfiguration), {}, {}), FJournalException(AJournalException),
      FJournal(AJournal), FPolitique(APolitique) {}

void TGestionRapportErreurService::GererException(IInterface*, const Exception& AException) {
  const int32_t genre = ClasserException(AException);
  if (genre == 2) return;
  // Journalling has its own try block, so a journal that fails does not prevent the report further
  // down.
  try {
    if (FJournalException) FJournalException->JournaliserException(AException, u"OnGestionExceptionApplication");
    const String texte = String(AException.ClassName()) + u" - " + AException.Message() + u" - " +
                         AdresseErreur(AException);
    // The program shows its journal's errors; without one, standard output
    // is the service's journal under systemd.
    if (FJournal) {
      FJournal->AjouterEvenement({u"TRACE"}, 2, texte);
    } else {
      std::printf("EXCEPTION : %s\n", ChaineVersUtf8(texte).c_str());
      // Standard output is fully buffered when it is not a terminal; without the flush the line
      // could stay in memory for a long time.
      std::fflush(stdout);
    }
  } catch (...) {
  }
  // Kind 1 ends here: journalled, but not reported.
  if (genre != 0) return;
  try {
    // The policy is asked at each exception, so a change takes effect from the next error on.
    if (FPolitique && FPolitique->GetActiveAuto()) SignalerErreur(AException, Maintenant(), String(), nullptr);
  } catch (...) {
  }
}

void TGestionRapportErreurService::SignalerAdresseRefusee(const String& AAdresse) {
  if (FJournal) FJournal->AjouterEvenement({u"TRACE"}, 1, Format(Res(RS_AdresseNonHttps_S), {AAdresse}));
}

// Groups repeats of one error. If it is reported at 10:00 and returns at 10:05 and 10:20, those
// two are only counted. At 11:01, 61 minutes have passed, and one report goes out for 3
// occurrences, the first dated 10:05. If a different error arrives at 10:30 instead, the 2 pending
// repeats are reported first, then the new error.
void TGestionRapportErreurService::SignalerErreur(const Exception& AException, int64_t ADateUtcMs,
                                                  const String& AInfo, TObjet* AFiche) {
  try {
    const String classe(AException.ClassName());
    const String message = AException.Message();
    const String adresse = AdresseErreur(AException);
    int64_t premiere = ADateUtcMs;
    int32_t nombre = 1;
    // Class and message together identify an error; a message that contains a changing value
    // therefore counts as a new error each time.
    if (classe != FDerniereClasse || message != FDernierMessage) {
      // The previous error's pending repeats are reported first.
      if (FNbRepetitions > 0)
        EnvoyerRapport(FDerniereClasse, FDernierMessage, FDatePremiereRepetition, ADateUtcMs, FNbRepetitions,
                       String(), nullptr, FDerniereAdresse);
    } else {
      // The first repeat after a report opens a new series, and its date is the one the next
      // grouped report will give.
      if (FNbRepetitions == 0) FDatePremiereRepetition = ADateUtcMs;
      // The division drops the seconds: after 59 min 59 s the result is 59, and the repeat is
      // still held back.
      const int64_t minutes = (ADateUtcMs - FDateDernierRapport) / 60000;
      if (FNbRepetitions < NbRepetitionsMaxRapportErreur && minutes < 60) {
        ++FNbRepetitions;
        return;
      }
      premiere = FDatePremiereRepetition;
      // Adds the current occurrence to those held back, since it was not counted in
      // FNbRepetitions.
      nombre = FNbRepetitions + 1;
    }
    EnvoyerRapport(classe, message, premiere, ADateUtcMs, nombre, AInfo, AFiche, adresse);
    // EnvoyerRapport swallows its own failures, so this state moves on even when nothing was sent,
    // and the next hour is counted from this attempt.
    FDerniereClasse = classe;
    FDernierMessage = message;
    FDerniereAdresse = adresse;
    FNbRepetitions = 0;
    FDateDernierRapport = ADateUtcMs;
  } catch (...) {
  }
}

} // namespace Quorlin
