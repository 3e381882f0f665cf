// Serves the controller's SAML configuration (its service-provider
// metadata, never a private key) as the download "configurationSaml.xml".
#pragma once

#include "http/server/TraitementRequeteHttpFichier.h"
#include "sessions/delegation/AuxSWGestionDelegationsAuthentification.h"

namespace Quorlin {

// The route the HTTP server registers the handler on.
inline constexpr const char16_t* RouteDownloadConfigurationSaml = u"download/configurationSaml.xml";

class TTraitementRequeteDownloadConfigurationSaml : public TTraitementRequeteHttpFichier {
  QL_CLASSE(TTraitementRequeteDownloadConfigurationSaml, TTraitementRequeteHttpFichier)
public:
  explicit TTraitementRequeteDownloadConfigurationSaml(IGestionDelegationDAuthentificationAdmin* AGestion);

protected:
  // A document that does not parse fails the request: the server answers
  // with its error.
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;

private:
  TRef<IGestionDelegationDAuthentificationAdmin> FGestion;
};

} // namespace Quorlin
