// Settings of an XML document beyond the everyday DOM: the namespace
// prefixes of its XPath selections, document() in transformations, and the
// schemas it is validated against.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/xml/DomXml.h"

#include <vector>

namespace Quorlin {

class TStream;

QL_RESSOURCE(ExtensionsMsxml, RS_SchemaXmlInvalide, u"Schéma XML invalide.")

class TExtensionsMsxml {
public:
  TExtensionsMsxml() = delete;

  // AValeur: declarations as in a start tag, xmlns:a='urn:a' xmlns:b='urn:b';
  // they replace the previous ones.
  static void SetSelectionNamespaces(const TDocumentXml& ADocument, StringView AValeur);
  static void SetAllowDocumentFunction(const TDocumentXml& ADocument, bool AValeur);
  // Each stream, from its start, holds one schema, filed under its
  // targetNamespace ("" when absent).  "Schéma XML invalide." when one does
  // not load.
  static TSchemasXml ConstruireListeSchemas(const std::vector<TStream*>& ASchemas);
  // Returns the previous collection; the caller then calls Valider.
  static TSchemasXml AffecterSchemas(const TDocumentXml& ADocument, const TSchemasXml& ASchemas);
};

} // namespace Quorlin
