/*
 * Runs the server side of a login: picks the logger that fits the client, turns its verdict into a
 * granted status, opens or thaws the user's session, and reports the outcome to the gateway, the
 * event listeners and the journal. Loguer is the centre and calls the choosing and signalling
 * methods in a fixed order; InitialiserLogin announces an exchange before it, and Deloguer closes
 * the sessions afterwards. The collaborators given to the constructor are shared by these methods,
 * and several may be null, in which case the matching step is skipped.
 */
#include "login/GestionnaireLoginServeur.h"

#include "communication/UtilitaireInterlocuteursDistants.h"
#include "foundation/EntitesSgml.h"
#include "security/Hachage.h"
#include "sessions/I_InformationsSessionClientExecutable.h"
#include "sessions/blacklistage/GestionBlacklistageDoubleAuthentificationClientLourd.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"

namespace Quorlin {

namespace DetailGestionnaireLogin {

// The journal call in Loguer supplies one text per %s, in this order; adding a placeholder means
// adding an argument there.
constexpr const char16_t* TraceLoguer =
    u"TGestionnaireLoginServeur.Loguer (AIdInterlocuteurSource=%s, AStatutDemande=%s, ADemanderJeton=%s)";
constexpr const char16_t* TraceLoguerFin = u"TGestionnaireLoginServeur.Loguer () Result=%s (AStatutObtenu=%s, AJetonLogin=%s)";

// The user's access on a data server as an automatic request obtains it:
// his group's authorisation there (the initial user's is administration);
// a user without group gets consultation.
uint8_t ValeurAutomatique(IGestionBaseUtilisateurs* AGestionBase, uint32_t AIdentUtilisateur,
                          uint32_t AIdentServeurDonnees) {
  // Returned when the base, the user, the server or the group cannot be found. It matches none of
  // the cases in ChoisirStatut, so the login falls to its default, consultation.
  constexpr uint8_t HorsValeurs = 0xFF;
  TBaseXiUTI* base = AGestionBase ? AGestionBase->BaseXiUTI() : nullptr;
  if (!base) return HorsValeurs;
  // The tables are addressed by internal numbers, not identifiers; a number of 0 means the record
  // was not found.
  const uint32_t utilisateur = base->Utilisateur()->NumeroParIdent(AIdentUtilisateur);
  const uint32_t serveur = base->ServeurDonnees()->NumeroParIdent(AIdentServeurDonnees);
  if (!utilisateur || !serveur) return HorsValeurs;
  // Tested before the group lookup, so the initial user needs no assignment on the server.
  if (base->Utilisateur()->EstUtilisateurInitial(utilisateur)) return static_cast<uint8_t>(TypeGenreAutorisation::GA_Admin);
  const uint32_t groupe = base->AffectationUtilisateur()->NumeroGroupeUtilisateurs(utilisateur, serveur);
  if (!groupe) return HorsValeurs;
  return static_cast<uint8_t>(base->GroupeUtilisateurs()->Get(groupe).Autorisations);
}

} // namespace DetailGestionnaireLogin

// Gives the journal enough to match two traces of one token without revealing it: only the first 8
// of the 32 digest bytes are kept.
String EmpreinteJetonTrace(const String& AJeton) {
  const TBytes empreinte = HacherTexteSHA256(AJeton);
  return u"SHA256:" + OctetsVersHexa(TBytes(empreinte.begin(), empreinte.begin() + 8), true);
}

using namespace DetailGestionnaireLogin;
using RRL = TypeResultatReponseLogin;
using SC = TypeStatutConnexion;

// Indents the journal for the lifetime of the object, so an exception leaving the scope still
// restores the indentation. A null journal makes it a no-op.
TIndentationJournal::TIndentationJournal(ICustomJournal* AJournal) : FJournal(AJournal) {
  if (FJournal) FJournal->Indenter();
}

TIndentationJournal::~TIndentationJournal() { Fin(); }

// Clearing FJournal makes a second call harmless: Loguer calls Fin early to trace its last line at
// the outer level, and the destructor then does nothing.
void TIndentationJournal::Fin() {
  if (FJournal) FJournal->Desindenter();
  FJournal = nullptr;
}

// Deloguer hands this action to the session manager when sessions are closed. It makes the account
// security extension forget its double authentication reconnection token; a session without that
// extension is left alone.
void TActionPreDeloginSession::Executer(ISessionUtilisateur* ASession) {
  TRef<IInterface> extension;
  if (!ASession || !ASession->Extensions() ||
      !ASession->TryGetExtension(IGestionSecurisationCompteServeur::IID, extension))
    return;
  // The extension is registered under the narrower interface, so the complete one has to be asked
  // for; if it is not supported, nothing is done.
  if (TRef<IGestionSecurisationCompteServeurComplet> gestion =
          Supports<IGestionSecurisationCompteServeurComplet>(extension))
    gestion->OublierJetonReconnexionDoubleAuth();
}

TGestionnaireLoginServeur::TGestionnaireLoginServeur(TypeProtocoleLogin AProtocole,
                                                     IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
                                                     IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                                                     IGestionEvenementsLogin* AGestionEvenementsLogin,
                                                     ICustomJournal* AJournal,
                                                     IGestionSessionsUtilisateurs* AGestionSessions)
    : FProtocole(AProtocole), FGestionCallbacksPasserelles(AGestionCallbacksPasserelles),
      FGestionBaseUtilisateurs(AGestionBaseUtilisateurs), FGestionEvenementsLogin(AGestionEvenementsLogin),
      FJournal(AJournal), FGestionSessions(AGestionSessions) {}

TGestionnaireLoginServeur::~TGestionnaireLoginServeur() = default;

// Null when there is no event manager. Callers test the result before raising an event, so a
// server without listeners still logs users in.
TGestionnaireInvocateursMultiples* TGestionnaireLoginServeur::Invocateurs() {
  return FGestionEvenementsLogin ? FGestionEvenementsLogin->GetInvocateurs() : nullptr;
}

void TGestionnaireLoginServeur::AjouterLogueur(TLogueurComplet* ALogueur) { FLogueurs.emplace_back(ALogueur); }

// Takes the loggers over by moving them behind those already registered; the order of the list
// received is kept.
void TGestionnaireLoginServeur::AjouterLogueurs(TListeLogueursComplets ALogueurs) {
  for (auto& logueur : ALogueurs) FLogueurs.push_back(std::move(logueur));
}

TLogueurComplet* TGestionnaireLoginServeur::GetLogueurConcerne(TypeGenreApplicationQuorlin AGenreClient,
                                                               TypeModeDeLogin AModeLogin,
                                                               TypeMethodeDeLogin AMethodeLogin) {
  return ChoisirLogueurComplet(FLogueurs, AGenreClient, AModeLogin, AMethodeLogin);
}

// An empty identifier means no gateway is involved and gives a quiet false. A gateway that is
// named but has no callback also gives false, after raising the absence event, so each failed
// lookup raises it again.
bool TGestionnaireLoginServeur::TryGetCallbackPasserelle(const TGUID& AIdPasserelle,
                                                         TRef<ICallbackPasserelleLogin>& ACallback) {
  ACallback = nullptr;
  if (!FGestionCallbacksPasserelles || AIdPasserelle.EstVide()) return false;
  if (FGestionCallbacksPasserelles->TryGetCallback(AIdPasserelle, ACallback)) return true;
  if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs())
    invocateurs->GetInvocateur<TEvenementSignalementAbsencePasserelle>()->Invocateur()(AIdPasserelle);
  return false;
}

