/*
 * Turns a SAML response posted by a client into a user, either to answer a login or to confirm the
 * user of an open session. Both paths find the delegation through DelegationSaml, let it read the
 * response, then hand the resulting identity vector to its Identifier along with the connection
 * details. The login path goes on to notify the gateway and the event invokers; the verification
 * path only compares with the session. Exceptions raised while this runs are traced on the
 * delegation's journal and rethrown, whereas an unsuccessful reading ends in an ordinary return
 * value.
 */
#include "login/GestionnaireLoginServeurSaml.h"

#include "login/delegation/DelegationAuthentificationSaml.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

namespace Quorlin {

namespace {

// The cause of a failure for the delegation's journal; the client learns
// nothing more than that the login is unknown.
void GestionnaireSaml_Tracer(ICustomJournal* AJournal, const std::exception& AErreur) {
  // The journal is optional, and both handlers pass its pointer untested, so the null test is made
  // here.
  if (!AJournal) return;
  String message = MessageException(AErreur);
  // The pointer form of dynamic_cast gives null for other exception types, which then keep their
  // general message; a refusal is traced with its Detail instead.
  if (const auto* refus = dynamic_cast<const EJetonSamlRefuse*>(&AErreur)) message = refus->Detail();
  AJournal->Tracer(Res(RS_EchecLectureJetonSaml) + message + u"\r\n");
}

} // namespace

TGestionnaireLoginServeurSaml::TGestionnaireLoginServeurSaml(
    IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
    IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
    IGestionSessionsUtilisateurs* AGestionSessions, IGestionDelegationDAuthentification* AGestionDelegations)
    : TGestionnaireLoginServeurProtocole(TypeProtocoleLogin::PL_SAML, AGestionCallbacksPasserelles,
                                         AGestionBaseUtilisateurs, AGestionEvenementsLogin, AJournal,
                                         AGestionSessions),
      FGestionDelegations(AGestionDelegations) {}

// Gives an empty reference when there is no delegation manager, when the lookup yields nothing, or
// when the delegation found does not support the SAML interface. Callers that got a non-empty
// reference therefore use the result of Supports without testing it again.
TRef<IDelegationAuthentification> TGestionnaireLoginServeurSaml::DelegationSaml(const TGUID& AIdentifiant) {
  TRef<IDelegationAuthentification> d =
      FGestionDelegations ? FGestionDelegations->GetDelegationParId(TypeDelegationClient::dcLourd, AIdentifiant)
                          : TRef<IDelegationAuthentification>();
  if (!d || !Supports<IDelegationAuthentificationSaml>(d.Get())) return TRef<IDelegationAuthentification>();
  return d;
}

TypeResultatReponseLogin TGestionnaireLoginServeurSaml::VerifierJetonSaml(
    const TGUID& AIdInterlocuteur, const String& ANomCanal, const TGUID& AIdPasserelle, const String& AReponse,
    const String&, const String&, TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
    TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase, const TGUID& AIdParametresDelegation,
    uint8_t& AGenreUtilisateur, uint32_t& AIdentUtilisateur, uint32_t& AIdentUtilisateurAnneePublication) {
  // The result starts as unknown and the outputs at zero, so each early return below leaves the
  // caller with no user.
  TypeResultatReponseLogin resultat = TypeResultatReponseLogin::RRL_LoginInconnu;
  AGenreUtilisateur = 0;
  AIdentUtilisateur = 0;
  AIdentUtilisateurAnneePublication = 0;
  TRef<IDelegationAuthentification> d = DelegationSaml(AIdParametresDelegation);
  if (!d) return resultat;
  // Taken before the try block so that the handler can still reach it.
  TRef<ICustomJournal> journal = d->GetJournal();
  try {
    const std::unique_ptr<TResultatAuthentification> a =
        Supports<IDelegationAuthentificationSaml>(d.Get())->LireReponse(AReponse);
    if (!a->EstUnSucces()) {
      if (journal) journal->Tracer(a->TraceErreur());
      return resultat;
    }
    TRef<IInformationsConnexionProduit> informations(static_cast<IInformationsConnexionProduitClientLourd*>(
        Nouveau<TInformationsConnexionProduitClientLourd>(AGenreClient, AModeLogin, AGenreBaseDemandee,
                                                          AIdentifiantBase)));
    TRef<IResultatIdentification> identification = d->Identifier(*a->VecteurIdentite(), informations.Get());
    // Failure comes in two forms, no object at all or an object supporting IEchecIdentification.
    // Testing only for null would let the second through as RRL_LoginOk.
    if (!identification || Supports<IEchecIdentification>(identification.Get())) return resultat;
    AGenreUtilisateur = static_cast<uint8_t>(identification->GetGenreUtilisateur());
    // The two identifiers go to different places. If Identifier finds 12 in the base asked for and
    // 40 in the published one, the caller receives both, while the gateway and the events are
    // given 40.
    AIdentUtilisateur = identification->GetIdentUtilisateurBaseDemandee();
    AIdentUtilisateurAnneePublication = identification->GetIdentUtilisateurBasePubliee();
    resultat = TypeResultatReponseLogin::RRL_LoginOk;
    TRef<ICallbackPasserelleLogin> passerelle = GetCallbackPasserelle(AIdPasserelle);
    const String identite = identification->GetStrIdentiteClient();
    // The notifications are nested: gateway identification, identification event, authentication
    // event, gateway authentication. Without a gateway the first and last are skipped, and the
    // events receive true for !passerelle.
    if (passerelle)
      passerelle->SignalerReponseIdentificationClient(ANomCanal, AIdInterlocuteur, resultat, AGenreUtilisateur,
                                                      AIdentUtilisateurAnneePublication, identite);
    if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs()) {
      invocateurs->GetInvocateur<TEvenementReponseIdentificationServeur>()->Invocateur()(
          ANomCanal, AIdInterlocuteur, !passerelle, AGenreUtilisateur, AIdentUtilisateurAnneePublication, identite,
          resultat);
      invocateurs->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Invocateur()(
          ANomCanal, AIdInterlocuteur, !passerelle, resultat);
    }
    if (passerelle) passerelle->SignalerReponseAuthentificationClient(ANomCanal, AIdInterlocuteur, resultat);
    return resultat;
  } catch (const std::exception& e) {
    GestionnaireSaml_Tracer(journal.Get(), e);
    // The caller gets the exception rather than RRL_LoginInconnu. This also holds for one thrown
    // by the notifications, since they run inside the try block.
    throw;
  }
}

