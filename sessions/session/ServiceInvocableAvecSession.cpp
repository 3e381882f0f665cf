#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

TServiceInvocableAvecSession::TServiceInvocableAvecSession(TListeProxiesServicesInvocables* AListeProxies,
                                                           IAccesseurLectureSessionCourante* AAccesseurSessionCourante)
    : TServiceInvocable(AListeProxies), FAccesseurSessionCourante(AAccesseurSessionCourante) {}

TRef<ISessionUtilisateur> TServiceInvocableAvecSession::GetSession() {
  return FAccesseurSessionCourante ? FAccesseurSessionCourante->GetSessionCourante() : nullptr;
}

bool TServiceInvocableAvecSession::TryGetExtensionSession(const TGUID& AGuid, TRef<IInterface>& AExtension) {
  AExtension = nullptr;
  TRef<ISessionUtilisateur> session = GetSession();
  if (!session) return false;
  return session->TryGetExtension(AGuid, AExtension) && AExtension;
}

TRef<IInterface> TServiceInvocableAvecSession::GetExtensionSession(const TGUID& AGuid) {
  TRef<IInterface> extension;
  if (!TryGetExtensionSession(AGuid, extension)) LeverDroitsInsuffisants();
  return extension;
}

void TServiceInvocableAvecSession::VerifierDroit(bool AAccorde) {
  if (!AAccorde) LeverDroitsInsuffisants();
}

} // namespace Quorlin
