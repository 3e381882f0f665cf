/*
 * Keeps one table of the administration services and drives everything from it: filling and
 * clearing their class-level dependencies, registering their descriptions with the shared
 * dispatcher, and naming and writing their WSDL documents. The dispatcher is filled from the table
 * only when EnregistrerServicesAdministration runs, so a service added later is not served until
 * that routine runs again. The access rule for server settings is made here too, as a policy that
 * operation descriptions can carry.
 */
#include "http/handlers/ServicesAdministration.h"

#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/SWParametresMessagerie.h"
#include "http/handlers/SWParametresSecurite.h"
#include "http/handlers/SWServicesSimples.h"
#include "http/soap/SWGestionStatistiques.h"
#include "http/soap/SWGestionUtilisateurs.h"
#include "http/soap/SWInfosServeurs.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"
#include "userbase/rights/ControleActes.h"
#include "platform/soap/WsdlSoap.h"


namespace Quorlin {

namespace {

template <class T> constexpr TInscriptionServiceSoap ServicesAdministrationInscription() {
  // Only addresses of static functions are kept, so listing a service creates no instance of it.
  return {&T::Description, &T::AffecterClassVar, &T::LibererClassVar};
}

} // namespace

namespace {

std::vector<TInscriptionServiceSoap>& ServicesAdministrationTable() {
  // Built at the first call, so another library can add its service during static initialisation,
  // whatever order the units are initialised in.
  static std::vector<TInscriptionServiceSoap> table = {
      ServicesAdministrationInscription<TSWActivationFonctionnalite>(),
      ServicesAdministrationInscription<TSWAPropos>(),
      ServicesAdministrationInscription<TSWClientsHttp>(),
      ServicesAdministrationInscription<TSWDebogage>(),
      ServicesAdministrationInscription<TSWGestionCertificats>(),
      ServicesAdministrationInscription<TSWGestionProfilsUtilisateurs>(),
      ServicesAdministrationInscription<TSWGestionStatistiques>(),
      ServicesAdministrationInscription<TSWGestionUtilisateurs>(),
      ServicesAdministrationInscription<TSWInfosServeurs>(),
      ServicesAdministrationInscription<TSWParametresAdministrationDistanceTcp>(),
      ServicesAdministrationInscription<TSWParametresMessagerie>(),
      ServicesAdministrationInscription<TSWParametresMiseAJourAutomatique>(),
      ServicesAdministrationInscription<TSWParametresSecurite>(),
      ServicesAdministrationInscription<TSWSurveillanceRoduruzivaVN>(),
      ServicesAdministrationInscription<TSWUrlTelechargement>(),
  };
  return table;
}

} // namespace

const std::vector<TInscriptionServiceSoap>& TableServicesAdministration() { return ServicesAdministrationTable(); }

void AjouterServiceAdministration(const TInscriptionServiceSoap& AInscription) {
  std::vector<TInscriptionServiceSoap>& table = ServicesAdministrationTable();
  // The address of Description identifies a service: an entry with the same Description but other
  // routines is dropped and the first one stays.
  for (const TInscriptionServiceSoap& i : table)
    if (i.Description == AInscription.Description) return;
  // Growing the vector can move its entries, so nothing may be added while a loop walks the table.
  table.push_back(AInscription);
}

TPolitiqueAccesSoap AccesAdministrationServeur(bool (IDroitAdministrationServeur::*AQuestion)()) {
  // AvecDroit names the right the session must hold, and Si adds a test on top of it. The member
  // pointer is captured by value because the test runs long after this function returns.
  return TPolitiqueAccesSoap::AvecDroit(IDroitAdministrationServeur::IID).Si([AQuestion](const TAppelantSoap& AAppelant) {
    TRef<ISessionUtilisateur> session = Supports<ISessionUtilisateur>(AAppelant.Session);
    TRef<IDroitAdministrationServeur> droit = DroitDeSession<IDroitAdministrationServeur>(session.Get());
    // The right the session got at login, and its account as it is now.
    return droit && (droit.Get()->*AQuestion)() &&
           RefusActe(session.Get(), nullptr, TActe(TypeActe::ACT_ReglerControleur)).empty();
  });
}

TInvocateurSoap& InvocateurServicesAdministration() {
  static TInvocateurSoap invocateur(NamespaceServicesAdministration, PrefixeActionSoapAdministration);
  return invocateur;
}

void EnregistrerServicesAdministration(TDictionnaireExtensions* ADependances) {
  try {
    // The dispatcher is touched only once every service has its dependencies, so a failure leaves
    // it as it was.
    for (const TInscriptionServiceSoap& i : TableServicesAdministration()) i.AffecterClassVar(ADependances);
  } catch (...) {
    // If the third service raises, the first two already hold references. The whole table is
    // cleared, so LibererClassVar must also accept a class that was never filled.
    for (const TInscriptionServiceSoap& i : TableServicesAdministration()) i.LibererClassVar();
    throw;
  }
  TInvocateurSoap& invocateur = InvocateurServicesAdministration();
  // Emptied first, so that a second registration replaces the first instead of adding to it.
  invocateur.Vider();
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) invocateur.Enregistrer(&i.Description());
}

void LibererServicesAdministration() {
  // The reverse of registration: the dispatcher stops knowing the operations before their
  // dependencies go.
  InvocateurServicesAdministration().Vider();
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) i.LibererClassVar();
}

String DocumentationWsdlAdministration() {
  // The text uses %0:s twice, and the index lets one argument fill both places.
  return Format(Res(RS_DocumentationSessionWsdl_S), {String(NomEnteteIdSessionAdministrateur)});
}

std::map<String, std::string> GenererWsdlAdministration() {
  std::map<String, std::string> textes;
  std::vector<const TServiceSoap*> tous;
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) {
    const TServiceSoap& s = i.Description();
    tous.push_back(&s);
    textes[s.NomWsdl] = GenererWsdlSoap({&s}, DocumentationWsdlAdministration());
  }
  // Written last, so a service bearing the global name would lose its own text. With the 15
  // services listed above and distinct names, the map holds 16 texts.
  textes[NomWsdlAdministration] = GenererWsdlSoap(tous, DocumentationWsdlAdministration());
  return textes;
}

std::string WsdlServiceAdministration(StringView ANomWsdl) {
  const uint8_t* octets = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(u"Wsdl" + String(ANomWsdl), u"RCDATA", octets, taille)) return std::string();
  // Copied by its size, as resource data need not end with a zero byte.
  return std::string(reinterpret_cast<const char*>(octets), taille);
}

std::vector<String> NomsWsdlAdministration() {
  std::vector<String> noms{NomWsdlAdministration};
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) noms.push_back(i.Description().NomWsdl);
  return noms;
}

} // namespace Quorlin
