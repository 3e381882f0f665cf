/*
 * Carries a user session along with a service call: the caller's session identifier is written as
 * a GUID, and the called side activates that session on its thread for the duration of the call.
 * Reading only validates the identifiers and builds a transaction object; the session is activated
 * in Debuter, which then checks the caller and the authentication, and Terminer restores the saved
 * context. The option bits that skip the GUID are tested through one shared mask on both sides.
 * The session manager is either supplied or looked up on first need and then kept.
 */
#include "database/persistence/GestionDonneesAnnexesSession.h"

#include "database/persistence/ContexteSerialisationNetBase.h"
#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "foundation/DictionnaireExtensions.h"
#include "security/Hachage.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Formatter.h"
#include "serialisation/JournalInvocationsServices.h"

namespace Quorlin {

namespace {

// Writer and reader both test this mask; any one of its bits means that no GUID is in the stream.
constexpr int32_t AutorisationsSansSession =
    AutorisationSansControleModeExclusif | AutorisationSansSession | AutorisationSansDonneesAnnexesBase;

[[noreturn]] void RefuserNonAuthentifie() { throw Exception(Res(RS_AccesInterditNonAuthentifies)); }

} // namespace

// A session without the securing extension counts as authenticated; only one whose securing is
// still under way gives false.
bool SessionAuthentifiee(ISessionUtilisateur* ASession) {
  TRef<IInterface> extension;
  TRef<IGestionSecurisationCompteServeur> securisation;
  if (ASession->TryGetExtension(IGestionSecurisationCompteServeur::IID, extension))
    securisation = Supports<IGestionSecurisationCompteServeur>(extension);
  return !securisation || securisation->GetSecurisationTerminee();
}

// --- TGestionDonneesAnnexesSession ----------------------------------------------------------------

TGestionDonneesAnnexesSession::TGestionDonneesAnnexesSession() : TImplemente(true) {}

TGestionDonneesAnnexesSession::TGestionDonneesAnnexesSession(IGestionSessionsUtilisateurs* AGestionSessions,
                                                             bool AVerifierAuthentification, IInterlocuteur* APair,
                                                             bool AParConnexion)
    : TImplemente(true), FGestionSessions(AGestionSessions), FVerifierAuthentification(AVerifierAuthentification),
      FPair(APair), FParConnexion(AParConnexion) {}

// An empty caller matches any session, then an equal identifier is accepted, and only then, if
// FParConnexion is set, are the two identifiers compared by connection through FPair.
bool TGestionDonneesAnnexesSession::AppelantDeLaSession(const TGUID& AIdAppelant,
                                                        const TGUID& AIdInterlocuteurSession) {
  if (AIdAppelant.EstVide()) return true;
  if (AIdInterlocuteurSession == AIdAppelant) return true;
  return FParConnexion && MemeConnexion(FPair, AIdAppelant, AIdInterlocuteurSession);
}

TRef<IGestionSessionsUtilisateurs> TGestionDonneesAnnexesSession::GestionSessions() {
  if (!FGestionSessions) FGestionSessions = TSingletonDictionnaireExtensions::GetExtension<IGestionSessionsUtilisateurs>(false);
  return FGestionSessions;
}

void TGestionDonneesAnnexesSession::EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) {
  if (AAutorisations & AutorisationsSansSession) return;
  // The Try form leaves the member null when there is no manager, so this case ends in the same
  // refusal as an empty session identifier.
  if (!FGestionSessions) TSingletonDictionnaireExtensions::TryGetExtension(FGestionSessions);
  const TGUID id = FGestionSessions ? FGestionSessions->GetContexteRestauration().IdSession : TGUID();
  if (id.EstVide()) RefuserNonAuthentifie();
  AFormateur->EcrireGUID(id);
}

