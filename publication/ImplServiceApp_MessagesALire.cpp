/*
 * Gives remote callers access to the controller's mailbox, filtered by the session that makes the
 * call. Both operations pass through SessionAutorisee before touching the mailbox, but they treat
 * a refusal differently: GetMessages raises an error, while AjouterMessage drops the message and
 * returns normally. The mailbox and the journal are both optional.
 */
#include "publication/ImplServiceApp_MessagesALire.h"

#include "common/foundation/InformationApplication.h"
#include "communication/I_AdminJournalEvenement.h"
#include "operations/messages/RoduruzivaEtatApplication.h"
#include "platform/rtl/Format.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/session/SessionServeurInstallation.h"

namespace Quorlin {

TServiceMessagesALire::TServiceMessagesALire(TListeProxiesServicesInvocables* AListeProxies,
                                             IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                             IRoduruzivaEtatApplication* AEtatApplication,
                                             IAdminJournalEvenement* AJournal)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FEtatApplication(AEtatApplication), FJournal(AJournal) {}

void TServiceMessagesALire::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceMessagesALire>(0));
  // The proxy is declared for every client type, so the choice of who may use a mailbox rests on
  // the check made within each call.
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

// Grants access on the first rule that matches, from the application's own session to the
// recipient's and then to an installation server's. A missing or invalid session is refused before
// its details are read.
bool TServiceMessagesALire::SessionAutorisee(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  TRef<ISessionUtilisateur> session = GetSession();
  if (!session || !session->EstValide()) return false;
  if (session->GetGenreSession() == TypeGenreSession::gsApplicative) return true;
  const TypeInfosQuiSession qui = session->GetInfosQui();
  // Kind and identifier must both match, since the same number under another kind designates
  // another user.
  if (qui.GenreUtilisateur == AGenreUtilisateur && qui.IdentUtilisateur == AIdentUtilisateur) return true;
  return EstSessionServeurInstallation(session.Get());
}

TRef<IResultat> TServiceMessagesALire::GetMessages(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                   std::span<const String> AContextes,
                                                   TListeMessagesParDestinataire*& AListeMessages) {
  // Cleared before the rights check, so the caller finds null in every case that yields no list,
  // including a thrown refusal.
  AListeMessages = nullptr;
  VerifierDroit(SessionAutorisee(AGenreUtilisateur, AIdentUtilisateur));
  // No mailbox looks the same to the caller as a mailbox that returns no list: a null result and a
  // null list.
  if (!FEtatApplication) return nullptr;
  TRef<TListeMessagesParDestinataire> messages =
      FEtatApplication->GetMessages(AContextes, AGenreUtilisateur, AIdentUtilisateur);
  if (!messages) return nullptr;
  // The call frees what it hands back: a list of its own.
  auto* liste = Nouveau<TListeMessagesParDestinataire>(false);
  liste->AffecterMessages(messages->GetMessages());
  AListeMessages = liste;
  return nullptr;
}

void TServiceMessagesALire::AjouterMessage(const String& AContexte, uint8_t AGenreUtilisateur,
                                           uint32_t AIdentUtilisateur, IResultat* AMessage) {
  // The block also covers the session check and the journal entry, so an error in either is
  // swallowed like one from the mailbox.
  try {
    if (!SessionAutorisee(AGenreUtilisateur, AIdentUtilisateur)) {
      // The journal only records the refusal; the message is dropped with or without one.
      if (FJournal)
        FJournal->AjouterEvenement({u"SECURITE"}, 1,
                                   Format(Res(RS_MessageRefuse_SDD),
                                          {AContexte, int32_t(AGenreUtilisateur), int64_t(AIdentUtilisateur)}));
      return;
    }
    if (FEtatApplication) FEtatApplication->AjouterMessage(AContexte, AGenreUtilisateur, AIdentUtilisateur, AMessage);
  } catch (...) {
    // The caller never sees a failure.
  }
}

} // namespace Quorlin