// For callers that can live with a null callback: SignalerReponseLoginPasserelle accepts one.
// Loguer looks it up once and keeps it, so a missing gateway is signalled once per login.
TRef<ICallbackPasserelleLogin> TGestionnaireLoginServeur::GetCallbackPasserelle(const TGUID& AIdPasserelle) {
  TRef<ICallbackPasserelleLogin> callback;
  TryGetCallbackPasserelle(AIdPasserelle, callback);
  return callback;
}

// Forwards the outcome to the gateway, adding the protocol this manager was built for. Refused
// logins pass here too, with AStatutObtenu at NonAutorise.
void TGestionnaireLoginServeur::SignalerReponseLoginPasserelle(
    ICallbackPasserelleLogin* ACallback, const TGUID& AIdInterlocuteurLogin, const String& ANomPoste,
    TypeProduitQuorlin AGenreProduit, TypeGenreApplicationQuorlin AGenreClient, const TypeVersion& AVersion,
    TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatutObtenu, bool ARetrogradeEnConsult,
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, TypeModeDeLogin AModeDeLogin,
    const TypeJetonLogin& AJetonLogin, const TypeMotDePasseOffusque& ATokenReconnexion, const TGUID& AIdReconnexion) {
  if (!ACallback) return;
  ACallback->SignalerReponseLoginClient(AIdInterlocuteurLogin, ANomPoste, AGenreProduit, AGenreClient, AVersion,
                                        AStatutDemande, AStatutObtenu, ARetrogradeEnConsult, AGenreUtilisateur,
                                        AIdentUtilisateur, FProtocole, AModeDeLogin, AJetonLogin, ATokenReconnexion,
                                        AIdReconnexion);
}

