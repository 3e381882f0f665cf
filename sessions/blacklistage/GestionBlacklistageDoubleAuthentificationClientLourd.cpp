/*
 * Sends the result of a PIN check or a PIN reset-code check along two paths, the event subscribers
 * first, then the gateway's callback. Both methods work alike and differ only in the event type
 * and the callback operation; the channel and interlocutor they send are those given at
 * construction.
 */
#include "sessions/blacklistage/GestionBlacklistageDoubleAuthentificationClientLourd.h"

namespace Quorlin {

TGestionBlacklistageDoubleAuthentificationClientLourd::TGestionBlacklistageDoubleAuthentificationClientLourd(
    TGestionnaireInvocateursMultiples* AGestionnaireInvocateurs, const String& ANomCanal,
    const TGUID& AIdInterlocuteur, TRef<ICallbackPasserelleLoginPIN> APasserelle)
    : FGestionnaireInvocateurs(AGestionnaireInvocateurs),
      FNomCanal(ANomCanal),
      FIdInterlocuteur(AIdInterlocuteur),
      FPasserelle(std::move(APasserelle)) {}

void TGestionBlacklistageDoubleAuthentificationClientLourd::SignalerVerificationCodePIN(bool ASucces) {
  // The third argument is true when no gateway is held, that is, for a client connected directly.
  FGestionnaireInvocateurs->GetInvocateur<TEvenementVerificationCodePIN>()->Invocateur()(
      FNomCanal, FIdInterlocuteur, !FPasserelle, ASucces);
  // An exception leaving the subscribers' call above would skip this one.
  if (FPasserelle) FPasserelle->SignalerVerificationCodePIN(FNomCanal, FIdInterlocuteur, ASucces);
}

void TGestionBlacklistageDoubleAuthentificationClientLourd::SignalerVerificationCodeReinitPIN(bool ASucces) {
  FGestionnaireInvocateurs->GetInvocateur<TEvenementVerificationCodeReinitPIN>()->Invocateur()(
      FNomCanal, FIdInterlocuteur, !FPasserelle, ASucces);
  if (FPasserelle) FPasserelle->SignalerVerificationCodeReinitPIN(FNomCanal, FIdInterlocuteur, ASucces);
}

} // namespace Quorlin
