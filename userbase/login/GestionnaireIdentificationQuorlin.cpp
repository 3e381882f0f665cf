/*
 * Answers login requests from the user base in three roles. A person is found through a hash of
 * the unscrambled login digest, and the result carries the stored secret; the same hash feeds the
 * decoy secret for logins that match nobody. A server is matched against the memorised service
 * logins and receives the initial user's identity together with the service's own secret.
 * Verification checks ident, login, password and then the kind of user the request accepts, and
 * turns failures along the way into a result code.
 */
#include "userbase/login/GestionnaireIdentificationQuorlin.h"

#include "common/foundation/ContexteExecution.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Format.h"
#include "security/Hachage.h"
#include "serialisation/InfoServiceInvocable.h"
#include "sessions/login/I_MemorisationLoginsServices.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"

namespace Quorlin {

namespace detail_gestionnaire_identification_quorlin {

// Raises when the request lacks the interface, so callers can use the returned reference without
// testing it.
template <class I> TRef<I> RequeteDe(IInterface* ARequete) {
  TRef<I> requete = Supports<I>(ARequete);
  if (!requete) throw EIntfCastError(Res(RS_InfoService_InterfaceNonSupportee));
  return requete;
}

// The user's display name (as lists show it) and a clear login.
String IdentiteClient(const TXiUtilisateur* AUtilisateurs, uint32_t ANumero, const TypeLoginOffusque& ALogin) {
  return Format(u"%s (%s)", {AUtilisateurs->GetLibelleUtilisateur(ANumero, 5), ALogin.GetEnClair()});
}

// A key of this process alone, for managers given none.
TRef<ISourceCleLeurreIdentification> SourceCleProcessus() {
  // Built on the first call, once even if threads race for it, then shared: managers created
  // without a source draw on the same one for the life of the process.
  static TRef<ISourceCleLeurreIdentification> source(Nouveau<TSourceCleLeurreIdentification>(nullptr));
  return source;
}

} // namespace detail_gestionnaire_identification_quorlin

// Identifier and GetSecretLeurre both derive their key here, so a lookup and a decoy for one login
// start from the same bytes.
TBytes EmpreinteEmpreinteLoginDepuisOffusquee(const TBytes& AEmpreinteLoginOffusquee) {
  TBytes empreinte = DesoffusquerOctets(AEmpreinteLoginOffusquee);
  TBytes cle = HacherSHA256(empreinte);
  // The clear digest is wiped as soon as it has been hashed. An empty buffer has nothing to wipe,
  // and its data() may be null.
  if (!empreinte.empty()) EffacerSecret(empreinte.data(), empreinte.size());
  return cle;
}

// --- People ------------------------------------------------------------------------------

TGestionnaireIdentificationQuorlin::TGestionnaireIdentificationQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                                       ISourceCleLeurreIdentification* ASourceCle)
    : FGestionBaseUTI(AGestionBaseUTI),
      FSourceCle(ASourceCle ? TRef<ISourceCleLeurreIdentification>(ASourceCle)
                            : detail_gestionnaire_identification_quorlin::SourceCleProcessus()) {}

// Finds the user but checks no password: the RRL_LoginOk in the result means that the login is
// known, and the stored secret goes along with it.
TRef<IResultatIdentification> TGestionnaireIdentificationQuorlin::Identifier(
    IInformationsIdentificationUtilisateur* ARequete) {
  using namespace detail_gestionnaire_identification_quorlin;
  TRef<IInformationsIdentificationUtilisateurQuorlin> requete =
      RequeteDe<IInformationsIdentificationUtilisateurQuorlin>(ARequete);
  const TBytes cle = EmpreinteEmpreinteLoginDepuisOffusquee(requete->GetEmpreinteLoginOffusquee());
  TXiUtilisateur* utilisateurs = FGestionBaseUTI->BaseXiUTI()->Utilisateur();
  const uint32_t numero = utilisateurs->NumeroParEmpreinteLogin(cle);
  // Number 0 stands for no match, here and in the other lookups of this code.
  if (!numero) return nullptr;
  const TypeUtilisateur utilisateur = utilisateurs->Get(numero);
  return TRef<IResultatIdentification>(Nouveau<TResultatIdentificationQuorlin>(
      TypeGenreUtilisateur::GU_BaseUti, utilisateur.Ident, utilisateur.Ident,
      IdentiteClient(utilisateurs, numero, utilisateur.SecretAuthentification.Login),
      utilisateur.SecretAuthentification, TypeResultatReponseLogin::RRL_LoginOk));
}

void TGestionnaireIdentificationQuorlin::Identifier2(TRef<IResultatIdentification>&, const TypeVecteurIdentite&,
                                                     IInformationsConnexionProduit*) {
  LeverNonImplemente(this, u"Identifier2");
}

