// The open user sessions of the process, by identifier, and the session each
// thread works for.  Calls run on several threads: the current session is
// the calling thread's own.
#pragma once

#include "database/bases/I_GestionSessionsUtilisateurs.h"

#include <mutex>
#include <thread>
#include <unordered_map>

namespace Quorlin {

QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SessionApplicativeUsurpee, u"Erreur interne ! Session applicative usurpée ?")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SessionUtilisateurInvalide_S, u"Erreur. Session utilisateur %s invalide")

// The current session of each thread.
class TGestionSessionCourante : public TImplemente<TObjetInterfacable, IGestionSessionCourante> {
  QL_CLASSE(TGestionSessionCourante, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override;
  // Nil: the thread has none.
  void SetSessionCourante(ISessionUtilisateur* ASession) override;

private:
  std::mutex FVerrou;
  std::unordered_map<std::thread::id, TRef<ISessionUtilisateur>> FSessions;
};

class TGestionSessionsUtilisateurs : public TImplemente<TObjetInterfacable, IGestionSessionsUtilisateurs> {
  QL_CLASSE(TGestionSessionsUtilisateurs, TObjetInterfacable)
public:
  // A holder of its own when none is given.
  explicit TGestionSessionsUtilisateurs(IGestionSessionCourante* ASessionCourante = nullptr);
  ~TGestionSessionsUtilisateurs() override;

  TRef<IGestionSessionCourante> GetAccesseurSessionCourante() override { return FSessionCourante; }
  TRef<ISessionUtilisateur> GetSession(const TGUID& AIdSession) override;
  bool ExisteSession(const TGUID& AIdSession) override;
  TRef<ISessionUtilisateur> ActiverSession(const TGUID& AIdSession, bool AExigee) override;
  void ChangerSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveau) override;
  TypeContexteRestaurationSession GetContexteRestauration() override;
  void RestaurerContexte(const TypeContexteRestaurationSession& AContexte) override;

  // A session of the same identifier is closed first.
  void EnregistrerSession(ISessionUtilisateur* ASession);
  // The session leaves the open ones and is invalidated; false when there
  // was none of that identifier.
  bool FermerSession(const TGUID& AIdSession);

private:
  TRef<ISessionUtilisateur> Trouver(const TGUID& AIdSession);

  TRef<IGestionSessionCourante> FSessionCourante;
  std::mutex FVerrou;
  std::unordered_map<TGUID, TRef<ISessionUtilisateur>> FSessions;
};

} // namespace Quorlin