// Local listeners hear of the exchange first, then the gateway if its callback is found. Nothing
// is stored here, and no session exists yet.
void TGestionnaireLoginServeur::InitialiserLogin(const String& ANomCanal, const TGUID& AIdPasserelle,
                                                 const TGUID& AIdInterlocuteur, const String& ANomServiceLogin,
                                                 const String& AContexte) {
  if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs())
    invocateurs->GetInvocateur<TEvenementInitialisationLoginServeur>()->Invocateur()(AIdInterlocuteur, AIdPasserelle,
                                                                                      ANomCanal, ANomServiceLogin,
                                                                                      AContexte);
  TRef<ICallbackPasserelleLogin> callback;
  if (TryGetCallbackPasserelle(AIdPasserelle, callback))
    callback->SignalerInitialiser(ANomCanal, AIdInterlocuteur, ANomServiceLogin, AContexte);
}

// Called only once a logger has accepted. The token test comes first, so with DJ_Non the requested
// status plays no part. With a token, a DemandeAutomatique from a user whose group value is 2 on
// that server gives AutoriseModifRestreinte.
TypeStatutConnexion TGestionnaireLoginServeur::ChoisirStatut(TypeDemandeJeton ADemanderJeton,
                                                             TypeStatutConnexion AStatutDemande,
                                                             uint8_t AGenreUtilisateur,
                                                             uint32_t AIdentUtilisateurBaseDemandee,
                                                             uint32_t AIdentServeurDonnees) {
  // The loggers report no connection kind: without a token the login gets
  // modification.
  if (ADemanderJeton == TypeDemandeJeton::DJ_Non) return SC::AutoriseModif;
  switch (AStatutDemande) {
  case SC::DemandeConsult: return SC::AutoriseConsult;
  case SC::DemandeModifRestreinte: return SC::AutoriseModifRestreinte;
  case SC::DemandeAutomatique: {
    // A data server asking for itself administers.
    if (AGenreUtilisateur != 0) return SC::AutoriseModif;
    // Both identifiers are looked up in the requested base, which is why Loguer passes the user's
    // identifier from that base and not the published one.
    switch (ValeurAutomatique(FGestionBaseUtilisateurs.Get(), AIdentUtilisateurBaseDemandee, AIdentServeurDonnees)) {
    case 0:
    case 1: return SC::AutoriseModif;
    case 2: return SC::AutoriseModifRestreinte;
    default: return SC::AutoriseConsult;  // 3, or no group there
    }
  }
  default: return SC::AutoriseModif;
  }
}

