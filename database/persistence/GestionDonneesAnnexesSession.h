// The annex data that carry the caller's user session: the calling side
// writes the identifier of its current session, the called side runs the
// call with that session as its thread's current one and gives the thread
// its previous session back afterwards.  Bound to the peer it serves, it
// lets a caller use only the sessions opened for that caller.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "serialisation/DonneesAnnexes.h"

namespace Quorlin {

QL_RESSOURCE(GestionDonneesAnnexesSession, RS_AccesInterditNonAuthentifies,
             u"L'accès est interdit aux utilisateurs non authentifiés.")
QL_RESSOURCE(GestionDonneesAnnexesSession, RS_InvocationPourSession, u"Invocation de service pour la session ")

// Whether the session is fully authenticated: its account securing, if it
// has one, is over.
bool SessionAuthentifiee(ISessionUtilisateur* ASession);

class TGestionDonneesAnnexesSession : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  QL_OBJET_SERIALISABLE(TGestionDonneesAnnexesSession, TObjetSerialisable)
public:
  // Empty: what reading binds (always freed on its last release).
  TGestionDonneesAnnexesSession();
  // AGestionSessions nil: the process's, found when first needed.  With
  // APair (the serving peer, which holds this annex and outlives its
  // calls), a call runs only in a session opened for its caller: a session
  // identifier seen elsewhere (a list of sessions, a journal) opens nothing.
  // AParConnexion: the session may have been opened through another
  // interlocutor of this process, on the caller's connection (a program
  // reaches each of them under an identifier of its own, through its one
  // channel); otherwise through this peer by this very caller.
  TGestionDonneesAnnexesSession(IGestionSessionsUtilisateurs* AGestionSessions, bool AVerifierAuthentification,
                                IInterlocuteur* APair = nullptr, bool AParConnexion = false);

  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;

  // A copy read from a stream never verifies the authentication; it takes
  // the session manager of the context, if any.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Raises when there is none.
  TRef<IGestionSessionsUtilisateurs> GestionSessions();
  bool VerifierAuthentification() const { return FVerifierAuthentification; }
  // Whether the caller AIdAppelant of the serving peer may use a session
  // opened by AIdInterlocuteurSession.
  bool AppelantDeLaSession(const TGUID& AIdAppelant, const TGUID& AIdInterlocuteurSession);

private:
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  bool FVerifierAuthentification = false;
  IInterlocuteur* FPair = nullptr;  // not serialised: the serving side's only
  bool FParConnexion = false;
};

class TTransactionBackendServicesIdSession : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionBackendServicesIdSession, TObjetInterfacable)
public:
  // AIdAppelant null: any caller may use the session.
  TTransactionBackendServicesIdSession(TGestionDonneesAnnexesSession* AGestion, const TGUID& AIdSession,
                                       bool AVerifierAuthentification, const TGUID& AIdAppelant = TGUID());

  // A session not fully authenticated, or another peer's, is refused (after
  // its thread got its previous session back).
  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

  const TGUID& IdSession() const { return FIdSession; }

private:
  TRef<IGestionDonneesAnnexes> FGestion;  // keeps the annex alive
  TGestionDonneesAnnexesSession* FGestionSession;
  TGUID FIdSession;
  bool FVerifierAuthentification;
  TGUID FIdAppelant;
  TypeContexteRestaurationSession FContexteSauve;
  bool FDebutee = false;
};

} // namespace Quorlin
