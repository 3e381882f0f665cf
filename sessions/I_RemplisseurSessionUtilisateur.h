// Who makes a new session's identity and who fills it with its rights.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

namespace Quorlin {

struct IInstanciateurQui : IInterface {
  QL_INTERFACE(IInstanciateurQui, IInterface, "{0727C338-B8C5-47A7-9479-DD38626040C3}")
  // AReserve is always nil.
  virtual bool EstConcernePar(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve,
                              uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
  // A new identity, owned by the session that receives it.
  virtual TQui* Creer(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve,
                      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
};

struct IRemplisseurSessionUtilisateur : IInterface {
  QL_INTERFACE(IRemplisseurSessionUtilisateur, IInterface, "{FB978C08-984B-40D0-9800-9D06A2F2F4EE}")
  virtual bool EstConcerne(ISessionUtilisateur* ASession) = 0;
  // False: what it needs is not ready; it is asked again later.
  virtual bool PeutRemplir(ISessionUtilisateur* ASession) = 0;
  virtual void Remplir(ISessionUtilisateur* ASession) = 0;
};

} // namespace Quorlin
