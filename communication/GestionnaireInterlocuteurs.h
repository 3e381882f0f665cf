// The registry of published interlocutors, registered by the application
// under IGestionnaireInterlocuteurs.
#pragma once

#include "communication/I_GestionnaireInterlocuteurs.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(GestionnaireInterlocuteurs, RS_RoleDejaPublie,
             u"Deux interlocuteurs partageant le même rôle ne peuvent pas être publiés simultanément.")

class TGestionnaireInterlocuteurs : public TImplemente<TObjetInterfacable, IGestionnaireInterlocuteurs> {
  QL_CLASSE(TGestionnaireInterlocuteurs, TObjetInterfacable)
public:
  TGestionnaireInterlocuteurs() : TImplemente(true) {}
  // Closes whatever is still published.
  ~TGestionnaireInterlocuteurs() override;

  void Publier(IInterlocuteur* AInterlocuteur) override;
  TRef<IInterlocuteur> GetInterlocuteurDuRole(int32_t ARoles) override;
  void FermerTout() override;

private:
  std::vector<TRef<IInterlocuteur>> FInterlocuteurs;  // in publication order
};

} // namespace Quorlin
