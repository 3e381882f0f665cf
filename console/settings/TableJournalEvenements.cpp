/*
 * Reads journal pages into rows and decides which are visible and in what order. ChargerPages asks
 * the source for successive pages, each page is walked from its newest event back, and an event
 * already indexed by date and position ends the walk. Every event row hangs under a category row
 * created on first need, whether or not grouping is on. The public display methods load what they
 * lack, adjust the displayed period, and then refresh first the visibility filter and then the
 * sort index. FDernierePage is the cursor they share: -1 means nothing has been read.
 */
#include "console/settings/TableJournalEvenements.h"

#include "common/foundation/FSSerialisationXml.h"
#include "console/mail/ResultatsEnvoiMail.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Classe.h"
#include "serialisation/MetaInfo.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

struct TLibelleCategorie {
  const char16_t* Code;
  const char16_t* Libelle;
};
constexpr TLibelleCategorie KLibellesCategories[] = {
    {u"HIST", u"Historique"},   {u"TRACE", u"Trace"},         {u"RlBC", u"Remplacement base courante"},
    {u"ANTIVIRUS", u"Antivirus"}, {u"APPLICATION", u"Application"}, {u"ARCHIVAGE", u"Archivage"},
    {u"BASE", u"Base"},         {u"EXPORT", u"Export"},       {u"IMPORT", u"Import"},
    {u"SAUVEGARDE", u"Sauvegarde"}, {u"SECURITE", u"Sécurité"}, {u"SNAPSHOT", u"Snapshot"},
    // The lines of the controller's security journal file (its accounts'
    // changes), shown among the events of the security page.
    {u"COMPTES", u"Comptes"},
};

// The whole part of a TDateTime is its day: 45000.75, six in the evening, gives 45000.
TDateTime Jour(TDateTime ADate) { return std::trunc(ADate); }

// Each line break one space (the reader may have made a CR LF a lone LF).
String SurUneLigne(const String& ATexte) {
  // The pair goes first; replacing single characters first would turn one CR LF into two spaces.
  String r = StringReplaceTout(ATexte, u"\r\n", u" ");
  std::replace(r.begin(), r.end(), u'\n', u' ');
  std::replace(r.begin(), r.end(), u'\r', u' ');
  return r;
}

// The event object an element names, when its class is one of those
// allowed and it gives a journal text; nil otherwise, before anything is
// created.
TRef<IEvenementJournal> EvenementAutorise(const TNoeudXml& AEvenement, const std::vector<const TClasse*>& AClasses) {
  // The name comes from the page, so the class is looked up and compared with the allowed list
  // before the object is built. Classes derived from an allowed one pass too.
  const String nom = AEvenement.Attribut(u"metainfo");
  if (nom.empty()) return nullptr;
  bool autorise = false;
  {
    // Covers the lookup and the use of its result, and is released before deserialisation starts.
    // metaInfo is declared after it, so that reference is dropped while the lock is still held.
    TVerrouMetaInfo verrou;
    TRef<IMetaInfoClasse> metaInfo = Supports<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(nom));
    const TClasse* classe = metaInfo ? metaInfo->GetClasse() : nullptr;
    autorise = classe && std::any_of(AClasses.begin(), AClasses.end(),
                                     [classe](const TClasse* A) { return A && classe->InheritsFrom(*A); });
  }
  if (!autorise) return nullptr;
  try {
    return Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(AEvenement));
  } catch (const Exception&) {
    // An object that cannot be read: its message stands for it.
    return nullptr;
  }
}

} // namespace

TypeNiveauEvenement NiveauDeStatut(const String& AStatut) {
  if (AStatut == u"0") return TypeNiveauEvenement::neInformation;
  if (AStatut == u"1") return TypeNiveauEvenement::neAvertissement;
  if (AStatut == u"2") return TypeNiveauEvenement::neErreur;
  return TypeNiveauEvenement::neAucun;
}

String ImageNiveau(TypeNiveauEvenement ANiveau) {
  switch (ANiveau) {
    case TypeNiveauEvenement::neInformation: return u"EvenementInformation";
    case TypeNiveauEvenement::neAvertissement: return u"EvenementAvertissement";
    case TypeNiveauEvenement::neErreur: return u"EvenementErreur";
    default: return {};
  }
}

String LibelleNiveau(TypeNiveauEvenement ANiveau) {
  switch (ANiveau) {
    case TypeNiveauEvenement::neInformation: return Res(TableJournalEvenements_RS_Information);
    case TypeNiveauEvenement::neAvertissement: return Res(TableJournalEvenements_RS_Avertissement);
    case TypeNiveauEvenement::neErreur: return Res(TableJournalEvenements_RS_Erreur);
    default: return {};
  }
}

