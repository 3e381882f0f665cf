#include "console/support/FrameConfigMajAS.h"

#include "console/core/GestionServeurAdministre.h"
#include "console/support/ImplClientSvcMajGraphique.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

TFrameConfigMajAS::TFrameConfigMajAS(TComponent* AOwner, TGestionServeurAdministre* AServeur)
    : THerite(AOwner), FServeur(AServeur) {
  FServiceDuPoste = false;
  FServiceSurCePoste = AServeur->EstLocal();
  Actualiser();
  FServeur->AjouterActualisable(this, false);
  FInscrit = true;
  SetAlign(alClient);
  TRef<TClientSvcMajGraphique> client(
      Nouveau<TClientSvcMajGraphique>(static_cast<IClientBasNiveauSvcMaj*>(this)));
  Initialiser(client.Get());
}

TFrameConfigMajAS::~TFrameConfigMajAS() {
  if (FInscrit) FServeur->RetirerActualisable(this, false);
}

void TFrameConfigMajAS::Actualiser() {
  FService = Supports<IServiceASConfigMaj>(FServeur->GetServiceDeGuid(IServiceASConfigMaj::IID));
  FService->GetInformations(FParam, FConnecte, FMeilleureVersion);
}

TRef<IInformationApplication> TFrameConfigMajAS::GetInformationApplication() {
  return TRef<IInformationApplication>(FServeur->InformationApplication());
}

void TFrameConfigMajAS::SetParam(const TypeParamClientSvcMaj& AParam) {
  FService->SetParam(AParam);
  FParam = AParam;
}

void TFrameConfigMajAS::SetMeilleureVersion(const TypeVersion& AVersion) {
  FService->SetMeilleureVersion(AVersion);
  FMeilleureVersion = AVersion;
}

TControl* TInstanciateurConfigMajAS::CreerFrame(TComponent* AOwner) {
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(Entite);
  if (!serveur) throw EInvalidCast(u"La page de mise à jour n'appartient pas à un serveur administré");
  return Nouveau<TFrameConfigMajAS>(AOwner, serveur);
}

} // namespace Quorlin