// FGestionSessions must not be null; Loguer checks it before calling. AIdentUtilisateur must be
// the published base identifier, the one sessions are created with, or the ownership comparison
// below would compare unlike numbers.
TGUID TGestionnaireLoginServeur::ChoisirIdSession(const TypeJetonLogin& AJetonRelogin, uint8_t AGenreUtilisateur,
                                                  uint32_t AIdentUtilisateur) {
  if (AJetonRelogin.EstVide()) return TGUID::Nouveau();
  // A client names the identifier of its new session; it may not take the
  // open session of someone else.
  TRef<ISessionUtilisateur> existante = FGestionSessions->GetSession(AJetonRelogin);
  // Both the kind and the identifier must match. If the session belongs to kind 0, identifier 9,
  // and the caller is kind 0, identifier 7, the caller gets a fresh identifier.
  if (existante && existante->EstValide()) {
    const TypeInfosQuiSession qui = existante->GetInfosQui();
    if (qui.GenreUtilisateur != AGenreUtilisateur || qui.IdentUtilisateur != AIdentUtilisateur)
      return TGUID::Nouveau();
  }
  // Reached when the name is free, when the session behind it is no longer valid, or when it
  // already belongs to the same user.
  return AJetonRelogin;
}

// Goes through four stages: the logger's verdict, the granted status, the session, then the
// reports. A refusal skips the session but still goes through the reports. ATokenReconnexion works
// both ways: it comes in as the token of the session to thaw and goes out as the token for the
// next reconnection.
TypeResultatReponseLogin TGestionnaireLoginServeur::Loguer(
    const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteurSource,
    IInterlocuteur* AInterlocuteur, TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
    TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee, uint32_t AIdentUtilisateurBasePubliee,
    uint32_t AIdentServeurDonnees, TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
    const TypeJetonLogin& AJetonRelogin, const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeMotDePasseOffusque& ATokenReconnexion,
    TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonLogin,
    TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) {
  // The outputs start as a refusal, so when no logger fits the client the call ends with
  // RRL_LoginInconnu and NonAutorise without further handling.
  RRL resultat = RRL::RRL_LoginInconnu;
  AStatutObtenu = SC::NonAutorise;
  ARetrogradeEnConsult = false;
  // Stays empty when the login is refused or no session manager is present; the reply event then
  // carries the empty identifier.
  TGUID idSession;
  // Drawn once and used three times: the session receives it, the gateway is told it, and the
  // caller gets it as text. They must be the same value for a later automatic relogin to find the
  // session.
  const TGUID idReconnexion = TGUID::Nouveau();
  if (FJournal)
    FJournal->FormatterEtTracer(TraceLoguer, {AIdInterlocuteurSource.EnChaine(), StatutConnexionEnTexte(AStatutDemande),
                                              LibelleDemandeJeton(ADemanderJeton)});
  TIndentationJournal indentation(FJournal.Get());

  TRef<ICallbackPasserelleLogin> callbackPasserelle = GetCallbackPasserelle(AIdPasserelle);
  TRef<IGestionSecurisationCompteServeurComplet> securisation;
  bool ok = false;
  if (TLogueurComplet* logueur = GetLogueurConcerne(AGenreClient, AModeLogin, AMethodeLogin))
    ok = logueur->LoguerUtilisateur(AGenreClient, AProduit, AGenreClientMetier, AModeLogin, AMethodeLogin,
                                    AStatutDemande, static_cast<TypeGenreUtilisateur>(AGenreUtilisateur),
                                    AIdentUtilisateurBaseDemandee, AIdentUtilisateurBasePubliee, AIdentServeurDonnees,
                                    AIdentifiantSystemeSourceConnexion, AAnciensIdentifiantsSystemeSourceConnexion,
                                    AJetonReconnexionDoubleAuth, resultat, securisation);
  // A logger that accepts without saying so leaves no unknown result.
  if (ok && resultat == RRL::RRL_LoginInconnu) resultat = RRL::RRL_LoginOk;
  // Keeps verdict and result consistent: a refusal must not be reported as RRL_LoginOk. A more
  // precise refusal reason from the logger is left as it is.
  if (!ok && resultat == RRL::RRL_LoginOk) resultat = RRL::RRL_ConnexionRefusee;
  if (ok)
    AStatutObtenu =
        ChoisirStatut(ADemanderJeton, AStatutDemande, AGenreUtilisateur, AIdentUtilisateurBaseDemandee, AIdentServeurDonnees);
  // Default answer: the token as requested. It is replaced below once a session exists, and a
  // refused caller gets back its own.
  AJetonLogin = AJetonRelogin;

  // Filled only when a new session is created for a known interlocutor; on an automatic relogin
  // the gateway receives them empty.
  String nomPoste;
  TypeVersion version;
  // Without a session manager an accepted login still succeeds, but opens no session.
  if (ok && FGestionSessions) {
    TRef<ISessionUtilisateur> session;
    if (AMethodeLogin == TypeMethodeDeLogin::ML_ReloginAuto) {
      // The text issued by an earlier call, parsed back into the identifier under which the frozen
      // session is sought. The new idReconnexion goes along, so the thawed session is tied to the
      // token returned this time.
      const String jeton = ATokenReconnexion.GetEnClair();
      const TGUID idJeton = TGUID::DepuisChaine(jeton);
      session = FGestionSessions->DegelerSession(
          idJeton, AIdInterlocuteurSource, AInterlocuteur, idReconnexion,
          TypeInfosQuiSession::Create(static_cast<uint8_t>(AStatutDemande), static_cast<uint8_t>(AStatutObtenu),
                                      AGenreUtilisateur, AIdentUtilisateurBasePubliee, static_cast<uint8_t>(FProtocole)));
      if (!session) {
        // The token opens a session: the journal gets its fingerprint only.
        if (FJournal) FJournal->FormatterEtTracer(Res(RS_SessionReloginIntrouvable_S), {EmpreinteJetonTrace(jeton)});
        // Leaves by exception, so neither the gateway nor the reply event hears of this attempt,
        // and ATokenReconnexion keeps the value received.
        throw Exception(Res(RS_ReconnexionImpossible));
      }
      // A thawed session keeps its own identifier, whatever AJetonRelogin asked for.
      AJetonLogin = session->GetIdSession();
    } else {
      // Must precede the creation below, which takes AJetonLogin as the identifier of the new
      // session.
      AJetonLogin = ChoisirIdSession(AJetonLogin, AGenreUtilisateur, AIdentUtilisateurBasePubliee);
      if (AInterlocuteur) PosteEtVersionDistants(AInterlocuteur, AIdInterlocuteurSource, nomPoste, version);
      session = FGestionSessions->CreerSessionClientExecutable(
          static_cast<uint8_t>(AProduit), static_cast<uint8_t>(AGenreClient), version, nomPoste, AIdPasserelle.EstVide(),
          AIdPasserelle, false, AJetonLogin, idReconnexion, AIdInterlocuteurSource, AInterlocuteur,
          static_cast<uint8_t>(AStatutDemande), static_cast<uint8_t>(AStatutObtenu), AGenreUtilisateur,
          AIdentUtilisateurBasePubliee, static_cast<uint8_t>(FProtocole), static_cast<uint8_t>(AModeLogin), false, 0);
    }
    idSession = session->GetIdSession();
    // Set only if the logger supplied account security for this login; otherwise the session gets
    // no such extension and AInfosIHMSecurisationCompte is not touched.
    if (securisation) {
      // Registered under the identifier that TActionPreDeloginSession looks up at logout; the two
      // must stay the same.
      session->AjouterExtension(IGestionSecurisationCompteServeur::IID,
                                static_cast<IGestionSecurisationCompteServeur*>(securisation.Get()));
      // Saved before the switch below. GetInfosIHM runs with the new session as the current one,
      // and the previous context has to come back on both the normal and the exception path, or
      // later work would run under this user's session.
      const TypeContexteRestaurationSession contexte = FGestionSessions->GetContexteRestauration();
      try {
        FGestionSessions->ChangerSessionCourante(session.Get(), -1);
        TQui* qui = session->GetQui();
        // The user may be unavailable, in which case an empty address is passed.
        securisation->GetInfosIHM(AInfosIHMSecurisationCompte, qui ? qui->GetEMail() : String());
        // With no action to ask of the user, no later step would close the securing phase, so it
        // is marked finished at once.
        if (!AInfosIHMSecurisationCompte.Infos.AuMoinsUneActionEstNecessaire()) securisation->SetSecurisationTerminee(true);
      } catch (...) {
        FGestionSessions->RestaurerContexte(contexte);
        throw;
      }
      FGestionSessions->RestaurerContexte(contexte);
      // The blacklisting object is built on the event invokers, so it is attached only when they
      // exist. This happens after the context is restored, since it does not need the session to
      // be current.
      if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs())
        securisation->AffecterGestionBlacklistage(
            TRef<IGestionBlacklistageDoubleAuthentification>(
                Nouveau<TGestionBlacklistageDoubleAuthentificationClientLourd>(
                    invocateurs, ANomCanal, AIdInterlocuteurSource, CallbackPINPasserelle(callbackPasserelle.Get())))
                .Get());
    }
  }

  // The gateway hears the token as it came in and the new one's identifier.
  SignalerReponseLoginPasserelle(callbackPasserelle.Get(), AIdInterlocuteurSource, nomPoste, AProduit, AGenreClient,
                                 version, AStatutDemande, AStatutObtenu, ARetrogradeEnConsult, AGenreUtilisateur,
                                 AIdentUtilisateurBaseDemandee, AModeLogin, AJetonLogin, ATokenReconnexion,
                                 idReconnexion);
  // Every call, refused ones too, leaves the caller a new token.
  ATokenReconnexion = TypeMotDePasseOffusque::Create(idReconnexion.EnChaine());
  // Raised for accepted and refused logins alike, after the gateway has been told. Listeners tell
  // them apart by the status and the result.
  if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs())
    invocateurs->GetInvocateur<TEvenementReponseLoginServeur>()->Invocateur()(AIdInterlocuteurSource, idSession,
                                                                               AGenreUtilisateur, AStatutObtenu,
                                                                               resultat);
  // Ends the indentation before the closing trace, so that it lines up with the opening one.
  indentation.Fin();
  if (FJournal)
    FJournal->FormatterEtTracer(TraceLoguerFin, {LibelleResultatReponseLogin(resultat),
                                                 StatutConnexionEnTexte(AStatutObtenu),
                                                 u"#" + EmpreinteIdentifiant(AJetonLogin)});
  return resultat;
}

