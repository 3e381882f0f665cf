// The controller's dynamic options offered to the administration consoles:
// each call is served by the options service for the calling session, which
// alone decides whether that session may read or change them.
#pragma once

#include "application/OptionsDynamiques.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

class TServiceASOptionsDynamiquesControleur
    : public TImplemente<TServiceInvocableAvecSession, IServiceASOptionsDynamiquesServeur> {
  QL_CLASSE(TServiceASOptionsDynamiquesControleur, TServiceInvocableAvecSession)
public:
  using TImplemente::TImplemente;

  String GetOptionsDynamiques() override;
  void SetOptionsDynamiques(const String& ADocument, const std::vector<String>& AGroupesASauver,
                            const std::vector<String>& AGroupesAReinitialiser) override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IServiceASOptionsDynamiquesServeur> ServicePourAppelant();
};

} // namespace Quorlin