// Codes are compared exactly, case included. An unknown code gives an empty label, and all such
// events then share one category row.
String LibelleCategorie(const String& ACode) {
  for (const TLibelleCategorie& l : KLibellesCategories)
    if (ACode == l.Code) return l.Libelle;
  return {};
}

TDocumentXml DocumentPageJournal(StringView ATexte) {
  if (ATexte.empty()) return {};
  const std::string utf8 = U8(ATexte);
  // The limit applies to the UTF-8 bytes, not to the characters of ATexte: an "é" counts as two. A
  // page of exactly 33554432 bytes is still read.
  if (utf8.size() > TailleMaxPageJournal) return {};
  try {
    return TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(),
                                      TypeDtdXml::dtdRefusee);
  } catch (const EDomXml&) {
    return {};
  }
}

std::vector<const TClasse*> ClassesEvenementsJournalAutorisees() {
  return {&TResultatEnvoiMailServeur::Classe()};
}

TTableAffEvenement::TTableAffEvenement(ISourceJournalEvenements* ASource, std::vector<String> ACategories,
                                       TypeDescripteurArticleJournal ADescripteur,
                                       IFabriqueProgression* AFabriquePatience, TDateTime AAujourdhui)
    : FSource(ASource),
      FCategoriesDemandees(std::move(ACategories)),
      FDescripteur(std::move(ADescripteur)),
      FFabriquePatience(AFabriquePatience),
      FClassesAutorisees(ClassesEvenementsJournalAutorisees()) {
  // The loaded period starts out ending today with no first day yet; reading events then moves
  // only DateDebut.
  FPeriodeChargee.DateFin = Jour(AAujourdhui);
  FPeriodeAffichee = FPeriodeChargee;
  DeclarerChamps(u"FNumeroPere", u"FEstUnCumul", u"FEstUnCumul", u"FEstDeploye", u"FValeurTri", u"FVisible");
  // Flat until the list groups by category.
  TXiTableAffListe_::SetHierarchique(false);
}

TTableAffEvenement::~TTableAffEvenement() { AnnoncerDestruction(); }

// False covers several cases: no page, a page that is not a journal, an empty one, one that
// reached a known event, or simply the last one. FDernierePage advances only when all the page's
// events were new, while FPagesLues counts every request.
bool TTableAffEvenement::ChargerPage(int32_t APage) {
  ++FPagesLues;
  TDocumentXml document =
      FDescripteur.empty() ? FSource->GetDocumentEvenements(FCategoriesDemandees, APage)
                           : FSource->GetDocumentExtraction(FDescripteur);
  if (!document) return false;
  TNoeudXml racine = document.Racine();
  if (!racine || racine.Nom() != u"ROOT" || !LireEvenements(racine)) return false;
  FDernierePage = std::max(FDernierePage, APage);
  return TXMLUtils::ValeurTexte(racine, u"JOURNALSUIVANT", u"") == u"true";
}

// From the newest event (the last element) back, up to the first one
// already known.
bool TTableAffEvenement::LireEvenements(const TNoeudXml& ARacine) {
  const TListeNoeudsXml evenements = ARacine.SelectionnerNoeuds(u"EVENTS/EVENT");
  bool resultat = false;
  // The index is tested before it is decremented, so the unsigned counter ends cleanly at 0 and an
  // empty page skips the loop, giving false.
  for (size_t i = evenements.size(); i-- > 0;) {
    resultat = LireEvenement(evenements[i], int32_t(i));
    if (!resultat) break;
  }
  return resultat;
}

// Creates the category's row once and returns its number, which event rows store as their parent.
// The label also joins FCategoriesConnues here, from which ChargerPages fills the default choice.
uint32_t TTableAffEvenement::LigneCategorie(const String& ALibelle) {
  const auto it = FIndexCategorie.find(ALibelle);
  if (it != FIndexCategorie.end()) return it->second;
  TypeAffEvenement groupe;
  groupe.FEstUnCumul = true;
  groupe.FEstDeploye = true;
  groupe.Categorie = ALibelle;
  const uint32_t numero = Ajouter(groupe);
  FIndexCategorie[ALibelle] = numero;
  FCategoriesConnues.insert(ALibelle);
  return numero;
}

