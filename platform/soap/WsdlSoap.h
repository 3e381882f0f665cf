// WSDL 1.1 documents written from the services' description tables:
// document/literal wrapped, SOAP 1.2 binding, UTF-8.  The texts keep four
// placeholders that the publishing side fills: "_NomService_",
// "_EspaceDeNoms_", "_PrefixeActionSoap_" and "_UrlPublique_".
#pragma once

#include "platform/soap/InvocateurSoap.h"

#include <string>
#include <vector>

namespace Quorlin {

inline constexpr char NamespaceWsdl[] = "http://schemas.xmlsoap.org/wsdl/";
inline constexpr char NamespaceWsdlSoap12[] = "http://schemas.xmlsoap.org/wsdl/soap12/";
inline constexpr char NamespaceXsd[] = "http://www.w3.org/2001/XMLSchema";

// One document describing the services: one schema, then per service its
// messages, port type and binding, and one service element holding every
// port.  A type, element or message that two services both declare is
// written once, from the first.
// ADocumentation, when given, is the document's "wsdl:documentation" (what
// a client needs besides the operations, such as a header).
std::string GenererWsdlSoap(const std::vector<const TServiceSoap*>& AServices, StringView ADocumentation = {});

} // namespace Quorlin
