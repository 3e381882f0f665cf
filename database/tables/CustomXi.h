// The in-memory record table every table of the record database stands on:
// articles of one record type held in numbered slots, freed numbers reused
// smallest first, hooks told before and after every change (indexes are
// hooks), and nested transactions materialised at the first change.
//
// Articles are objects of TArticle<T>, built in block allocators; their
// records are C++ values, copied and reset through the article descriptor,
// never byte by byte when they hold strings or arrays.  A table takes no
// lock: one thread at a time.
//
// Typed tables (Xi.h) wrap it with records of their own type; this class
// works on record addresses.
#pragma once

#include "database/tables/BTreeSet.h"
#include "database/tables/CollectionTransactionnelle.h"
#include "database/tables/InfosTransaction.h"
#include "foundation/AllocateurParBloc.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(Xi, RS_ArticleInexistant, u"Article inexistant")

class TCustomXi;
class TInfoChamp;
class TInfosChamps;
class TComparateurChamps;
class TIndexComparaison_;
class TIndexComparaisonInterne_;
struct ISerialisateurParametre;

// How an index takes an article, decided from its record.
QL_ENUMERATION(TypeModeIndexation, modeNonIndexe, modeUnique, modeNonUnique)
using TProcModeIndex_ = std::function<TypeModeIndexation(const void* AContenuArticle)>;

// Base of every article class.  FEtat is the transaction stamp: 0 outside
// transactions, the level's stamp + 1 while created in it, + 2 while backed
// up in it, -2 once an outermost level committed its creation, -1 freed.
class TArticleXi_ : public TObjet {
  QL_CLASSE(TArticleXi_, TObjet)
public:
  int32_t FEtat = 0;
  uint32_t FNumero = 0;
  TArticleXi_* FOriginal = nullptr;  // on backups: the live article
};

struct TypeDescripteurArticle {
  const TInfoType* TypeDonnees = nullptr;
  // The record holds strings, interfaces or arrays.
  bool Geree = false;
  bool DestructeurNecessaire = false;
  int32_t OffsetDonnees = 0;
  int32_t TailleDonnees = 0;
  void (*Copier)(const void* ASource, void* ADestination) = nullptr;
  // The same, leaving the source empty but valid.
  void (*Deplacer)(void* ASource, void* ADestination) = nullptr;
  // Empties a record, releasing what it held.
  void (*Reinitialiser)(void* AContenu) = nullptr;
  // C++ records live in raw storage only once constructed: scratch records
  // are built and destroyed through these.
  void (*Construire)(void* AContenu) = nullptr;
  void (*Detruire)(void* AContenu) = nullptr;
};

// The article class of a table: how its objects are built in the allocators
// and how its record is described.
struct TClasseArticleXi {
  const TypeClasseObjetsBruts& Objets;
  TypeDescripteurArticle (*Decrire)();
};

template <class T> class TArticle : public TArticleXi_ {
  QL_CLASSE(TArticle, TArticleXi_)
public:
  T Donnees{};

  static TypeDescripteurArticle Decrire() {
    TypeDescripteurArticle d;
    d.TypeDonnees = &InfoType<T>();
    d.Geree = !std::is_trivially_copyable_v<T>;
    d.DestructeurNecessaire = false;
    // Only the offset of the record inside an article object is wanted.
    static const TArticle<T> modele;
    d.OffsetDonnees = static_cast<int32_t>(reinterpret_cast<const std::byte*>(&modele.Donnees) -
                                           reinterpret_cast<const std::byte*>(static_cast<const TArticleXi_*>(&modele)));
    d.TailleDonnees = static_cast<int32_t>(sizeof(T));
    d.Copier = [](const void* s, void* dst) { *static_cast<T*>(dst) = *static_cast<const T*>(s); };
    d.Deplacer = [](void* s, void* dst) { *static_cast<T*>(dst) = std::move(*static_cast<T*>(s)); };
    d.Reinitialiser = [](void* c) { *static_cast<T*>(c) = T{}; };
    d.Construire = [](void* c) { new (c) T{}; };
    d.Detruire = [](void* c) { static_cast<T*>(c)->~T(); };
    return d;
  }
};

