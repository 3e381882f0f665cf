// The resources of the SOAP handlers: "SCHEMA_XML", "SCHEMA_SOAP11",
// "SCHEMA_SOAP12" (the W3C schemas of the xml: namespace and of the SOAP
// envelopes) and "WSDL_VIEWER" (the style sheet of the WSDL documentation
// page).  Registered once, on first use.
#pragma once

namespace Quorlin {

void InscrireRessourcesSoap();

} // namespace Quorlin