TRef<ITransactionBackendServices> TGestionDonneesAnnexesSession::LireDonneesAnnexes(IFormatter* AFormateur,
                                                                                   int32_t AAutorisations) {
  if (AAutorisations & AutorisationsSansSession) return nullptr;
  const TGUID id = AFormateur->LireGUID();
  if (id.EstVide()) RefuserNonAuthentifie();
  // The peer reads its caller while it runs the call this annex belongs to.
  TGUID appelant;
  if (FPair) {
    // Taken now and stored in the transaction object, because Debuter works from the stored value.
    // An empty identifier must be refused here: AppelantDeLaSession would accept it as any caller.
    appelant = FPair->GetIdInterlocuteurImage();
    if (appelant.EstVide()) RefuserNonAuthentifie();
  }
  // Authentication is verified only if the annex asks for it and the call does not carry the
  // 0x20000 bit.
  return TRef<ITransactionBackendServices>(Nouveau<TTransactionBackendServicesIdSession>(
      this, id, FVerifierAuthentification && !(AAutorisations & AutorisationSansAuthentification), appelant));
}

void TGestionDonneesAnnexesSession::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FVerifierAuthentification = false;
  // If the context supplies no manager this stays null, and GestionSessions or
  // EcrireDonneesAnnexes looks for the process's one later.
  FGestionSessions = nullptr;
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  TRef<IInterface> gestion;
  if (contexte && contexte->TryGetInterface(NomContexteGestionSessions, gestion))
    FGestionSessions = Supports<IGestionSessionsUtilisateurs>(gestion);
}

// --- TTransactionBackendServicesIdSession ---------------------------------------------------------

TTransactionBackendServicesIdSession::TTransactionBackendServicesIdSession(TGestionDonneesAnnexesSession* AGestion,
                                                                           const TGUID& AIdSession,
                                                                           bool AVerifierAuthentification,
                                                                           const TGUID& AIdAppelant)
    : FGestion(AGestion), FGestionSession(AGestion), FIdSession(AIdSession),
      FVerifierAuthentification(AVerifierAuthentification), FIdAppelant(AIdAppelant) {}

void TTransactionBackendServicesIdSession::Debuter(IJournalInvocationsServices* AJournal) {
  TRef<IGestionSessionsUtilisateurs> gestion = FGestionSession->GestionSessions();
  // Must be saved before ActiverSession changes the thread's current session, otherwise there
  // would be nothing to go back to.
  FContexteSauve = gestion->GetContexteRestauration();
  // Borrowed: it stays while it is this thread's current session.
  ISessionUtilisateur* session = gestion->ActiverSession(FIdSession, true);
  // Set only once the activation has returned: if it throws, Terminer finds false and restores
  // nothing.
  FDebutee = true;
  // The session's owner is known only after activation, so a refusal has to undo it. Clearing
  // FDebutee first means a later Terminer will not restore the context a second time.
  if (!FGestionSession->AppelantDeLaSession(FIdAppelant, session->GetIdInterlocuteur())) {
    FDebutee = false;
    gestion->RestaurerContexte(FContexteSauve);
    RefuserNonAuthentifie();
  }
  // Made after the caller check, so a foreign caller is refused without the session's
  // authentication state being consulted.
  if (FVerifierAuthentification && !SessionAuthentifiee(session)) {
    FDebutee = false;
    gestion->RestaurerContexte(FContexteSauve);
    RefuserNonAuthentifie();
  }
  // The journal names the session by its fingerprint: its id opens it.
  if (AJournal)
    AJournal->JournaliserInformation(Res(RS_InvocationPourSession) + u"#" + EmpreinteIdentifiant(FIdSession));
}

// The outcome of the call plays no part: the previous context comes back after success and failure
// alike, and a repeated call does nothing.
void TTransactionBackendServicesIdSession::Terminer(bool) {
  if (!FDebutee) return;
  FDebutee = false;
  FGestionSession->GestionSessions()->RestaurerContexte(FContexteSauve);
}

namespace {
// Runs MetaInfoClasse during static initialisation; the comma operator drops its result and stores
// true.
const bool GAnnexesSessionDeclarees = (TGestionDonneesAnnexesSession::MetaInfoClasse(), true);
} // namespace

} // namespace Quorlin
