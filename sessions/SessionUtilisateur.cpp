#include "sessions/SessionUtilisateur.h"

#include "foundation/DictionnaireExtensions.h"

namespace Quorlin {

TSessionUtilisateur::TSessionUtilisateur(TypeGenreSession AGenreSession, const TGUID& AIdSession,
                                         const TGUID& AIdInterlocuteur, TQui* AQui,
                                         const TypeInfosQuiSession& AInfosQui)
    : FGenreSession(AGenreSession), FIdSession(AIdSession), FIdInterlocuteur(AIdInterlocuteur),
      FExtensions(std::make_unique<TDictionnaireExtensions>()),
      FExtensionsTemporaires(std::make_unique<TDictionnaireExtensions>()), FQui(AQui), FInfosQui(AInfosQui) {}

TSessionUtilisateur::~TSessionUtilisateur() {
  FExtensionsTemporaires->Vider();
  FExtensions->Vider();
}

void TSessionUtilisateur::VerifierValide() const {
  if (FEtat == EtatSession::Invalide) throw Exception(Res(RS_SessionInvalide));
}

void TSessionUtilisateur::ViderCaches() {
  if (FQui) FQui->ViderCache();
}

void TSessionUtilisateur::Invalider() {
  ViderCaches();
  FEtat = EtatSession::Invalide;
}

TypeGenreSession TSessionUtilisateur::GetGenreSession() {
  VerifierValide();
  return FGenreSession;
}

TGUID TSessionUtilisateur::GetIdInterlocuteur() {
  VerifierValide();
  return FIdInterlocuteur;
}

TQui* TSessionUtilisateur::GetQui() {
  VerifierValide();
  return FQui.get();
}

void TSessionUtilisateur::AjouterExtension(const TGUID& AGuid, IInterface* AExtension) {
  VerifierValide();
  FExtensions->AjouterExtension(AGuid, AExtension);
}

void TSessionUtilisateur::AjouterExtensionTemporaire(const TGUID& AGuid, IInterface* AExtension) {
  VerifierValide();
  FExtensionsTemporaires->AjouterExtension(AGuid, AExtension);
}

void TSessionUtilisateur::RetirerExtensionTemporaire(const TGUID& AGuid) {
  VerifierValide();
  FExtensionsTemporaires->SupprimerExtension(AGuid);
}

TDictionnaireExtensions* TSessionUtilisateur::Extensions() {
  VerifierValide();
  return FExtensions.get();
}

TypeInfosQuiSession TSessionUtilisateur::GetInfosQui() {
  VerifierValide();
  return FInfosQui;
}

bool TSessionUtilisateur::ConnaitExtension(const TGUID& AGuid) {
  VerifierValide();
  return FExtensionsTemporaires->Connait(AGuid) || FExtensions->Connait(AGuid);
}

bool TSessionUtilisateur::TryGetExtension(const TGUID& AGuid, TRef<IInterface>& AExtension) {
  VerifierValide();
  AExtension = nullptr;
  return FExtensionsTemporaires->TryGetNonType(AGuid, AExtension) || FExtensions->TryGetNonType(AGuid, AExtension);
}

} // namespace Quorlin
