#include "console/core/GestionCacheParametresSecurite.h"

#include "application/MessageSimple.h"
#include "serialisation/I_Interlocuteur.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

TGestionCacheParametresSecurite::TGestionCacheParametresSecurite() : TImplemente(false) {}

bool TGestionCacheParametresSecurite::ObtenirServiceSecurite(TRef<IServiceSecuriteServeurTCP>& AService) {
  AService = nullptr;
  TRef<IInterlocuteur> lien;
  if (!ObtenirInterlocuteur(lien) || !lien || !lien->GetListeProxies()) return false;
  TRef<IInterface> service;
  if (!lien->GetListeProxies()->TryGetServiceDeGuid(IServiceSecuriteServeurTCP::IID, service)) return false;
  AService = Supports<IServiceSecuriteServeurTCP>(service);
  return bool(AService);
}

void TGestionCacheParametresSecurite::Actualiser() {
  TRef<IServiceSecuriteServeurTCP> service;
  if (!ObtenirServiceSecurite(service)) return;
  int32_t niveau = 0;
  bool filtrage = false, interdiction = false, consistant = false;
  TypeParametreInterdictionApplication application{};
  TypeBlocsIpBlacklistage blocs;
  service->GetParametres(niveau, filtrage, interdiction, application, blocs, consistant);
  std::vector<TypeIPPosteConnecte> postes = service->GetListePostesConnectes();
  std::vector<double> dates = service->GetDatesSaturation();
  // All or nothing: a call that fails leaves the cache as it was.
  FNiveauSecurite = niveau;
  FFiltrageDesApplications = filtrage;
  FGererParInterdiction = interdiction;
  FInterdictionApplication = application;
  FBlocsIpBlacklistage = blocs;
  FConsistant = consistant;
  FPostesConnectes = std::move(postes);
  FDatesSaturation = std::move(dates);
}

void TGestionCacheParametresSecurite::LireParametresSecurite(
    int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
    TypeParametreInterdictionApplication& AInterdictionApplication, TypeBlocsIpBlacklistage& ABlocsIpBlacklistage,
    bool& AConsistant) const {
  ANiveauSecurite = FNiveauSecurite;
  AFiltrageDesApplications = FFiltrageDesApplications;
  AGererParInterdiction = FGererParInterdiction;
  AInterdictionApplication = FInterdictionApplication;
  ABlocsIpBlacklistage = FBlocsIpBlacklistage;
  AConsistant = FConsistant;
}

void TGestionCacheParametresSecurite::EffacerListeNoire() {
  TRef<IServiceSecuriteServeurTCP> service;
  if (!ObtenirServiceSecurite(service)) return;
  try {
    service->EffacerBlackList();
    Actualiser();
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
}

} // namespace Quorlin
