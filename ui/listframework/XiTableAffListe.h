// Display tables: in-memory record tables whose articles are the rows of a
// list.  A screen puts one article per row in a table of its own record
// type, names the fields that play a display role (parent, total row,
// deployable, deployed, visible, sort rank), and binds the table's
// interfaceur to its list.  The table then keeps what the list shows:
//   - the sort rank, recomputed in the order of the screen's comparer
//     (children after their parent in a hierarchy);
//   - the visible field, recomputed from the filter, the parents and their
//     deployment;
//   - the display index, the visible articles by rank: row N of the list is
//     its N-th article;
//   - deployment of the rows that have children;
//   - one call of the list's modification callback per change of its
//     articles (THookXiModification).
//
// The interfaceur (TInterfaceurListe) is the list's side of the table: the
// list never sees the table's class.  Selections made of rows are kept by
// the articles' reference keys (TSelectionManagerLigneRef); a table that
// declares no reference field keeps none, and the list keeps its own rows.
//
//   struct TypeLigneJournal { String Texte; uint32_t FNumeroPere; bool FEstDeploye;
//                             int32_t FValeurTri; bool FVisible; };
//   class TTableJournal : public TXiTableAffListe<TypeLigneJournal> {
//     int32_t ComparerContenus(const TypeLigneJournal& A, const TypeLigneJournal& B) override;
//   };
//   auto* table = Nouveau<TTableJournal>();
//   table->DeclarerChamps(u"FNumeroPere", u"", u"", u"FEstDeploye", u"FValeurTri", u"FVisible");
//   ... Ajouter ...
//   table->SetHierarchique(true);  // visibility, then ranks
#pragma once

#include "database/tables/ChampTri.h"
#include "database/tables/Xi.h"
#include "foundation/GenericsListe.h"
#include "ui/listframework/XiObj.h"
#include "ui/listvalues/I_InterfaceurListe.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TIndexComparaison_;
class TInfoChamp;
class TXiTableAffListe_;

struct IGetCustomXi : IInterface {
  QL_INTERFACE(IGetCustomXi, IInterface, "{095BD636-4A09-4379-BB79-0788BD40FA73}")
  // The table behind; nil once it is gone.
  virtual TCustomXi* GetCustomXi() = 0;
};

// The values of a table's reference fields for one article, in the order of
// the fields.
using TypeCleReference = std::vector<uint32_t>;

// The selected rows of a display table kept as the reference keys of their
// articles, so that a rebuild of the rows finds them again.
class TSelectionManagerLigneRef : public TObjet {
  QL_CLASSE(TSelectionManagerLigneRef, TObjet)
public:
  explicit TSelectionManagerLigneRef(TXiTableAffListe_* ATable) : FTable(ATable) {}

  void SetLignes(const std::vector<uint32_t>& ALignes);
  // Rows whose article has no key (a table without reference field) keep
  // nothing.
  void AjouterLignes(const std::vector<uint32_t>& ALignes);
  void AjouterLigne(uint32_t ALigne);
  void RetirerLigne(uint32_t ALigne);
  // AAfficheesSeulement: only the keys whose article has a row.
  std::vector<TypeCleReference> GetCles(bool AAfficheesSeulement) const;
  // The rows of the kept keys, ascending, each once.  Mode 0 answers the
  // list's own selection when the list is bound; mode 2 also forgets the
  // keys whose article no longer has a row.
  std::vector<uint32_t> GetLignes(int32_t AMode);

private:
  TXiTableAffListe_* FTable;
  std::vector<TypeCleReference> FCles;
};

// The list's side of a display table.  The table binds its operations at
// construction and cuts them when it goes; the list binds its callbacks and
// managers when it receives the interfaceur and clears them when told that
// the table goes.  An empty callback is not called: what it would answer is
// False, 0 or nothing.
class TInterfaceurListe : public TImplemente<TObjetInterfacable, IGetCustomXi, IInterfaceurListe> {
  QL_CLASSE(TInterfaceurListe, TObjetInterfacable)
public:
  using TGetInfoCumul = std::function<bool(uint32_t ANumero, TypeInfoCumul& AInfo)>;
  using TDeployerArticle =
      std::function<bool(uint32_t ANumero, bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros)>;
  using TDeployerArticles = std::function<bool(const std::vector<uint32_t>& ANumerosADeployer, bool ADeployer,
                                               int32_t& AOption, std::vector<uint32_t>& ANumeros)>;
  using TDeployerTout = std::function<bool(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros)>;
  using TGetNumerosFils =
      std::function<std::vector<uint32_t>(uint32_t ANumero, bool ADirectsSeulement, bool ATries)>;
  using TTestNumero = std::function<bool(uint32_t ANumero)>;
  using TGetNumeroPere = std::function<uint32_t(uint32_t ANumero)>;
  using TTest = std::function<bool()>;
  using TRestaurerSelection = std::function<void(int32_t AMode)>;

