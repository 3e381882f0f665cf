// The table every table of a base derives from: a record table whose
// articles may carry an Ident (numbered by the table, never changed), whose
// fields may refer to articles of other tables (checked on creation and
// modification, and the other way round on deletion), and whose changes go
// through a persistence delegate while the table is persisted.
//
// Idents name articles between processes (files, commands, calls); numbers
// are local to a table.  Idents above 4294767295 mark local articles, which
// are never written.
#pragma once

#include "database/tables/Xi.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "security/ChaineChiffree.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

class TXiClientServeur_;
class TDictionnaireExtensions;
struct IChiffreurBase;

QL_RESSOURCE(XiClientServeur, RS_ErreurReferencement, u"Erreur de référencement")
QL_RESSOURCE(XiClientServeur, RS_ModificationChampProtege, u"Tentative de modification d'un champ protégé")
QL_RESSOURCE(XiClientServeur, RS_ErreurModification, u"Erreur : modification de l'article impossible")
QL_RESSOURCE(XiClientServeur, RS_ErreurCreation, u"Erreur : création de l'article impossible")
QL_RESSOURCE(XiClientServeur, RS_SuppressionArticleReference, u"Tentative de suppression d'un article référencé")

// Class reference of a table class of a base.
using TClassXiCS = const TClasse*;

// Idents above this mark local articles.
inline constexpr uint32_t IdentLocalMinimum = 4294767295u;

// Where the table's changes go while it is persisted: the persisted table
// writes the change and gives the Ident.
struct IPersistanceXi : IInterface {
  QL_INTERFACE(IPersistanceXi, IInterface, "{138BD8AB-C48E-4CFB-A310-A11BED962A40}")
  // The new number; the stored record is copied back into AContenu.
  virtual uint32_t Creer(void* AContenu) = 0;
  virtual bool Modifier(uint32_t ANumero, const void* AContenu) = 0;
  virtual bool Supprimer(const std::vector<uint32_t>& ANumeros) = 0;
  virtual String GetNom() = 0;
};

struct IXiClientServeur : IInterface {
  QL_INTERFACE(IXiClientServeur, IInterface, "{A2413BD6-3364-4962-806E-9F975AB2BE78}")
  virtual TRef<IPersistanceXi> GetDelegueModifications() = 0;
  virtual void SetDelegueModifications(IPersistanceXi* ADelegue) = 0;
};

// One node of a list of forbidden article numbers; destroying a node
// destroys the rest of its list.
class TListeValInterdites {
public:
  TListeValInterdites(uint32_t AVal, TListeValInterdites* ANext) : FValeur(AVal), FNext(ANext) {}
  ~TListeValInterdites();
  TListeValInterdites(const TListeValInterdites&) = delete;
  TListeValInterdites& operator=(const TListeValInterdites&) = delete;

  bool Contient(uint32_t AValeur) const;

  uint32_t FValeur;
  TListeValInterdites* FNext;  // owned
};

// The base's association of genre values with tables, per genre enumeration.
class TAssocParGenreValeurEtTable {
public:
  // The array of a genre type (sized by its values, nil entries) is made at
  // the first association.
  void Associer(const TInfoType& ATypeGenre, int64_t AValeur, TXiClientServeur_* ATable);
  template <class E> void Associer(E AValeur, TXiClientServeur_* ATable) {
    Associer(InfoType<E>(), static_cast<int64_t>(AValeur), ATable);
  }
  // Empty when the type was never associated.
  std::vector<TXiClientServeur_*> Tables(const TInfoType* ATypeGenre) const;

private:
  std::unordered_map<const TInfoType*, std::vector<TXiClientServeur_*>> FAssoc;
};

