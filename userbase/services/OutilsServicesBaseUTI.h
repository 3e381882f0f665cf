// What the services of the user base share: another service of the same
// base, and their remote description, where every article number travels as
// the article's Ident.
#pragma once

#include "database/persistence/SerialisateursArticle.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "database/persistence/ServiceBase.h"
#include "userbase/BaseXiUTI.h"

#include <initializer_list>

namespace Quorlin {

QL_RESSOURCE(OutilsServicesBaseUTI, RS_ServiceBaseUTIAbsent_S, u"Service absent de la base utilisateurs : %s")

// Raises when the base has no such service.
template <class I> TRef<I> ServiceDeBaseUTI(const TBaseXiUTI* ABase) {
  TRef<I> service = Supports<I>(ABase->GetService(I::IID));
  if (!service) throw Exception(Format(Res(RS_ServiceBaseUTIAbsent_S), {I::IID.EnChaine()}));
  return service;
}

// A parameter (or a path into one) that holds article numbers of a table.
struct TypeParametreNumeroBU {
  const char16_t* Methode;
  const char16_t* Chemin;
  TXiClientServeur_* Table;
};

template <class I>
TRef<TInfoServiceInvocableAuto> InfoServiceBaseUTI(std::initializer_list<TypeParametreNumeroBU> ANumeros,
                                                   int32_t AAutorisations = 0) {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<I>(AAutorisations));
  for (const TypeParametreNumeroBU& n : ANumeros)
    info->GetMethodeParNom(n.Methode)->DefinirSerialisateurParametre(
        n.Chemin, TRef<ISerialisateurParametre>(Nouveau<TSerialisateurNumeroArticle>(n.Table)).Get());
  return info;
}

// The callers wait for the answer.
inline TRef<IProxyServiceInvocable> ProxySynchroneServiceBaseUTI(TInfoServiceInvocableAuto* AInfo) {
  return TRef<IProxyServiceInvocable>(Nouveau<TProxyGeneriqueServiceInvocable>(AInfo, TousLesTypesDeClient, false));
}

// AOperation inside a transaction of the service's base: validated when it
// returns, undone when it raises.
template <class F> void DansTransactionBaseUTI(TServiceBaseTransactionnel* AService, F&& AOperation) {
  TRef<ITransactionBase> transaction = AService->DemarrerTransaction(false);
  try {
    AOperation();
    transaction->Valider();
  } catch (...) {
    transaction->Annuler();
    throw;
  }
}

} // namespace Quorlin