template <class T> const TClasseArticleXi& ClasseArticleXi() {
  static const TClasseArticleXi c{ClasseObjetsBruts<TArticle<T>>(), &TArticle<T>::Decrire};
  return c;
}

class EExceptionArticleInexistant : public Exception {
  QL_CLASSE(EExceptionArticleInexistant, Exception)
public:
  EExceptionArticleInexistant() = default;
  // With the "debug" library option the message starts with the table's
  // class name.
  EExceptionArticleInexistant(const TCustomXi* ATable, uint32_t ANumero);
  Exception* Cloner() const override { return new EExceptionArticleInexistant(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  const TCustomXi* FTable = nullptr;
  uint32_t FNumero = 0;
};

// Told before and after every change of its table; may refuse additions,
// modifications and deletions.  Owned by the table once attached.
class THookXi : public TObjetInterfacable {
  QL_CLASSE(THookXi, TObjetInterfacable)
public:
  explicit THookXi(TCustomXi* ATable) : TObjetInterfacable(false), FTable(ATable) {}

  virtual bool AvantAjout(uint32_t ANumero, const void* AContenu);
  virtual void ApresAjout(uint32_t ANumero);
  virtual bool AvantModification(uint32_t ANumero, const void* AContenuActuel, const void* ANouveauContenu);
  virtual void ApresModification(uint32_t ANumero);
  virtual bool AvantSuppression(const std::vector<uint32_t>& ANumeros);
  virtual void PendantSuppression(const std::vector<uint32_t>& ANumeros);
  virtual void ApresSuppression(const std::vector<uint32_t>& ANumeros);
  virtual void AvantVidage();
  // The hook's saved state for the level being materialised, or nullptr;
  // the table frees it after handing it back.
  virtual TObjet* DebutTransaction() = 0;
  virtual void AnnulationTransaction(TObjet* AEtat) = 0;
  virtual void ValidationTransaction(TObjet* AEtat) = 0;
  // Alters a refused record so that it no longer collides.
  virtual bool RendreUnique(void* AContenu);
  // Articles about to be read back into the empty table, outside any
  // transaction: a hook may gather them and order them in one pass at
  // FinChargement, as long as it answers every call as if it had not.
  // AConstruire False (on an error) only stops gathering.  ANombreAttendu
  // (0 when unknown) only sizes what the hook gathers.
  virtual void DebutChargement(int32_t ANombreAttendu) { (void)ANombreAttendu; }
  virtual void FinChargement(bool AConstruire) { (void)AConstruire; }

  TCustomXi* Table() const { return FTable; }

protected:
  TCustomXi* FTable;
};

// ALevel <= 0 compares on every key field, n > 0 on the first n.
using TComparateurContenu_ = std::function<int32_t(const void* A, const void* B, int32_t ALevel)>;

// An ordered view of a table's articles.
class TIndexXi : public THookXi {
  QL_CLASSE(TIndexXi, THookXi)
public:
  TIndexXi(TCustomXi* ATable, TComparateurContenu_ AComparateur)
      : THookXi(ATable), FComparateur(std::move(AComparateur)) {}

  TObjet* DebutTransaction() override { return nullptr; }

  // An ordered walk: APosition is the 1-based rank of the current entry,
  // ANumero 0 at the end.
  virtual void InitialiserParcours(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur,
                                   uint32_t& ANumero) = 0;
  virtual void ParcoursSuivant(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur, uint32_t& ANumero) = 0;
  // 0 when the rank is 0 or beyond the count.
  virtual uint32_t NumeroDeRang(int32_t ARang) = 0;
  // 0 when the article has no entry.
  virtual int32_t RangDeNumero(uint32_t ANumero) = 0;
  virtual std::vector<uint32_t> GetNumeros() = 0;
  virtual int32_t Count() = 0;

  // The class name, then the comparer's text form when there is one.
  virtual String ToString() const;
  const TComparateurContenu_& Comparateur() const { return FComparateur; }

protected:
  virtual String TexteComparateur() const { return String(); }
  TComparateurContenu_ FComparateur;
};

// The number order of the existing articles, computed from the table's
// count and free numbers; not a hook of the table.
class TIndexCreation_ : public TIndexXi {
  QL_CLASSE(TIndexCreation_, TIndexXi)
public:
  explicit TIndexCreation_(TCustomXi* ATable);

  void AnnulationTransaction(TObjet*) override {}
  void ValidationTransaction(TObjet*) override {}
  void InitialiserParcours(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur, uint32_t& ANumero) override;
  void ParcoursSuivant(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur, uint32_t& ANumero) override;
  uint32_t NumeroDeRang(int32_t ARang) override;
  int32_t RangDeNumero(uint32_t ANumero) override;
  std::vector<uint32_t> GetNumeros() override;
  int32_t Count() override;
};

// The slot list: slot i holds the article numbered base + i + 1, or nullptr.
class TListeArticlesXi : public TCollection_Transactionnelle<TArticleXi_*> {
  QL_CLASSE(TListeArticlesXi, TCollection_Transactionnelle<TArticleXi_*>)
protected:
  void AppliquerOperation(TypeGenreRollback AGenre, TypeOpRollback* AOperation) override;
};

// Existing numbers, ascending; articles added above the walk's position
// during the walk are delivered, those deleted before it is reached are not.
class TEnumerateurNumerosXi {
public:
  TEnumerateurNumerosXi(const TCustomXi* ATable, uint32_t APosition) : FTable(ATable), FPosition(APosition) {}
  bool MoveNext();
  uint32_t Current() const { return FPosition; }

  // Range-for over the enumerator.
  TEnumerateurNumerosXi& operator++() {
    if (!MoveNext()) FTable = nullptr;
    return *this;
  }
  uint32_t operator*() const { return FPosition; }
  bool operator!=(const TEnumerateurNumerosXi& A) const { return FTable != A.FTable; }

private:
  const TCustomXi* FTable;
  uint32_t FPosition;
};

struct TEnumerableNumerosXi {
  const TCustomXi* Table;
  uint32_t NumeroBase;
  TEnumerateurNumerosXi GetEnumerator() const { return {Table, NumeroBase}; }
  TEnumerateurNumerosXi begin() const { return ++GetEnumerator(); }
  TEnumerateurNumerosXi end() const { return {nullptr, 0}; }
};

// Result codes of the last addition, modification or deletion.
inline constexpr int32_t cResultatAjoute = 1;
inline constexpr int32_t cResultatAccepte = 0;
inline constexpr int32_t cResultatAjoutRefuse = -2;
inline constexpr int32_t cResultatSuppressionInexistant = -3;
inline constexpr int32_t cResultatModificationInexistant = -4;
inline constexpr int32_t cResultatModificationRefusee = -5;

class TCustomXi : public TObjetInterfacable, public TTransactionsXi<TCustomXi> {
  QL_CLASSE(TCustomXi, TObjetInterfacable)
  friend class TTransactionsXi<TCustomXi>;
  friend class TInfosTransaction<TCustomXi>;

public:
  using TArticle = TArticleXi_;

  explicit TCustomXi(const TClasseArticleXi& AClasseArticle);
  ~TCustomXi() override;

  // Copies the state a transaction level saves and restores (counters,
  // allocators, descriptor, enclosing level).  A subclass with state of its
  // own copies it too, and overrides NouvelleCoquille so that the shell is
  // of its class.
  virtual void AssignerEtat(TCustomXi& ASource);
  virtual bool Modifier(uint32_t ANumero, const void* AContenu);
  // Prepares a scratch record about to become a new article.
  virtual void InitialiserArticle(void* AContenu);
  // The same for a record about to be filled from a stored article: a table
  // whose every stored form carries a field may leave out that field's
  // costly default.
  virtual void InitialiserArticleLu(void* AContenu) { InitialiserArticle(AContenu); }
  // The first ANombre described fields (all when <= 0) pass their checks.
  virtual bool ValeursValides(const void* AContenu, const std::vector<TInfoChamp*>& AChamps, int32_t ANombre);
  virtual bool Supprimer(const std::vector<uint32_t>& ANumeros);
  virtual bool ModificationAutorisee(uint32_t ANumero);
  virtual bool SuppressionAutorisee(uint32_t ANumero);
  virtual bool CreationAutorisee();
  virtual void Vider();

  // The new number, or 0 when a hook refused.
  uint32_t Ajouter(const void* AContenu);
  // The same, the accepted record moved into the article (a scratch record
  // then left empty); a refused one is untouched.
  uint32_t AjouterEnDeplacant(void* AContenu);
  // Around articles read back into the table: tells the hooks when the
  // table is empty and outside any transaction.  ANombreAttendu, the count
  // the stored block announces, only sizes the articles' memory and what the
  // hooks gather.
  void DebutChargement(int32_t ANombreAttendu = 0);
  void FinChargement(bool AConstruire = true);
  // The empty record and False for a missing number.
  bool Lire(uint32_t ANumero, void* AContenu) const;
  // For a missing number: mode 0 nullptr, mode 1 raises
  // EExceptionArticleInexistant, modes 2 and 3 the default article.
  TArticleXi_* GetArticle(uint32_t ANumero, int32_t AMode) const;
  bool SupprimerArticle(uint32_t ANumero) { return Supprimer({ANumero}); }
  bool ArticleExiste(uint32_t ANumero) const;
  static void VerifierArticleExiste(const TCustomXi* ATable, uint32_t ANumero, bool AZeroAutorise);
  static int32_t NbArticles(const TCustomXi* ATable) { return ATable ? ATable->FNbArticles : 0; }
  int32_t NbArticles() const { return FNbArticles; }
  std::vector<uint32_t> GetNumeros() const;
  TEnumerableNumerosXi Numeros() const { return {this, FNumeroBase}; }
  uint32_t PremierNumeroLibre() const;
  // The number must exist.
  const void* DonneesArticle(uint32_t ANumero) const { return DonneesDe(Emplacement(ANumero)); }
  const void* DonneesDe(const TArticleXi_* AArticle) const {
    return reinterpret_cast<const std::byte*>(AArticle) + FDescripteur.OffsetDonnees;
  }
  static const void* DonneesSiExiste(const TCustomXi* ATable, uint32_t ANumero);
  uint32_t NumeroDeDonnees(const void* AContenu) const;
  void InitialiserDonnees(void* AContenu) const { FDescripteur.Reinitialiser(AContenu); }
  void InitialiserNouvelArticle(void* AContenu) { InitialiserArticle(AContenu); }
  // A constructed empty record of the table's type, to give back with
  // LibererBufferTmp (which destroys it).
  void* AllouerBufferTmp();
  void LibererBufferTmp(void* AContenu);
  TInfosChamps& GetInfosChamps();
  TRef<ISerialisateurParametre> GetSerialiseur();
  // The table owns the hook from now on.
  void AjouterHook(THookXi* AHook);
  // Gives the hook back to its caller: its last occurrence leaves the list,
  // the others keep their order.  Nothing while the table is being
  // destroyed (it frees its hooks itself).
  void RetirerHook(THookXi* AHook);
  const std::vector<THookXi*>& Hooks() const { return FHooks; }

  uint32_t NumeroBase() const { return FNumeroBase; }
  const TypeDescripteurArticle& Descripteur() const { return FDescripteur; }
  TIndexCreation_* IndexCreation() const { return FIndexCreation; }
  const TEnsemble_Transactionnel& ListeNumerosLibres() const { return *FNumerosLibres; }
  // Relative numbers 1..L are the existing articles and the free numbers.
  int32_t LongueurLogique() const { return FNbArticles + FNumerosLibres->Count(); }

  // Sorts existing numbers with a record comparer, ties by ascending
  // number; AFiltre (may be empty) keeps the articles it accepts.
  std::vector<uint32_t> TrierNumeros(const std::vector<uint32_t>& ANumeros,
                                     const std::function<int32_t(const void*, const void*)>& AComparateur,
                                     const std::function<bool(uint32_t, const void*)>& AFiltre,
                                     bool ASupprimerDoublons) const;

  // The declaration of an index restricted by a Boolean field: an empty
  // name gives the default declaration; "!Champ" indexes the articles whose
  // field is False, "Champ" those whose field is True.
  TProcModeIndex_ CreerDeclIndex(const String& ANomChamp, bool AUnique);
  // An index of default declaration whose first key fields are the given
  // ones (in any order), a unique one preferred; nullptr when none.
  TIndexComparaison_* ChercherIndex(const std::vector<TInfoChamp*>& AChamps) const;
  // A non-unique look-up index on the given fields, owned by the table.
  TIndexComparaisonInterne_* CreerIndexInterne(std::unique_ptr<TComparateurChamps> AComparateur);

  int32_t FResultat = 0;
  THookXi* FHookRefus = nullptr;

protected:
  struct TCoquilleXi {};
  // A shell: holds saved state only, owns nothing.
  explicit TCustomXi(TCoquilleXi);
  virtual TCustomXi* NouvelleCoquille() const;

  TArticleXi_* Emplacement(uint32_t ANumero) const {
    return FArticles->GetElement(static_cast<int32_t>(ANumero - FNumeroBase - 1));
  }

private:
  // What the transaction levels need of the table.
  TCustomXi* CreerCoquille();
  void LibererCoquille(TCustomXi* AShell) { delete AShell; }
  int32_t NbHooks() { return static_cast<int32_t>(FHooks.size()); }
  TObjet* DebutTransactionHook(int32_t i) { return FHooks[static_cast<size_t>(i)]->DebutTransaction(); }
  void ValidationTransactionHook(int32_t i, TObjet* AEtat) {
    FHooks[static_cast<size_t>(i)]->ValidationTransaction(AEtat);
  }
  void AnnulationTransactionHook(int32_t i, TObjet* AEtat) {
    FHooks[static_cast<size_t>(i)]->AnnulationTransaction(AEtat);
  }
  TEnsemble_Transactionnel& NumerosLibres() { return *FNumerosLibres; }
  TCollection_Transactionnelle<TArticleXi_*>& ListeArticles() { return *FArticles; }
  void RendreArticle(TArticleXi_* AArticle);
  void RendreSauvegarde(TArticleXi_* ASauvegarde);
  void RestaurerDonnees(TArticleXi_* ASauvegarde, TArticleXi_* AArticle);

  // ADeplacable, when given, is AContenu and is moved from.
  void CreerArticle(uint32_t ANumero, const void* AContenu, void* ADeplacable = nullptr);
  uint32_t AjouterArticle(const void* AContenu, void* ADeplacable);
  void EcrireDonnees(TArticleXi_* AArticle, const void* AContenu);
  void EffectuerSuppression(const std::vector<uint32_t>& ANumeros);
  void* DonneesModifiables(TArticleXi_* AArticle) {
    return reinterpret_cast<std::byte*>(AArticle) + FDescripteur.OffsetDonnees;
  }

  bool FCoquille = false;
  uint32_t FNumeroBase = 0;
  TAllocateurRawObjects* FAllocSauvegardes = nullptr;
  TAllocateurRawObjects* FAllocArticles = nullptr;
  TAllocateurParBloc* FAllocBufferTmp = nullptr;
  TypeDescripteurArticle FDescripteur;
  int32_t FNbArticles = 0;
  std::vector<THookXi*> FHooks;
  TListeArticlesXi* FArticles = nullptr;
  TArticleXi_* FArticleVide = nullptr;
  TEnsemble_Transactionnel* FNumerosLibres = nullptr;
  std::unique_ptr<TInfosChamps> FInfosChamps;
  TIndexCreation_* FIndexCreation = nullptr;
  TRef<ISerialisateurParametre> FSerialiseur;
  const TClasseArticleXi* FClasseArticle = nullptr;
};

// What DebuterTransaction answers.
using TypeTransactionXiTable = TypeTransactionXi<TCustomXi>;

// A scratch record of a table (TCustomXi::AllouerBufferTmp), given back
// whatever happens.
class TEnregistrementTemporaireXi {
public:
  explicit TEnregistrementTemporaireXi(TCustomXi* ATable) : FTable(ATable), FContenu(ATable->AllouerBufferTmp()) {}
  ~TEnregistrementTemporaireXi() { FTable->LibererBufferTmp(FContenu); }
  TEnregistrementTemporaireXi(const TEnregistrementTemporaireXi&) = delete;
  TEnregistrementTemporaireXi& operator=(const TEnregistrementTemporaireXi&) = delete;
  void* Contenu() const { return FContenu; }

private:
  TCustomXi* FTable;
  void* FContenu;
};

} // namespace Quorlin
