#include "userbase/services/RegistreServicesUTI.h"

#include "sessions/rights/Droits.h"

#include <algorithm>
#include <mutex>

namespace Quorlin {

namespace {

struct TRegistreServicesUTIInterne {
  std::mutex Verrou;
  std::vector<TypeEnregistrementServiceUTI> Services;
};

// Built on first use: registrations run among the static initialisers.
TRegistreServicesUTIInterne& RegistreServicesUTIInterne() {
  static TRegistreServicesUTIInterne registre;
  return registre;
}

} // namespace

const std::vector<TGUID>& TypeEnregistrementServiceUTI::DroitsDe(StringView AMethode) const {
  for (const TypeDroitsMethodeServiceUTI& m : DroitsMethodes)
    if (m.Methode == AMethode) return m.Droits;
  return Droits;
}

bool TypeEnregistrementServiceUTI::PresenceSeule(StringView AMethode) const {
  for (const TypeDroitsMethodeServiceUTI& m : DroitsMethodes)
    if (m.Methode == AMethode && m.PresenceSeule) return true;
  const std::vector<TGUID>& droits = DroitsDe(AMethode);
  return std::all_of(droits.begin(), droits.end(), [](const TGUID& g) {
    return g == IDroitAdministrationUtilisateurs::IID || g == IDroitBEE::IID;
  });
}

void TRegistreServicesUTI::Enregistrer(TypeEnregistrementServiceUTI AService) {
  TRegistreServicesUTIInterne& r = RegistreServicesUTIInterne();
  std::lock_guard<std::mutex> verrou(r.Verrou);
  auto existant = std::find_if(r.Services.begin(), r.Services.end(),
                               [&](const TypeEnregistrementServiceUTI& s) { return s.Interface == AService.Interface; });
  if (existant != r.Services.end()) *existant = std::move(AService);
  else r.Services.push_back(std::move(AService));
}

std::vector<TypeEnregistrementServiceUTI> TRegistreServicesUTI::Services() {
  TRegistreServicesUTIInterne& r = RegistreServicesUTIInterne();
  std::lock_guard<std::mutex> verrou(r.Verrou);
  return r.Services;
}

std::vector<TRef<IInterface>> TRegistreServicesUTI::CreerTous(TListeProxiesServicesInvocables* AListe,
                                                              TBaseXiUTI* ABase, TNetBase* ANetBase) {
  std::vector<TRef<IInterface>> services;
  for (const TypeEnregistrementServiceUTI& s : Services()) services.push_back(s.Creer(AListe, ABase, ANetBase));
  return services;
}

} // namespace Quorlin
