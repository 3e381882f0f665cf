// Where the sessions and their manager report their life.  The session trace
// hangs on the first hook and the session notifications on the second;
// without them nothing is reported.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

namespace Quorlin {

// The moments of the session trace, with what each line shows.  The counts
// are those of the active and the frozen sessions.
struct ICrochetTraceSessions : IInterface {
  QL_INTERFACE(ICrochetTraceSessions, IInterface, "{3C7E9A51-6D02-4B8F-9E14-70A2C5D8B3F6}")
  // Of a session.
  virtual void TracerCreation(ISessionUtilisateur* ASession) = 0;
  virtual void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANbDifferes) = 0;
  virtual void TracerSuiteRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANbRestants) = 0;
  virtual void TracerInvalidation(const TGUID& AIdSession) = 0;
  virtual void TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) = 0;
  virtual void TracerSuppression(const TGUID& AIdSession) = 0;
  virtual void TracerSessionInvalide(const TGUID& AIdSession) = 0;
  // Of the manager.
  virtual void TracerAffectationSessionLocale(const TGUID& AIdSession) = 0;
  virtual void TracerMemorisation(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) = 0;
  virtual void TracerPurge(int32_t ANbOuvertes, int32_t ANbGelees) = 0;
  virtual void TracerDegel(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) = 0;
  virtual void TracerGel(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) = 0;
  virtual void TracerDesenregistrement(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) = 0;
  virtual void TracerChangementSessionCourante(ISessionUtilisateur* APrecedente, ISessionUtilisateur* ANouvelle,
                                               int32_t ANiveauImpersonnalisation) = 0;
};

// The manager's session events, in the order it raises them.
struct ICrochetNotificationsSessions : IInterface {
  QL_INTERFACE(ICrochetNotificationsSessions, IInterface, "{8B41D6E2-0F3A-4C95-A7D8-1E6B29C04F73}")
  virtual void NouvelleSession(ISessionUtilisateur* ASession) = 0;
  virtual void ChangementSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveauImpersonnalisation) = 0;
  // The session left the active ones.
  virtual void FermetureSession(ISessionUtilisateur* ASession) = 0;
  // A frozen session was purged.
  virtual void SuppressionSession(ISessionUtilisateur* ASession) = 0;
};

} // namespace Quorlin
