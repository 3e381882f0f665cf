// Data that travel with every call beside its parameters (a session, the
// caller's languages…): written on the calling side by the link's annex-data
// manager, read back on the owning side, where they open the transaction that
// surrounds the call's execution.
#pragma once

#include "serialisation/ObjetSerialisable.h"

#include <vector>

namespace Quorlin {

struct IFormatter;
struct IJournalInvocationsServices;

struct ITransactionBackendServices : IInterface {
  QL_INTERFACE(ITransactionBackendServices, IInterface, "{64581BE2-A6FB-4FC4-ADB0-9FC845844877}")
  // AJournal may be nil.
  virtual void Debuter(IJournalInvocationsServices* AJournal) = 0;
  virtual void Terminer(bool ASucces) = 0;
};

struct IGestionDonneesAnnexes : IInterface {
  QL_INTERFACE(IGestionDonneesAnnexes, IInterface, "{92CBCDB6-8F4A-44B7-BB23-2BEBB36FE65E}")
  virtual void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) = 0;
  // The call's transaction; nil when the call needs none.
  virtual TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) = 0;
};

using TTableauTransactionsBackend = std::vector<TRef<ITransactionBackendServices>>;
using TTableauGestionsDonneesAnnexes = std::vector<TRef<IGestionDonneesAnnexes>>;

// Several transactions as one: begun in order, ended in reverse order.
class TTransactionBackendServicesComposee
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionBackendServicesComposee, TObjetInterfacable)
public:
  explicit TTransactionBackendServicesComposee(TTableauTransactionsBackend ATransactions);

  // When a part fails to begin, those already begun are ended as failed (in
  // reverse order) and the part's exception goes on.
  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

  const TTableauTransactionsBackend& Transactions() const { return FTransactions; }

private:
  TTableauTransactionsBackend FTransactions;
};

// Several annex-data managers as one, each writing and reading its part in
// order.  The owning side sends it to the calling side, hence serialisable.
class TGestionDonneesAnnexesComposee : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  QL_OBJET_SERIALISABLE(TGestionDonneesAnnexesComposee, TObjetSerialisable)
public:
  // Always freed on its last release (also when a formatter creates it).
  TGestionDonneesAnnexesComposee();
  explicit TGestionDonneesAnnexesComposee(TTableauGestionsDonneesAnnexes AGestions);

  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;

  // The number of parts, then each part as an object.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Every object read must be an annex-data manager.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  const TTableauGestionsDonneesAnnexes& Gestions() const { return FGestions; }

private:
  TTableauGestionsDonneesAnnexes FGestions;
};

// Nil entries are dropped; none left gives nil, one gives that entry itself,
// more give a composite over them in order.
TRef<ITransactionBackendServices> ComposerTransactionsBackend(const TTableauTransactionsBackend& ATransactions);
TRef<IGestionDonneesAnnexes> ComposerGestionsDonneesAnnexes(const TTableauGestionsDonneesAnnexes& AGestions);

} // namespace Quorlin
