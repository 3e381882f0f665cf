#include "login/administration/TraitementRequeteDownloadConfigurationWsFed.h"

#include "http/server/EchangeServeurHttp.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

TTraitementRequeteDownloadConfigurationWsFed::TTraitementRequeteDownloadConfigurationWsFed(
    IGestionDelegationDAuthentification* AGestion)
    : FGestion(AGestion) {}

TTraitementRequeteDownloadConfigurationWsFed::~TTraitementRequeteDownloadConfigurationWsFed() = default;

void TTraitementRequeteDownloadConfigurationWsFed::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  TRef<IDelegationAuthentificationWsFed> delegation;
  if (FGestion)
    delegation = Supports<IDelegationAuthentificationWsFed>(
        FGestion->GetDelegation(TypeDelegationClient::dcLourd, TypeDelegationAuthentification::daWsFed));
  if (!delegation) {
    AEchange->SetTexteReponse(
        Format(u"<HTML><HEAD><TITLE>%0:s</TITLE></HEAD><BODY><H1>%0:s</H1>%1:s<P></BODY></HTML>",
               {Res(RS_TelechargementImpossible), Res(RS_TelechargementSansDelegationWsFed)}));
    AEchange->SetCharset(u"utf-8");
    AEchange->SetTypeContenu(u"text/html");
    return;
  }
  AEchange->SetCharset(String());
  const TDocumentXml document = TDocumentXml::DepuisTexte(delegation->GetFederationMetadata());
  auto flux = std::make_unique<TBytesStream>();
  document.Enregistrer(*flux);
  flux->SetPosition(0);
  AEchange->SetFluxReponse(std::move(flux));
  AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::erhContentDisposition,
                           u"attachment; filename=\"configurationWsFed.xml\"");
  AppliquerTypeContenu(AEchange, TypeMIMEPourExtension(u"xml"));
  AEchange->SansCache();
}

} // namespace Quorlin