// The class test handed to a transformation: may the reference designate
// an article of class B where it designated one of class A.
using TypeAccepteClasse = std::function<bool(TClassXiCS A, TClassXiCS B)>;
// Gives the value to store in a reference field: (field name, current
// destination table, current article number (0 for none), by Ident, null
// allowed, class test).
using TypeTransformationReference = std::function<uint32_t(
    const String& ANomChamp, TXiClientServeur_* ATable, uint32_t ANumero, bool AParIdent, bool ANullAutorise,
    const TypeAccepteClasse& AAccepteClasse)>;

// A reference from a Cardinal field of the owner's records to an article of
// a destination table.
class TReferencement : public TObjet {
  QL_CLASSE(TReferencement, TObjet)
public:
  TReferencement(TXiClientServeur_* AOwner, TInfoChamp* AChamp) : FChamp(AChamp), FOwner(AOwner) {}
  TReferencement(const TReferencement&) = delete;
  TReferencement& operator=(const TReferencement&) = delete;

  // AMasqueRecherche: the record is a search mask, forbidden values are not
  // consulted.
  virtual bool Verifier(const void* ARecord, bool AMasqueRecherche) = 0;
  virtual bool EstApplicable(const void* ARecord) const = 0;
  virtual TXiClientServeur_* TableDestination(const void* ARecord) const = 0;
  virtual uint32_t NumeroReference(const void* ARecord) const = 0;
  virtual void TransformerReference(void* ARecord, const TypeTransformationReference& ATransformation) = 0;
  virtual bool AccepteClasse(TClassXiCS AClasseA, TClassXiCS AClasseB) = 0;
  virtual bool EstAutoReferencement() const = 0;
  virtual void DeclarerAuxTablesDestination() = 0;
  virtual bool MemeReference(const void* ARecordA, const void* ARecordB) const = 0;
  virtual std::vector<TXiClientServeur_*> TablesDestination() const = 0;
  virtual void LibererValeursInterdites() = 0;
  // The owner's articles whose reference designates that article (an
  // article designating itself left out with AIgnorerAutoreference).
  virtual std::vector<uint32_t> ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                                        bool AIgnorerAutoreference) = 0;
  virtual String ToString() const = 0;
  String ToStringAvecNumeros(const std::vector<uint32_t>& ANumeros) const;

  TInfoChamp* Champ() const { return FChamp; }
  TXiClientServeur_* Owner() const { return FOwner; }
  uint32_t ValeurChamp(const void* ARecord) const;

protected:
  TInfoChamp* FChamp;
  TXiClientServeur_* FOwner;
};

// What both kinds of reference share.
class TImplReferencement : public TReferencement {
  QL_CLASSE(TImplReferencement, TReferencement)
public:
  TImplReferencement(TXiClientServeur_* AOwner, TInfoChamp* AChamp, bool ANullAutorise, bool AParIdent);

  bool Verifier(const void* ARecord, bool AMasqueRecherche) override;
  uint32_t NumeroReference(const void* ARecord) const override;
  void TransformerReference(void* ARecord, const TypeTransformationReference& ATransformation) override;
  bool AccepteClasse(TClassXiCS AClasseA, TClassXiCS AClasseB) override { return AClasseA == AClasseB; }
  String ToString() const override;

  virtual TListeValInterdites* ValeursInterdites(const void* ARecord) const = 0;
  virtual String NomDestination() const = 0;

  bool ErreurGenre() const { return FErreurGenre; }
  bool NullAutorise() const { return FNullAutorise; }
  bool ParIdent() const { return FParIdent; }
  void SetParIdent(bool AValeur) { FParIdent = AValeur; }

  std::vector<uint32_t> ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                                bool AIgnorerAutoreference) override;

protected:
  // The referencing numbers for a probe record holding the designated
  // value, over the destination's genres.
  virtual void Sonder(TXiClientServeur_* ATableDest, void* AProbe, uint32_t AExclu,
                      std::vector<uint32_t>& ANumeros) const = 0;
  // The numbers the search index holds for records equal to AProbe on its
  // first FNbChamps fields, in index order, except AExclu.
  void CollecterNumeros(const void* AProbe, uint32_t AExclu, std::vector<uint32_t>& ANumeros) const;

  bool FErreurGenre = false;
  bool FNullAutorise;
  bool FParIdent;
  TIndexComparaison_* FIndexRecherche_ = nullptr;  // the owner's
  int32_t FNbChamps = 1;
};

