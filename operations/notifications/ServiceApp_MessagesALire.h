// The service through which the suite's programs fetch the messages waiting
// for a user and leave messages for a user.
#pragma once

#include "operations/messages/ListeMessagesParDestinataire.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <span>

namespace Quorlin {

struct IServiceMessagesALire : IInterface {
  QL_INTERFACE(IServiceMessagesALire, IInterface, "{8DA8F28B-94E7-4EF8-B2A5-5D2520CB9059}")
  // The recipient's messages of those contexts, taken out of the store (nil
  // when there is nothing); the result is always nil.
  virtual TRef<IResultat> GetMessages(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                      std::span<const String> AContextes,
                                      TListeMessagesParDestinataire*& AListeMessages) = 0;
  // Never fails to its caller.
  virtual void AjouterMessage(const String& AContexte, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                              IResultat* AMessage) = 0;
};
QL_SERVICE_INVOCABLE(IServiceMessagesALire,
  (GetMessages, AGenreUtilisateur, AIdentUtilisateur, AContextes, QL_OUT(AListeMessages)),
  (AjouterMessage, AContexte, AGenreUtilisateur, AIdentUtilisateur, AMessage))

} // namespace Quorlin
