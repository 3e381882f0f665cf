// The identities and rights of the sessions a console keeps for one
// administered controller: a real user of the controller's user base,
// whose rights are read from the console's copy of that base, and the
// console administrator's anonymous identity (-2).  The controller
// administrator's first-connection identity (-1) is none of these.
#pragma once

#include "serialisation/ContexteSerialisation.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "userbase/QuiUTI.h"

namespace Quorlin {

struct IGestionSessionsUtilisateurs;

// The console administrator's anonymous identity.
inline constexpr uint32_t IdentAdminServeurAnonyme = 0xFFFFFFFEu;
// The one right it gets: the fourth question of IDroitAdministrationServeur.
inline constexpr uint8_t MasqueDroitsAdminServeurAnonyme = 8;

class TInstanciateurQuiAdminServeurAnonyme : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiAdminServeurAnonyme, TObjetInterfacable)
public:
  // A console's or a browser's session of -2, flag clear.
  bool EstConcernePar(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve,
                      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  TQui* Creer(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve, uint8_t AGenreUtilisateur,
              uint32_t AIdentUtilisateur) override;
};

class TRemplisseurSessionAdminServeurAnonyme
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
  QL_CLASSE(TRemplisseurSessionAdminServeurAnonyme, TObjetInterfacable)
public:
  bool EstConcerne(ISessionUtilisateur* ASession) override;
  bool PeutRemplir(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override;
};

// Its class alone marks an identity made by the console's administrative
// instantiator.
class TQuiAdminServeurUTI : public TQuiUTI {
  QL_CLASSE(TQuiAdminServeurUTI, TQuiUTI)
public:
  using TQuiUTI::TQuiUTI;
};

class TInstanciateurQuiAdministratifASUTI : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiAdministratifASUTI, TObjetInterfacable)
public:
  // ABase: the console's copy of the controller's user base.
  explicit TInstanciateurQuiAdministratifASUTI(IAccesseurBaseUTI* ABase) : GestionBase(ABase) {}
  // A console's or a browser's session, flag clear, of any identifier but
  // the reserved ones.
  bool EstConcernePar(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve,
                      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  TQui* Creer(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve, uint8_t AGenreUtilisateur,
              uint32_t AIdentUtilisateur) override;

  TRef<IAccesseurBaseUTI> GestionBase;
};

class TRemplisseurSessionAdministratifASUTI
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
  QL_CLASSE(TRemplisseurSessionAdministratifASUTI, TObjetInterfacable)
public:
  explicit TRemplisseurSessionAdministratifASUTI(IAccesseurBaseUTI* ABase) : GestionBase(ABase) {}
  bool EstConcerne(ISessionUtilisateur* ASession) override;
  // The copy is there and loaded: until then the session waits.
  bool PeutRemplir(ISessionUtilisateur* ASession) override;
  // Server management; server administration for a super administrator.
  void Remplir(ISessionUtilisateur* ASession) override;

  TRef<IAccesseurBaseUTI> GestionBase;
};

class TRemplisseurSessionAdministratifASUTIVN : public TRemplisseurSessionAdministratifASUTI {
  QL_CLASSE(TRemplisseurSessionAdministratifASUTIVN, TRemplisseurSessionAdministratifASUTI)
public:
  using TRemplisseurSessionAdministratifASUTI::TRemplisseurSessionAdministratifASUTI;
  // Then the controller's own: account security, user administration
  // (potential base administrators only), business administration, hosting.
  void Remplir(ISessionUtilisateur* ASession) override;
};

// The context deserialised objects of the link find the console's session
// manager in, under "GestionSessionsUtilisateurs".
class TContexteSerialisationSessionUtilisateur : public TContexteSerialisation {
  QL_CLASSE(TContexteSerialisationSessionUtilisateur, TContexteSerialisation)
public:
  explicit TContexteSerialisationSessionUtilisateur(IGestionSessionsUtilisateurs* AGestionSessions);
};

// The four above on a controller's session manager, in their order.
void EnregistrerIdentitesSessionsConsole(IGestionSessionsUtilisateurs* ASessions, IAccesseurBaseUTI* ABase);

} // namespace Quorlin
