/*
 * Turns a posted WS-Federation token into a user, either to answer a login or to confirm the user
 * of an open session. Both entry points look up the delegation, require its WS-Federation
 * interface and call LireJeton, which reduces a refused token or an empty identity to null. What
 * it returns otherwise goes to the delegation's Identifier, which looks for the matching user. A
 * login is then reported to the gateway and the event invokers, while a verification only compares
 * the user with the session's.
 */
#include "login/GestionnaireLoginServeurWsFed.h"

#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

namespace Quorlin {

TGestionnaireLoginServeurWsFed::TGestionnaireLoginServeurWsFed(
    IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
    IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
    IGestionSessionsUtilisateurs* AGestionSessions, IGestionDelegationDAuthentification* AGestionDelegations)
    : TGestionnaireLoginServeurProtocole(TypeProtocoleLogin::PL_WsFed, AGestionCallbacksPasserelles,
                                         AGestionBaseUtilisateurs, AGestionEvenementsLogin, AJournal,
                                         AGestionSessions),
      GestionDelegations_(AGestionDelegations) {}

// ADelegation must support the WS-Federation interface: wsFed is used untested, and both callers
// check this first. In return, a non-null result is a success with a non-empty identity vector,
// which lets them dereference VecteurIdentite directly.
std::unique_ptr<TResultatAuthentification> TGestionnaireLoginServeurWsFed::LireJeton(
    IDelegationAuthentification* ADelegation, const TypeLoginOffusque& AJetonSaml) {
  TRef<IDelegationAuthentificationWsFed> wsFed = Supports<IDelegationAuthentificationWsFed>(ADelegation);
  TRef<ICustomJournal> journal = ADelegation->GetJournal();
  std::unique_ptr<TResultatAuthentification> a;
  // Handlers are tried in order, so the one for refusals stands first and keeps them from being
  // traced a second time by the general one. Exceptions matching neither type pass through to the
  // caller.
  try {
    a = wsFed->CreerProtocole()->RecupererVecteurIdentite(AJetonSaml.GetEnClair(), journal.Get());
  } catch (const EJetonSamlRefuse&) {
    // Its detail is on the journal already.
    return nullptr;
  } catch (const Exception& e) {
    if (journal) journal->FormatterEtTracer(Res(RS_JetonWsFedRefuse_S), {e.Message()});
    return nullptr;
  }
  if (!a->EstUnSucces()) {
    if (journal) journal->Tracer(a->TraceErreur());
    return nullptr;
  }
  // A success that carries no identity counts as a refusal, so Identifier never receives a missing
  // or empty vector from here.
  if (!a->VecteurIdentite() || a->VecteurIdentite()->empty()) return nullptr;
  return a;
}

TypeResultatReponseLogin TGestionnaireLoginServeurWsFed::VerifierJetonSaml(
    const TGUID& AIdInterlocuteur, const String& ANomCanal, const TGUID& AIdPasserelle,
    const TypeLoginOffusque& AJetonSaml, TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
    TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase, const TGUID& AIdParametresDelegation,
    uint8_t& AGenreUtilisateur, uint32_t& AIdentUtilisateur) {
  // Unknown login and zeroed outputs are the starting point; they change only once Identifier has
  // found a user.
  TypeResultatReponseLogin resultat = TypeResultatReponseLogin::RRL_LoginInconnu;
  AGenreUtilisateur = 0;
  AIdentUtilisateur = 0;
  TRef<IDelegationAuthentification> d =
      GestionDelegations_ ? GestionDelegations_->GetDelegationParId(TypeDelegationClient::dcLourd, AIdParametresDelegation)
                          : TRef<IDelegationAuthentification>();
  // This test also establishes what LireJeton requires of the delegation it is given.
  if (!d || !Supports<IDelegationAuthentificationWsFed>(d.Get())) return resultat;
  const std::unique_ptr<TResultatAuthentification> a = LireJeton(d.Get(), AJetonSaml);
  if (!a) return resultat;
  TRef<IInformationsConnexionProduit> informations(static_cast<IInformationsConnexionProduitClientLourd*>(
      Nouveau<TInformationsConnexionProduitClientLourd>(AGenreClient, AModeLogin, AGenreBaseDemandee, AIdentifiantBase)));
  TRef<IResultatIdentification> identification = d->Identifier(*a->VecteurIdentite(), informations.Get());
  if (!identification || Supports<IEchecIdentification>(identification.Get())) return resultat;
  AGenreUtilisateur = static_cast<uint8_t>(identification->GetGenreUtilisateur());
  // A single identifier serves everywhere here: if it is 12 in the base asked for, the caller, the
  // gateway and the identification event all receive 12.
  AIdentUtilisateur = identification->GetIdentUtilisateurBaseDemandee();
  resultat = TypeResultatReponseLogin::RRL_LoginOk;
  const String identite = identification->GetStrIdentiteClient();
  TRef<ICallbackPasserelleLogin> passerelle = GetCallbackPasserelle(AIdPasserelle);
  // The gateway hears of the identification before the events and of the authentication after
  // them. When no gateway is found, both its calls are skipped and the events are given true for
  // !passerelle.
  if (passerelle)
    passerelle->SignalerReponseIdentificationClient(ANomCanal, AIdInterlocuteur, resultat, AGenreUtilisateur,
                                                    AIdentUtilisateur, identite);
  if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs()) {
    invocateurs->GetInvocateur<TEvenementReponseIdentificationServeur>()->Invocateur()(
        ANomCanal, AIdInterlocuteur, !passerelle, AGenreUtilisateur, AIdentUtilisateur, identite, resultat);
    invocateurs->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Invocateur()(ANomCanal, AIdInterlocuteur,
                                                                                          !passerelle, resultat);
  }
  if (passerelle) passerelle->SignalerReponseAuthentificationClient(ANomCanal, AIdInterlocuteur, resultat);
  return resultat;
}

