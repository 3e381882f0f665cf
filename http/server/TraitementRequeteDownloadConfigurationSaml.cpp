/*
 * Turns the metadata text from FGestion into an XML document, saves it into a memory stream and
 * gives that stream to the exchange as an attachment. Parsing comes before the exchange is
 * touched, so a text that fails leaves no half-made response.
 */
#include "http/server/TraitementRequeteDownloadConfigurationSaml.h"

#include "http/server/EchangeServeurHttp.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

TTraitementRequeteDownloadConfigurationSaml::TTraitementRequeteDownloadConfigurationSaml(
    IGestionDelegationDAuthentificationAdmin* AGestion)
    : FGestion(AGestion) {}

void TTraitementRequeteDownloadConfigurationSaml::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  const String texte = FGestion->GenererMetadata(TGUID{});
  const TDocumentXml document = TDocumentXml::DepuisTexte(texte);
  auto flux = std::make_unique<TBytesStream>();
  document.Enregistrer(*flux);
  // Saving leaves the position after the last byte; a reader that goes on from there would find
  // nothing.
  flux->SetPosition(0);
  AEchange->SetCharset(String());
  AEchange->SetFluxReponse(std::move(flux));
  AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::erhContentDisposition,
                           u"attachment; filename=\"configurationSaml.xml\"");
  AppliquerTypeContenu(AEchange, TypeMIMEPourExtension(u"xml"));
}

} // namespace Quorlin