// The event's parts read from its children in one pass: a journal page
// holds thousands of events.
bool TTableAffEvenement::LireEvenement(const TNoeudXml& AEvenement, int32_t APosition) {
  // If a child name is repeated, the last one wins; a missing child leaves its node nil and the
  // row takes a default.
  TNoeudXml date, statut, message, categorie;
  for (TNoeudXml n = AEvenement.PremierFils(); n; n = n.Suivant()) {
    if (n.Genre() != TypeNoeudXml::nxElement) continue;
    const String nom = n.Nom();
    if (nom == u"DATE") date = n;
    else if (nom == u"STATUT") statut = n;
    else if (nom == u"MESSAGE") message = n;
    else if (nom == u"CATEGORIE") categorie = n;
  }
  TypeAffEvenement ligne;
  ligne.Date = date ? TXMLUtils::ValeurDateTime(date, u"", 0) : 0;
  ligne.Position = APosition;
  // One insert both tests for a duplicate and records the event, before any row or category is
  // made. Two events of the same date at positions 40 and 41 are both kept; position 41 met again
  // with that date stops the page.
  if (!FIndexDatePosition.insert({ligne.Date, ligne.Position}).second) return false;
  ligne.Niveau = NiveauDeStatut(statut ? TXMLUtils::ValeurTexte(statut, u"", u"") : String());
  String texte;
  // The text of an allowed event object takes precedence over MESSAGE, which serves when there is
  // no such object.
  if (TRef<IEvenementJournal> objet = EvenementAutorise(AEvenement, FClassesAutorisees)) texte = objet->GetTexteJournal();
  else if (message) texte = TXMLUtils::ValeurTexte(message, u"", u"");
  ligne.Msg = SurUneLigne(texte);
  ligne.Categorie = categorie ? LibelleCategorie(categorie.Texte()) : String();
  ligne.FNumeroPere = LigneCategorie(ligne.Categorie);
  Ajouter(ligne);
  const TDateTime jour = Jour(ligne.Date);
  // Zero means no day loaded yet, so the first event sets the value instead of losing to it in the
  // minimum. Days 45010 then 45008 give 45008.
  FPeriodeChargee.DateDebut = FPeriodeChargee.DateDebut == 0 ? jour : std::min(FPeriodeChargee.DateDebut, jour);
  return true;
}

// Continues after FDernierePage until no page follows, AArret returns true or the user interrupts.
// An empty AArret sets no limit.
void TTableAffEvenement::ChargerPages(const std::function<bool()>& AArret) {
  TRef<IProgression> patience;
  if (FFabriquePatience) {
    patience = FFabriquePatience->CreerProgression(
        {TQLPatienceOption::QLPOAvecInterruption, TQLPatienceOption::QLPOInfinie},
        Res(TableJournalEvenements_RS_ChargementEnCours));
    patience->SetTexte(Res(TableJournalEvenements_RS_ChargementEnCours));
    patience->Demarrer();
  }
  bool suite = false;
  try {
    // The stop conditions are tested after a page, so at least one is asked for at each call, and
    // AArret sees the state that page left.
    do {
      suite = ChargerPage(FDernierePage + 1);
    } while (suite && !(AArret && AArret()) && !(patience && patience->Interrompue()));
  } catch (...) {
    // The waiting window is stopped before the exception goes on; the category choice and
    // FToutCharge then keep their earlier values.
    if (patience) patience->Arreter();
    throw;
  }
  if (patience) patience->Arreter();
  // Until the user filters, each category found becomes visible by itself. After a choice has been
  // made, new ones stay hidden.
  if (!FChoixUtilisateur) FCategoriesChoisies.insert(FCategoriesConnues.begin(), FCategoriesConnues.end());
  // Stays false when the loop was stopped with a further page available, so that
  // AfficherLesEvements may resume from there.
  FToutCharge = !suite;
}

void TTableAffEvenement::Actualiser() {
  ActualiserFiltreVisibilite();
  ActualiserIndexTri();
}

void TTableAffEvenement::AfficherLesPremiersEvenements() {
  // From -1, page 0 leaves FDernierePage at 0 and the loop goes on; page 1 makes it 1 and the
  // condition stops it.
  if (FDernierePage < 2) ChargerPages([this] { return FDernierePage > 0; });
  if (FDernierePage >= 0) FPeriodeAffichee = FPeriodeChargee;
  Actualiser();
}

void TTableAffEvenement::AfficherLesEvements(TDateTime APremierJour, TDateTime ADernierJour) {
  FPeriodeAffichee = TypeIntervalDateTime::Create(Jour(APremierJour), Jour(ADernierJour));
  // Nothing read yet covers nothing.
  auto couverte = [this] {
    return FDernierePage >= 0 && FPeriodeChargee.DateDebut <= FPeriodeAffichee.DateDebut &&
           FPeriodeChargee.DateFin >= FPeriodeAffichee.DateFin;
  };
  // The condition is also the stop test. If the loaded days start at 45010 and 45005 is asked for,
  // pages are read until DateDebut is 45005 or less, or none is left.
  if (!couverte() && !FToutCharge) ChargerPages(couverte);
  // When the journal does not go back far enough, the displayed period is cut to begin at the
  // oldest day loaded.
  FPeriodeAffichee.DateDebut = std::max(FPeriodeChargee.DateDebut, FPeriodeAffichee.DateDebut);
  Actualiser();
}

