// Serves the controller's WS-Federation relying-party metadata as the
// download "configurationWsFed.xml", for the administrator to hand to the
// identity provider; without a WS-Federation delegation of the rich client,
// a page that says why (status 200).
#pragma once

#include "http/server/TraitementRequeteHttpFichier.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

struct IGestionDelegationDAuthentification;

QL_RESSOURCE(TraitementRequeteDownloadConfigurationWsFed, RS_TelechargementImpossible, u"Téléchargement impossible")
QL_RESSOURCE(TraitementRequeteDownloadConfigurationWsFed, RS_TelechargementSansDelegationWsFed,
             u"Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour au "
             u"moins un mode de connexion.")

// The route the administration site registers the handler on.
inline constexpr const char16_t* RouteDownloadConfigurationWsFed = u"download/configurationWsFed.xml";

class TTraitementRequeteDownloadConfigurationWsFed : public TTraitementRequeteHttpFichier {
  QL_CLASSE(TTraitementRequeteDownloadConfigurationWsFed, TTraitementRequeteHttpFichier)
public:
  explicit TTraitementRequeteDownloadConfigurationWsFed(IGestionDelegationDAuthentification* AGestion);
  ~TTraitementRequeteDownloadConfigurationWsFed() override;

protected:
  // The delegation is read at each request: one configured after start-up
  // is served at once.  A document that does not parse fails the request.
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;

private:
  TRef<IGestionDelegationDAuthentification> FGestion;
};

} // namespace Quorlin