  // Sort directions +1, +1.  Freed with its last reference.
  explicit TInterfaceurListe(TCustomXi* ATable) : FTable(ATable) {}

  TCustomXi* GetCustomXi() override { return FTable; }

  TypeSensDeTri GetSensDeTri() override { return FSensDeTri; }
  void SetSensDeTri(TypeSensDeTri ASens) override { FSensDeTri = ASens; }
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) override;
  // The returned numbers are only this call's.
  bool DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) override;
  bool DeployerArticles(const std::vector<uint32_t>& ANumerosADeployer, bool ADeployer, int32_t& AOption,
                        std::vector<uint32_t>& ANumeros) override;
  bool DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) override;
  bool ToutEstDeploye() override;
  std::vector<uint32_t> GetNumerosFils(uint32_t ANumero, bool ADirectsSeulement, bool ATries) override;
  uint32_t GetNumeroPere(uint32_t ANumero) override;
  bool AFils(uint32_t ANumero) override;
  bool ArticleExiste(uint32_t ANumero) override;
  TIndexComparaison_* GetIndexTri() override { return FIndexTri; }
  void SetIndexTri(TIndexComparaison_* AIndex) override { FIndexTri = AIndex; }
  bool GetHierarchique() override { return FHierarchique; }
  // The flag only: the table's own SetHierarchique also recomputes.
  void SetHierarchique(bool AHierarchique) override { FHierarchique = AHierarchique; }
  TSurModificationListe GetSurModification() override { return FSurModification; }
  void SetSurModification(TSurModificationListe ASurModification) override {
    FSurModification = std::move(ASurModification);
  }
  TSurDestructionListe GetSurDestruction() override { return FSurDestruction; }
  void SetSurDestruction(TSurDestructionListe ASurDestruction) override {
    FSurDestruction = std::move(ASurDestruction);
  }
  TSurColonnesModifiees GetSurColonnesModifiees() override { return FSurColonnesModifiees; }
  void SetSurColonnesModifiees(TSurColonnesModifiees ASurColonnesModifiees) override {
    FSurColonnesModifiees = std::move(ASurColonnesModifiees);
  }
  TRef<IDrawControlManager> GetDrawControlManager() override { return FDrawControlManager; }
  void SetDrawControlManager(const TRef<IDrawControlManager>& AManager) override { FDrawControlManager = AManager; }
  void SetSelectionLignes(const std::vector<uint32_t>& ALignes) override;
  void AjouterLigneSelection(uint32_t ALigne) override;
  void RetirerLigneSelection(uint32_t ALigne) override;
  void RestaurerSelection() override;
  TRef<ISelectionManagerListe> GetSelectionManager() override { return FSelectionManager; }
  void SetSelectionManager(const TRef<ISelectionManagerListe>& AManager) override { FSelectionManager = AManager; }
  bool AvecSelectionParReferences() override;
  String GetNomClasseTable() override { return FNomClasseTable; }

  // From now on the total-row information comes from this method: a picker
  // over a record table gives the information of its own rows.
  void SetGetInfoCumul(TGetInfoCumul AGetInfoCumul) { FGetInfoCumul = std::move(AGetInfoCumul); }

  // The table's operations, bound by the table.
  TGetInfoCumul FGetInfoCumul;
  TDeployerArticle FDeployerArticle;
  TDeployerArticles FDeployerArticles;
  TDeployerTout FDeployerTout;
  TTest FToutEstDeploye;
  TGetNumerosFils FGetNumerosFils;
  TTestNumero FAFils;
  TGetNumeroPere FGetNumeroPere;
  TRestaurerSelection FRestaurerSelection;
  TTest FAvecReferences;
  String FNomClasseTable;
  TSelectionManagerLigneRef* FSelectionManagerRef = nullptr;  // the table's

  // The table goes: nothing reaches it any more.
  void DetacherTable();

private:
  TSurModificationListe FSurModification;
  TSurDestructionListe FSurDestruction;
  TIndexComparaison_* FIndexTri = nullptr;  // the table's
  bool FHierarchique = false;
  TCustomXi* FTable;  // not counted
  TRef<IDrawControlManager> FDrawControlManager;
  TRef<ISelectionManagerListe> FSelectionManager;
  TypeSensDeTri FSensDeTri;
  TSurColonnesModifiees FSurColonnesModifiees;
};

