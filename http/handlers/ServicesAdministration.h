// The SOAP administration services: their common shape, their registration
// with the dispatcher and their WSDL documents.
//
// Each service is a class TSW + N derived from TSWInvokableClass: the
// services it needs are copied from a dependency dictionary into its
// class-level variables at registration (AffecterClassVar) and cleared at
// release (LibererClassVar); each call makes a new instance, which takes its
// own references.  Its description table (Description()) names its types
// and operations, the right each operation needs, and the code that runs it.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/soap/InvocateurSoap.h"

#include <map>
#include <string>
#include <vector>

namespace Quorlin {

class TDictionnaireExtensions;
struct IDroitAdministrationServeur;

// The start of every action, and the namespace of every port type and type
// (the address of the services' documentation page).
inline constexpr char16_t PrefixeActionSoapAdministration[] = u"urn:SvcAdminRoduruziva";
inline constexpr char16_t NamespaceServicesAdministration[] =
    u"http://documentation.quorlin.example/roduruziva/serviceweb";
QL_RESSOURCE(ServicesAdministration, RS_DocumentationSessionWsdl_S,
             u"Une opération faite au nom d'un administrateur lit sa session dans l'en-tête HTTP « %0:s » de la "
             u"requête : l'identifiant de session (un GUID entre accolades, élément IdSession) que rendent "
             u"CreerSessionPourCreationPremierSuperAdministrateur, CreerPremierSuperAdministrateur, "
             u"CreerSessionPourResponsableHebergement et "
             u"VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur du service GestionUtilisateurs.  "
             u"Sans cet en-tête, seules les opérations ouvertes à tous répondent ; celles de l'hébergeur ne "
             u"répondent qu'aux requêtes de la boucle locale.  Exemple : %0:s: "
             u"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}")
// What every WSDL document of the services says of the session header.
String DocumentationWsdlAdministration();

// The global WSDL: every port type in one document.
inline constexpr char16_t NomWsdlAdministration[] = u"AdminRoduruziva";

// Base of the services' implementations.
class TSWInvokableClass : public TObjet {
  QL_CLASSE(TSWInvokableClass, TObjet)
};

// Who may change the controller's settings (where it listens and writes, its
// protections, its mail, its certificates, its features, its traces): a
// session whose server-administration right answers AQuestion (a super
// administrator's; an administrator who only has the console's access holds
// no such right), and whose account is a super-administrator's now
// (userbase/rights/ControleActes.h).
TPolitiqueAccesSoap AccesAdministrationServeur(bool (IDroitAdministrationServeur::*AQuestion)());

// One service of the registration table: its description and its class
// routines.
struct TInscriptionServiceSoap {
  const TServiceSoap& (*Description)();
  void (*AffecterClassVar)(TDictionnaireExtensions* ADependances);
  void (*LibererClassVar)();
};

// The services in registration order: this library's, then those the
// other libraries of the program added.
const std::vector<TInscriptionServiceSoap>& TableServicesAdministration();
// Adds a service of another library at the end of the table, before the
// services are registered and their WSDL written; a service added twice is
// kept once.
void AjouterServiceAdministration(const TInscriptionServiceSoap& AInscription);

// The dispatcher the administration sites share.
TInvocateurSoap& InvocateurServicesAdministration();

// Copies each service's dependencies from the dictionary, then registers
// the services with the dispatcher, in the table's order.  A required
// dependency missing raises EExtensionNonSupportee_GraveNePasIgnorer and
// registers nothing.
void EnregistrerServicesAdministration(TDictionnaireExtensions* ADependances);
// Removes them and clears every class-level variable.
void LibererServicesAdministration();

// The WSDL texts (with their placeholders) written from the services'
// tables, by WSDL name: one per service, and all of them in one document
// under NomWsdlAdministration.  The build embeds them as the resources
// "Wsdl" + name (programs/wsdl-pack).
std::map<String, std::string> GenererWsdlAdministration();
// The embedded text of a WSDL name; "" when the program embeds none.
std::string WsdlServiceAdministration(StringView ANomWsdl);
// The WSDL names, the global one first (the SOAP handler's).
std::vector<String> NomsWsdlAdministration();

} // namespace Quorlin
