// The diagnostic journal of the life of user sessions: creation, filling,
// registration, freezing and thawing, invalidation, purge and deletion, one
// file per day in "Journaux/SessionsUtilisateurs" of the data folder.  A
// reconnection token never reaches the file: it is written as its
// fingerprint, so that lines can be matched without the file handing out a
// way back into a session.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "sessions/CrochetsSessions.h"
#include "operations/journals/JournalCommun.h"

#include <atomic>
#include <mutex>

namespace Quorlin {

// The sessions and their manager report through the hook this extends.
struct ITraceurSessionsUtilisateurs : ICrochetTraceSessions {
  QL_INTERFACE(ITraceurSessionsUtilisateurs, ICrochetTraceSessions, "{FA6F8C2F-5FC8-449F-8308-87563947DF04}")
};

// "null", the fingerprint of a valid session's identifier, else "Session
// invalide".
String LibelleSession(ISessionUtilisateur* ASession);
String LibelleGenreSession(TypeGenreSession AGenre);
// How the traces name a session or a reconnection token, both as good as a
// password: "#" and the identifier's fingerprint (EmpreinteIdentifiant).
String EmpreinteTrace(const TGUID& AIdentifiant);

class TTraceurSessionsUtilisateurs
    : public TImplemente<TJournalHttpPeriodiqueSimple, ITraceurSessionsUtilisateurs> {
  QL_CLASSE(TTraceurSessionsUtilisateurs, TJournalHttpPeriodiqueSimple)
public:
  static constexpr uint32_t TailleMaxMo = 10;

  // ADossierDonnees: the application data folder; switched off at creation.
  explicit TTraceurSessionsUtilisateurs(const String& ADossierDonnees);
  // The trace of every session from now on, in ADossierDonnees, switched by
  // the option TracesSessionsUtilisateurs (read once).  AHorloge: the
  // journal's clock (empty: the system's).
  static TRef<TTraceurSessionsUtilisateurs> Installer(const String& ADossierDonnees, THorlogeJournal AHorloge = {});

  void Tracer(const String& AMessage) override;
  void SetActif(bool AActif) override;

  // None of these raises: tracing never makes a session operation fail.
  void TracerCreation(ISessionUtilisateur* ASession) override;
  void TracerAffectationSessionLocale(const TGUID& AIdSession) override;
  void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANbDifferes) override;
  void TracerSuiteRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANbRestants) override;
  void TracerMemorisation(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) override;
  void TracerPurge(int32_t ANbOuvertes, int32_t ANbGelees) override;
  void TracerInvalidation(const TGUID& AIdSession) override;
  void TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) override;
  void TracerDegel(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) override;
  void TracerGel(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) override;
  void TracerDesenregistrement(const TGUID& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) override;
  void TracerSuppression(const TGUID& AIdSession) override;
  void TracerChangementSessionCourante(ISessionUtilisateur* APrecedente, ISessionUtilisateur* ANouvelle,
                                       int32_t ANiveauImpersonnalisation) override;
  void TracerSessionInvalide(const TGUID& AIdSession) override;

  // Nothing in the controller sets it: changes of the current session are
  // too frequent for a journal kept on by default.
  bool TraceChangementsSessionCourante = false;

private:
  // Sessions live on several threads: one line at a time reaches the file,
  // and the switch is read without waiting for a line being written.
  std::mutex FVerrouEcriture;
  std::atomic<bool> FActive{false};
};

} // namespace Quorlin
