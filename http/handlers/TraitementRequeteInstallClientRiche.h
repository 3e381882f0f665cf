// "ParamClient.pchp": the file a rich client's installer fetches to learn
// how to reach the controller from outside, "Roduruziva=host:port", or
// nothing while the external address or port is not set.
#pragma once

#include "http/server/AiguilleurHttp.h"

namespace Quorlin {

inline constexpr char16_t NomFichierParametresClientRiche[] = u"ParamClient.pchp";

class TTraitementRequeteInstallClientRiche : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementRequeteInstallClientRiche, TTraitementRequeteHttp)
public:
  using TTraitementRequeteHttp::TTraitementRequeteHttp;
  // The file's text from the application's rich-client connection settings.
  static String TexteParametresClientRiche();

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;
};

} // namespace Quorlin
