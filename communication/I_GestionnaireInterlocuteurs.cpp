#include "communication/I_GestionnaireInterlocuteurs.h"

#include "foundation/DictionnaireExtensions.h"

#include <memory>

namespace Quorlin {

TRef<IInterlocuteur> InterlocuteurDuGenre(int32_t ARoles) {
  TRef<IGestionnaireInterlocuteurs> gestionnaire;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(gestionnaire)) return nullptr;
  return gestionnaire->GetInterlocuteurDuRole(ARoles);
}

TRef<IInterlocuteur> InterlocuteurDuGenreObligatoire(int32_t ARoles) {
  TRef<IInterlocuteur> interlocuteur = InterlocuteurDuGenre(ARoles);
  if (!interlocuteur) std::unique_ptr<Exception>(CreerExceptionInterlocuteurNonTrouve())->Relancer();
  return interlocuteur;
}

TRef<IInterlocuteur> InterlocuteurDuGenreOuVia(int32_t ARoles, int32_t ARolesVia) {
  if (TRef<IInterlocuteur> interlocuteur = InterlocuteurDuGenre(ARoles)) return interlocuteur;
  return TrouverInterlocuteur(InterlocuteurDuGenre(ARolesVia).Get(), ARoles);
}

} // namespace Quorlin
