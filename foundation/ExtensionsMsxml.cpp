#include "foundation/ExtensionsMsxml.h"

#include "platform/rtl/Flux.h"

namespace Quorlin {

void TExtensionsMsxml::SetSelectionNamespaces(const TDocumentXml& ADocument, StringView AValeur) {
  TContexteXPath nouveau;
  nouveau.DeclarerNamespaces(AValeur);  // the old ones stay when the text is refused
  ADocument.ContexteXPath() = nouveau;
}

void TExtensionsMsxml::SetAllowDocumentFunction(const TDocumentXml& ADocument, bool AValeur) {
  ADocument.SetAutoriserFonctionDocument(AValeur);
}

TSchemasXml TExtensionsMsxml::ConstruireListeSchemas(const std::vector<TStream*>& ASchemas) {
  TSchemasXml r;
  for (TStream* flux : ASchemas) {
    TDocumentXml schema;
    try {
      flux->SetPosition(0);
      // Schemas are the program's own: an internal DOCTYPE is accepted.
      schema = TDocumentXml::DepuisFlux(*flux, TypeDtdXml::dtdInterne);
    } catch (const Exception&) {
      throw Exception(Res(RS_SchemaXmlInvalide));
    }
    TNoeudXml racine = schema.Racine();
    r.Ajouter(racine ? racine.Attribut(u"targetNamespace") : String(), schema);
  }
  return r;
}

TSchemasXml TExtensionsMsxml::AffecterSchemas(const TDocumentXml& ADocument, const TSchemasXml& ASchemas) {
  TSchemasXml precedent = ADocument.Schemas();
  ADocument.SetSchemas(ASchemas);
  return precedent;
}

} // namespace Quorlin