uint32_t TGestionnaireLoginServeurWsFed::ValiderJetonSamlPourVerification(
    const TGUID& AIdSession, const TypeLoginOffusque& AJetonSaml, TypeModeDeLogin AModeLogin,
    uint8_t AGenreBaseDemandee, const String& AIdentifiantBase, const TGUID& AIdentifiantDelegation) {
  TRef<ISessionUtilisateur> session =
      FGestionSessions ? FGestionSessions->GetSession(AIdSession) : TRef<ISessionUtilisateur>();
  TRef<IDelegationAuthentification> d =
      GestionDelegations_ ? GestionDelegations_->GetDelegationParId(TypeDelegationClient::dcLourd, AIdentifiantDelegation)
                          : TRef<IDelegationAuthentification>();
  // The order of the tests matters: session is checked before GetQui is called on it, and d before
  // Supports reads it. GetQui is tested because the comparison at the end dereferences it. All
  // these cases raise the same exception, before the token is read.
  if (!session || !session->GetQui() || !d || !Supports<IDelegationAuthentificationWsFed>(d.Get()))
    throw Exception(Res(RS_SessionOuDelegationInconnue));
  const std::unique_ptr<TResultatAuthentification> a = LireJeton(d.Get(), AJetonSaml);
  // Null here means the token was refused or named nobody; the caller sees the same 0 as for
  // another user's token.
  if (!a) return 0;
  // This value stands when the session has no executable-client extension. Otherwise the extension
  // supplies the type, so that identification runs with the client type of the session.
  TypeGenreApplicationQuorlin genreClient = TypeGenreApplicationQuorlin::GAQ_Monoposte;
  TRef<IInterface> extension;
  if (session->TryGetExtension(IInformationsSessionClientExecutable::IID, extension))
    if (TRef<IInformationsSessionClientExecutable> infos = Supports<IInformationsSessionClientExecutable>(extension))
      genreClient = static_cast<TypeGenreApplicationQuorlin>(infos->GetGenreApplication());
  // The kind of base arrives as a byte in this method, unlike in VerifierJetonSaml, hence the
  // conversion to the enumeration.
  TRef<IInformationsConnexionProduit> informations(static_cast<IInformationsConnexionProduitClientLourd*>(
      Nouveau<TInformationsConnexionProduitClientLourd>(genreClient, AModeLogin,
                                                        static_cast<TypeGenreBaseDemandee>(AGenreBaseDemandee),
                                                        AIdentifiantBase)));
  TRef<IResultatIdentification> identification = d->Identifier(*a->VecteurIdentite(), informations.Get());
  // Both kind and identifier have to agree with the session. With a session for user 12 of kind 1,
  // a token leading to user 12 of kind 2 gives 0.
  if (identification && !Supports<IEchecIdentification>(identification.Get()) &&
      static_cast<uint8_t>(identification->GetGenreUtilisateur()) == session->GetQui()->GetGenre() &&
      identification->GetIdentUtilisateurBaseDemandee() == session->GetQui()->GetIdent())
    return identification->GetIdentUtilisateurBaseDemandee();
  return 0;
}

} // namespace Quorlin