// Moves the cursor back to -1 so that reading restarts at page 0. The first known event makes
// ChargerPage return false, so older pages are not read again.
void TTableAffEvenement::Raffraichir() {
  const int32_t gardee = FDernierePage;
  FDernierePage = -1;
  ChargerPages({});
  if (gardee == -1) {
    if (FDernierePage >= 0) FPeriodeAffichee = FPeriodeChargee;
  } else {
    // The older pages are still in the rows, so the cursor returns to where it was; otherwise the
    // next extension would ask for them again.
    FDernierePage = gardee;
  }
  Actualiser();
}

// Takes labels, not codes, since rows hold labels. An empty list hides everything, group rows
// included.
void TTableAffEvenement::FiltrerCategories(const std::vector<String>& ALibelles) {
  FChoixUtilisateur = true;
  FCategoriesChoisies = std::set<String>(ALibelles.begin(), ALibelles.end());
  ActualiserFiltreVisibilite();
}

void TTableAffEvenement::TrierPar(TypeColListeEvenements AColonne) {
  // Messages have no order of their own: the request is ignored and the current sort stays.
  if (AColonne == TypeColListeEvenements::colMessage) return;
  FColonneTri = AColonne;
  ActualiserIndexTri();
}

void TTableAffEvenement::SetEnGroupes(bool AEnGroupes) {
  FEnGroupes = AEnGroupes;
  SetHierarchique(AEnGroupes);
}

int32_t TTableAffEvenement::NombreEvenementsAffiches() {
  int32_t n = 0;
  // Line numbers start at 1. Group rows are left out of the count, as they are not events.
  for (int32_t i = 1; i <= NbLignes(); ++i)
    if (!Lire(NumeroDeLigne(i)).FEstUnCumul) ++n;
  return n;
}

// The category test applies to group rows as well, so a group disappears with its events. Group
// rows have no date and skip the period test. Days are compared, so an event at 45010.99 is within
// a period ending on 45010.
bool TTableAffEvenement::PasseFiltreContenu(const TypeAffEvenement& ALigne) {
  if (!FCategoriesChoisies.count(ALigne.Categorie)) return false;
  if (ALigne.FEstUnCumul) return FEnGroupes;
  const TDateTime jour = Jour(ALigne.Date);
  return FPeriodeAffichee.DateDebut <= jour && jour <= FPeriodeAffichee.DateFin;
}

namespace {

// A difference of dates must not be cast to an integer: six hours are 0.25, which would become 0
// and make the two events equal.
int32_t Signe(double A) { return A < 0 ? -1 : A > 0 ? 1 : 0; }

int32_t ComparerSur(TypeColListeEvenements AColonne, const TypeAffEvenement& A, const TypeAffEvenement& B) {
  switch (AColonne) {
    // Operands are reversed so that the newer event comes first in the natural direction.
    case TypeColListeEvenements::colDate: return Signe(B.Date - A.Date);
    case TypeColListeEvenements::colNiveau: return int32_t(A.Niveau) - int32_t(B.Niveau);
    case TypeColListeEvenements::colCategorie: return CompareStr(A.Categorie, B.Categorie);
    default: return 0;
  }
}

} // namespace

int32_t TTableAffEvenement::ComparerContenus(const TypeAffEvenement& A, const TypeAffEvenement& B) {
  if (A.FEstUnCumul && B.FEstUnCumul) return ComparerSur(TypeColListeEvenements::colCategorie, A, B);
  // Only the chosen column follows the sort direction. Ties below ignore it, so events of one
  // level stay newest first whether levels ascend or descend; group rows, handled above, keep
  // label order.
  const int32_t r = ComparerSur(FColonneTri, A, B) * GetSensTri(1);
  if (r != 0) return r;
  const int32_t d = ComparerSur(TypeColListeEvenements::colDate, A, B);
  // Same second: the later element of its page first.
  return d != 0 ? d : B.Position - A.Position;
}

TypeInfoCumul TTableAffEvenement::InfoCumulContenu(uint32_t, const TypeAffEvenement& ALigne) {
  TypeInfoCumul info = TypeInfoCumul::CreateLigneSeule(ALigne.FEstDeploye, TypeDessinCumul::dcLigne);
  info.Texte = ALigne.Categorie;
  return info;
}

} // namespace Quorlin
