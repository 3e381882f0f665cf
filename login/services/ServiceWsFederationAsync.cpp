#include "login/services/ServiceWsFederationAsync.h"

#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "serialisation/SerialisateurParametreCallback.h"

namespace Quorlin {

namespace {
constexpr int32_t ServiceWsFederationAsync_OptionsCallback = 0x100;
}

TServiceWsFederationAsync::TServiceWsFederationAsync(TListeProxiesServicesInvocables* AListeProxies,
                                                     IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                     IGestionDelegationDAuthentification* AGestionDelegations,
                                                     IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), GestionDelegations(AGestionDelegations),
      FabriqueProxies(AFabriqueCallbacks) {}

void TServiceWsFederationAsync::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceWsFederationAsync>(0));
  TRef<TSerialisateurParametreCallback> callback = CreerSerialisateurCallback<ICallbackFederationMetadata>(
      FabriqueProxies.Get(), ServiceWsFederationAsync_OptionsCallback);
  info->GetMethodeParNom(u"GetFederationMetadata")
      ->DefinirSerialisateurParametre(u"ACallback", static_cast<ISerialisateurParametre*>(callback.Get()));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

void TServiceWsFederationAsync::GetFederationMetadata(const TGUID& AIdParametre,
                                                      ICallbackFederationMetadata* ACallback) {
  String metadata;
  try {
    metadata = GestionDelegations->GenererMetadata(AIdParametre);
  } catch (const Exception& e) {
    ACallback->SurException(e.Message());
    return;
  }
  ACallback->SurGenerationFederationMetadata(metadata);
}

} // namespace Quorlin
