/*
 * Gives journal lists their pages as XML documents, fetched from a controller's journal service
 * over a link looked up again at each read. Two sources differ only in how they find that link:
 * from an entity and a role mask, or from a function. A third wraps another source and merges the
 * lines of the day's security journal into page 0, leaving other pages and extractions as they
 * come. It accumulates those lines in FLignes, which only grows, so each read of page 0 first adds
 * what is new and then rebuilds the merge from the whole list.
 */
#include "console/settings/SourceJournalEvenementsAS.h"

#include "console/core/GestionServeurAdministre.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/settings/TableJournalEvenements.h"
#include "operations/journals/ServiceFournisseurJournalEvenements.h"
#include "serialisation/I_Interlocuteur.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>

namespace Quorlin {

namespace {

// Each step that finds nothing gives nil: no link, no proxy list, no service under that
// identifier, or an object without the interface. Callers need only test the result.
TRef<IServiceFournisseurJournalEvenements> ServiceJournalDuLien(IInterlocuteur* ALien) {
  if (!ALien || !ALien->GetListeProxies()) return nullptr;
  TRef<IInterface> service;
  if (!ALien->GetListeProxies()->TryGetServiceDeGuid(IServiceFournisseurJournalEvenements::IID, service)) return nullptr;
  return Supports<IServiceFournisseurJournalEvenements>(service);
}

// The local administration pipe of a controller on this machine serves
// its administrators as the network link of those roles does.
TRef<IServiceFournisseurJournalEvenements> ServiceJournal(TGestionServeurAdministre* AEntite, int32_t AMasque) {
  // A zero mask is refused before the administration role is added below; otherwise a source given
  // no role would still get a link through that added bit.
  if (!AEntite || AMasque == 0) return nullptr;
  TRef<IInterlocuteur> lien = AEntite->GetInterlocuteurPourRoles(AMasque | RoleInterlocuteurAdministrationServeur);
  return ServiceJournalDuLien(lien.Get());
}

QL_RESSOURCE(SourceJournalEvenementsAS, RS_JournalSecuriteIlisible_SS,
             u"Le journal de sécurité du contrôleur (%s) n'a pas pu être lu : %s")
QL_RESSOURCE(SourceJournalEvenementsAS, RS_DossierInconnu, u"dossier inconnu")

// A time of day without zone, as a page's DATE and as the lists' dates
// (the wall time as it reads).
struct TDateLigne {
  String Xsd;
  TDateTime Date = 0;
};
// Returns one wall time in two forms, the text for a page's DATE and the number for comparisons,
// so that both come from the same fields.
TDateLigne DateLigne(const std::tm& AHeure, int32_t AMs) {
  std::tm t = AHeure;
  // timegm may normalise the structure it is given, hence the copy. It also reads the fields as
  // UTC, so no time zone or daylight saving shift enters the number.
  const int64_t secondes = int64_t(::timegm(&t));
  // Milliseconds since 1970 become days, and 25569 is the day number of 1 January 1970 in
  // TDateTime. Noon that day is 43200 seconds, so 43200000 / 86400000 + 25569 = 25569.5.
  return {Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", {int32_t(AHeure.tm_year + 1900), int32_t(AHeure.tm_mon + 1),
                                                          int32_t(AHeure.tm_mday), int32_t(AHeure.tm_hour),
                                                          int32_t(AHeure.tm_min), int32_t(AHeure.tm_sec), AMs}),
          TDateTime(secondes * 1000 + AMs) / 86400000.0 + 25569.0};
}

TDateLigne Maintenant() {
  const auto maintenant = std::chrono::system_clock::now();
  const time_t t = std::chrono::system_clock::to_time_t(maintenant);
  std::tm local{};
  localtime_r(&t, &local);
  // Taken from the same instant as the seconds above; a second reading of the clock could pair the
  // milliseconds with another second.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(maintenant.time_since_epoch()).count() % 1000;
  return DateLigne(local, int32_t(ms));
}

} // namespace

TSourceJournalEvenementsAS::TSourceJournalEvenementsAS(TGestionServeurAdministre* AEntite, int32_t AMasqueRoles)
    : FEntite(AEntite), FMasqueRoles(AMasqueRoles) {}

TDocumentXml TSourceJournalEvenementsAS::GetDocumentEvenements(const std::vector<String>& ACategories,
                                                               int32_t AIndiceJournal) {
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournal(FEntite, FMasqueRoles);
  return service ? DocumentPageJournal(service->GetJournal(ACategories, AIndiceJournal)) : TDocumentXml();
}

