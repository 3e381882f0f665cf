/*
 * Links a base to the user sessions through two optional collaborators, an accessor that reads the
 * current session and a notifier that broadcasts to the session managers. Loading and the
 * impersonation calls go out through Diffuseur, while GetQui goes through GetSession. Without the
 * collaborator concerned, calls do nothing or answer nil or a default value.
 */
#include "database/bases/BaseXiAvecSession.h"

namespace Quorlin {

TBaseXiAvecSession::TBaseXiAvecSession(int32_t AGenreBase, IAccesseurLectureSessionCourante* AAccesSession,
                                       INotifieurEventImpactantSession* ANotifieurSessions)
    : TBaseXi(AGenreBase), FNotifieurSessions(ANotifieurSessions), FAccesSession(AAccesSession) {}

TBaseXiAvecSession::~TBaseXiAvecSession() = default;

// Nil when there is no notifier or it gives no invoker, so callers test the result before
// broadcasting.
TRef<INotifImpactSessionsUtilisateur> TBaseXiAvecSession::Diffuseur() const {
  if (!FNotifieurSessions) return nullptr;
  TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> invocateur = FNotifieurSessions->GetInvocateurMultiple();
  return invocateur ? invocateur->Invocateur() : nullptr;
}

void TBaseXiAvecSession::DefinirBaseChargee(bool ABool) {
  // The base class records the state before the broadcast goes out; unloading is not broadcast.
  TBaseXi::DefinirBaseChargee(ABool);
  if (!ABool) return;
  if (TRef<INotifImpactSessionsUtilisateur> diffuseur = Diffuseur())
    diffuseur->SurEvenementImpactantSessions(TypeEventImpactantSession::EIS_ChargementBase);
}

TRef<ISessionUtilisateur> TBaseXiAvecSession::GetSession() const {
  return FAccesSession ? FAccesSession->GetSessionCourante() : nullptr;
}

TQui* TBaseXiAvecSession::GetQui() const {
  TRef<ISessionUtilisateur> session = GetSession();
  // The session owns the identity, so the raw pointer must not outlive it.
  return session ? session->GetQui() : nullptr;
}

TypeContexteImpersonnalisation TBaseXiAvecSession::EntrerSectionImpersonnalisationEnTantQueApp() {
  TypeContexteImpersonnalisation contexte;
  if (TRef<INotifImpactSessionsUtilisateur> diffuseur = Diffuseur())
    diffuseur->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
  return contexte;
}

void TBaseXiAvecSession::SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) {
  if (TRef<INotifImpactSessionsUtilisateur> diffuseur = Diffuseur()) diffuseur->SortirSectionImpersonnalisation(AContexte);
}

void TBaseXiAvecSession::VerifierDroit(bool AAutorise) {
  if (!AAutorise) LeverDroitsInsuffisants();
}

} // namespace Quorlin
