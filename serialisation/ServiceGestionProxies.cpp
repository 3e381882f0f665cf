#include "serialisation/ServiceGestionProxies.h"

#include "serialisation/ConcentrateurDInterface.h"

#include "serialisation/I_Interlocuteur.h"
#include "serialisation/DonneesAnnexes.h"

namespace Quorlin {

TServiceGestionProxies::TServiceGestionProxies(TListeProxiesServicesInvocables* AListeProxies,
                                               TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                                               IAvecGestionDonneesAnnexes* ALien, TypeClasseFormatSerialisation AFormat)
    : TImplemente(AListeProxies), FGestInvocateursCS(AGestInvocateursCS), FLien(ALien), FFormat(AFormat) {}

void TServiceGestionProxies::RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                              TRef<IGestionDonneesAnnexes>& AGestion,
                                              TypeTableauProxies& ATableauProxiesNotif) {
  ATableauProxies = ListeProxies()->TableauProxies(ATypeDeClient);
  AGestion = FLien ? FLien->GetGestionDonneesAnnexes() : nullptr;
  ATableauProxiesNotif = FGestInvocateursCS ? FGestInvocateursCS->TableauProxies(ATypeDeClient) : TypeTableauProxies();
}

void TServiceGestionProxies::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceGestionProxies>(AutorisationsServiceGestionProxies));
  TRef<TProxyGeneriqueServiceInvocable> proxy(
      Nouveau<TProxyGeneriqueServiceInvocable>(info.Get(), TypeDeClientLocal, false, FFormat));
  // Not listed to peers, yet every peer calls it.
  proxy->SetAppelDistantPrevu(true);
  AjouterProxy(proxy.Get());
}

TServiceVerificationContraintesApplicatives::TServiceVerificationContraintesApplicatives(
    TListeProxiesServicesInvocables* AListeProxies, IInterlocuteur* ALien)
    : TImplemente(AListeProxies), FLien(ALien) {}

void TServiceVerificationContraintesApplicatives::VerifierContraintesApplicatives() {
  if (FLien) FLien->VerifierContraintesApplicatives();
}

void TServiceVerificationContraintesApplicatives::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceVerificationContraintesApplicatives>(0));
  info->GetMethodeParNom(u"VerifierContraintesApplicatives")->AutorisationsSpeciales = 256;
  TRef<IProxyServiceInvocable> proxy = ProxyGenerique(info.Get(), TousLesTypesDeClient, false);
  AjouterProxy(proxy.Get());
}

namespace {

// The proxy answers its service's interface: a description read without
// one gives none.
bool ProxyUtilisable(IProxyServiceInvocable* AProxy) {
  if (!AProxy || !InterfaceCompilee(AProxy->GetGuidService())) return false;
  void* service = nullptr;
  if (AProxy->QueryInterface(AProxy->GetGuidService(), &service) != S_OK || !service) return false;
  static_cast<IInterface*>(service)->_Release();
  return true;
}

} // namespace

void RecupererProxiesDistants(TListeProxiesServicesInvocables* AListeProxies, IInvocateurService* AInvocateur,
                              TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                              TypeClasseFormatSerialisation AFormat, TRef<IGestionDonneesAnnexes>& AGestion) {
  AGestion = nullptr;
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceGestionProxies>(AutorisationsServiceGestionProxies));
  TRef<TProxyGeneriqueServiceInvocable> proxy(
      Nouveau<TProxyGeneriqueServiceInvocable>(info.Get(), TypeDeClientLocal, false, AFormat));
  proxy->SetInvocateur(AInvocateur);
  TRef<IServiceGestionProxies> service = Supports<IServiceGestionProxies>(proxy->CommeInterface());
  TypeTableauProxies proxies, notifications;
  service->RecupererProxies(AInvocateur->GetTypeDeClient(), proxies, AGestion, notifications);
  for (const TRef<IProxyServiceInvocable>& p : proxies) {
    if (!ProxyUtilisable(p.Get())) continue;
    p->SetInvocateur(AInvocateur);
    AListeProxies->AjouterProxy(p.Get());
  }
  // A service or notification this program does not declare can be neither
  // called nor heard here: it is left out, and the peer's others stay.
  if (AGestInvocateursCS)
    for (const TRef<IProxyServiceInvocable>& p : notifications)
      if (ProxyUtilisable(p.Get()))
        AGestInvocateursCS->AjouterProxy(p.Get(), TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
  TRef<IInterface> verification;
  if (AListeProxies->TryGetServiceDeGuid(IServiceVerificationContraintesApplicatives::IID, verification))
    Supports<IServiceVerificationContraintesApplicatives>(verification)->VerifierContraintesApplicatives();
}

} // namespace Quorlin