// Works from the hash of the unscrambled digest, so requests for the same login feed the decoy the
// same input even if their scrambled bytes differ. The key comes from the source chosen in the
// constructor.
TypeSecretAuthentification TGestionnaireIdentificationQuorlin::GetSecretLeurre(
    const TBytes& AEmpreinteLoginOffusquee) {
  return CreerSecretLeurre(FSourceCle->GetCle(), EmpreinteEmpreinteLoginDepuisOffusquee(AEmpreinteLoginOffusquee));
}

// --- Servers' automatic logins ---------------------------------------------------------------

TGestionnaireIdentificationQuorlinAutomatique::TGestionnaireIdentificationQuorlinAutomatique(
    IGestionBaseUtilisateurs* AGestionBaseUTI, IMemorisationLoginsServices* AMemorisationLoginsServices,
    int32_t AGenreServeur)
    : FGestionBaseUTI(AGestionBaseUTI), FMemorisationLoginsServices(AMemorisationLoginsServices),
      FGenreServeur(AGenreServeur) {}

// Two conditions must hold: the service login is memorised, and the base has an initial user to
// lend its identity. Failing either gives nil.
TRef<IResultatIdentification> TGestionnaireIdentificationQuorlinAutomatique::Identifier(
    IInformationsIdentificationUtilisateur* ARequete) {
  using namespace detail_gestionnaire_identification_quorlin;
  TRef<IInformationsIdentificationUtilisateurQuorlin> requete =
      RequeteDe<IInformationsIdentificationUtilisateurQuorlin>(ARequete);
  const String service = requete->GetGUIDService();
  const TBytes opaques = requete->GetDonneesOpaques();
  const TBytes empreinte = requete->GetEmpreinteLoginOffusquee();
  TypeInfosLoginService infos;
  bool trouve = false;
  // Without a memory of service logins no service login is known.
  if (!FMemorisationLoginsServices) return nullptr;
  // The server kind picks the search: 0 for data servers, 1 for secondary ones. Another value,
  // such as 2, raises, but only when a memory of logins was supplied, since the nil return above
  // comes first.
  switch (FGenreServeur) {
  case 0: trouve = FMemorisationLoginsServices->ChercherInfosLoginServeurDonnees(service, opaques, empreinte, infos); break;
  case 1:
    trouve = FMemorisationLoginsServices->ChercherInfosLoginServeurSecondaire(service, opaques, empreinte, infos);
    break;
  default: throw Exception(Res(RS_GenreServeurImpossible));
  }
  if (!trouve) return nullptr;
  TXiUtilisateur* utilisateurs = FGestionBaseUTI->BaseXiUTI()->Utilisateur();
  const uint32_t initial = utilisateurs->GetNumeroUtilisateurInitial();
  // The initial number may be 0 or point to a record that is gone; both end in the nil return
  // below.
  const TypeUtilisateur* utilisateur = initial ? utilisateurs->DonneesSiExiste(initial) : nullptr;
  if (!utilisateur) return nullptr;
  // Identity and secret come from different places: Ident and display name are the initial user's,
  // while login and password digest are the service's. The initial user's own password plays no
  // part.
  return TRef<IResultatIdentification>(Nouveau<TResultatIdentificationQuorlin>(
      TypeGenreUtilisateur::GU_BaseUti, utilisateur->Ident, utilisateur->Ident,
      IdentiteClient(utilisateurs, initial, infos.Login),
      TypeSecretAuthentification::CreateAvecEmpreinteMotDePasse(infos.Login, infos.EmpreinteMotDePasse),
      TypeResultatReponseLogin::RRL_LoginOk));
}

void TGestionnaireIdentificationQuorlinAutomatique::Identifier2(TRef<IResultatIdentification>&,
                                                                const TypeVecteurIdentite&,
                                                                IInformationsConnexionProduit*) {
  LeverNonImplemente(this, u"Identifier2");
}

// --- Login and password verification ---------------------------------------------------------

TGestionnaireVerificationQuorlin::TGestionnaireVerificationQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                                   IContexteExecution* AContexteExecution)
    : FGestionBaseUTI(AGestionBaseUTI), FContexteExecution(AContexteExecution) {}

// Needs a non-nil FContexteExecution, which Verifier tests before calling. Its identifier is
// looked up as a data server or as a secondary server, depending on the client kind.
uint32_t TGestionnaireVerificationQuorlin::ServeurDuContexte(TypeGenreApplicationQuorlin AGenreClient) {
  TBaseXiUTI* base = FGestionBaseUTI->BaseXiUTI();
  const String serveur = FContexteExecution->GetIdentifiant();
  switch (AGenreClient) {
  case TypeGenreApplicationQuorlin::GAQ_ServeurDonnees: return base->ServeurDonnees()->NumeroParGUID(serveur);
  case TypeGenreApplicationQuorlin::GAQ_ServeurHttp:
  case TypeGenreApplicationQuorlin::GAQ_ServiceWeb:
  case TypeGenreApplicationQuorlin::GAQ_ClientEchangeData: {
    const uint32_t secondaire = base->ServeurSecondaire()->NumeroParGUID(serveur);
    const TypeServeurSecondaire* s = secondaire ? base->ServeurSecondaire()->DonneesSiExiste(secondaire) : nullptr;
    // A secondary server is resolved to the data server it belongs to. If secondary 4 has
    // NumeroServeurDonnees 2, the answer is 2 while data server 2 exists in the base, and 0
    // otherwise.
    return s && base->ServeurDonnees()->DonneesSiExiste(s->NumeroServeurDonnees) ? s->NumeroServeurDonnees : 0;
  }
  default: return 0;
  }
}