TDocumentXml TSourceJournalEvenementsAS::GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) {
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournal(FEntite, FMasqueRoles);
  return service ? DocumentPageJournal(service->GetExtractionJournal(ADescripteur)) : TDocumentXml();
}

TDocumentXml TSourceJournalEvenementsLien::GetDocumentEvenements(const std::vector<String>& ACategories,
                                                                 int32_t AIndiceJournal) {
  // The reference is kept in a local so that the link stays held during the service call. An empty
  // function counts as no link.
  const TRef<IInterlocuteur> lien = FLien ? FLien() : TRef<IInterlocuteur>();
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournalDuLien(lien.Get());
  return service ? DocumentPageJournal(service->GetJournal(ACategories, AIndiceJournal)) : TDocumentXml();
}

TDocumentXml TSourceJournalEvenementsLien::GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) {
  const TRef<IInterlocuteur> lien = FLien ? FLien() : TRef<IInterlocuteur>();
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournalDuLien(lien.Get());
  return service ? DocumentPageJournal(service->GetExtractionJournal(ADescripteur)) : TDocumentXml();
}

// --- TSourceJournalAvecSecuriteDuJour --------------------------------------

TSourceJournalAvecSecuriteDuJour::TSourceJournalAvecSecuriteDuJour(ISourceJournalEvenements* AEvenements,
                                                                   std::function<TypeJournalSecuriteDuJour()> ALire)
    : FEvenements(AEvenements), FLire(std::move(ALire)) {}

// Works by fixed positions, and writes the outputs only once every check has passed, so a refused
// line leaves them unchanged. For "05/03/2024 14:07:09:120 : text", ADateXsd is
// "2024-03-05T14:07:09.120" and ATexte is "text".
bool TSourceJournalAvecSecuriteDuJour::LireLigne(StringView ALigne, String& ADateXsd, TDateTime& ADate,
                                                 String& ATexte) {
  // dd/mm/yyyy hh:nn:ss:zzz : text
  int32_t j, m, a, h, mi, s, ms;
  // The prefix takes 23 characters for date and time plus 3 for the separator, hence 26. The
  // length is tested first because the indexing that follows relies on it; a line of exactly 26
  // characters is accepted with an empty text.
  if (ALigne.size() < 26 || !LireChiffres(ALigne, 0, 2, j) || ALigne[2] != u'/' || !LireChiffres(ALigne, 3, 2, m) ||
      ALigne[5] != u'/' || !LireChiffres(ALigne, 6, 4, a) || ALigne[10] != u' ' || !LireChiffres(ALigne, 11, 2, h) ||
      ALigne[13] != u':' || !LireChiffres(ALigne, 14, 2, mi) || ALigne[16] != u':' || !LireChiffres(ALigne, 17, 2, s) ||
      ALigne[19] != u':' || !LireChiffres(ALigne, 20, 3, ms) || ALigne.substr(23, 3) != u" : ")
    return false;
  // A second of 60 is let through, as a leap second is written.
  if (m < 1 || m > 12 || j < 1 || j > 31 || h > 23 || mi > 59 || s > 60) return false;
  std::tm t{};
  t.tm_year = a - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = j;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  const TDateLigne date = DateLigne(t, ms);
  ADateXsd = date.Xsd;
  ADate = date.Date;
  ATexte = String(ALigne.substr(26));
  return true;
}

