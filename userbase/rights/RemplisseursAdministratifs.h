// Sessions of users of the user base in administrative mode: their identity
// (the user by Ident), and the rights they get once the user base is ready.
// A session made while the base loads waits for the base to be loaded.
#pragma once

#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "userbase/QuiUTI.h"

namespace Quorlin {

class TInstanciateurQuiAdministratif : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiAdministratif, TObjetInterfacable)
public:
  explicit TInstanciateurQuiAdministratif(IAccesseurBaseUTI* AAccesseurBase) : FAccesseurBase(AAccesseurBase) {}
  // Rich and web clients of a user of the base; the reserved identifiers are
  // other instantiators'.
  bool EstConcernePar(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve,
                      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  TQui* Creer(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve, uint8_t AGenreUtilisateur,
              uint32_t AIdentUtilisateur) override;

private:
  TRef<IAccesseurBaseUTI> FAccesseurBase;
};

class TRemplisseurSessionAdministratifBaseUTI
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
  QL_CLASSE(TRemplisseurSessionAdministratifBaseUTI, TObjetInterfacable)
public:
  explicit TRemplisseurSessionAdministratifBaseUTI(IAccesseurBaseUTI* AAccesseurBase)
      : FAccesseurBase(AAccesseurBase) {}
  bool EstConcerne(ISessionUtilisateur* ASession) override;
  // The user base is there and loaded.
  bool PeutRemplir(ISessionUtilisateur* ASession) override;
  // In order: IDroitsAdministration, IDroitAdministrationServeur (super
  // administrators only), IDroitBEE, IDroitGestionNotifsApplicatives.
  void Remplir(ISessionUtilisateur* ASession) override;

protected:
  TRef<IAccesseurBaseUTI> FAccesseurBase;
};

} // namespace Quorlin
