/*
 * Builds the lines and file names of journals that change file with the local day or month, as
 * plain text or as one JSON object per line. LocalMaintenant supplies the broken-down local time
 * to both the stamp and the file name, and each of them keeps or reuses what it can between lines.
 * The FaireTracer methods put the line together and hand it to the base's EcrireLigne; they
 * swallow errors, so a failed write loses the line and leaves the caller undisturbed.
 */
#include "operations/journals/JournalCommun.h"

#include "platform/rtl/Chaine.h"

namespace Quorlin {

TJournalHttpPeriodiqueSimple::TJournalHttpPeriodiqueSimple(const String& ANom, const String& AModeleFichier,
                                                           bool ALibererAuRelachement, bool AQuotidien,
                                                           TypeHorodatageJournal AHorodatage, bool ATracerActivation,
                                                           uint32_t ATailleMaxMo, bool AAdministrable,
                                                           const String& ALibelleActivation)
    : TCustomJournal(ANom, AModeleFichier, TypeTriFichiersJournal::tfjParNom, ALibererAuRelachement, false,
                     ATailleMaxMo, AAdministrable),
      FHorodatage(AHorodatage),
      FTracerActivation(ATracerActivation),
      FQuotidien(AQuotidien),
      FLibelleActivation(ALibelleActivation) {}

const TSystemTime& TJournalHttpPeriodiqueSimple::LocalMaintenant() {
  const int64_t maintenant = Horloge().MaintenantUtc();
  // FInstant starts at INT64_MIN, so the first call does the work. The fields are those of the UTC
  // instant moved by the offset: 3600 seconds adds 3600000 ms. The result refers to a member that
  // a later call may overwrite.
  if (maintenant != FInstant) {
    FDecalage = Horloge().Decalage(maintenant);
    FLocal = THorlogeJournal::Utc(maintenant + int64_t(FDecalage) * 1000);
    FInstant = maintenant;
  }
  return FLocal;
}

String TJournalHttpPeriodiqueSimple::GetHorodatage() {
  switch (FHorodatage) {
    case TypeHorodatageJournal::hjDateHeure:
      return HorodatageDateHeure(LocalMaintenant());
    case TypeHorodatageJournal::hjIso8601: {
      // Called on its own line because it also refreshes FDecalage; within one argument list the
      // offset could be read before the update.
      const TSystemTime& local = LocalMaintenant();
      return HorodatageIso8601(local, FDecalage);
    }
    default:
      return String();
  }
}

String TJournalHttpPeriodiqueSimple::GetNomFichier(const TSystemTime& D) {
  // 7 March 2024 gives "2024-03", or "2024-03-07" for a daily journal.
  String periode = Format(u"%.4d-%.2d", {int32_t(D.wYear), int32_t(D.wMonth)});
  if (FQuotidien) periode += Format(u"-%.2d", {int32_t(D.wDay)});
  return GetCheminFichier(periode);
}

String TJournalHttpPeriodiqueSimple::FaireGetNomFichierCourant() {
  const TSystemTime& local = LocalMaintenant();
  // One number per day, 20240307 for 7 March 2024, so the name is formatted again only when the
  // day changes. A monthly journal then gets the same name again until the month ends.
  const uint32_t jour = uint32_t(local.wYear) * 10000 + uint32_t(local.wMonth) * 100 + local.wDay;
  if (jour != FJourNomFichier || FNomFichier.empty()) {
    FNomFichier = GetNomFichier(local);
    FJourNomFichier = jour;
  }
  return FNomFichier;
}

void TJournalHttpPeriodiqueSimple::FaireTracer(const String& AMessage) {
  try {
    // The line made at its size once: messages run to hundreds of units.
    const bool horodatee = FHorodatage != TypeHorodatageJournal::hjAucun;
    const String horodatage = horodatee ? GetHorodatage() : String();
    // A negative indentation counts as none, since the cast to size_t would turn it into a huge
    // length.
    const size_t retrait = size_t(Indentation() > 0 ? Indentation() : 0);
    String ligne;
    ligne.reserve(horodatage.size() + 3 + retrait + AMessage.size());
    if (horodatee) {
      ligne += horodatage;
      ligne += u" : ";
    }
    ligne.append(retrait, u' ');
    ligne += AMessage;
    EcrireLigne(ligne);
  } catch (...) {
    // a journal never disturbs its caller: the line is lost
  }
}

void TJournalHttpPeriodiqueSimple::FaireSetActif(bool AActif) {
  // Read before the base changes the flag, so that setting the state it already has writes no
  // line.
  const bool avant = GetActif();
  TCustomJournal::FaireSetActif(AActif);
  if (!FTracerActivation || avant == AActif) return;
  // Goes through FaireTracer, which ignores the active flag: the flag is already down when the
  // "off" line is written. The label follows with nothing in between, so it brings its own space
  // or punctuation.
  FaireTracer((AActif ? String(u"Trace activée") : String(u"Trace désactivée")) + FLibelleActivation);
}

// ---------------------------------------------------------------------------

TJournalHttpPeriodiqueSimpleJSON::TJournalHttpPeriodiqueSimpleJSON(const String& ANom, const String& AModeleFichier,
                                                                   bool ALibererAuRelachement, bool AQuotidien,
                                                                   uint32_t ATailleMaxMo, bool AAdministrable)
    : TJournalHttpPeriodiqueSimple(ANom, AModeleFichier, ALibererAuRelachement, AQuotidien,
                                   TypeHorodatageJournal::hjIso8601, false, ATailleMaxMo, AAdministrable, String()) {}

void TJournalHttpPeriodiqueSimpleJSON::FaireTracer(const String& AMessage) {
  try {
    nlohmann::ordered_json objet;
    objet["date"] = ChaineVersUtf8(GetHorodatage());
    // As a JSON string the message has its line breaks escaped, so it stays on one line of the
    // file.
    objet["message"] = ChaineVersUtf8(AMessage);
    EcrireLigne(Utf8VersChaine(TexteJSONCompactJournal(objet)));
  } catch (...) {
  }
}

void TJournalHttpPeriodiqueSimpleJSON::FaireTracerJSON(const nlohmann::ordered_json& AJson) {
  try {
    // The key decides, not the text: a value that merely mentions "date"
    // still gets its stamp.
    if (!AJson.is_object() || AJson.contains("date")) {
      // An array or a plain value has no members to put a date in front of, so it is written
      // unstamped.
      EcrireLigne(Utf8VersChaine(TexteJSONCompactJournal(AJson)));
      return;
    }
    nlohmann::ordered_json objet;
    objet["date"] = ChaineVersUtf8(GetHorodatage());
    // Copied after "date", in their own order: {"a":1} becomes {"date":"...","a":1}.
    for (const auto& [cle, valeur] : AJson.items()) objet[cle] = valeur;
    EcrireLigne(Utf8VersChaine(TexteJSONCompactJournal(objet)));
  } catch (...) {
  }
}

} // namespace Quorlin
