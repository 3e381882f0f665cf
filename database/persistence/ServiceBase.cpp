#include "database/persistence/ServiceBase.h"

#include "database/persistence/ResultatsBase.h"

namespace Quorlin {

namespace {

// A default article may be neither deleted nor modified through a service.
void RefuserArticleParDefaut(TCustomXi* ATable) {
  auto* refus = Nouveau<TResultatBaseArticleParDefaut>();
  TRef<IErreur> garde(static_cast<IErreur*>(refus));
  refus->Xi = ATable;
  const std::unique_ptr<Exception> exception = refus->CreerException();
  exception->Relancer();
}

} // namespace

TServiceBase::TServiceBase(TListeProxiesServicesInvocables* AListeProxies, TBaseXi* ABaseXi)
    : TServiceInvocable(AListeProxies), FBaseXi(ABaseXi) {}

bool TServiceBase::VerifierSuppressionAutorisee(TCustomXi* ATable, uint32_t ANumero) {
  TCustomXi::VerifierArticleExiste(ATable, ANumero, false);
  if (!ATable->SuppressionAutorisee(ANumero)) RefuserArticleParDefaut(ATable);
  return true;
}

bool TServiceBase::VerifierModificationAutorisee(TCustomXi* ATable, uint32_t ANumero) {
  TCustomXi::VerifierArticleExiste(ATable, ANumero, false);
  if (!ATable->ModificationAutorisee(ANumero)) RefuserArticleParDefaut(ATable);
  return true;
}

TRef<ITransactionBase> TServiceBaseTransactionnel::DemarrerTransaction(bool ASimulation) {
  return FBaseXi->DemarrerTransaction(ASimulation);
}

TServiceBaseAvecSession::TServiceBaseAvecSession(TListeProxiesServicesInvocables* AListeProxies,
                                                 TBaseXiAvecSession* ABaseXi)
    : TServiceBaseTransactionnel(AListeProxies, ABaseXi), FBaseAvecSession(ABaseXi) {}

TRef<ISessionUtilisateur> TServiceBaseAvecSession::GetSession() { return FBaseAvecSession->GetSession(); }

bool TServiceBaseAvecSession::ADroit(const TGUID& ADroit) {
  TRef<ISessionUtilisateur> session = GetSession();
  return session && session->ConnaitExtension(ADroit);
}

void TServiceBaseAvecSession::VerifierDroit(bool AAccorde) { TBaseXiAvecSession::VerifierDroit(AAccorde); }

} // namespace Quorlin
