// The administration site's requests run in the session of the administrator
// logged into the hosting console: the request names that session in the
// header "X-IdSessionAdministrateur", which becomes the current session for
// the time of the request; the one current before comes back afterwards.
// Only an open, valid session of an HTTP client whose identity is a user of
// the user base or the server administrator is ever taken: a header naming
// an application's or a rich client's session changes nothing.
#pragma once

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "sessions/session/I_EntetesRequeteHttp.h"

#include <atomic>
#include <memory>

namespace Quorlin {

class TTraceSimple;

inline constexpr const char16_t* NomEnteteIdSessionAdministrateur = u"X-IdSessionAdministrateur";
// The session that a test build makes for the simulated administrator.
inline constexpr TGUID IdSessionConsoleSimulee = TGUID::De("{CB0233E1-E3EF-4D84-B62D-D624583010EE}");

QL_RESSOURCE(ImpersonnalisationUtilisateur, RS_SimulationIgnoree,
             u"L'option IdentUtilisateurSimuleConsoleHebergement est ignorée : la simulation d'un administrateur "
             u"de la console d'hébergement n'existe que dans les versions de test.")

// The session context to go back to once the request is served.
class TInfosUtilisateurConnecte : public TObjetInterfacable {
  QL_CLASSE(TInfosUtilisateurConnecte, TObjetInterfacable)
public:
  explicit TInfosUtilisateurConnecte(const TypeContexteRestaurationSession& AContexte)
      : FContexteSession(AContexte) {}
  const TypeContexteRestaurationSession& ContexteSession() const { return FContexteSession; }

private:
  TypeContexteRestaurationSession FContexteSession;
};

struct IImpersonnalisationUtilisateur : IInterface {
  QL_INTERFACE(IImpersonnalisationUtilisateur, IInterface, "{2397A58F-D93A-4FB4-BAD9-C161F3942C88}")
  // Nil when the request runs in no administrator's session.
  virtual TRef<TInfosUtilisateurConnecte> Impersonnaliser(IEntetesRequeteHttp* AEchange) = 0;
  // Brings back the saved session and clears AInfos, also when that raises.
  virtual void Restaurer(TRef<TInfosUtilisateurConnecte>& AInfos) = 0;
};

// The session identifier of the header's text; false for anything that is
// not a braced GUID (surrounding blanks aside), which counts as no header.
bool LireIdSessionAdministrateur(StringView ATexte, TGUID& AIdSession);
// The request's headers, one "Name : value" line each, the values of the
// headers that carry credentials replaced by "***".
String DescriptionEntetesMasquee(const std::vector<TypeEnteteRequeteHttp>& AEntetes);
// True in builds made for tests, where an administrator may be simulated.
bool SimulationConsoleHebergementPermise();

class TImpersonnalisationUtilisateurConsoleHeb
    : public TImplemente<TObjetInterfacable, IImpersonnalisationUtilisateur> {
  QL_CLASSE(TImpersonnalisationUtilisateurConsoleHeb, TObjetInterfacable)
public:
  // The debug trace goes to ADossier/DebugConsoleHeb/DebugConsoleHeb.traces.
  // AJournal (optional) receives the warning of an option that this build
  // ignores.
  TImpersonnalisationUtilisateurConsoleHeb(IGestionSessionsUtilisateurs* AGestionSessions, const String& ADossier,
                                           IAdminJournalEvenement* AJournal = nullptr,
                                           bool ASimulationPermise = SimulationConsoleHebergementPermise());
  ~TImpersonnalisationUtilisateurConsoleHeb() override;

  TRef<TInfosUtilisateurConnecte> Impersonnaliser(IEntetesRequeteHttp* AEchange) override;
  void Restaurer(TRef<TInfosUtilisateurConnecte>& AInfos) override;

  TTraceSimple* Trace() const { return FTrace.get(); }

private:
  // The administrator that the options simulate, 0 for none.
  uint32_t IdentSimule();
  TRef<ISessionUtilisateur> SessionSimulee(uint32_t AIdent);
  static bool IdentiteImpersonnalisable(ISessionUtilisateur* ASession);
  void Tracer(const String& ATexte);

  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TRef<IAdminJournalEvenement> FJournal;
  std::unique_ptr<TTraceSimple> FTrace;
  bool FSimulationPermise;
  std::atomic<bool> FSimulationSignalee{false};
};

} // namespace Quorlin
