// The user-session manager, as the record database uses it: which session
// the code now running works for, and the switch to another one around a
// remote call.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

namespace Quorlin {

// What a remote call saves and restores around its execution.
struct TypeContexteRestaurationSession {
  TGUID IdSession;
  int32_t NiveauImpersonnalisation = 0;
};

// The holder of the current session; its readers see it through
// IAccesseurLectureSessionCourante.
struct IGestionSessionCourante : IAccesseurLectureSessionCourante {
  QL_INTERFACE(IGestionSessionCourante, IAccesseurLectureSessionCourante, "{212ED293-A281-4E8F-B336-3F102D3BCBAE}")
  virtual void SetSessionCourante(ISessionUtilisateur* ASession) = 0;
};

struct IGestionSessionsUtilisateurs : IInterface {
  QL_INTERFACE(IGestionSessionsUtilisateurs, IInterface, "{59D87A08-083F-4770-AC2B-2CB3ED9982C1}")
  virtual TRef<IGestionSessionCourante> GetAccesseurSessionCourante() = 0;
  // The active session of that identifier, or nil.  The null identifier is
  // the application's own and is refused.
  virtual TRef<ISessionUtilisateur> GetSession(const TGUID& AIdSession) = 0;
  virtual bool ExisteSession(const TGUID& AIdSession) = 0;
  // Makes the session current (level -1); an unknown identifier raises when
  // AExigee, otherwise answers nil.
  virtual TRef<ISessionUtilisateur> ActiverSession(const TGUID& AIdSession, bool AExigee) = 0;
  virtual void ChangerSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveau) = 0;
  // The null identifier and -1 when no session is current.
  virtual TypeContexteRestaurationSession GetContexteRestauration() = 0;
  // The saved session, when still open, becomes current again; otherwise
  // none is.
  virtual void RestaurerContexte(const TypeContexteRestaurationSession& AContexte) = 0;
};

} // namespace Quorlin
