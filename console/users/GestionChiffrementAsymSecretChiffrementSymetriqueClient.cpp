#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"

#include "security/ChiffreurAESSerialisable.h"
#include "serialisation/I_Interlocuteur.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"

#include <memory>

namespace Quorlin {

namespace {

void ViderChiffreurs(TypeTableauChiffreurs& AChiffreurs) {
  for (TRef<IChiffreur>& c : AChiffreurs) c = nullptr;
}

} // namespace

TGestionChiffrementAsymSecretChiffrementSymetriqueClient::TGestionChiffrementAsymSecretChiffrementSymetriqueClient(
    IFournisseurInterlocuteur* AFournisseurInterlocuteur, int32_t ARolesService)
    : FFournisseurInterlocuteur(AFournisseurInterlocuteur), FRolesService(ARolesService) {
  // The ciphers come back as objects of this class: it must be known by
  // name before the first answer is read.
  TChiffreurAESSerialisable::MetaInfoClasse();
}

TRef<IServiceChiffrementAsymSecretChiffrementSymetrique>
TGestionChiffrementAsymSecretChiffrementSymetriqueClient::Service() {
  if (!FFournisseurInterlocuteur) std::unique_ptr<Exception>(CreerExceptionInterlocuteurNonTrouve())->Relancer();
  TRef<IInterlocuteur> interlocuteur = FFournisseurInterlocuteur->GetInterlocuteur(FRolesService);
  return Supports<IServiceChiffrementAsymSecretChiffrementSymetrique>(
      interlocuteur->GetListeProxies()->GetServiceDeGuid(IServiceChiffrementAsymSecretChiffrementSymetrique::IID));
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::GetRotationClesSymetriques(bool& AActive,
                                                                                         int32_t& APeriode) {
  AActive = false;
  APeriode = 0;
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::GenererSecretChiffrementSymetrique(
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, TBytes& AEmpreinteSha1CertificatUtilise,
    TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient, TBytes& ABlocSAV) {
  AEmpreinteSha1CertificatUtilise.clear();
  ViderChiffreurs(AChiffreursSymetrique);
  ABlocClient.clear();
  ABlocSAV.clear();
  Service()->GenererSecretChiffrementSymetrique(ATailleCles, ATailleIV, AStrategieCertificatChiffrement,
                                                AEmpreinteSha1CertificatUtilise, AChiffreursSymetrique, ABlocClient,
                                                ABlocSAV);
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::DechiffrerBlocClient(
    int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu,
    TDateTime& ADateGenerationClesSym, TypeTableauChiffreurs& AChiffreursSymetrique) {
  AEmpreinteSha1CertificatLu.clear();
  ADateGenerationClesSym = TDateTime();
  ViderChiffreurs(AChiffreursSymetrique);
  Service()->DechiffrerBlocClient(AVersion, AEmpreinteSecret, AContenuChiffre, ATailleCles, ATailleIV,
                                  AEmpreinteSha1CertificatLu, ADateGenerationClesSym, AChiffreursSymetrique);
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::DechiffrerBlocSAV(
    int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeTableauChiffreurs& AChiffreursSymetrique) {
  ViderChiffreurs(AChiffreursSymetrique);
  Service()->DechiffrerBlocSAV(AVersion, AContenuChiffre, ATailleCles, ATailleIV, AChiffreursSymetrique);
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::ChiffrerBlocSAVDureeLimitee(
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TDateTime ADateFinValidite) {
  return Service()->ChiffrerBlocSAVDureeLimitee(AContenuChiffreClient, ATailleCles, ATailleIV, ADateFinValidite);
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::ChiffrerBlocClient(
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, const TBytes& AContenuChiffreClient,
    const TBytes&, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TBytes& AEmpreinteSha1CertificatUtilise) {
  // In and out: the caller's thumbprint is not sent, the controller gives
  // the one it used.
  AEmpreinteSha1CertificatUtilise.clear();
  return Service()->ChiffrerBlocClient(AStrategieCertificatChiffrement, AContenuChiffreClient, ATailleCles, ATailleIV,
                                       AEmpreinteSha1CertificatUtilise);
}

bool TGestionChiffrementAsymSecretChiffrementSymetriqueClient::StrategieNecessiteRechiffrement(
    const TBytes& AEmpreinteSha1CertificatActuelle, TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) {
  return Service()->StrategieNecessiteRechiffrement(AEmpreinteSha1CertificatActuelle, AStrategieCertificatChiffrement);
}

bool TGestionChiffrementAsymSecretChiffrementSymetriqueClient::EstDansUnContexteEmploye() {
  Service();
  return false;
}

TCallbackFinFabricationFluxNetBase::TCallbackFinFabricationFluxNetBase(IInterlocuteur* AInterlocuteur)
    : FInterlocuteur(AInterlocuteur) {}

void TCallbackFinFabricationFluxNetBase::SurFinTraitementServeur() {
  if (FInterlocuteur) FInterlocuteur->ViderNotificationsEnAttente();
}

} // namespace Quorlin
