// A base bound to the user sessions (the user base is one): it tells the
// sessions when it has been loaded, enters and leaves the application's
// identity for work done on the sessions' behalf, and refuses what the
// caller's rights do not allow.  The session interfaces it uses are the
// sessions' own; they are declared here because the sessions stand on the
// record database.
#pragma once

#include "database/bases/BaseXi.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "serialisation/InvocateurMultiple.h"

namespace Quorlin {

QL_ENUMERATION(TypeEventImpactantSession, EIS_ChargementBase)

// Events that affect the user sessions, broadcast to the session managers.
struct INotifImpactSessionsUtilisateur : IInterface {
  QL_INTERFACE(INotifImpactSessionsUtilisateur, IInterface, "{37417EDD-CA17-4BDB-8828-6AA4A11216F2}")
  virtual void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) = 0;
  // AContexte receives what SortirSectionImpersonnalisation gives back.
  virtual void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& AContexte) = 0;
  virtual void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation& AContexte,
                                                                    bool ATolererAbsenceSession) = 0;
  virtual void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) = 0;
  virtual void BasculerSurLaSessionApplicative() = 0;
};
QL_SERVICE_INVOCABLE(INotifImpactSessionsUtilisateur, (SurEvenementImpactantSessions, AEvenement),
                     (EntrerSectionImpersonnalisationEnTantQueApp, AContexte),
                     (EntrerSectionImpersonnalisationEnTantQueClientLocale, AContexte, ATolererAbsenceSession),
                     (SortirSectionImpersonnalisation, AContexte), (BasculerSurLaSessionApplicative))

struct INotifieurEventImpactantSession : IInterface {
  QL_INTERFACE(INotifieurEventImpactantSession, IInterface, "{BD42DB71-76A4-49D6-A729-2EAE90E3CF8D}")
  virtual TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> GetInvocateurMultiple() = 0;
};

class TBaseXiAvecSession : public TBaseXi {
  QL_CLASSE(TBaseXiAvecSession, TBaseXi)
public:
  TBaseXiAvecSession(int32_t AGenreBase, IAccesseurLectureSessionCourante* AAccesSession,
                     INotifieurEventImpactantSession* ANotifieurSessions);
  ~TBaseXiAvecSession() override;

  // Once loaded, the sessions are told (EIS_ChargementBase).
  void DefinirBaseChargee(bool ABool) override;
  TRef<ISessionUtilisateur> GetSession() const;
  // Nil without a current session.
  TQui* GetQui() const;
  // A zero context without notifier.
  TypeContexteImpersonnalisation EntrerSectionImpersonnalisationEnTantQueApp();
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte);
  // EExceptionDroitsInsuffisants "Droits insuffisants" when not allowed.
  static void VerifierDroit(bool AAutorise);

private:
  TRef<INotifImpactSessionsUtilisateur> Diffuseur() const;

  TRef<INotifieurEventImpactantSession> FNotifieurSessions;
  TRef<IAccesseurLectureSessionCourante> FAccesSession;
};

} // namespace Quorlin