// Tells the list every change of its table's articles, as it is made: one
// call per added or modified article, one per deletion with its numbers,
// one per clear.  The callback is read from the interfaceur each time, so a
// list bound later is told at once.
class THookXiModification : public THookXi {
  QL_CLASSE(THookXiModification, THookXi)
public:
  using TAvantSuppression = std::function<void(const std::vector<uint32_t>& ANumeros)>;

  THookXiModification(TCustomXi* ATable, TRef<IInterfaceurListe> AInterfaceur, TAvantSuppression AAvantSuppression)
      : THookXi(ATable), FInterfaceur(std::move(AInterfaceur)), FAvantSuppression(std::move(AAvantSuppression)) {}

  void ApresAjout(uint32_t ANumero) override;
  void ApresModification(uint32_t ANumero) override;
  // Never refuses.
  bool AvantSuppression(const std::vector<uint32_t>& ANumeros) override;
  void ApresSuppression(const std::vector<uint32_t>& ANumeros) override;
  void AvantVidage() override;
  TObjet* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObjet*) override {}
  void ValidationTransaction(TObjet*) override {}
  // Told by the table once it is empty, so that the list reads it empty.
  void ApresVidage();

  TRef<IInterfaceurListe> FInterfaceur;
  TAvantSuppression FAvantSuppression;

private:
  void Signaler(const std::vector<uint32_t>& ANumeros, uint8_t AGenre);
};

class TXiTableAffListe_ : public TCustomXi {
  QL_CLASSE(TXiTableAffListe_, TCustomXi)
public:
  explicit TXiTableAffListe_(const TClasseArticleXi& AClasseArticle);
  // A subclass that is told deletions (AvantSuppression), or that offers
  // the list's interface itself, calls AnnoncerDestruction in its own
  // destructor: a destructor reaches no override, and a list told that the
  // table goes unbinds through the interface it was given.
  ~TXiTableAffListe_() override;
  void AfterConstruction() override;

