// Base of the remotely callable services that act for the calling session:
// the session current on the serving thread, its extensions (the rights are
// extensions stored under the GUID of their right interface) and the refusal
// of a missing right.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

struct IGestionSessionsUtilisateurs;
struct IInterlocuteur;

// The client kind of the remote administration's links (the consoles on the
// administration socket and on its TCP port): the services only they may
// call are offered to it alone.
inline constexpr uint32_t TypeClientsAdministrationDistante = 0x800;

class TServiceInvocableAvecSession : public TServiceInvocable {
  QL_CLASSE(TServiceInvocableAvecSession, TServiceInvocable)
public:
  TServiceInvocableAvecSession(TListeProxiesServicesInvocables* AListeProxies,
                               IAccesseurLectureSessionCourante* AAccesseurSessionCourante);

  // Nil when the thread serves no session.
  TRef<ISessionUtilisateur> GetSession();
  // False and nil without a session; the temporary extension before the
  // permanent one.  An invalid session raises "Session invalide".
  bool TryGetExtensionSession(const TGUID& AGuid, TRef<IInterface>& AExtension);
  // As above; a missing extension raises "Droits insuffisants".
  TRef<IInterface> GetExtensionSession(const TGUID& AGuid);
  // "Droits insuffisants" when not granted.
  static void VerifierDroit(bool AAccorde);
  // The peers that keep record bases of their own: data servers, secondary
  // servers and administration consoles.
  static bool GenreApplicationServeurOuConsole(uint8_t AGenreApplication);
  // The current session is the rich-client session of one of those peers;
  // "Droits insuffisants" otherwise.  Returns it.
  TRef<ISessionUtilisateur> VerifierSessionServeurOuConsole();
  // The same for the programs of the kinds AGenreAccepte accepts.
  TRef<ISessionUtilisateur> VerifierSessionClientExecutable(bool (*AGenreAccepte)(uint8_t AGenreApplication));
  // For the calls that travel without their session: the first active
  // session of AGenres (bit n for the TypeGenreSession of ordinal n) that
  // the caller of the call APair now runs opened through APair and that
  // passes ATest.  Nil outside a call, without a manager, or when none does.
  static TRef<ISessionUtilisateur> ChercherSessionAppelant(IInterlocuteur* APair,
                                                          IGestionSessionsUtilisateurs* ASessions, uint8_t AGenres,
                                                          bool (*ATest)(ISessionUtilisateur* ASession));

  // The same, typed by the right interface.
  template <class I> bool TryGetExtensionSession(TRef<I>& AExtension) {
    TRef<IInterface> extension;
    AExtension = nullptr;
    if (!TryGetExtensionSession(I::IID, extension)) return false;
    AExtension = Supports<I>(extension);
    return bool(AExtension);
  }
  template <class I> TRef<I> GetExtensionSession() {
    TRef<I> extension;
    if (!TryGetExtensionSession<I>(extension)) LeverDroitsInsuffisants();
    return extension;
  }

private:
  TRef<IAccesseurLectureSessionCourante> FAccesseurSessionCourante;
};

} // namespace Quorlin