// The cast stays outside the try block, so a request of the wrong type raises to the caller,
// whereas later failures become a result code.
TRef<IResultatVerificationUtilisateurQuorlin> TGestionnaireVerificationQuorlin::Verifier(IInterface* ARequete) {
  using namespace detail_gestionnaire_identification_quorlin;
  using RRL = TypeResultatReponseLogin;
  using FU = TypeFonctionUtilisateur;
  TRef<IInformationsVerificationUtilisateurQuorlin> requete =
      RequeteDe<IInformationsVerificationUtilisateurQuorlin>(ARequete);
  // Starting value for an unknown ident, for a login that differs and for an exception before the
  // password has been compared.
  RRL resultat = RRL::RRL_LoginInconnu;
  try {
    TXiUtilisateur* utilisateurs = FGestionBaseUTI->BaseXiUTI()->Utilisateur();
    const uint32_t numero = utilisateurs->NumeroParIdent(requete->GetIdentUtilisateur());
    const TypeUtilisateur* utilisateur = numero ? utilisateurs->DonneesSiExiste(numero) : nullptr;
    // The ident selects the record, and the login sent must then match the one stored in it; a
    // mismatch gives the same code as an unknown user.
    if (utilisateur && requete->GetLogin().MemeValeurQue(utilisateur->SecretAuthentification.Login)) {
      const TypeSecretAuthentification& secret = utilisateur->SecretAuthentification;
      // The digest is recomputed from the password sent, using the Alea and comparison mode stored
      // with the secret; with other parameters even the right password would not match.
      const String empreinte =
          CalculerEmpreinteMotDePasse(requete->GetMotDePasse().GetEnClair(), secret.GetAlea().GetEnClair(),
                                      !secret.GetModeComparaisonMotDePasse().EstVide());
      if (!secret.VerifierAvecEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(empreinte))) {
        resultat = RRL::RRL_MotDePasseIncorrect;
      } else {
        // Refused until every check has passed: a check that fails to run
        // must not let the user in.
        resultat = RRL::RRL_DroitsInsuffisants;
        // Kept apart from resultat while the checks run. If EstAdministrateurServeur raises,
        // decision is still RRL_LoginOk, but the caller receives the RRL_DroitsInsuffisants
        // already set in resultat.
        RRL decision = RRL::RRL_LoginOk;
        const TypeFonctionsUtilisateur fonctions = utilisateur->FonctionsUtilisateur;
        switch (requete->GetGenreUtilisateurAutorise()) {
        case TypeGenreUtilisateurAutorise::GUA_Tous: break;
        case TypeGenreUtilisateurAutorise::GUA_AdminsPotentiels:
          if (!fonctions.Contient(FU::FU_AdminBasePotentiel)) decision = RRL::RRL_DroitsInsuffisants;
          break;
        case TypeGenreUtilisateurAutorise::GUA_AdminDuServeur:
          if (!fonctions.Contient(FU::FU_AdminBasePotentiel)) {
            decision = RRL::RRL_DroitsInsuffisants;
          } else if (FContexteExecution) {
            // A server the base does not know administers nobody.
            const uint32_t serveur = ServeurDuContexte(requete->GetGenreClient());
            // Server 0 is refused before the assignment table is asked. Otherwise the user must be
            // recorded there as administrator of that very server, beyond having
            // FU_AdminBasePotentiel.
            if (!serveur ||
                !FGestionBaseUTI->BaseXiUTI()->AffectationUtilisateur()->EstAdministrateurServeur(numero, serveur))
              decision = RRL::RRL_DroitsInsuffisants;
          }
          break;
        // Looks at FU_SuperAdministrateur alone; having FU_AdminBasePotentiel does not help here.
        case TypeGenreUtilisateurAutorise::GUA_SuperAdministrateur:
          if (!fonctions.Contient(FU::FU_SuperAdministrateur)) decision = RRL::RRL_DroitsInsuffisants;
          break;
        // A kind not listed above is refused, so a new enumerator lets nobody in until it gets its
        // own case.
        default: decision = RRL::RRL_DroitsInsuffisants;
        }
        // The one place where resultat can become RRL_LoginOk, reached only once the checks have
        // finished without raising.
        resultat = decision;
      }
    }
  } catch (...) {
    // A verification answers; whatever failed leaves the code reached.
  }
  return TRef<IResultatVerificationUtilisateurQuorlin>(Nouveau<TResultatVerificationQuorlin>(resultat));
}

} // namespace Quorlin
