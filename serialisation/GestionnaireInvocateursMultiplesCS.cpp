#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

namespace Quorlin {

QL_RESSOURCE(GestionnaireInvocateursMultiplesCS, RS_ProxySansDescription_S,
             u"Le proxy du service %s ne décrit pas son interface")

namespace {
// A received description is only executed with a local one of the same shape.
bool MemeForme(IInfoServiceInvocable* A, IInfoServiceInvocable* B) {
  if (A == B) return true;
  if (A->GetGuidService() != B->GetGuidService() || A->GetNombreMethodes() != B->GetNombreMethodes()) return false;
  for (int32_t i = 3; i < A->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* ma = A->GetMethode(i);
    TInfoMethodeServiceInvocable* mb = B->GetMethode(i);
    if (!ma || !mb || ma->NombreParametres() != mb->NombreParametres() || ma->AvecValeurRetour != mb->AvecValeurRetour)
      return false;
    for (int32_t k = 0; k < ma->NombreParametres(); ++k) {
      if (!(ma->InfoParametre(k)->Modes == mb->InfoParametre(k)->Modes)) return false;
      ISerialisateurParametre* sa = ma->InfoParametre(k)->Serialisateur();
      ISerialisateurParametre* sb = mb->InfoParametre(k)->Serialisateur();
      if (!sa || !sb || !sa->EstCompatibleAvec(sb)) return false;
    }
  }
  return true;
}
} // namespace

TGestionnaireInvocateursMultiplesCS::TGestionnaireInvocateursMultiplesCS()
    : TGestionnaireInvocateursMultiples(TypeGestionExceptionInvocationMultiple::geiAbandonner),
      FListeProxies(new TListeProxiesServicesInvocables()) {}

TGestionnaireInvocateursMultiplesCS::~TGestionnaireInvocateursMultiplesCS() {
  try {
    ViderListeProxies();
  } catch (...) {
    // A destructor must not throw; the list is freed all the same.
  }
  delete FListeProxies;
}

TRef<IInvocateurMultiple<IInterface>> TGestionnaireInvocateursMultiplesCS::GetInvocateurDeProxy(
    IProxyServiceInvocable* AProxy) {
  TRef<IAvecInfoServiceInvocable> avecInfo = Supports<IAvecInfoServiceInvocable>(AProxy);
  TRef<IInfoServiceInvocable> info = avecInfo ? avecInfo->GetInfoService() : nullptr;
  if (!info) throw EInvalidCast(Format(Res(RS_ProxySansDescription_S), {AProxy->GetGuidService().EnChaine()}));
  TRef<IInvocateurMultiple<IInterface>> invocateur = GetInvocateurDeInfo(info.Get());
  TRef<IAvecInfoServiceInvocable> infoInvocateur = Supports<IAvecInfoServiceInvocable>(invocateur.Get());
  if (infoInvocateur && !MemeForme(info.Get(), infoInvocateur->GetInfoService().Get()))
    throw Exception(Res(RS_DescriptionsDifferentes_S), {info->GetNomService()});
  return invocateur;
}

void TGestionnaireInvocateursMultiplesCS::Associer(IProxyServiceInvocable* AProxy,
                                                   TypeAssocProxyInvocateurMultiple AAssoc) {
  TRef<IInvocateurMultiple<IInterface>> invocateur = GetInvocateurDeProxy(AProxy);
  if (AAssoc == TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur) {
    AProxy->SetService(invocateur->Invocateur().Get());
  } else {
    TRef<IInterface> implementation;
    AProxy->QueryInterface(AProxy->GetGuidService(), reinterpret_cast<void**>(&implementation));
    if (!implementation) throw EInvalidCast(Format(Res(RS_ProxySansDescription_S), {AProxy->GetGuidService().EnChaine()}));
    invocateur->Abonner(implementation.Get(), false);
  }
}

void TGestionnaireInvocateursMultiplesCS::Dissocier(IProxyServiceInvocable* AProxy) {
  TRef<IInvocateurMultiple<IInterface>> invocateur = GetInvocateurDeProxy(AProxy);
  if (AProxy->GetService()) {
    AProxy->SetService(nullptr);
    return;
  }
  TRef<IInterface> implementation;
  AProxy->QueryInterface(AProxy->GetGuidService(), reinterpret_cast<void**>(&implementation));
  if (implementation) invocateur->Desabonner(implementation.Get());
}

void TGestionnaireInvocateursMultiplesCS::AjouterProxy(IProxyServiceInvocable* AProxy,
                                                       TypeAssocProxyInvocateurMultiple AAssoc) {
  TRef<IProxyServiceInvocable> garde(AProxy);
  const TGUID guid = AProxy->GetGuidService();
  // Check before anything changes, so a refused proxy leaves the list as it was.
  GetInvocateurDeProxy(AProxy);
  if (FListeProxies->ProxyRecense(guid)) {
    TRef<IProxyServiceInvocable> ancien = FListeProxies->GetProxy(guid);
    if (ancien.Get() != AProxy) Dissocier(ancien.Get());
  }
  FListeProxies->AjouterProxy(AProxy);
  Associer(AProxy, AAssoc);
}

TBytes TGestionnaireInvocateursMultiplesCS::InvoquerService(
    const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres, const TBytes& ADonneesAnnexes,
    IGestionDonneesAnnexes* AGestionDonneesAnnexes, IContexteSerialisation* AContexteSerialisation,
    int32_t AAutorisations, uint32_t ATypeDeClient) {
  return FListeProxies->InvoquerService(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                                        AGestionDonneesAnnexes, AContexteSerialisation, AAutorisations,
                                        ATypeDeClient);
}

void TGestionnaireInvocateursMultiplesCS::ViderListeProxies() {
  for (const TRef<IProxyServiceInvocable>& proxy : FListeProxies->TableauProxies(TousLesTypesDeClient))
    Dissocier(proxy.Get());
  FListeProxies->Vider();
}

void TGestionnaireInvocateursMultiplesCS::AbonnerProxies(TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                                                         TypeAssocProxyInvocateurMultiple AAssoc) {
  for (const TRef<IProxyServiceInvocable>& proxy : AGestInvocateursCS->FListeProxies->TableauProxies(TousLesTypesDeClient))
    Associer(proxy.Get(), AAssoc);
}

void TGestionnaireInvocateursMultiplesCS::DesabonnerProxies(TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS) {
  for (const TRef<IProxyServiceInvocable>& proxy : AGestInvocateursCS->FListeProxies->TableauProxies(TousLesTypesDeClient))
    Dissocier(proxy.Get());
}

TDeclProxyNotification::TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                                               IInvocateurService* AInvocateurService)
    : FGestInvocateursCS(AGestInvocateursCS), FInvocateurService(AInvocateurService) {}

void TDeclProxyNotification::AfterConstruction() {
  // When it raises, Nouveau frees the object.
  TObjet::AfterConstruction();
  DefinirProxies();
  delete this;
}

void TDeclProxyNotification::DeclarerProxy(IProxyServiceInvocable* AProxy) {
  TRef<IProxyServiceInvocable> garde(AProxy);
  AProxy->SetInvocateur(FInvocateurService.Get());
  FGestInvocateursCS->AjouterProxy(AProxy, TypeAssocProxyInvocateurMultiple::apiInvocateurDelencheProxy);
}

} // namespace Quorlin
