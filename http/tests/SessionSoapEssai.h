// The current session of the SOAP gate for the tests: a session of a given
// identifier holding the rights a test gives it.
#pragma once

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"

#include <initializer_list>

namespace QuorlinTest {

using namespace Quorlin;

class TQuiSoapEssai : public TQui {
  QL_CLASSE(TQuiSoapEssai, TQui)
public:
  // A fixed identity: the same number and name for each session built here, whatever the name's
  // argument.
  uint32_t GetIdent() override { return 7; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return 0; }
  String GetNom(uint8_t) override { return u"administrateur"; }
};

class TSessionCouranteSoapEssai : public TImplemente<TObjetInterfacable, IGestionSessionCourante> {
  QL_CLASSE(TSessionCouranteSoapEssai, TObjetInterfacable)
public:
  // One session for all callers and threads, null until a test sets one. A test may also assign
  // Courante directly, as it is the same field.
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  void SetSessionCourante(ISessionUtilisateur* ASession) override { Courante = ASession; }
  TRef<ISessionUtilisateur> Courante;
};

// A super-administrator's administration rights.
class TDroitsAdministrationSoapEssai : public TImplemente<TDroit, IDroitsAdministration> {
  QL_CLASSE(TDroitsAdministrationSoapEssai, TDroit)
public:
  // The one answer given here; the other rights keep what the base classes say.
  bool EstSuperAdministrateur() override { return true; }
};

class TDroitHebergementSoapEssai : public TImplemente<TDroit, IDroitHebergement> {
  QL_CLASSE(TDroitHebergementSoapEssai, TDroit)
public:
  bool PeutAccederConsoleHebergement() override { return true; }
};

// A session of the request's identifier holding the given rights (the
// server-administration right: a super-administrator's mask).
inline TRef<ISessionUtilisateur> SessionAvecDroits(const TGUID& AId, std::initializer_list<TGUID> ADroits) {
  // The session takes AId as its own identifier, so a request naming that identifier can be
  // matched to it. It starts with no right added here: an empty ADroits gives a session for
  // testing refusals.
  TRef<ISessionUtilisateur> s(Nouveau<TSessionUtilisateur>(TypeGenreSession::gsClientHttp, AId, TGUID::Vide(),
                                                           Nouveau<TQuiSoapEssai>(), TypeInfosQuiSession{}));
  for (const TGUID& d : ADroits) {
    // Each right is stored under its interface's identifier, and the cast picks that same
    // interface's pointer. With several bases the address can differ from the object's own, so
    // identifier and cast must change together. An identifier matching no branch is skipped
    // silently: a new right needs its own branch, or the test gets a session without it.
    if (d == IDroitGestionServeur::IID) s->AjouterExtension(d, static_cast<IDroitGestionServeur*>(Nouveau<TDroitGestionServeurApplication>()));
    else if (d == IDroitBEE::IID) s->AjouterExtension(d, static_cast<IDroitBEE*>(Nouveau<TDroitBEE>()));
    else if (d == IDroitAdministrationUtilisateurs::IID)
      s->AjouterExtension(d, static_cast<IDroitAdministrationUtilisateurs*>(Nouveau<TDroitAdministrationUtilisateurs>()));
    else if (d == IDroitsAdministration::IID)
      s->AjouterExtension(d, static_cast<IDroitsAdministration*>(Nouveau<TDroitsAdministrationSoapEssai>()));
    else if (d == IDroitAdministrationServeur::IID)
      s->AjouterExtension(d, static_cast<IDroitAdministrationServeur*>(
                                 Nouveau<TDroitAdministrationServeurSuperAdministrateur>()));
    else if (d == IDroitHebergement::IID)
      s->AjouterExtension(d, static_cast<IDroitHebergement*>(Nouveau<TDroitHebergementSoapEssai>()));
  }
  return s;
}

} // namespace QuorlinTest
