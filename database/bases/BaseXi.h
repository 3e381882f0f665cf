// The in-memory base: the client-server tables of one kind of base, built
// once in a fixed order, with what its users reach through it (queries,
// extension dictionary, objects by class, services by GUID, the base's
// cipher holder, managers of initial articles, transactions over all its
// tables and transactional objects, and a publisher of notifications).
//
// Construction (Nouveau) runs, in order: InitialiserAvantTables,
// CreerTables, AssocierGenres, CreerRequetes, CreerRequetesVisualisation,
// then gives every table the genre associations and has every table declare
// its references, so that a table may refer to any table of the base.
#pragma once

#include "database/bases/ObjetTransactionnel.h"
#include "database/bases/ParametresBase.h"
#include "database/bases/XiClientServeur.h"
#include "database/tables/InfosTransaction.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

class TBaseXi;
class TDictionnaireObjetParClasse;
struct IInterlocuteur;
struct ITransactionBase;

// Lent by the caller of a read to the managers of initial articles.
struct IContexteArticlesInitiaux : IInterface {
  QL_INTERFACE(IContexteArticlesInitiaux, IInterface, "{3DADBE41-BB92-42A7-829A-663DCD88860A}")
};

// The articles a table must hold from the start (default users and groups).
struct IGestionnaireArticlesInitiaux : IInterface {
  QL_INTERFACE(IGestionnaireArticlesInitiaux, IInterface, "{33E56BCF-ECEB-4121-A218-BF88F4489639}")
  virtual void AvantCreation(bool ASansCreation) = 0;
  virtual void CreerArticles(bool ASansCreation) = 0;
  virtual void ApresCreation(int32_t ANbArticlesAvant) = 0;
  virtual void DefinirContexte(IContexteArticlesInitiaux* AContexte) = 0;
};

class TGestionnaireArticlesInitiaux : public TImplemente<TObjetInterfacable, IGestionnaireArticlesInitiaux> {
  QL_CLASSE(TGestionnaireArticlesInitiaux, TObjetInterfacable)
public:
  void AvantCreation(bool) override {}
  void CreerArticles(bool) override {}
  void ApresCreation(int32_t) override {}
  void DefinirContexte(IContexteArticlesInitiaux* AContexte) final { FContexte = AContexte; }

protected:
  TRef<IContexteArticlesInitiaux> FContexte;
};

// Which tables received initial articles while a base was read.
class TGestionArticlesInitiauxEtCommandes : public TObjet {
  QL_CLASSE(TGestionArticlesInitiauxEtCommandes, TObjet)
public:
  explicit TGestionArticlesInitiauxEtCommandes(TBaseXi* ABase) : FBase(ABase) {}
  // One count per table, in table order.
  void MemoriserNbArticles(std::vector<int32_t>& ANbArticles) const;
  // Notes the class of every table whose count grew.
  void NoterTablesAugmentees(const std::vector<int32_t>& ANbArticles);
  bool SansArticlesInitiauxCrees(TClassXiCS AClasse) const;

private:
  TBaseXi* FBase;
  std::vector<TClassXiCS> FClassesAvecArticlesInitiaux;  // sorted
};

// One operation on a table, as the base's publisher hands it out.
struct TypeOperationXi {
  TypeOperation Operation = TypeOperation::cNotifGenerique;
  TCustomXi* Table = nullptr;
  std::vector<uint32_t> Numeros;
  std::vector<const void*> Pointeurs;
};

// A method bound to its object; equal when both are.
struct TypeCallbackNotificationXi {
  using TCode = void (*)(void* AObjet, const TypeOperationXi& AOperation);
  void* Objet = nullptr;
  TCode Code = nullptr;

  // AMethode: void (T::*)(const TypeOperationXi&).
  template <auto AMethode, class T> static TypeCallbackNotificationXi De(T* AObjet) {
    return {AObjet, [](void* o, const TypeOperationXi& op) { (static_cast<T*>(o)->*AMethode)(op); }};
  }
  void operator()(const TypeOperationXi& AOperation) const { Code(Objet, AOperation); }
  bool operator==(const TypeCallbackNotificationXi&) const = default;
};

inline constexpr const char16_t* SegmentXiClientServeur = u"XICS";

// The publisher of a base: operations on its tables to their subscribers,
// parameter changes under "PARAMBASE", both silent while the base forbids
// modifications or while its events are inhibited.
class TPublisherBaseXi : public TPublisherParametresBase {
  QL_CLASSE(TPublisherBaseXi, TPublisherParametresBase)
public:
  explicit TPublisherBaseXi(TBaseXi* ABase) : FBase(ABase) {}

