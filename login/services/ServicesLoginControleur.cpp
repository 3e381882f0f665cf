#include "login/services/ServicesLoginControleur.h"

#include "login/configurations/ConfigurationsLogin.h"

namespace Quorlin {

std::vector<TRef<IInterface>> CreerServicesLoginControleur(const TypeDependancesServicesLogin& A) {
  std::vector<TRef<IInterface>> services;
  auto garder = [&](TObjetInterfacable* AService) { services.emplace_back(AService); };
  // No delegated login service yet: the configurations answer empty.
  garder(Nouveau<TManagerServiceLogin>(A.ListeProxies));
  TRef<TServiceLoginQuorlin> quorlin(Nouveau<TServiceLoginQuorlin>(A.ListeProxies, A.SessionCourante, A.Interlocuteur,
                                                                   A.GestionnaireQuorlin, A.Journal, A.Memorisation));
  garder(quorlin.Get());
  garder(Nouveau<TServiceLoginQuorlinAsyncRoduruzivaVN>(A.ListeProxies, A.FabriqueCallbacks,
                                                        static_cast<IServiceLoginQuorlin*>(quorlin.Get())));
  if (A.GestionnaireParToken) {
    garder(Nouveau<TServiceLoginParTokenRoduruzivaVN>(A.ListeProxies, A.SessionCourante, A.Interlocuteur,
                                                      A.GestionnaireParToken, A.Journal, A.DonneesLoginCommunes));
    garder(Nouveau<TServiceLoginParTokenRoduruzivaVNAsync>(A.ListeProxies, A.SessionCourante, A.Interlocuteur,
                                                           A.DonneesLoginCommunes, A.FabriqueCallbacks, A.Sessions));
  }
  for (auto [interlocuteur, liste] : {std::pair{A.Interlocuteur, A.ListeProxies},
                                      std::pair{A.InterlocuteurLocal, A.ListeProxiesLocale}}) {
    if (!interlocuteur || !liste) continue;
    garder(Nouveau<TServiceASAuthentification>(liste, interlocuteur, A.Sessions, A.Base, A.BlacklistageAdmin,
                                               A.ParametresAS));
    garder(Nouveau<TServiceASAuthentificationAsync>(liste, interlocuteur, A.Sessions));
  }
  return services;
}

} // namespace Quorlin
