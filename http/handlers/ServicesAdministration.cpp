#include "http/handlers/ServicesAdministration.h"

#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/SWServicesSimples.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Flux.h"
#include "platform/soap/WsdlSoap.h"

#include <map>
#include <mutex>

namespace Quorlin {

namespace {

template <class T> constexpr TInscriptionServiceSoap ServicesAdministrationInscription() {
  return {&T::Description, &T::AffecterClassVar, &T::LibererClassVar};
}

// The texts live as long as the program: they are embedded resources.
std::map<String, std::string>& ServicesAdministrationTextesWsdl() {
  static std::map<String, std::string>* textes = [] {
    auto* t = new std::map<String, std::string>;
    std::vector<const TServiceSoap*> tous;
    for (const TInscriptionServiceSoap& i : TableServicesAdministration()) {
      const TServiceSoap& s = i.Description();
      tous.push_back(&s);
      (*t)[s.NomWsdl] = GenererWsdlSoap({&s});
    }
    (*t)[NomWsdlAdministration] = GenererWsdlSoap(tous);
    for (const auto& [nom, texte] : *t)
      InscrireRessource(u"Wsdl" + nom, u"RCDATA", reinterpret_cast<const uint8_t*>(texte.data()), texte.size());
    return t;
  }();
  return *textes;
}

} // namespace

const std::vector<TInscriptionServiceSoap>& TableServicesAdministration() {
  static const std::vector<TInscriptionServiceSoap> table = {
      ServicesAdministrationInscription<TSWActivationFonctionnalite>(),
      ServicesAdministrationInscription<TSWAPropos>(),
      ServicesAdministrationInscription<TSWClientsHttp>(),
      ServicesAdministrationInscription<TSWDebogage>(),
      ServicesAdministrationInscription<TSWGestionCertificats>(),
      ServicesAdministrationInscription<TSWParametresMiseAJourAutomatique>(),
      ServicesAdministrationInscription<TSWSurveillanceRoduruzivaVN>(),
      ServicesAdministrationInscription<TSWUrlTelechargement>(),
  };
  return table;
}

TInvocateurSoap& InvocateurServicesAdministration() {
  static TInvocateurSoap invocateur(NamespaceServicesAdministration, PrefixeActionSoapAdministration);
  return invocateur;
}

void EnregistrerServicesAdministration(TDictionnaireExtensions* ADependances) {
  ServicesAdministrationTextesWsdl();
  try {
    for (const TInscriptionServiceSoap& i : TableServicesAdministration()) i.AffecterClassVar(ADependances);
  } catch (...) {
    for (const TInscriptionServiceSoap& i : TableServicesAdministration()) i.LibererClassVar();
    throw;
  }
  TInvocateurSoap& invocateur = InvocateurServicesAdministration();
  invocateur.Vider();
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) invocateur.Enregistrer(&i.Description());
}

void LibererServicesAdministration() {
  InvocateurServicesAdministration().Vider();
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) i.LibererClassVar();
}

std::string WsdlServiceAdministration(StringView ANomWsdl) {
  const auto& textes = ServicesAdministrationTextesWsdl();
  const auto i = textes.find(String(ANomWsdl));
  return i == textes.end() ? std::string() : i->second;
}

std::vector<String> NomsWsdlAdministration() {
  std::vector<String> noms{NomWsdlAdministration};
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) noms.push_back(i.Description().NomWsdl);
  return noms;
}

} // namespace Quorlin