  bool NotificationsSuspendues() override;
  // Nested: "XICS" is deactivated while any inhibition lasts.
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;
  // Never raises: a subscriber's exception is dropped.
  void NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation,
                             const String& ANomParametre, void* AArg) override;

  // ATable nil: every table.  False when already subscribed.
  bool Abonner(const TypeCallbackNotificationXi& ACallback, TCustomXi* ATable = nullptr);
  bool Desabonner(const TypeCallbackNotificationXi& ACallback, TCustomXi* ATable = nullptr);
  // The table's subscribers in subscription order, then those of every
  // table; a subscriber's exception is dropped and the next one is called.
  void NotifierOperationXi(TCustomXi* ATable, TypeOperation AOperation, const std::vector<uint32_t>& ANumeros,
                           const std::vector<const void*>& APointeurs);
  int32_t CompteurInhibition() const { return FCompteurInhibition; }

private:
  TBaseXi* FBase;
  int32_t FCompteurInhibition = 0;
  std::unordered_map<TCustomXi*, std::vector<TypeCallbackNotificationXi>> FAbonnes;
};

// A query over tables of one base; each concrete query takes its tables in
// its constructor.
class TRequetesXi : public TObjetInterfacable {
  QL_CLASSE(TRequetesXi, TObjetInterfacable)
public:
  TRequetesXi();
  ~TRequetesXi() override;

  virtual void DefinirExtensions(TDictionnaireExtensions* AExtensions) { FExtensions = AExtensions; }
  // Owned by the query.
  virtual std::vector<TObjetTransactionnel*> GetObjetsTransactionnels() { return {}; }

  void DefinirChiffreur(IChiffreurBase* AChiffreur);
  void DefinirAssociationGenres(TAssocParGenreValeurEtTable* AAssoc) { FAssocGenres = AAssoc; }
  TRef<IFournisseurChiffreurs> GetFournisseurChiffreurs() const;
  String Dechiffrer(const TypeChaineChiffree& AValeur) const;

protected:
  TDictionnaireExtensions* FExtensions = nullptr;
  TRef<IChiffreurBase> FChiffreur;
  TAssocParGenreValeurEtTable* FAssocGenres = nullptr;
};

// One level on every table and every transactional object of a base, the
// tables first in each step.  Ended by exactly one of Valider, Annuler,
// Abandonner.
struct TypeTransactionBaseXi {
  TListeObjetsTransactionnels* ObjetsTransactionnels = nullptr;  // the base's
  std::vector<TypeTransactionXiTable> TransactionsTables;

  void Valider();
  void Annuler();
  // Nothing is committed nor rolled back.
  void Abandonner();
};

class TBaseXi : public TObjet {
  QL_CLASSE(TBaseXi, TObjet)
  friend class TSetupBaseXi;

public:
  explicit TBaseXi(int32_t AGenreBase);
  ~TBaseXi() override;
  TBaseXi(const TBaseXi&) = delete;
  TBaseXi& operator=(const TBaseXi&) = delete;

  void AfterConstruction() override;

  virtual void InitialiserAvantTables() {}
  virtual void CreerTables() = 0;
  virtual void AssocierGenres() {}
  virtual void CreerRequetes() {}
  virtual void CreerRequetesVisualisation() {}
  // While notifications are inhibited, after Vider.
  virtual void ApresVidage() {}
  virtual void ApresLecture() {}
  virtual void DefinirBaseChargee(bool ABool) { FBaseChargee = ABool; }
  virtual String TexteBase() { return String(); }
  virtual int32_t ValeurBase() { return 0; }
  virtual void ApresCreationBase() {}
  virtual bool IndicateurBase() { return true; }
  virtual std::vector<TClassXiCS> ClassesAPurger() { return {}; }
  // Deletes the articles nothing references in the tables of
  // ClassesAPurger; a refused deletion is skipped.
  virtual void PurgerArticlesNonReferences();

  // The table is owned from now on.
  void AjouterTable(TXiClientServeur_* ATable);
  void AjouterRequetes(TRequetesXi* ARequetes);
  // The parameters object is owned from now on.
  void AjouterParametres(TParametresBase* AParametres);
  int32_t NbTables() const { return static_cast<int32_t>(FTables.size()); }
  // ERangeError outside the list.
  TXiClientServeur_* Table(int32_t AIndex) const;
  TXiClientServeur_* TableParClasse(TClassXiCS AClasse) const;
  template <class T> T* TableParClasse() const { return static_cast<T*>(TableParClasse(&T::Classe())); }

  // EProxyNonRecense_GraveNePasIgnorer "Service non recensé %s" when the
  // services do not offer it (or are not set).
  TRef<IInterface> GetService(const TGUID& AGuid) const;
  bool TryGetService(const TGUID& AGuid, TRef<IInterface>& AService) const;

  void EnregistrerObjet(const TClasse& AClasse, TObjet* AObjet, bool ATenirObjet);
  void DesenregistrerObjet(const TClasse& AClasse, bool ALibererSiProprietaire);
  TGestionArticlesInitiauxEtCommandes* GestionArticlesInitiauxEtCommandes() const;
  TDictionnaireObjetParClasse* Objets() const { return FObjets.get(); }