class TReferencementSimple : public TImplReferencement {
  QL_CLASSE(TReferencementSimple, TImplReferencement)
public:
  // By article number.
  TReferencementSimple(TXiClientServeur_* AOwner, TInfoChamp* AChamp, TXiClientServeur_* ATableDest,
                       bool ANullAutorise);
  ~TReferencementSimple() override;
  // By Ident of the destination article.
  static TReferencementSimple* CreateParIdent(TXiClientServeur_* AOwner, TInfoChamp* AChamp,
                                              TXiClientServeur_* ATableDest, bool ANullAutorise);

  bool EstApplicable(const void*) const override { return true; }
  TXiClientServeur_* TableDestination(const void*) const override { return FTableDest; }
  bool EstAutoReferencement() const override;
  void DeclarerAuxTablesDestination() override;
  bool MemeReference(const void* ARecordA, const void* ARecordB) const override;
  std::vector<TXiClientServeur_*> TablesDestination() const override { return {FTableDest}; }
  void LibererValeursInterdites() override;
  TListeValInterdites* ValeursInterdites(const void*) const override { return FValsInterdites; }
  String NomDestination() const override;

  // The list is owned from now on (nil frees the current one).
  void DefinirValeursInterdites(TListeValInterdites* AListe);

protected:
  void Sonder(TXiClientServeur_* ATableDest, void* AProbe, uint32_t AExclu,
              std::vector<uint32_t>& ANumeros) const override;

private:
  TReferencementSimple(TXiClientServeur_* AOwner, TInfoChamp* AChamp, TXiClientServeur_* ATableDest,
                       bool ANullAutorise, bool AParIdent);

  TXiClientServeur_* FTableDest;
  TListeValInterdites* FValsInterdites = nullptr;
};

// A reference whose destination table depends on a genre byte of the
// record: one table per genre value, some genres allowed.
class TReferencementParGenre : public TImplReferencement {
  QL_CLASSE(TReferencementParGenre, TImplReferencement)
public:
  TReferencementParGenre(TXiClientServeur_* AOwner, const TInfoType& AInfos, TInfoChamp* AChamp,
                         TInfoChamp* AChampGenre, bool ANullAutorise);
  ~TReferencementParGenre() override;

  bool EstApplicable(const void* ARecord) const override;
  TXiClientServeur_* TableDestination(const void* ARecord) const override;
  void TransformerReference(void* ARecord, const TypeTransformationReference& ATransformation) override;
  bool AccepteClasse(TClassXiCS AClasseA, TClassXiCS AClasseB) override;
  bool EstAutoReferencement() const override;
  void DeclarerAuxTablesDestination() override;
  bool MemeReference(const void* ARecordA, const void* ARecordB) const override;
  std::vector<TXiClientServeur_*> TablesDestination() const override;
  void LibererValeursInterdites() override;
  TListeValInterdites* ValeursInterdites(const void* ARecord) const override;
  String NomDestination() const override;

  // Only the listed genres stay allowed (values beyond the genres are
  // ignored); the reference leaves the inverse lists of the tables of the
  // genres no longer allowed.
  void DefinirGenresAutorises(const std::vector<uint8_t>& AGenres);
  // The list of a genre is owned from now on.
  void DefinirValeursInterdites(uint8_t AGenre, TListeValInterdites* AListe);
  bool Autorise(uint8_t AGenre) const { return AGenre < FMaxValGenre && FAutorises[AGenre]; }
  uint8_t Genre(const void* ARecord) const;
  TInfoChamp* ChampGenre() const { return FChampGenre; }
  const TInfoType* TypeGenre() const { return FTypeInfoChampGenre; }

protected:
  void Sonder(TXiClientServeur_* ATableDest, void* AProbe, uint32_t AExclu,
              std::vector<uint32_t>& ANumeros) const override;

private:
  int32_t FMaxValGenre;
  uint8_t FGenreCibleTransfo = 0;
  bool FAvecTransfo = false;
  TInfoChamp* FChampGenre;
  const TInfoType* FTypeInfoChampGenre;
  std::vector<TXiClientServeur_*> FTables;
  std::vector<bool> FAutorises;
  std::vector<TListeValInterdites*> FValsInterdites;  // owned
};