  // The list's column names, in display order, after it changed them.
  virtual void ColonnesModifiees(const std::vector<String>& ANoms);
  // Articles about to be deleted; every article at destruction.
  virtual void AvantSuppression(const std::vector<uint32_t>& ANumeros);
  // AContenu is not read: the article is read again.
  virtual bool EstVisible(uint32_t ANumero, const void* AContenu);
  // The screen's display filter.
  virtual bool PasseFiltre(const void* AContenu) = 0;
  // The order of the sort rank: negative when the first comes first.
  virtual int32_t ComparerArticles(const void* AContenu1, const void* AContenu2) = 0;
  virtual bool EstDeployable(uint32_t ANumero, const void* AContenu);
  // After a deployment was written (DeployerArticle: whether or not).
  virtual void DeploiementModifie(uint32_t ANumero, const void* AContenu, bool ADeploye);
  // AInfo is left as it was when the article is no total row.
  virtual bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo);
  virtual void RemplirInfoCumul(TypeInfoCumul& AInfo, uint32_t ANumero, const void* AContenu) = 0;
  // True only when the article was written; AOption goes untouched to
  // NotifierDeploiements, ANumeros is what it answers.
  virtual bool DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros);
  virtual bool DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros);
  // In the order of the index by parent, each child followed by its own
  // descendants unless ADirectsSeulement; ATries: in display order, the
  // rows not shown left out.
  virtual std::vector<uint32_t> GetNumerosFils(uint32_t ANumero, bool ADirectsSeulement, bool ATries);
  virtual bool AFils(uint32_t ANumero);
  virtual int32_t NbFils(uint32_t ANumero);
  virtual uint32_t GetNumeroPere(uint32_t ANumero);
  virtual bool EstHierarchique();
  // Stores the flag, then recomputes visibility and ranks.
  virtual void SetHierarchique(bool AValeur);
  // False for an empty table or one without deployed field.
  virtual bool ToutEstDeploye();
  // The rows to repaint after deployments: none here.
  virtual void NotifierDeploiements(int32_t& AOption, std::vector<uint32_t>& ANumeros);
  // Whether the article is shown only under a deployed, shown parent.
  virtual bool SuitSonParent(const void* AContenu);

  // The selection is then found again by its keys.
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override;
  void Vider() override;

  // Binds the display roles by field name: parent (Cardinal), total row,
  // deployable, deployed, visible (Boolean), sort rank (a 32-bit integer).
  // A role whose name is empty or names no field of its type stays empty;
  // a non-empty parent name makes the table hierarchical.  Raises
  // EExceptionErreurCreationIndex, binding nothing, when the sort rank or a
  // non-empty parent name names no such field: the sort computations are
  // built from them at once.
  void DeclarerChamps(const String& APere, const String& ACumul, const String& ADeployable, const String& ADeploye,
                      const String& AValeurTri, const String& AVisible);
  bool AvecIndexTri() { return bool(GetChampTri()); }
  bool AvecFiltreVisibilite() { return bool(GetCalculVisibilite()); }
  // The parent-aware one in a hierarchy; nil before DeclarerChamps.
  TRef<IChampTri> GetChampTri();
  // Made at the first request once a visible field is bound.
  TRef<IMajChampBool> GetCalculVisibilite();
  // New ranks, then the selection found again.
  void ActualiserIndexTri();
  void ActualiserFiltreVisibilite() { CalculerVisibilite(); }
  void CalculerVisibilite();
  TIndexComparaison_* GetIndexTri();
  void SetIndexTri(TIndexComparaison_* AIndex);
  // Nil without parent field.
  TIndexComparaison_* GetIndexParPere();
  // Rows from 1; 0 without display index or outside it.
  uint32_t NumeroDeLigne(int32_t ALigne);
  int32_t LigneDeNumero(uint32_t ANumero);
  int32_t NbLignes();
  // Level 1 or 2: +1 ascending, -1 descending; the levels below ascend.
  int8_t GetSensTri(int32_t ANiveau);
  // Reads the article into ATampon and writes ADeploye when it is
  // deployable and differs; True only then.
  bool ChangerDeploiement(uint32_t ANumero, void* ATampon, bool ADeploye);
  bool EstDeploye(const void* AContenu) const;
  // Mode 1 after a re-sort, 2 after a deletion (forgets the keys whose
  // article is gone).
  void RestaurerSelection(int32_t AMode);
  // Visibility computed once for the whole batch; DeploiementModifie told
  // only for the articles written.
  bool DeployerArticles(const std::vector<uint32_t>& ANumeros, bool ADeployer, int32_t& AOption,
                        std::vector<uint32_t>& ANumerosARafraichir);
  // Deploys the ancestors of the articles whose keys are kept.
  void DeployerAscendantsSelection();
  bool AvecReferences() const { return !FChampsReferences.empty(); }

  // Reference keys.
  TypeCleReference CleDeNumero(uint32_t ANumero) const;
  TypeCleReference CleDeLigne(int32_t ALigne);
  uint32_t NumeroDeCle(const TypeCleReference& ACle);
  int32_t LigneDeCle(const TypeCleReference& ACle) { return LigneDeNumero(NumeroDeCle(ACle)); }

  // What the list binds to.
  const TRef<IInterfaceurListe>& GetInterfaceurListe() const { return FInterfaceurListe; }
  TInterfaceurListe* Interfaceur() const { return FInterfaceur; }
  TSelectionManagerLigneRef* SelectionManager() const { return FSelectionManager.get(); }
  TInfoChamp* ChampPere() const { return FChampPere; }
  TInfoChamp* ChampVisible() const { return FChampVisible; }
  TInfoChamp* ChampDeploye() const { return FChampDeploye; }

  // Set by a display object that answers for the table: the table no
  // longer takes a row for deployable from its own total-row information.
  bool FGereParObjetAttache = false;

protected:
  // Tells the list that the table goes, then AvantSuppression all the
  // articles; once.
  void AnnoncerDestruction();
  // Visibility recomputed, the selection's ancestors left as they are.
  void ApresDeploiement(int32_t& AOption, std::vector<uint32_t>& ANumeros);
  // Cardinal fields whose values identify an article across rebuilds of the
  // rows; none by default.
  void DeclarerChampsReferences(const std::vector<String>& ANoms);
  bool ChampCumulDeclare() const { return FChampCumulDeclare; }