// Adds to FLignes and never removes from it, so lines already read stay even when a later read
// fails or no longer returns them.
void TSourceJournalAvecSecuriteDuJour::LireJournal() {
  if (!FLire) return;
  const TypeJournalSecuriteDuJour journal = FLire();
  // What is known already is kept where it is: only what is new goes after.
  std::set<std::pair<String, String>> connues;
  // A line is identified by its date and text together. Two identical lines with the same
  // millisecond therefore count as one, within one read as well as between reads.
  for (const TLigne& l : FLignes) connues.insert({l.DateXsd, l.Texte});
  if (!journal.Erreur.empty()) {
    const String texte = Format(Res(RS_JournalSecuriteIlisible_SS),
                                {journal.Chemin.empty() ? Res(RS_DossierInconnu) : journal.Chemin, journal.Erreur});
    // Compared by text alone, because the warning's date is the moment of the failure and differs
    // each time. The same failure repeated over many refreshes gives one line; another path or
    // reason gives a new one.
    const bool dite = std::any_of(FLignes.begin(), FLignes.end(), [&](const TLigne& L) { return L.Texte == texte; });
    if (!dite) {
      const TDateLigne date = Maintenant();
      FLignes.push_back({date.Date, date.Xsd, 1, texte});
    }
    // With an error set, the journal's text is not looked at, even if it holds something.
    return;
  }
  size_t debut = 0;
  const String& t = journal.Texte;
  // The last line needs no line break: when none is found, the line runs to the end and debut
  // moves past it, which ends the loop. "a\r\nb" gives "a", its CR removed, then "b".
  while (debut < t.size()) {
    size_t fin = t.find(u'\n', debut);
    if (fin == String::npos) fin = t.size();
    StringView ligne(t.data() + debut, fin - debut);
    debut = fin + 1;
    if (!ligne.empty() && ligne.back() == u'\r') ligne.remove_suffix(1);
    String date, texte;
    TDateTime d = 0;
    // The line is parsed before it is inserted, so blank or malformed lines never enter the set. A
    // failed insert means the line is already known.
    if (!LireLigne(ligne, date, d, texte) || !connues.insert({date, texte}).second) continue;
    FLignes.push_back({d, date, 0, texte});
  }
}

TDocumentXml TSourceJournalAvecSecuriteDuJour::GetDocumentEvenements(const std::vector<String>& ACategories,
                                                                     int32_t AIndiceJournal) {
  TDocumentXml document =
      FEvenements ? FEvenements->GetDocumentEvenements(ACategories, AIndiceJournal) : TDocumentXml();
  // Page 0 is the newest one. Merging into others too would repeat the same lines on every page.
  if (AIndiceJournal != 0) return document;
  LireJournal();
  if (FLignes.empty()) return document;
  if (!document || !document.Racine()) {
    // The source gave no usable page, but there are lines to show: an empty page is made to carry
    // them, so they appear even without a link to the controller.
    document = DocumentPageJournal(u"<ROOT><EVENTS/></ROOT>");
    if (!document) return document;
  }
  TNoeudXml racine = document.Racine();
  TNoeudXml evenements = racine.SelectionnerNoeud(u"EVENTS");
  if (!evenements) evenements = racine.AjouterFils(document.CreerElement(u"EVENTS"));
  // Each line before the first event that is later than it: the page stays
  // in the order of time, newest last.
  TListeNoeudsXml existants = evenements.SelectionnerNoeuds(u"EVENT");
  std::vector<TDateTime> dates;
  dates.reserve(existants.size());
  // An event without a DATE counts as 0, which is earlier than any line, so the merge steps over
  // it.
  for (const TNoeudXml& e : existants) dates.push_back(TXMLUtils::ValeurDateTime(e, u"DATE", 0));
  size_t suivant = 0;
  // Pointers are sorted so that FLignes keeps its reading order. The stable sort leaves lines of
  // equal date in that order.
  std::vector<const TLigne*> lignes;
  for (const TLigne& l : FLignes) lignes.push_back(&l);
  std::stable_sort(lignes.begin(), lignes.end(), [](const TLigne* A, const TLigne* B) { return A->Date < B->Date; });
  const auto element = [&](TNoeudXml AParent, const char16_t* ANom, const String& ATexte) {
    TNoeudXml n = AParent.AjouterFils(document.CreerElement(ANom));
    n.AjouterFils(document.CreerTexte(ATexte));
  };
  // Lines and events both ascend, so suivant never moves back. With events at 10:00 and 12:00, a
  // line at 11:00 goes before the second event; a line at 12:00 passes its equal and goes last.
  for (const TLigne* l : lignes) {
    while (suivant < existants.size() && dates[suivant] <= l->Date) ++suivant;
    TNoeudXml e = document.CreerElement(u"EVENT");
    element(e, u"CATEGORIE", CategorieJournalComptes);
    // The list reads 0 as information, for the journal's own lines, and 1 as a warning, for the
    // unreadable journal.
    element(e, u"STATUT", Format(u"%d", {l->Statut}));
    element(e, u"MESSAGE", l->Texte);
    element(e, u"DATE", l->DateXsd);
    evenements.InsererAvant(e, suivant < existants.size() ? existants[suivant] : TNoeudXml());
  }
  return document;
}

TDocumentXml TSourceJournalAvecSecuriteDuJour::GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) {
  return FEvenements ? FEvenements->GetDocumentExtraction(ADescripteur) : TDocumentXml();
}

} // namespace Quorlin
