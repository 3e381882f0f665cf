/*
 * Gives a service the session behind the current call and turns a missing session, extension or
 * right into the refusal raised by LeverDroitsInsuffisants. Most lookups start from GetSession,
 * which asks the accessor received at construction. ChercherSessionAppelant is static and searches
 * the sessions of a manager by the identifier of the calling peer instead.
 */
#include "sessions/session/ServiceInvocableAvecSession.h"

#include "common/foundation/InformationApplication.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "serialisation/I_Interlocuteur.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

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
  // Both tests count: an answer of true with a nil extension is taken as a missing one, so
  // GetExtensionSession has something to return whenever it does not raise.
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

bool TServiceInvocableAvecSession::GenreApplicationServeurOuConsole(uint8_t AGenreApplication) {
  using enum TypeGenreApplicationQuorlin;
  // The kind arrives as a raw byte, hence the casts; a byte that matches no listed kind gives
  // false.
  for (TypeGenreApplicationQuorlin genre : {GAQ_ServeurDonnees, GAQ_Relais, GAQ_AdminRoduruziva})
    if (AGenreApplication == static_cast<uint8_t>(genre)) return true;
  return false;
}

TRef<ISessionUtilisateur> TServiceInvocableAvecSession::VerifierSessionServeurOuConsole() {
  return VerifierSessionClientExecutable(&GenreApplicationServeurOuConsole);
}

TRef<ISessionUtilisateur> TServiceInvocableAvecSession::VerifierSessionClientExecutable(
    bool (*AGenreAccepte)(uint8_t AGenreApplication)) {
  TRef<ISessionUtilisateur> session = GetSession();
  // The nil test comes first, and the lines below use session unchecked: they rely on
  // LeverDroitsInsuffisants raising.
  if (!session || session->GetGenreSession() != TypeGenreSession::gsClientExecutable) LeverDroitsInsuffisants();
  TGUID guid;
  TRef<IInterface> informations;
  session->GetInformationsSession(guid, informations);
  TRef<IInformationsSessionClientExecutable> client = Supports<IInformationsSessionClientExecutable>(informations);
  // Information that does not support the interface ends in the refusal before GetGenreApplication
  // is called. AGenreAccepte must not be null.
  VerifierDroit(client && AGenreAccepte(client->GetGenreApplication()));
  return session;
}

TRef<ISessionUtilisateur> TServiceInvocableAvecSession::ChercherSessionAppelant(
    IInterlocuteur* APair, IGestionSessionsUtilisateurs* ASessions, uint8_t AGenres,
    bool (*ATest)(ISessionUtilisateur* ASession)) {
  // The peer names the caller of the call it runs, as its channel gave it:
  // the caller cannot claim another peer's session.
  const TGUID appelant = APair ? APair->GetIdInterlocuteurImage() : TGUID();
  // An empty identifier stops here; otherwise it would equal that of a session which has none.
  if (!ASessions || appelant.EstVide()) return nullptr;
  // ATest runs last, so it sees only valid sessions of this caller.
  for (const TRef<ISessionUtilisateur>& session : ASessions->GetSessions(AGenres))
    if (session->EstValide() && session->GetIdInterlocuteur() == appelant && ATest(session.Get())) return session;
  return nullptr;
}

} // namespace Quorlin