uint32_t TGestionnaireLoginServeurSaml::ValiderJetonSamlPourVerification(
    const TGUID& AIdSession, const TypeLoginOffusque& AJetonSaml, TypeModeDeLogin AModeLogin,
    TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase, const TGUID& AIdentifiantDelegation) {
  TRef<ISessionUtilisateur> session =
      FGestionSessions ? FGestionSessions->GetSession(AIdSession) : TRef<ISessionUtilisateur>();
  if (!session) throw ENotImplemented(Res(RS_SessionManquante));
  TRef<IDelegationAuthentification> d = DelegationSaml(AIdentifiantDelegation);
  if (!d) throw Exception(Format(Res(RS_DelegationSamlInconnue_S), {AIdentifiantDelegation.EnChaine()}));
  TRef<ICustomJournal> journal = d->GetJournal();
  try {
    const std::unique_ptr<TResultatAuthentification> a =
        Supports<IDelegationAuthentificationSaml>(d.Get())->LireReponse(AJetonSaml.GetEnClair());
    if (!a->EstUnSucces()) {
      if (journal) journal->Tracer(a->TraceErreur());
      // An unsuccessful reading and a response naming somebody else both give 0, so the cause of
      // the former is found only on the journal.
      return 0;
    }
    // The login path is told the client type by its caller; here it comes from the session's
    // extension, and stays GAQ_Monoposte when the session has none.
    TypeGenreApplicationQuorlin genreClient = TypeGenreApplicationQuorlin::GAQ_Monoposte;
    TRef<IInterface> extension;
    if (session->TryGetExtension(IInformationsSessionClientExecutable::IID, extension))
      if (TRef<IInformationsSessionClientExecutable> infos = Supports<IInformationsSessionClientExecutable>(extension))
        genreClient = static_cast<TypeGenreApplicationQuorlin>(infos->GetGenreApplication());
    TRef<IInformationsConnexionProduit> informations(static_cast<IInformationsConnexionProduitClientLourd*>(
        Nouveau<TInformationsConnexionProduitClientLourd>(genreClient, AModeLogin, AGenreBaseDemandee,
                                                          AIdentifiantBase)));
    TRef<IResultatIdentification> identification = d->Identifier(*a->VecteurIdentite(), informations.Get());
    // The user the session was opened for.
    const TypeInfosQuiSession qui = session->GetInfosQui();
    // Kind and identifier must both match: user 12 of kind 1 is not user 12 of kind 2. The
    // identifier compared is the one in the base asked for, not the published one.
    if (identification && !Supports<IEchecIdentification>(identification.Get()) &&
        static_cast<uint8_t>(identification->GetGenreUtilisateur()) == qui.GenreUtilisateur &&
        identification->GetIdentUtilisateurBaseDemandee() == qui.IdentUtilisateur)
      return identification->GetIdentUtilisateurBaseDemandee();
    return 0;
  } catch (const std::exception& e) {
    GestionnaireSaml_Tracer(journal.Get(), e);
    throw;
  }
}

} // namespace Quorlin
