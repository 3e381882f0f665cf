#include "communication/GestionnaireInterlocuteurs.h"

namespace Quorlin {

TGestionnaireInterlocuteurs::~TGestionnaireInterlocuteurs() {
  try {
    FermerTout();
  } catch (...) {
    // Nothing may escape a destructor.
  }
}

void TGestionnaireInterlocuteurs::Publier(IInterlocuteur* AInterlocuteur) {
  const int32_t roles = AInterlocuteur->GetRoles();
  for (const TRef<IInterlocuteur>& publie : FInterlocuteurs)
    if (publie->GetRoles() & roles) throw Exception(Res(RS_RoleDejaPublie));
  FInterlocuteurs.push_back(AInterlocuteur);
}

TRef<IInterlocuteur> TGestionnaireInterlocuteurs::GetInterlocuteurDuRole(int32_t ARoles) {
  for (const TRef<IInterlocuteur>& publie : FInterlocuteurs)
    if (publie->GetRoles() & ARoles) return publie;
  return nullptr;
}

void TGestionnaireInterlocuteurs::FermerTout() {
  std::vector<TRef<IInterlocuteur>> interlocuteurs;
  interlocuteurs.swap(FInterlocuteurs);
  for (const TRef<IInterlocuteur>& interlocuteur : interlocuteurs) interlocuteur->Fermer();
}

} // namespace Quorlin