  void EnregistrerGestionnaireArticlesInitiaux(TClassXiCS AClasse, IGestionnaireArticlesInitiaux* AGestionnaire);
  // AClasseTable nil: every table's class in table order.  The managers'
  // exceptions are dropped.
  void CreerArticlesInitiaux(TClassXiCS AClasseTable, bool ASansCreation);
  void DefinirContexteArticlesInitiaux(IContexteArticlesInitiaux* AContexte);

  // Every table, then every transactional object.
  void Vider();
  void ReinitialiserContraintes();

  TRef<ITransactionBase> DemarrerTransaction(bool ASimulation);
  bool EstBloquee() const;

  TRef<IFournisseurChiffreurs> GetFournisseurChiffreurs() const;
  TRef<IChiffreur> GetChiffreurSensibilite(TypeSensibiliteDonnees ASensibilite) const;
  TypeChaineChiffree Chiffrer(const String& AClair) const;
  String Dechiffrer(const TypeChaineChiffree& AValeur) const;
  TypeChaineChiffreeSensible ChiffrerSensible(const String& AClair) const;
  String DechiffrerSensible(const TypeChaineChiffreeSensible& AValeur) const;
  TRef<IChiffreurBase> GetChiffreur() const;

  int32_t GenreBase() const { return FGenreBase; }
  const String& Nom() const { return FNom; }
  bool BaseChargee() const { return FBaseChargee; }
  TDictionnaireExtensions* Extensions() const { return FExtensions.get(); }
  TPublisherBaseXi* Publisher() const { return FPublisher.get(); }
  TAssocParGenreValeurEtTable* AssocGenres() const { return FAssocGenres.get(); }
  TListeObjetsTransactionnels* ObjetsTransactionnels() const { return FObjetsTransactionnels.get(); }
  TRef<IBaseTrans> GestionnaireTransactions() const;
  TGestionnaireInvocateursMultiplesCS* GestInvocateursCS() const { return FGestInvocateursCS; }
  // The peer the base's services and notifications go through; may be nil.
  IInterlocuteur* Services() const { return FServices.Get(); }
  const std::vector<TParametresBase*>& Parametres() const { return FParametres; }

private:
  void FinaliserConstruction();

  TRef<IInterlocuteur> FServices;
  std::unique_ptr<TDictionnaireExtensions> FExtensions;
  std::unique_ptr<TDictionnaireObjetParClasse> FObjets;
  std::unordered_map<TClassXiCS, TRef<IGestionnaireArticlesInitiaux>> FGestionnairesArticlesInitiaux;
  std::unordered_map<TClassXiCS, TXiClientServeur_*> FTablesParClasse;
  bool FBaseChargee = false;
  TRef<IContexteArticlesInitiaux> FContexteArticlesInitiaux;
  int32_t FGenreBase;
  String FNom;
  TRef<IBaseTrans> FGestionnaireTransactions;
  std::unique_ptr<TListeObjetsTransactionnels> FObjetsTransactionnels;
  std::vector<TParametresBase*> FParametres;  // owned
  std::vector<TXiClientServeur_*> FTables;     // owned
  std::vector<TRequetesXi*> FRequetes;         // owned
  std::unique_ptr<TAssocParGenreValeurEtTable> FAssocGenres;
  std::unique_ptr<TPublisherBaseXi> FPublisher;
  TGestionnaireInvocateursMultiplesCS* FGestInvocateursCS = nullptr;  // the peer's
  TRef<IChiffreurBase> FChiffreur;
};

// What the persisted bases configure on an in-memory base.
class TSetupBaseXi : public TClasseNonInstanciable {
public:
  static void DefinirGestionnaireTransactions(TBaseXi* ABase, IBaseTrans* AGestionnaire);
  static void DefinirNomBase(TBaseXi* ABase, const String& ANom);
  static void DefinirServices(TBaseXi* ABase, IInterlocuteur* AServices,
                              TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS);
  static void DemarrerTransaction(TypeTransactionBaseXi& ATransaction, TBaseXi* ABase);
};

// Notifiers of a base declare their proxies on the base's invocation
// manager.
class TDeclProxyNotifBaseXi : public TDeclProxyNotification {
  QL_CLASSE(TDeclProxyNotifBaseXi, TDeclProxyNotification)
public:
  TDeclProxyNotifBaseXi(TBaseXi* ABaseXi, IInvocateurService* AInvocateurService)
      : TDeclProxyNotification(ABaseXi->GestInvocateursCS(), AInvocateurService), FBaseXi(ABaseXi) {}

protected:
  TBaseXi* FBaseXi;
};

} // namespace Quorlin