private:
  TIndexComparaison_* CreerIndexAffichage();
  void AjouterDescendants(uint32_t ANumero, bool ADirectsSeulement, std::vector<uint32_t>& AResultat,
                          std::vector<uint32_t>& AVus);

  TRef<IInterfaceurListe> FInterfaceurListe;
  TInterfaceurListe* FInterfaceur = nullptr;  // the same object
  THookXiModification* FHookModification = nullptr;
  std::unique_ptr<TSelectionManagerLigneRef> FSelectionManager;
  TRef<IMajChampBool> FCalculVisibilite;
  TRef<IChampTri> FChampTri;
  TRef<IChampTri> FChampTriAvecParente;
  TInfoChamp* FChampPere = nullptr;
  TInfoChamp* FChampDeployable = nullptr;
  TInfoChamp* FChampDeploye = nullptr;
  TInfoChamp* FChampCumul = nullptr;
  TInfoChamp* FChampVisible = nullptr;
  TInfoChamp* FChampValeurTri = nullptr;
  std::vector<TInfoChamp*> FChampsReferences;
  // One for keys and look-ups, one for the article whose visibility is
  // computed, one for its parent.
  void* FTampon = nullptr;
  void* FTamponVisibilite = nullptr;
  void* FTamponParent = nullptr;
  TIndexComparaison_* FIndexParPere = nullptr;
  TIndexComparaison_* FIndexReferencesEtRang = nullptr;
  std::vector<TIndexComparaison_*> FIndexParReference;
  bool FAscendantsDeployes = false;
  bool FChampCumulDeclare = false;
  bool FDestructionAnnoncee = false;
};

// The typed layer over an article record type T.
template <class T> class TXiTableAffListe : public TXi<T, TXiTableAffListe_> {
  using TParente = TXi<T, TXiTableAffListe_>;
  QL_CLASSE(TXiTableAffListe, TParente)
public:
  using TComparateurContenus = std::function<int32_t(const T& A, const T& B)>;

  bool PasseFiltre(const void* AContenu) override { return PasseFiltreContenu(*static_cast<const T*>(AContenu)); }
  int32_t ComparerArticles(const void* AContenu1, const void* AContenu2) override {
    return ComparerContenus(*static_cast<const T*>(AContenu1), *static_cast<const T*>(AContenu2));
  }
  bool EstDeployable(uint32_t ANumero, const void* AContenu) override {
    return EstDeployableContenu(ANumero, *static_cast<const T*>(AContenu));
  }
  void DeploiementModifie(uint32_t ANumero, const void* AContenu, bool ADeploye) override {
    DeploiementContenuModifie(ANumero, *static_cast<const T*>(AContenu), ADeploye);
  }
  void RemplirInfoCumul(TypeInfoCumul& AInfo, uint32_t ANumero, const void* AContenu) override {
    AInfo = InfoCumulContenu(ANumero, *static_cast<const T*>(AContenu));
  }

  // The table's empty record.
  virtual void InitialiserContenu(T& AContenu) { this->InitialiserDonnees(&AContenu); }
  // Sort ranks written into the named field in the order of AComparateur.
  virtual TRef<IChampTri> CreerChampTri(const String& ANomChamp, TComparateurContenus AComparateur);
  virtual TRef<IChampTri> CreerChampTriAvecParente(const String& ANomChamp, const String& ANomChampParent,
                                                   TComparateurContenus AComparateur);
  // All equal.
  virtual int32_t ComparerContenus(const T&, const T&) { return 0; }
  // An empty one.
  virtual TypeInfoCumul InfoCumulContenu(uint32_t, const T&) { return TypeInfoCumul{}; }
  virtual bool EstDeployableContenu(uint32_t ANumero, const T& AContenu) {
    return TXiTableAffListe_::EstDeployable(ANumero, &AContenu);
  }
  virtual void DeploiementContenuModifie(uint32_t, const T&, bool) {}
  virtual bool PasseFiltreContenu(const T&) { return true; }
};

// For the typed sort computations: flat when ANomChampParent is empty.
TRef<IChampTri> CreerChampTriParNoms(TCustomXi* ATable, const String& ANomChamp, const String& ANomChampParent,
                                     std::function<int32_t(const void*, const void*)> AComparateur);

template <class T>
TRef<IChampTri> TXiTableAffListe<T>::CreerChampTri(const String& ANomChamp, TComparateurContenus AComparateur) {
  return TXiTableAffListe::CreerChampTriAvecParente(ANomChamp, String(), std::move(AComparateur));
}

template <class T>
TRef<IChampTri> TXiTableAffListe<T>::CreerChampTriAvecParente(const String& ANomChamp, const String& ANomChampParent,
                                                              TComparateurContenus AComparateur) {
  return CreerChampTriParNoms(this, ANomChamp, ANomChampParent,
                              [c = std::move(AComparateur)](const void* a, const void* b) {
                                return c(*static_cast<const T*>(a), *static_cast<const T*>(b));
                              });
}

} // namespace Quorlin
