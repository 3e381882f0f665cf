// The serialisation context of a persisted base: objects serialised with a
// reference to the base find it ("NetBase"), its base of tables ("BaseXi"),
// its data blocks by name and, on the server, the user-session manager
// ("GestionSessionsUtilisateurs").
#pragma once

#include "serialisation/ContexteSerialisation.h"

namespace Quorlin {

class TNetBase;

inline constexpr const char16_t* NomContexteNetBase = u"NetBase";
inline constexpr const char16_t* NomContexteBaseXi = u"BaseXi";
inline constexpr const char16_t* NomContexteGestionSessions = u"GestionSessionsUtilisateurs";

class TContexteSerialisationNetBase : public TContexteSerialisation {
  QL_CLASSE(TContexteSerialisationNetBase, TContexteSerialisation)
public:
  // AGestionSessions: the user-session manager, or nil.
  TContexteSerialisationNetBase(IInterface* AGestionSessions, TNetBase* ABase);

  // A block of the base wins over an object registered under its name.
  bool TryGetObjet(const String& ANom, TObjet*& AObjet) override;

private:
  TNetBase* FNetBase;  // not owned
};

} // namespace Quorlin