// Proceeds in a set order: raise the cancellation event, read the gateway from the session, close
// the sessions, then tell the gateway. The gateway must be read first, because that information
// belongs to a session about to be closed.
void TGestionnaireLoginServeur::Deloguer(const TGUID& AIdSession, const TGUID& AIdInterlocuteur,
                                         IInterlocuteur* AInterlocuteur) {
  if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs())
    invocateurs->GetInvocateur<TEvenementAnnulationLoginServeur>()->Invocateur()(AIdSession);
  // Stays empty if the session is unknown or carries no client information;
  // TryGetCallbackPasserelle then returns false without raising the absence event.
  TGUID idPasserelle;
  std::vector<TGUID> sessionsFermees;
  if (FGestionSessions) {
    TRef<ISessionUtilisateur> session;
    if (!AIdSession.EstVide()) session = FGestionSessions->GetSession(AIdSession);
    TRef<IInterface> extension;
    if (session && session->TryGetExtension(IInformationsSessionClientExecutable::IID, extension))
      if (TRef<IInformationsSessionClientExecutable> infos = Supports<IInformationsSessionClientExecutable>(extension))
        idPasserelle = infos->GetIdentifiantPasserelle();
    // Closing goes by interlocutor, not by AIdSession, which serves only to find the gateway. An
    // empty or unknown session identifier therefore does not prevent the closing.
    sessionsFermees = FGestionSessions->FermerSessionsInterlocuteur(
        AIdInterlocuteur, AInterlocuteur, {TRef<IActionSurSession>(Nouveau<TActionPreDeloginSession>())}, false);
  }
  TRef<ICallbackPasserelleLogin> callback;
  // The notice goes out even when sessionsFermees is empty, so the gateway learns that the client
  // left in that case too.
  if (TryGetCallbackPasserelle(idPasserelle, callback)) callback->SignalerClientDelogue(AIdInterlocuteur, sessionsFermees);
}

} // namespace Quorlin
