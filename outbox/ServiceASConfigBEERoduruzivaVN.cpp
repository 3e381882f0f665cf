#include "outbox/ServiceASConfigBEERoduruzivaVN.h"

#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

TServiceASConfigBEERoduruzivaVN::TServiceASConfigBEERoduruzivaVN(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IConfigurationArchivesBEE* AConfiguration, IAdministrationBaseBEE* AGestion)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FConfiguration(AConfiguration), FGestion(AGestion) {}

void TServiceASConfigBEERoduruzivaVN::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASConfigBEERoduruzivaVN>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TypeClientsAdministrationDistante, false).Get());
}

void TServiceASConfigBEERoduruzivaVN::VerifierDroitConfiguration() {
  VerifierDroit(GetExtensionSession<IDroitAdministrationServeur>()->PeutConfigurerBEE());
}

void TServiceASConfigBEERoduruzivaVN::SetEmplacementArchivesBEE(const String& AEmplacement) {
  VerifierDroitConfiguration();
  FConfiguration->SetCheminSauvegardesNetBase(AEmplacement);
}

String TServiceASConfigBEERoduruzivaVN::GetEmplacementArchivesBEE() {
  return FConfiguration->GetCheminSauvegardesNetBase();
}

void TServiceASConfigBEERoduruzivaVN::SetEmplacementMonofichierPrecedent(const String& AEmplacement) {
  VerifierDroitConfiguration();
  FGestion->SetCheminMonofichierPrecedent(AEmplacement);
}

String TServiceASConfigBEERoduruzivaVN::GetEmplacementMonofichierPrecedent() {
  return FGestion->GetCheminMonofichierPrecedent();
}

bool TServiceASConfigBEERoduruzivaVN::LaBEEEstVide() { return FGestion->LaBEEEstVide(); }

void TServiceASConfigBEERoduruzivaVN::InitialiserBEE(const String& AChemin) {
  // It deletes the sent mails: the same right as the settings.
  VerifierDroitConfiguration();
  FGestion->InitialiserBEE(AChemin);
}

} // namespace Quorlin
