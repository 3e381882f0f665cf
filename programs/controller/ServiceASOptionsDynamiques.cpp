#include "programs/controller/ServiceASOptionsDynamiques.h"

#include "serialisation/InfoServiceInvocableAuto.h"

namespace Quorlin {

void TServiceASOptionsDynamiquesControleur::DeclarerProxies() {
  AjouterProxy(ProxyGenerique(TRef<TInfoServiceInvocableAuto>(
                                  NouvelleInfoServiceInvocable<IServiceASOptionsDynamiquesServeur>(0))
                                  .Get(),
                              TousLesTypesDeClient, false)
                   .Get());
}

TRef<IServiceASOptionsDynamiquesServeur> TServiceASOptionsDynamiquesControleur::ServicePourAppelant() {
  // Without a session the service refuses.
  return TRef<IServiceASOptionsDynamiquesServeur>(Nouveau<TServiceASOptionsDynamiquesServeur>(GetSession().Get()));
}

String TServiceASOptionsDynamiquesControleur::GetOptionsDynamiques() {
  return ServicePourAppelant()->GetOptionsDynamiques();
}

void TServiceASOptionsDynamiquesControleur::SetOptionsDynamiques(const String& ADocument,
                                                                 const std::vector<String>& AGroupesASauver,
                                                                 const std::vector<String>& AGroupesAReinitialiser) {
  ServicePourAppelant()->SetOptionsDynamiques(ADocument, AGroupesASauver, AGroupesAReinitialiser);
}

} // namespace Quorlin
