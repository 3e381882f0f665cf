// The messages kept for users, per context and recipient, until the
// recipient fetches them; saved as "MESSAGES" under a node of the owner's
// settings document (the owner writes the file).
#pragma once

#include "operations/messages/ListeMessagesParDestinataire.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/xml/DomXml.h"

#include <span>
#include <utility>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ListeMessagesAEnvoyer, RS_CleNonRenseignee, u"Clé non renseignée")
QL_RESSOURCE(ListeMessagesAEnvoyer, RS_NoeudManquant_S, u"Noeud manquant :%s")
QL_RESSOURCE(ListeMessagesAEnvoyer, RS_DoubleDeserialisationMessages,
             u"Double désérialisation des messages d'une même clé")

QL_EXCEPTION(ExceptionListeMessagesAEnvoyer, Exception)

class TListeMessagesAEnvoyer {
public:
  TListeMessagesAEnvoyer();

  // Keeps the node and loads every stored message under it.  Loading errors
  // propagate; the keys loaded before them stay.
  void InitialiserPersistance(const TNoeudXml& ARacinePersistance);
  // Kept unless the recipient already waits for the same message (same class
  // and content) in that context; saved when kept.
  void AjouterMessage(const String& AContexte, const String& ADestinataire, IResultat* AMessage);
  // The recipient's messages of the contexts, in their order, taken out of
  // the store; nil when none.  Saves in every case.
  TRef<TListeMessagesParDestinataire> GetMessages(std::span<const String> AContextes, const String& ADestinataire);

  size_t NbCles() const { return FListeMessages.size(); }

private:
  using TEntree = std::pair<String, TRef<TListeMessagesParDestinataire>>;
  std::vector<TEntree>::iterator Chercher(const String& ACle);
  void Sauver();

  std::vector<TEntree> FListeMessages;  // in the order keys were made
  TNoeudXml FRacinePersistance;
};

} // namespace Quorlin