// Compares enciphered strings of a table's field through the base's write
// cipher of the field's sensitivity.
class TComparateurChaineChiffreeXi : public TComparateurChaineChiffree_ {
  QL_CLASSE(TComparateurChaineChiffreeXi, TComparateurChaineChiffree_)
public:
  TComparateurChaineChiffreeXi(TXiClientServeur_* AXi, TypeSensibiliteDonnees ASensibilite)
      : FXi(AXi), FSensibiliteDonnees(ASensibilite) {}

protected:
  TRef<IChiffreur> GetChiffreur() override;

private:
  TXiClientServeur_* FXi;
  TypeSensibiliteDonnees FSensibiliteDonnees;
};

// Refused operations of a client-server table: the console shows them as
// refusals, not as faults.
QL_EXCEPTION(EOperationImpossibleCS, Exception)
QL_EXCEPTION(EExceptionModificationIdent, Exception)
QL_EXCEPTION(EExceptionModificationImpossible, EOperationImpossibleCS)

class EExceptionReferencementInvalide : public EOperationImpossibleCS {
  QL_CLASSE(EExceptionReferencementInvalide, EOperationImpossibleCS)
public:
  EExceptionReferencementInvalide() = default;
  explicit EExceptionReferencementInvalide(std::vector<TReferencement*> AReferencements);
  Exception* Cloner() const override { return new EExceptionReferencementInvalide(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  std::vector<TReferencement*> ReferencementsInvalides;
};

class EExceptionReferencementArticleSurSuppression : public EOperationImpossibleCS {
  QL_CLASSE(EExceptionReferencementArticleSurSuppression, EOperationImpossibleCS)
public:
  EExceptionReferencementArticleSurSuppression() = default;
  // With the "debug" option the message lists the references that designate
  // the article, with the referencing numbers, and ReferencementsInverses
  // keeps those references.
  EExceptionReferencementArticleSurSuppression(TXiClientServeur_* ATable, uint32_t ANumero,
                                               const std::vector<TReferencement*>& AReferences);
  Exception* Cloner() const override { return new EExceptionReferencementArticleSurSuppression(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  std::vector<TReferencement*> ReferencementsInverses;
  TXiClientServeur_* Table = nullptr;
  uint32_t NumeroArticle = 0;
};

class EExceptionCreationImpossible : public EOperationImpossibleCS {
  QL_CLASSE(EExceptionCreationImpossible, EOperationImpossibleCS)
public:
  EExceptionCreationImpossible() = default;
  explicit EExceptionCreationImpossible(const TXiClientServeur_* ATable);
  Exception* Cloner() const override { return new EExceptionCreationImpossible(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// "Erreur de référencement" (with AAvecEntete), then, with the "debug"
// option only, " :" and the references.
String TexteReferencements(const std::vector<TReferencement*>& AReferencements, bool AAvecEntete);

// Made with Nouveau: its Ident index is built once the concrete table is.
class TXiClientServeur_ : public TImplemente<TCustomXi, IXiClientServeur> {
  QL_CLASSE(TXiClientServeur_, TCustomXi)
public:
  explicit TXiClientServeur_(const TClasseArticleXi& AClasseArticle);
  ~TXiClientServeur_() override;

  // Builds the Ident index (the concrete table's CreerIndexIdent).
  void AfterConstruction() override;

  void AssignerEtat(TCustomXi& ASource) override;
  // Without exceptions; may not change any reference field.
  bool Modifier(uint32_t ANumero, const void* AContenu) override;
  // A search mask: every reference among its first fields designates an
  // existing article (forbidden values aside).
  bool ValeursValides(const void* AContenu, const std::vector<TInfoChamp*>& AChamps, int32_t ANombre) override;

  // Overridden by each concrete table.
  virtual void DeclarerReferencements() {}
  // What the concrete table refuses an article to hold, before it is
  // created (AActuel nil) or changed (AActuel: the article as it is): raises.
  virtual void VerifierContenu(const void* /*AContenu*/, const void* /*AActuel*/) const {}
  // Frees the forbidden values of every reference; a table that restricts
  // the genres of a reference restricts them again after calling this.
  virtual void ReinitialiserContraintes();
  // A look-up index on the field "Ident", nil when the table has none.
  virtual TIndexComparaison_* CreerIndexIdent(bool AUnique) = 0;
  virtual TypeModeIndexation ModeIndexIdent() { return TypeModeIndexation::modeUnique; }
  virtual void DefinirExtensionsBase(TDictionnaireExtensions* AExtensions) { FExtensionsBase = AExtensions; }

  void DefinirAssociationGenres(TAssocParGenreValeurEtTable* AAssoc) { FAssocGenres = AAssoc; }
  void DefinirChiffreur(IChiffreurBase* AChiffreur);
  TRef<IChiffreurBase> GetChiffreurBase() const;
  TDictionnaireExtensions* ExtensionsBase() const { return FExtensionsBase; }
  TAssocParGenreValeurEtTable* AssocGenres() const { return FAssocGenres; }

  TRef<IPersistanceXi> GetDelegueModifications() override { return FDelegueModifications; }
  void SetDelegueModifications(IPersistanceXi* ADelegue) override { FDelegueModifications = ADelegue; }

  // Idents (0 without an Ident index).
  uint32_t NumeroParIdent(uint32_t AIdent);
  uint32_t IdentParNumero(uint32_t ANumero) const;
  // 0 gives 0; an unknown value raises EExceptionArticleInexistant.
  uint32_t NumeroParIdentObligatoire(uint32_t AIdent);
  uint32_t IdentParNumeroObligatoire(uint32_t ANumero) const;
  static bool EstIdentLocal(uint32_t AIdent) { return AIdent > IdentLocalMinimum; }
  uint32_t IdentDeDonnees(const void* AContenu) const;
  void EcrireIdent(void* AContenu, uint32_t AIdent) const;
  // The counter is part of the state a transaction level saves: a begun
  // level is materialised before it moves, so that a rollback puts it back.
  uint32_t ProchainIdent() {
    ConcretiserTransaction();
    return ++FDernierIdent;
  }
  void SetDernierIdent(uint32_t AValeur) {
    ConcretiserTransaction();
    FDernierIdent = AValeur;
  }
  uint32_t DernierIdent() const { return FDernierIdent; }
  TIndexComparaison_* IndexIdent() const { return FIndexIdent; }
  TInfoChamp* ChampIdent() const { return FChampIdent; }

  // Changes that raise when refused.  The Ident is filled into the caller's
  // record.
  uint32_t CreerArticle(void* AContenu);
  bool ModifierArticle(uint32_t ANumero, const void* AContenu);
  bool SupprimerArticles(const std::vector<uint32_t>& ANumeros);
  // The same for one article: a persisted table's deletion goes through its
  // delegate like any other, so that it is journaled and written.
  bool SupprimerArticle(uint32_t ANumero) { return SupprimerArticles({ANumero}); }
  bool ModifierAvecControle(uint32_t ANumero, const void* AContenu, bool AReferencesModifiables);

  // The controls behind them.
  bool ModificationConforme(uint32_t ANumero, const void* AContenu, bool AReferencesModifiables);
  void VerifierModification(uint32_t ANumero, const void* AContenu);
  std::vector<TReferencement*> ReferencementsInvalides(const void* AContenu);
  void VerifierReferencements(const void* AContenu);
  // Every article to delete is unreferenced, except by articles of this
  // table deleted with it.
  void VerifierSuppression(const std::vector<uint32_t>& ANumeros);
  bool EstReference(uint32_t ANumero);
  // How many referencing articles, over all inverse references, designate
  // the article (one designating itself does not count).
  int32_t NbReferencements(uint32_t ANumero);

  // References.
  void DeclarerReferencementsSimples(const String& ANomsChamps, TXiClientServeur_* ATableDest, bool ANullAutorise);
  void DeclarerReferencementsParGenre(const TInfoType& ATypeGenre, bool AParIdent, const String& ANomsChamps,
                                      const String& ANomChampGenre, bool ANullAutorise);
  void DefinirGenresAutorises(const String& ANomChamp, const std::vector<uint8_t>& AGenres);
  // Owned from now on; declared to its destination tables.
  void AjouterReferencement(TReferencement* AReferencement);
  void AjouterReferencementInverse(TReferencement* AReferencement);
  // The first occurrence.
  void RetirerReferencementInverse(TReferencement* AReferencement);
  TReferencement* ChercherReferencement(const TInfoChamp* AChamp) const;
  // An index led by these fields, made when the table has none.
  TIndexComparaison_* IndexPourChamps(const std::vector<TInfoChamp*>& AChamps);
  const std::vector<TReferencement*>& Referencements() const { return FReferencements; }
  const std::vector<TReferencement*>& ReferencementsInverses() const { return FReferencementsInverses; }

  // Enciphered strings, through the base's cipher.
  TRef<IFournisseurChiffreurs> GetFournisseurChiffreurs() const;
  TypeChaineChiffree Chiffrer(const String& AClair) const;
  TypeChaineChiffreeSensible ChiffrerSensible(const String& AClair) const;
  String DechiffrerSensible(const TypeChaineChiffreeSensible& AValeur) const;
  TRef<IChiffreur> GetChiffreurSensibilite(TypeSensibiliteDonnees ASensibilite) const;
  // Every field of exactly that type, nested and array elements included,
  // that has no comparer yet gets this one.
  void AffecterComparateurType(const TInfoType& ATypeInfo, IComparateurNonType* AComparateur);

protected:
  explicit TXiClientServeur_(TCoquilleXi A);
  TCustomXi* NouvelleCoquille() const override;
  // For the concrete tables' CreerIndexIdent.
  TIndexComparaison_* CreerIndexSurChampIdent(bool AUnique);

private:
  int32_t FOffsetIdent = -1;
  uint32_t FDernierIdent = 0;
  TIndexComparaison_* FIndexIdent = nullptr;  // a hook of the table
  TAssocParGenreValeurEtTable* FAssocGenres = nullptr;
  std::vector<TReferencement*> FReferencements;  // owned
  std::vector<TReferencement*> FReferencementsInverses;
  TDictionnaireExtensions* FExtensionsBase = nullptr;
  TRef<IChiffreurBase> FChiffreur;
  TRef<IPersistanceXi> FDelegueModifications;
  TInfoChamp* FChampIdent = nullptr;
};

// A table of a base over its article record type: typed accessors and the
// Ident index on the field "Ident".
template <class T> class TXiClientServeur : public TXi<T, TXiClientServeur_> {
  QL_CLASSE(TXiClientServeur, TXiClientServeur_)
public:
  using TXi<T, TXiClientServeur_>::CreerArticle;
  using TXi<T, TXiClientServeur_>::ModifierArticle;

  TIndexComparaison_* CreerIndexIdent(bool AUnique) override { return this->CreerIndexSurChampIdent(AUnique); }

  uint32_t CreerArticle(T& AContenu) { return TXiClientServeur_::CreerArticle(&AContenu); }
  bool ModifierArticle(uint32_t ANumero, const T& AContenu) {
    return TXiClientServeur_::ModifierArticle(ANumero, &AContenu);
  }
};

} // namespace Quorlin
