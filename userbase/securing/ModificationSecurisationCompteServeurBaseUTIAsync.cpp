#include "userbase/securing/ModificationSecurisationCompteServeurBaseUTIAsync.h"

#include "serialisation/ProxyServiceInvocable.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "sessions/securing/I_ServiceSecurisationCompteBU.h"

namespace Quorlin {

TModificationSecurisationCompteServeurBaseUTIAsync::TModificationSecurisationCompteServeurBaseUTIAsync(
    IGestionBaseUtilisateurs* AGestionBaseUTI)
    : FGestionBaseUTI(AGestionBaseUTI) {}

TRef<IServiceSecurisationCompteBU> TModificationSecurisationCompteServeurBaseUTIAsync::Service() {
  TRef<IServiceSecurisationCompteBU> service =
      Supports<IServiceSecurisationCompteBU>(FGestionBaseUTI->BaseXiUTI()->GetService(IServiceSecurisationCompteBU::IID));
  if (!service)
    throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S), {IServiceSecurisationCompteBU::IID.EnChaine()});
  return service;
}

void TModificationSecurisationCompteServeurBaseUTIAsync::EnregistrerChoixUtilisateur(
    ICallbackStatutOperation* ACallback, const TypeInfosSecurisationCompte& AInfosSecurisationCompte) {
  Service()->EnregistrerChoixUtilisateur(ACallback, AInfosSecurisationCompte);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::SupprimerSourceConnexionConnue(
    ICallbackStatutOperation* ACallback, uint32_t ANumeroSourceConnexion) {
  Service()->SupprimerSourceConnexionConnue(ACallback, ANumeroSourceConnexion);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::AffecterMotDePassePersonnalise(
    ICallbackStatutOperation* ACallback, const TypeMotDePasseOffusque& AMotDePasse) {
  Service()->AffecterMotDePassePersonnalise(ACallback, AMotDePasse);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::ModifierLogin(ICallbackStatutOperation* ACallback,
                                                                       const TypeLoginOffusque& ALogin) {
  Service()->ModifierLogin(ACallback, ALogin);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::RenommerSourceConnexionConnue(
    ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
    const TypeChaineChiffree& AIdentifiantSysteme, const TypeChaineChiffree& ALibelleSaisi) {
  Service()->RenommerSourceConnexionConnue(ACallback, AGenreSource, AIdentifiantSysteme, ALibelleSaisi);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::MettreAJourDateDerniereConnexion(
    uint32_t ANumeroSourceConnexion) {
  Service()->MettreAJourDateDerniereConnexion(ANumeroSourceConnexion);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::CreerNotificationApplicative(const String& ATitre,
                                                                                      const String& AMessage,
                                                                                      bool AAnalyseSecurite) {
  Service()->CreerNotificationApplicative(ATitre, AMessage, AAnalyseSecurite);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::DemanderReinitialisationCodePIN() {
  Service()->DemanderReinitialisationCodePIN();
}

void TModificationSecurisationCompteServeurBaseUTIAsync::VerifierCodeReinitialisationPIN(
    const TypeMotDePasseOffusque& ACodeReinit, ICallbackVerifierCodeReinitialisationPIN* ACallback) {
  Service()->VerifierCodeReinitialisationPIN(ACodeReinit, ACallback);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::ModificationMotDePassePINSurDemandeSAV(
    bool AChangementMotDePasse, ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial, bool AChangementCodePIN,
    ICallbackSetCodePINInitial* ACallbackSetCodePINInitial, bool ASuppressionSourcesConnexion,
    ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion, ICallbackStatutOperation* ACallbackAttente) {
  Service()->ModificationMotDePassePINSurDemandeSAV(AChangementMotDePasse, ACallbackSetMotDePasseInitial,
                                                    AChangementCodePIN, ACallbackSetCodePINInitial,
                                                    ASuppressionSourcesConnexion, ACallbackSuppressionSourcesConnexion,
                                                    ACallbackAttente);
}

void TModificationSecurisationCompteServeurBaseUTIAsync::AffecterDatePremierSignalementMDPExpire() {
  Service()->AffecterDatePremierSignalementMDPExpire();
}

} // namespace Quorlin
