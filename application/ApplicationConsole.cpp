#include "application/ApplicationConsole.h"

#include "common/foundation/ServiceQuorlin.h"

#include <cstdio>

namespace Quorlin {

TAttenteApplicationConsole::~TAttenteApplicationConsole() {
  TServicesApplication::Arreter(TypeDeclenchementServiceQuorlin::dsiIdle);
}

void TApplicationQuorlinConsole::Initialiser() {
  TApplicationQuorlin::Initialiser();
  TRef<IAttente> attente(Nouveau<TAttenteApplicationConsole>());
  AjouterExtension(IAttente::IID, attente.Get());
}

void TApplicationQuorlinConsole::Finaliser() {
  SupprimerExtension(IAttente::IID);
  TApplicationQuorlin::Finaliser();
}

void TApplicationQuorlinConsole::SignalerEchec(const char16_t* ADebut, StringView AClasse, const String& AMessage,
                                               int32_t ACode) {
  FCodeSortie = ACode;
  if (AMessage.empty()) return;
  const std::string ligne = U8(String(ADebut) + String(AClasse) + u"] " + AMessage) + "\n";
  std::fwrite(ligne.data(), 1, ligne.size(), stdout);
  std::fflush(stdout);
}

void TApplicationQuorlinConsole::SignalerEchecInitialisation(StringView AClasse, const String& AMessage) {
  SignalerEchec(u"Échec à l'initialisation - [", AClasse, AMessage, 1);
}

void TApplicationQuorlinConsole::SignalerEchecExecution(StringView AClasse, const String& AMessage) {
  SignalerEchec(u"Échec - [", AClasse, AMessage, 2);
}

void TApplicationQuorlinConsole::SignalerEchecFinalisation(StringView AClasse, const String& AMessage) {
  SignalerEchec(u"Échec à la finalisation - [", AClasse, AMessage, 3);
}

TApplicationMinAffichageMessage::TApplicationMinAffichageMessage(const String& AMessage, const String& ATitre)
    : TApplicationQuorlin(nullptr, nullptr, false), FMessage(AMessage),
      FTitre(ATitre.empty() ? Res(ApplicationConsole_RS_LancementImpossible) : ATitre) {}

void TApplicationMinAffichageMessage::Afficher(const String& ATexte) {
  const std::string ligne = U8(FTitre + u" : " + ATexte) + "\n";
  std::fwrite(ligne.data(), 1, ligne.size(), stderr);
  std::fflush(stderr);
}

void TApplicationMinAffichageMessage::Lancer() {
  Afficher(FMessage);
  FCodeSortie = 1;
}

void TApplicationMinAffichageMessage::SignalerEchecInitialisation(StringView, const String& AMessage) {
  Afficher(AMessage);
  FCodeSortie = 1;
}

void TApplicationMinAffichageMessage::SignalerEchecFinalisation(StringView, const String& AMessage) {
  Afficher(AMessage);
  FCodeSortie = 1;
}

} // namespace Quorlin
