// The annex data that carry the caller's user session: the calling side
// writes the identifier of its current session, the called side runs the
// call with that session as its thread's current one and gives the thread
// its previous session back afterwards.
#pragma once

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "serialisation/DonneesAnnexes.h"

namespace Quorlin {

QL_RESSOURCE(GestionDonneesAnnexesSession, RS_AccesInterditNonAuthentifies,
             u"L'accès est interdit aux utilisateurs non authentifiés.")
QL_RESSOURCE(GestionDonneesAnnexesSession, RS_InvocationPourSession, u"Invocation de service pour la session ")

class TGestionDonneesAnnexesSession : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  QL_OBJET_SERIALISABLE(TGestionDonneesAnnexesSession, TObjetSerialisable)
public:
  // Empty: what reading binds (always freed on its last release).
  TGestionDonneesAnnexesSession();
  // AGestionSessions nil: the process's, found when first needed.
  TGestionDonneesAnnexesSession(IGestionSessionsUtilisateurs* AGestionSessions, bool AVerifierAuthentification);

  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;

  // A copy read from a stream never verifies the authentication; it takes
  // the session manager of the context, if any.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Raises when there is none.
  TRef<IGestionSessionsUtilisateurs> GestionSessions();
  bool VerifierAuthentification() const { return FVerifierAuthentification; }

private:
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  bool FVerifierAuthentification = false;
};

class TTransactionBackendServicesIdSession : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionBackendServicesIdSession, TObjetInterfacable)
public:
  TTransactionBackendServicesIdSession(TGestionDonneesAnnexesSession* AGestion, const TGUID& AIdSession,
                                       bool AVerifierAuthentification);

  // A session not fully authenticated is refused (after its thread got its
  // previous session back).
  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

  const TGUID& IdSession() const { return FIdSession; }

private:
  TRef<IGestionDonneesAnnexes> FGestion;  // keeps the annex alive
  TGestionDonneesAnnexesSession* FGestionSession;
  TGUID FIdSession;
  bool FVerifierAuthentification;
  TypeContexteRestaurationSession FContexteSauve;
  bool FDebutee = false;
};

} // namespace Quorlin
