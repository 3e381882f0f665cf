// The transaction manager of a persisted base as the in-memory base, its
// parameters objects and its services see it.  The transactional base
// implements it.
#pragma once

#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"
#include "serialisation/InvocateurMultiple.h"

#include <span>
#include <vector>

namespace Quorlin {

struct ITransactionBase;
struct TypeCommandeSerialisee;

// How a transaction's rollback relates to a simulation: outside any, inside
// one an enclosing transaction opened, or the one that opened it.
QL_ENUMERATION(TypeCasSimuRollback, cRollbackHorsSimu, cRollbackRestantSimu, cRollBackSortieSimu)
QL_ENUMERATION(TypeEvenementTransaction, evtTransactionDebut, evtTransactionCommit, evtTransactionRollback)
QL_EVENEMENT(TEvenementTransaction, ITransactionBase*, TypeEvenementTransaction)

// Information a user attaches to a transaction, told of its end; owned by
// the transaction.
class TInfosTransactionSupplementaire : public TObjet {
  QL_CLASSE(TInfosTransactionSupplementaire, TObjet)
public:
  explicit TInfosTransactionSupplementaire(String ANom) : FNom(std::move(ANom)) {}
  virtual void Rollback(TypeCasSimuRollback ACas) = 0;
  virtual void Commit() {}
  const String& Nom() const { return FNom; }

protected:
  String FNom;
};

// Run after the outermost commit; owned by the transaction.
class TTraitementPostCommit : public TObjet {
  QL_CLASSE(TTraitementPostCommit, TObjet)
public:
  explicit TTraitementPostCommit(String ANom) : FNom(std::move(ANom)) {}
  virtual void Executer() = 0;
  const String& Nom() const { return FNom; }

protected:
  String FNom;
};

// One level of transaction of a base.  Every opened transaction is ended by
// Valider or Annuler, innermost first.
struct ITransactionBase : IInterface {
  QL_INTERFACE(ITransactionBase, IInterface, "{74971933-46B2-426F-8A67-2ADF27A9B759}")
  virtual int32_t GetNiveau() = 0;
  virtual void Annuler() = 0;
  virtual void Valider() = 0;
  virtual void DemarrerSousTransaction(TRef<ITransactionBase>& ATransaction) = 0;
  // Owned from now on; answers how many were added.
  virtual int32_t AjouterInfosSupplementaires(std::span<TInfosTransactionSupplementaire* const> AInfos) = 0;
  virtual TInfosTransactionSupplementaire* GetInfosSupplementaires(const String& ANom) = 0;
  virtual void AjouterTraitementPostCommit(TTraitementPostCommit* ATraitement) = 0;
  virtual TTraitementPostCommit* GetTraitementPostCommit(const String& ANom) = 0;
  virtual TRef<ITransactionBase> GetTransactionParente() = 0;
  virtual bool EnSimulation() = 0;
};

struct IBaseTrans : IInterface {
  QL_INTERFACE(IBaseTrans, IInterface, "{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}")
  virtual void DemarrerTransaction(TRef<ITransactionBase>& ATransaction, bool ASimulation) = 0;
  virtual TRef<ITransactionBase> GetTransactionCourante() = 0;
  virtual void SetTransactionCourante(ITransactionBase* ATransaction) = 0;
  // True while a simulation transaction is open, among others.
  virtual bool ModificationsInterdites() = 0;
  // The transaction events go through it (TEvenementTransaction); may be nil.
  virtual TGestionnaireInvocateursMultiples* GetEvenements() = 0;
};

struct INetBaseTrans : IBaseTrans {
  QL_INTERFACE(INetBaseTrans, IBaseTrans, "{4BED4A90-2294-434F-B03A-3D1026A57E8B}")
  virtual void AugmenterProfondeurTransactions() = 0;
  virtual void DiminuerProfondeurTransactions() = 0;
  virtual void DiffuserCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, bool AForcer) = 0;
  // The whole base written into its own file; raises when that fails.
  virtual void EnregistrerBaseEntiere() = 0;
  virtual void ExecuterCommandesNonTraiteesCarTransaction() = 0;
  // The records meant for the file appended after its data blocks, and
  // flushed to the disk before it returns.
  virtual void AjouterCommandesAuFichier(const std::vector<TypeCommandeSerialisee>& ACommandes) = 0;
};

// Asked of the peer of an in-memory base: whether the base it serves is a
// copy of a remote one, and the proxies of the request being served.  A
// peer that does not answer it serves a local base.
struct IInfosInterlocuteurBase : IInterface {
  QL_INTERFACE(IInfosInterlocuteurBase, IInterface, "{6B1E0C54-2F3A-4D8E-9C71-5A0D3E8B2F16}")
  virtual bool EstBaseDistante() = 0;
  virtual TGUID GetIdProxiesRequeteCourante() = 0;
};

struct ITransactionNetBase : ITransactionBase {
  QL_INTERFACE(ITransactionNetBase, ITransactionBase, "{4EFC033F-B288-4A2A-9452-AB8150493605}")
  virtual void AjouterCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) = 0;
  virtual void SignalerCommandesNonTraitees() = 0;
};

} // namespace Quorlin
