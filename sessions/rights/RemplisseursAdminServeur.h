// The server's administrator at a first connection (identifier $FFFFFFFF,
// no user article): his identity, and the one right he gets, to stop the
// server and to create the first super administrator.  Whether such a
// session may be opened at all is the login's decision.
#pragma once

#include "sessions/I_RemplisseurSessionUtilisateur.h"

namespace Quorlin {

class TInstanciateurQuiAdminServeurPremiereConnexion : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiAdminServeurPremiereConnexion, TObjetInterfacable)
public:
  bool EstConcernePar(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve,
                      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  TQui* Creer(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve, uint8_t AGenreUtilisateur,
              uint32_t AIdentUtilisateur) override;
};

class TRemplisseurSessionAdminServeurPremiereConnexion
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
  QL_CLASSE(TRemplisseurSessionAdminServeurPremiereConnexion, TObjetInterfacable)
public:
  bool EstConcerne(ISessionUtilisateur* ASession) override;
  bool PeutRemplir(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override;
};

// The session kinds of an administrator at a console or a browser.
bool EstGenreSessionAdministrative(TypeGenreSession AGenreSession);

} // namespace Quorlin
