#include "operations/messages/ListeMessagesAEnvoyer.h"

#include <algorithm>

namespace Quorlin {

namespace DetailListeMessagesAEnvoyer {

constexpr char16_t KNoeudMessages[] = u"MESSAGES";
constexpr char16_t KNoeudMessage[] = u"MESSAGE";
constexpr char16_t KNoeudCle[] = u"CLE";
constexpr char16_t KNoeudListe[] = u"LISTE";

String CleMessages(const String& AContexte, const String& ADestinataire) { return AContexte + u"|" + ADestinataire; }

TNoeudXml ElementFils(const TNoeudXml& AParent, StringView ANom) {
  for (const TNoeudXml& n : AParent.Fils())
    if (n.Genre() == TypeNoeudXml::nxElement && n.Nom() == ANom) return n;
  return TNoeudXml();
}

TNoeudXml AjouterElementTexte(TNoeudXml AParent, StringView ANom, StringView ATexte) {
  TNoeudXml e = AParent.AjouterFils(AParent.Document().CreerElement(ANom));
  if (!ATexte.empty()) e.AjouterFils(AParent.Document().CreerTexte(ATexte));
  return e;
}

} // namespace DetailListeMessagesAEnvoyer

using namespace DetailListeMessagesAEnvoyer;

TListeMessagesAEnvoyer::TListeMessagesAEnvoyer() { TListeMessagesParDestinataire::DeclarerClassesMessages(); }

std::vector<TListeMessagesAEnvoyer::TEntree>::iterator TListeMessagesAEnvoyer::Chercher(const String& ACle) {
  return std::find_if(FListeMessages.begin(), FListeMessages.end(), [&](const TEntree& e) { return e.first == ACle; });
}

void TListeMessagesAEnvoyer::InitialiserPersistance(const TNoeudXml& ARacinePersistance) {
  FRacinePersistance = ARacinePersistance;
  if (!FRacinePersistance) return;
  const TNoeudXml messages = ElementFils(FRacinePersistance, KNoeudMessages);
  if (!messages) return;
  for (const TNoeudXml& message : messages.Fils()) {
    if (message.Genre() != TypeNoeudXml::nxElement || message.Nom() != KNoeudMessage) continue;
    const TNoeudXml noeudCle = ElementFils(message, KNoeudCle);
    if (!noeudCle) continue;
    const String cle = noeudCle.Texte();
    if (cle.empty()) throw ExceptionListeMessagesAEnvoyer(Res(RS_CleNonRenseignee));
    const TNoeudXml noeudListe = ElementFils(message, KNoeudListe);
    if (!noeudListe) throw ExceptionListeMessagesAEnvoyer(Res(RS_NoeudManquant_S), {String(KNoeudListe)});
    if (Chercher(cle) != FListeMessages.end())
      throw ExceptionListeMessagesAEnvoyer(Res(RS_DoubleDeserialisationMessages));
    TRef<TListeMessagesParDestinataire> liste = Nouveau<TListeMessagesParDestinataire>();
    liste->DepuisTexte(noeudListe.Texte());
    FListeMessages.emplace_back(cle, std::move(liste));
  }
}

void TListeMessagesAEnvoyer::AjouterMessage(const String& AContexte, const String& ADestinataire,
                                            IResultat* AMessage) {
  const TRef<IResultat> garde(AMessage);  // a message handed over fresh lives on in the list
  const String cle = CleMessages(AContexte, ADestinataire);
  auto it = Chercher(cle);
  if (it != FListeMessages.end()) {
    // Judged on class and content: distinct messages whose texts are both
    // empty are both kept.
    const String texte = MessageEnTexte(AMessage);
    for (const TRef<IResultat>& m : it->second->GetMessages())
      if (MessageEnTexte(m.Get()) == texte) return;
  } else {
    FListeMessages.emplace_back(cle, Nouveau<TListeMessagesParDestinataire>());
    it = std::prev(FListeMessages.end());
  }
  it->second->Ajouter(AMessage);
  Sauver();
}

TRef<TListeMessagesParDestinataire> TListeMessagesAEnvoyer::GetMessages(std::span<const String> AContextes,
                                                                         const String& ADestinataire) {
  TRef<TListeMessagesParDestinataire> resultat;
  for (const String& contexte : AContextes) {
    auto it = Chercher(CleMessages(contexte, ADestinataire));
    if (it == FListeMessages.end()) continue;
    if (!resultat)
      resultat = it->second->Cloner();
    else
      resultat->AjouterListe(*it->second);
    FListeMessages.erase(it);
  }
  Sauver();
  return resultat;
}

void TListeMessagesAEnvoyer::Sauver() {
  if (!FRacinePersistance) return;
  if (TNoeudXml ancien = ElementFils(FRacinePersistance, KNoeudMessages)) FRacinePersistance.RetirerFils(ancien);
  TNoeudXml messages;
  for (TEntree& e : FListeMessages) {
    if (!messages) messages = AjouterElementTexte(FRacinePersistance, KNoeudMessages, u"");
    TNoeudXml message = AjouterElementTexte(messages, KNoeudMessage, u"");
    AjouterElementTexte(message, KNoeudCle, e.first);
    AjouterElementTexte(message, KNoeudListe, e.second->EnTexte());
  }
}

} // namespace Quorlin
