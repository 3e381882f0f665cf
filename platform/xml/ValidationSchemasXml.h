// Validation of a document against its schemas that also gives the parser's
// code of the first error.
#pragma once

#include "platform/xml/DomXml.h"

namespace Quorlin {

// "" when valid; otherwise the first error and its code in ACodeErreur.
// EDomXml when a schema does not compile.
String ValiderSchemasXml(const TDocumentXml& ADocument, int32_t& ACodeErreur);

} // namespace Quorlin
