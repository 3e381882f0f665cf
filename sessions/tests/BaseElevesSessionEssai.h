// The pupils' base of the command tests, bound to the user sessions, and a
// manager of sessions that knows one session per kind of caller.
#pragma once

#include "database/tests/BaseElevesEssai.h"

#include "database/bases/BaseXiAvecSession.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"

namespace EssaiSessions {

using namespace Quorlin;

// A marker right: the session holds it when it has the extension.
struct IDroitEleves : IInterface {
  QL_INTERFACE(IDroitEleves, IInterface, "{C4A1F0E2-5B7D-4E93-8A16-2D9F3B0E7C41}")
};

class TDroitEleves : public TImplemente<TObjetInterfacable, IDroitEleves> {
  QL_CLASSE(TDroitEleves, TObjetInterfacable)
};

class TBaseElevesSession : public TBaseXiAvecSession {
  QL_CLASSE(TBaseElevesSession, TBaseXiAvecSession)
public:
  using TBaseXiAvecSession::TBaseXiAvecSession;
  void CreerTables() override { AjouterTable(Nouveau<EssaiEleves::TTableEleves>()); }
};

// Its base reads the current session from the manager, whose serialisation
// context names the manager.
class TInstanciateurElevesSession : public EssaiEleves::TInstanciateurEleves {
  QL_CLASSE(TInstanciateurElevesSession, EssaiEleves::TInstanciateurEleves)
public:
  explicit TInstanciateurElevesSession(TGestionSessionsUtilisateurs* ASessions) : FSessions(ASessions) {}
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseElevesSession>(0, FSessions->GetAccesseurSessionCourante().Get(), nullptr);
    ANetBase = Nouveau<EssaiEleves::TNetBaseEleves>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
  }
  TRef<IContexteSerialisation> CreerContexteSerialisation(TNetBase* ABase) override {
    return TRef<IContexteSerialisation>(
        Nouveau<TContexteSerialisationNetBase>(static_cast<IGestionSessionsUtilisateurs*>(FSessions.Get()), ABase));
  }
  TRef<IInterlocuteur> GetInterlocuteurReference() override { return InterlocuteurReference; }

  // The peer a copy of the base reaches its server through.
  TRef<IInterlocuteur> InterlocuteurReference;

private:
  TRef<TGestionSessionsUtilisateurs> FSessions;
};

// A registered session of a user of the base, connected for AStatut (the
// connection status ordinal).
inline TRef<TSessionUtilisateur> OuvrirSession(TGestionSessionsUtilisateurs* ASessions, uint32_t AIdent,
                                              uint8_t AStatut = 0) {
  TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(
      TypeGenreSession::gsClientExecutable, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(AIdent),
      TypeInfosQuiSession::Create(AStatut, AStatut, 0, AIdent, 0)));
  ASessions->EnregistrerSession(session.Get());
  return session;
}

} // namespace EssaiSessions
