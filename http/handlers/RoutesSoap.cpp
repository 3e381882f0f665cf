#include "http/handlers/RoutesSoap.h"

#include "http/handlers/ServicesAdministration.h"
#include "http/handlers/TraitementRequeteWsdl.h"
#include "platform/rtl/Flux.h"

namespace Quorlin {

TRef<TTraitementRequeteSoap> DeclarerRoutesSoap(TAiguilleurHttp* AAiguilleur, const String& ANamespace,
                                                IGestionSessionCourante* ASessionCourante,
                                                const String& AUrlPublique) {
  // The WSDL texts are embedded on first use.
  (void)WsdlServiceAdministration(NomWsdlAdministration);
  const std::vector<String> noms = NomsWsdlAdministration();
  for (const String& nom : noms) {
    TResourceStream flux(u"Wsdl" + nom, u"RCDATA");
    TRef<TTraitementRequeteWsdl> wsdl(
        Nouveau<TTraitementRequeteWsdl>(flux, nom, ANamespace, PrefixeActionSoapAdministration));
    wsdl->SetUrlPublique(AUrlPublique);
    AAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, nom + u".wsdl", wsdl.Get());
  }
  TResourceStream global(u"Wsdl" + noms.front(), u"RCDATA");
  TRef<TTraitementRequeteSoap> soap(
      Nouveau<TTraitementRequeteSoap>(global, ANamespace, &InvocateurServicesAdministration(), ASessionCourante));
  AAiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Post, soap.Get());
  return soap;
}

} // namespace Quorlin
