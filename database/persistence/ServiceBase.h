// The invocable services that work on a base: article checks before a
// deletion or a modification, a transaction of the base around the work,
// and, for a base bound to the user sessions, the caller's rights.
#pragma once

#include "database/bases/BaseXiAvecSession.h"
#include "database/commands/I_BaseTrans.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

class TCustomXi;

class TServiceBase : public TServiceInvocable {
  QL_CLASSE(TServiceBase, TServiceInvocable)
public:
  TServiceBase(TListeProxiesServicesInvocables* AListeProxies, TBaseXi* ABaseXi);

  // EExceptionArticleInexistant for a missing article (number 0 included),
  // then the table's refusal as the result "article par défaut"; True
  // otherwise.
  bool VerifierSuppressionAutorisee(TCustomXi* ATable, uint32_t ANumero);
  bool VerifierModificationAutorisee(TCustomXi* ATable, uint32_t ANumero);

  TBaseXi* BaseXi() const { return FBaseXi; }

protected:
  TBaseXi* FBaseXi;  // not owned
};

class TServiceBaseTransactionnel : public TServiceBase {
  QL_CLASSE(TServiceBaseTransactionnel, TServiceBase)
public:
  using TServiceBase::TServiceBase;

  // The caller ends it (Valider or Annuler), whatever happens.
  TRef<ITransactionBase> DemarrerTransaction(bool ASimulation);
};

class TServiceBaseAvecSession : public TServiceBaseTransactionnel {
  QL_CLASSE(TServiceBaseAvecSession, TServiceBaseTransactionnel)
public:
  TServiceBaseAvecSession(TListeProxiesServicesInvocables* AListeProxies, TBaseXiAvecSession* ABaseXi);

  // The session of the call being served; nil without one.
  TRef<ISessionUtilisateur> GetSession();
  // False without a session.
  bool ADroit(const TGUID& ADroit);
  // EExceptionDroitsInsuffisants "Droits insuffisants" when not granted.
  static void VerifierDroit(bool AAccorde);

  TBaseXiAvecSession* BaseAvecSession() const { return FBaseAvecSession; }

protected:
  TBaseXiAvecSession* FBaseAvecSession;  // not owned
};

} // namespace Quorlin
