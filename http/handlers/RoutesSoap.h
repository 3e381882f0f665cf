// The SOAP routes of an administration site: each service's WSDL under its
// name followed by ".wsdl" (GET), and the SOAP handler, made from the global
// WSDL, as the default handler of POST requests.
#pragma once

#include "http/handlers/TraitementRequeteSoap.h"

namespace Quorlin {

class TAiguilleurHttp;

// ANamespace: the services' namespace (the documentation page's address);
// AUrlPublique: the site's configured public URL, "" to take it from each
// request.  The services are registered beforehand
// (EnregistrerServicesAdministration).  Raises when a WSDL resource is
// missing or invalid.
TRef<TTraitementRequeteSoap> DeclarerRoutesSoap(TAiguilleurHttp* AAiguilleur, const String& ANamespace,
                                                IGestionSessionCourante* ASessionCourante,
                                                const String& AUrlPublique = String());

} // namespace Quorlin
