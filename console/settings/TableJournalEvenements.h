// The rows of an event journal list: the events read page by page from a
// journal source, newest first, limited to a period of days and to chosen
// categories, optionally grouped under one row per category.  Older pages
// are read only when the period asks for them; a refresh reads from the
// newest event back to the first one already known.
#pragma once

#include "common/foundation/IntervalDateTime.h"
#include "communication/I_AdminJournalEvenement.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/XiTableAffListe.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace Quorlin {

struct IFabriqueProgression;
class TClasse;

QL_RESSOURCE(TableJournalEvenements, TableJournalEvenements_RS_Information, u"Information")
QL_RESSOURCE(TableJournalEvenements, TableJournalEvenements_RS_Avertissement, u"Avertissement")
QL_RESSOURCE(TableJournalEvenements, TableJournalEvenements_RS_Erreur, u"Erreur")
QL_RESSOURCE(TableJournalEvenements, TableJournalEvenements_RS_ChargementEnCours, u"Chargement en cours...")

QL_ENUMERATION(TypeNiveauEvenement, neInformation, neAvertissement, neErreur, neAucun)
QL_ENUMERATION(TypeColListeEvenements, colDate, colNiveau, colCategorie, colMessage)

TypeNiveauEvenement NiveauDeStatut(const String& AStatut);
// The picture and the hint of a level; empty for neAucun.
String ImageNiveau(TypeNiveauEvenement ANiveau);
String LibelleNiveau(TypeNiveauEvenement ANiveau);
// The label of a category code; empty for a code it does not know.
String LibelleCategorie(const String& ACode);

// One row: an event, or a category's group row.
struct TypeAffEvenement {
  bool FEstUnCumul = false;
  int32_t FValeurTri = 0;
  bool FVisible = false;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  TDateTime Date = 0;
  int32_t Position = 0;
  TypeNiveauEvenement Niveau = TypeNiveauEvenement::neAucun;
  String Categorie;
  String Msg;
};
QL_CHAMPS(TypeAffEvenement, FEstUnCumul, FValeurTri, FVisible, FNumeroPere, FEstDeploye, Date, Position, Niveau,
          Categorie, Msg)

// Longest journal page read, in UTF-8 bytes.
inline constexpr size_t TailleMaxPageJournal = 32u * 1024u * 1024u;
// A journal page's text as a document: no DTD, no entity, nothing fetched,
// at most TailleMaxPageJournal bytes; nil for a text that is none.
TDocumentXml DocumentPageJournal(StringView ATexte);

// The event classes whose objects a journal page may name: an "EVENT"
// naming any other class reads as its "MESSAGE" text.
std::vector<const TClasse*> ClassesEvenementsJournalAutorisees();

class TTableAffEvenement : public TXiTableAffListe<TypeAffEvenement> {
  QL_CLASSE(TTableAffEvenement, TXiTableAffListe<TypeAffEvenement>)
public:
  // AFabriquePatience may be nil: no waiting window, no interruption.
  // ADescripteur not empty: the source's extraction replaces the pages.
  TTableAffEvenement(ISourceJournalEvenements* ASource, std::vector<String> ACategories,
                     TypeDescripteurArticleJournal ADescripteur, IFabriqueProgression* AFabriquePatience,
                     TDateTime AAujourdhui);
  ~TTableAffEvenement() override;

  // Pages 0 and 1 at most.
  void AfficherLesPremiersEvenements();
  // Days, both included; older pages read until the first day is covered or
  // none is left.
  void AfficherLesEvements(TDateTime APremierJour, TDateTime ADernierJour);
  void Raffraichir();
  void FiltrerCategories(const std::vector<String>& ALibelles);
  void TrierPar(TypeColListeEvenements AColonne);
  void SetEnGroupes(bool AEnGroupes);
  int32_t NombreEvenementsAffiches();

  // The classes an event object may be read as (by default those above).
  void SetClassesAutorisees(std::vector<const TClasse*> AClasses) { FClassesAutorisees = std::move(AClasses); }

  int32_t DernierePage() const { return FDernierePage; }
  bool ToutCharge() const { return FToutCharge; }
  const TypeIntervalDateTime& PeriodeChargee() const { return FPeriodeChargee; }
  const TypeIntervalDateTime& PeriodeAffichee() const { return FPeriodeAffichee; }
  const std::set<String>& CategoriesConnues() const { return FCategoriesConnues; }
  const std::set<String>& CategoriesChoisies() const { return FCategoriesChoisies; }
  // Pages asked of the source, in order (for the tests and the benchmark).
  int32_t PagesLues() const { return FPagesLues; }

  bool PasseFiltreContenu(const TypeAffEvenement& ALigne) override;
  int32_t ComparerContenus(const TypeAffEvenement& A, const TypeAffEvenement& B) override;
  TypeInfoCumul InfoCumulContenu(uint32_t ANumero, const TypeAffEvenement& ALigne) override;

  // One page read into the rows; True when a further page exists.
  bool ChargerPage(int32_t APage);

private:
  bool LireEvenements(const TNoeudXml& ARacine);
  bool LireEvenement(const TNoeudXml& AEvenement, int32_t APosition);
  uint32_t LigneCategorie(const String& ALibelle);
  void ChargerPages(const std::function<bool()>& AArret);
  void Actualiser();

  TRef<ISourceJournalEvenements> FSource;
  std::vector<String> FCategoriesDemandees;
  TypeDescripteurArticleJournal FDescripteur;
  TRef<IFabriqueProgression> FFabriquePatience;
  std::vector<const TClasse*> FClassesAutorisees;
  std::set<String> FCategoriesConnues;
  std::set<String> FCategoriesChoisies;
  bool FChoixUtilisateur = false;
  bool FEnGroupes = false;
  TypeIntervalDateTime FPeriodeChargee;
  TypeIntervalDateTime FPeriodeAffichee;
  TypeColListeEvenements FColonneTri = TypeColListeEvenements::colDate;
  int32_t FDernierePage = -1;
  bool FToutCharge = false;
  int32_t FPagesLues = 0;
  // The events by date and position in their page; the group rows by label.
  std::set<std::pair<TDateTime, int32_t>> FIndexDatePosition;
  std::map<String, uint32_t> FIndexCategorie;
};

} // namespace Quorlin
