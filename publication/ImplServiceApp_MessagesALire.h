// The messages-to-read service over the controller's mailbox.  A user's
// messages are handed only to that user's own session, to a data or
// secondary server (which relays them to its users) and to the controller's
// own session.
#pragma once

#include "operations/notifications/ServiceApp_MessagesALire.h"
#include "platform/rtl/ChaineRessource.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

struct IAdminJournalEvenement;
struct IRoduruzivaEtatApplication;

QL_RESSOURCE(ImplServiceApp_MessagesALire, RS_MessageRefuse_SDD,
             u"Message \"%s\" refusé pour l'utilisateur %d/%d : la session appelante n'est pas la sienne")

class TServiceMessagesALire : public TImplemente<TServiceInvocableAvecSession, IServiceMessagesALire> {
  QL_CLASSE(TServiceMessagesALire, TServiceInvocableAvecSession)
public:
  // AEtatApplication may be nil: nothing is kept then.  AJournal (may be
  // nil) receives the messages refused to a caller.
  TServiceMessagesALire(TListeProxiesServicesInvocables* AListeProxies,
                        IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                        IRoduruzivaEtatApplication* AEtatApplication, IAdminJournalEvenement* AJournal = nullptr);

  // "Droits insuffisants" for another caller; the mailbox's errors reach
  // the caller.
  TRef<IResultat> GetMessages(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                              std::span<const String> AContextes,
                              TListeMessagesParDestinataire*& AListeMessages) override;
  // Swallows everything; another caller's message is dropped and journalled.
  void AjouterMessage(const String& AContexte, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                      IResultat* AMessage) override;

protected:
  void DeclarerProxies() override;

private:
  // The current session is the recipient's own, a data or secondary
  // server's, or the application's.
  bool SessionAutorisee(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur);

  TRef<IRoduruzivaEtatApplication> FEtatApplication;
  TRef<IAdminJournalEvenement> FJournal;
};

} // namespace Quorlin
