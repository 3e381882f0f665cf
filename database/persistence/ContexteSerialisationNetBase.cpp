/*
 * Registers the base, its base of tables and the session manager under their names, and answers
 * lookups by name from the base's data blocks before those registrations.
 */
#include "database/persistence/ContexteSerialisationNetBase.h"

#include "database/bases/BaseXi.h"
#include "database/persistence/NetBase.h"

namespace Quorlin {

TContexteSerialisationNetBase::TContexteSerialisationNetBase(IInterface* AGestionSessions, TNetBase* ABase)
    : TContexteSerialisation(nullptr), FNetBase(ABase) {
  if (AGestionSessions) DefinirInterface(NomContexteGestionSessions, AGestionSessions);
  DefinirObjet(NomContexteNetBase, ABase);
  // Looked up once, here: a base of tables set later is not registered.
  if (ABase && ABase->BaseXi()) DefinirObjet(NomContexteBaseXi, ABase->BaseXi());
}

bool TContexteSerialisationNetBase::TryGetObjet(const String& ANom, TObjet*& AObjet) {
  if (FNetBase)
    if (TCustomNetDonnee* donnee = FNetBase->TrouverDonnee(ANom)) {
      AObjet = donnee;
      return true;
    }
  return TContexteSerialisation::TryGetObjet(ANom, AObjet);
}

} // namespace Quorlin
