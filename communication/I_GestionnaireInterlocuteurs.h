// The registry of the process's published interlocutors, and the lookups by
// role that the application's services use through it.
#pragma once

#include "serialisation/I_Interlocuteur.h"

namespace Quorlin {

struct IGestionnaireInterlocuteurs : IInterface {
  QL_INTERFACE(IGestionnaireInterlocuteurs, IInterface, "{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}")
  // Two published interlocutors may not share a role bit.
  virtual void Publier(IInterlocuteur* AInterlocuteur) = 0;
  // The first published whose roles share a bit with ARoles; nil when none.
  virtual TRef<IInterlocuteur> GetInterlocuteurDuRole(int32_t ARoles) = 0;
  // Closes every published interlocutor, in publication order.
  virtual void FermerTout() = 0;
};

// Through the registry of the extension dictionary; nil without one.
TRef<IInterlocuteur> InterlocuteurDuGenre(int32_t ARoles);
// Raises "Interlocuteur non trouvé." when none.
TRef<IInterlocuteur> InterlocuteurDuGenreObligatoire(int32_t ARoles);
// Else the first interlocutor connected to the one playing ARolesVia whose
// roles share a bit with ARoles.
TRef<IInterlocuteur> InterlocuteurDuGenreOuVia(int32_t ARoles, int32_t ARolesVia);

} // namespace Quorlin
