/*
 * Runs the controller's side of a login in two stages. ChoisirLogueurComplet takes from a list the
 * first complete logger whose EstConcernePar matches the client kind, mode and method;
 * own-protocol loggers then identify the user. LoguerUtilisateur next hands the identifiers to the
 * elementary step that logger owns, which reads the user base again and answers yes or no with a
 * code. The subclasses of TLogueurCompletQuorlin differ in little more than the parts their
 * constructors plug in and the logins they match. Only the step for clients in administrative mode
 * creates an account securing object, and it does so after its last possible refusal.
 */
#include "userbase/login/Logueurs.h"

#include "sessions/login/I_MemorisationLoginsServices.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/login/GestionnaireIdentificationQuorlin.h"
#include "userbase/securing/GestionSecurisationCompteServeurBaseUTI.h"
#include "userbase/securing/ModificationSecurisationCompteServeurBaseUTIAsync.h"

namespace Quorlin {

using RRL = TypeResultatReponseLogin;
using GAQ = TypeGenreApplicationQuorlin;

// A table of exact pairs, not a ranking of rights: a higher authorisation does not include the
// restricted one. GA_Modif asking DemandeConsult gives True, but GA_Admin asking
// DemandeModifRestreinte gives False, because only GA_ModifRestreinte admits that request. In the
// same way GA_ModifRestreinte does not admit DemandeConsult.
bool StatutDemandeAdmisParAutorisation(TypeStatutConnexion AStatutDemande, TypeGenreAutorisation AAutorisation) {
  using GA = TypeGenreAutorisation;
  switch (AStatutDemande) {
  case TypeStatutConnexion::DemandeModif: return AAutorisation == GA::GA_Admin || AAutorisation == GA::GA_Modif;
  case TypeStatutConnexion::DemandeModifRestreinte: return AAutorisation == GA::GA_ModifRestreinte;
  case TypeStatutConnexion::DemandeConsult:
    return AAutorisation == GA::GA_Admin || AAutorisation == GA::GA_Modif || AAutorisation == GA::GA_Consult;
  // The authorisation plays no part here, so a group that passed the earlier tests is not stopped
  // by this request.
  case TypeStatutConnexion::DemandeAutomatique: return true;
  // A request added to the enumeration is refused until it gets a case of its own.
  default: return false;
  }
}

// --- Steps that read the user base -------------------------------------------------------------

TLogueurElementaireAdministratif::TLogueurElementaireAdministratif(
    TypeContexteAuthSecurisationCompte AContexteAuthSecurisationCompte, IGestionBaseUtilisateurs* AGestionBaseUTI)
    : TLogueurElementaire(AContexteAuthSecurisationCompte), FGestionBaseUTI(AGestionBaseUTI) {}

// The number is looked up again at each login step rather than carried over from the
// identification, which is how a user deleted in between comes back as 0. Test the result before
// using it to index the table.
uint32_t TLogueurElementaireAdministratif::NumeroUtilisateur(uint32_t AIdentUtilisateurBasePubliee) const {
  return FGestionBaseUTI->BaseXiUTI()->Utilisateur()->NumeroParIdent(AIdentUtilisateurBasePubliee);
}

// Goes from the server's identifier to its number, then to the group stored for that user and
// server pair. Both an unknown server and a user without a group there give 0, and the callers
// answer RRL_GroupeInconnu for either.
uint32_t TLogueurElementaireAdministratif::NumeroGroupe(uint32_t ANumeroUtilisateur,
                                                        uint32_t AIdentServeurDonnees) const {
  TBaseXiUTI* base = FGestionBaseUTI->BaseXiUTI();
  const uint32_t serveur = base->ServeurDonnees()->NumeroParIdent(AIdentServeurDonnees);
  // Number 0 means no such server, so the assignment table is not asked about it.
  if (!serveur) return 0;
  return base->AffectationUtilisateur()->NumeroGroupeUtilisateurs(ANumeroUtilisateur, serveur);
}

// AResultat is written on refusal only. The callers put RRL_LoginOk in it beforehand and return
// this answer directly, so a new caller must do the same or an accepted login would carry a stale
// code.
bool TLogueurElementaireAdministratif::ControlerGroupeAdministrateur(uint32_t ANumeroUtilisateur,
                                                                     uint32_t AIdentServeurDonnees,
                                                                     TypeResultatReponseLogin& AResultat) const {
  const uint32_t groupe = NumeroGroupe(ANumeroUtilisateur, AIdentServeurDonnees);
  if (!groupe) {
    AResultat = RRL::RRL_GroupeInconnu;
    return false;
  }
  // Equality with GA_Admin, not a minimum level: a GA_Modif group is refused with
  // RRL_DroitsInsuffisants. The group is known to exist at this point, since 0 was turned away
  // above.
  if (FGestionBaseUTI->BaseXiUTI()->GroupeUtilisateurs()->Get(groupe).Autorisations !=
      TypeGenreAutorisation::GA_Admin) {
    AResultat = RRL::RRL_DroitsInsuffisants;
    return false;
  }
  return true;
}

namespace detail_logueurs {

// The user may no longer exist (deleted since he was identified): never let
// such a login through.  Then the deactivated user, unless AIgnorerDesactivation.
bool ControlerUtilisateur(TXiUtilisateur* AUtilisateurs, uint32_t ANumero, bool AIgnorerDesactivation,
                          TypeResultatReponseLogin& AResultat) {
  // This test comes first so that the deactivation lookup below is not made with number 0. As in
  // the group test, success leaves AResultat as it was.
  if (!ANumero) {
    AResultat = RRL::RRL_LoginInconnu;
    return false;
  }
  // AIgnorerDesactivation skips only this test; a user who no longer exists is refused whatever
  // its value.
  if (!AIgnorerDesactivation && AUtilisateurs->ConnexionInterditeParNumero(ANumero)) {
    AResultat = RRL::RRL_UtilisateurDesactive;
    return false;
  }
  return true;
}

} // namespace detail_logueurs

// The unnamed parameters are not consulted: neither the access asked for nor the business client
// influences a server's login. The account securing reference is not touched either, so it stays
// nil as TLogueurComplet left it.
bool TLogueurElementaireServeur::LoguerUtilisateur(
    TypeGenreApplicationQuorlin, TypeProduitQuorlin, TypeGenreClientMetier, TypeModeDeLogin,
    TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion, TypeGenreUtilisateur, uint32_t,
    uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees, const TypeMotDePasseOffusque&,
    const std::vector<TypeMotDePasseOffusque>&, const TypeMotDePasseOffusque&, TypeResultatReponseLogin& AResultat,
    TRef<IGestionSecurisationCompteServeurComplet>&) {
  // Set before the tests because the helpers write a code only when they refuse; without it an
  // accepted login would return the caller's previous code.
  AResultat = RRL::RRL_LoginOk;
  TXiUtilisateur* utilisateurs = FGestionBaseUTI->BaseXiUTI()->Utilisateur();
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateurBasePubliee);
  // A server's service login passes even for a deactivated initial user.
  if (!detail_logueurs::ControlerUtilisateur(utilisateurs, numero,
                                             AMethodeLogin == TypeMethodeDeLogin::ML_ServiceAuto, AResultat))
    return false;
  if (AIdentServeurDonnees != 0 && !utilisateurs->EstUtilisateurInitial(numero))
    return ControlerGroupeAdministrateur(numero, AIdentServeurDonnees, AResultat);
  return true;
}

// Three ways in, tried in order: the initial user passes at once, a login on a data server is
// settled by the group there, and a login on the controller itself needs a potential base
// administrator. For example, with AIdentServeurDonnees 7 the answer comes from the group on
// server 7 alone, and EstAdminBasePotentiel is not consulted.
bool TLogueurElementaireAdminClientRoduruziva::LoguerUtilisateur(
    TypeGenreApplicationQuorlin, TypeProduitQuorlin, TypeGenreClientMetier, TypeModeDeLogin, TypeMethodeDeLogin,
    TypeStatutConnexion, TypeGenreUtilisateur, uint32_t, uint32_t AIdentUtilisateurBasePubliee,
    uint32_t AIdentServeurDonnees, const TypeMotDePasseOffusque&, const std::vector<TypeMotDePasseOffusque>&,
    const TypeMotDePasseOffusque&, TypeResultatReponseLogin& AResultat,
    TRef<IGestionSecurisationCompteServeurComplet>&) {
  AResultat = RRL::RRL_LoginOk;
  TXiUtilisateur* utilisateurs = FGestionBaseUTI->BaseXiUTI()->Utilisateur();
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateurBasePubliee);
  // The fixed False means that no login method exempts a console user from the deactivation test,
  // unlike the servers' step.
  if (!detail_logueurs::ControlerUtilisateur(utilisateurs, numero, false, AResultat)) return false;
  // This must precede the group test, otherwise the initial user would depend on a group being
  // found for him on the data server.
  if (utilisateurs->EstUtilisateurInitial(numero)) return true;
  if (AIdentServeurDonnees != 0) return ControlerGroupeAdministrateur(numero, AIdentServeurDonnees, AResultat);
  if (!utilisateurs->EstAdminBasePotentiel(numero)) {
    AResultat = RRL::RRL_DroitsInsuffisants;
    return false;
  }
  return true;
}

// The context given here is handed on to each account securing object this step creates, so the
// same class can serve password, delegated and token logins while keeping them distinguishable.
TLogueurElementaireClientModeAdministratif::TLogueurElementaireClientModeAdministratif(
    TypeContexteAuthSecurisationCompte AContexteAuthSecurisationCompte, IGestionBaseUtilisateurs* AGestionBaseUTI,
    bool AAutoriserSPRSeul, IGestionEnvoiMail* AGestionEnvoiMail)
    : TLogueurElementaireAdministratif(AContexteAuthSecurisationCompte, AGestionBaseUTI),
      FAutoriserSPRSeul(AAutoriserSPRSeul), FGestionEnvoiMail(AGestionEnvoiMail) {}

// Unlike the server and console steps, this one does not preset AResultat: each path out writes
// its own code. Keep that in mind when adding a return. On a refusal
// AGestionSecurisationCompteServeur is left as received.
bool TLogueurElementaireClientModeAdministratif::LoguerUtilisateur(
    TypeGenreApplicationQuorlin, TypeProduitQuorlin, TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin,
    TypeMethodeDeLogin, TypeStatutConnexion AStatutDemande, TypeGenreUtilisateur, uint32_t,
    uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
    const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
    TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) {
  TBaseXiUTI* base = FGestionBaseUTI->BaseXiUTI();
  TXiUtilisateur* utilisateurs = base->Utilisateur();
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateurBasePubliee);
  if (!detail_logueurs::ControlerUtilisateur(utilisateurs, numero, false, AResultat)) return false;
  if (AIdentServeurDonnees == 0) {
    AResultat = RRL::RRL_LoginOk;
  } else {
    bool clientAutorise = false;
    // Stands for the initial user, whose group is not read; for others the group's value replaces
    // it below. He still goes through the request test, so with GA_Admin he obtains DemandeModif,
    // DemandeConsult and DemandeAutomatique, but DemandeModifRestreinte ends in
    // RRL_DemandeIncompatibleAvecGroupe.
    TypeGenreAutorisation autorisation = TypeGenreAutorisation::GA_Admin;
    if (utilisateurs->EstUtilisateurInitial(numero)) {
      clientAutorise = true;
    } else {
      // Being in this branch, the restriction does not concern the initial user. It is tested
      // before the group, so an ordinary user without a group gets RRL_DroitsInsuffisants rather
      // than RRL_GroupeInconnu when the option is on.
      if (FAutoriserSPRSeul && !TXiUtilisateur::EstSuperAdministrateur(utilisateurs->Get(numero))) {
        AResultat = RRL::RRL_DroitsInsuffisants;
        return false;
      }
      // From here on the login depends on the group of this one server; the rights the user has on
      // another server are not looked at.
      const uint32_t numeroGroupe = NumeroGroupe(numero, AIdentServeurDonnees);
      if (!numeroGroupe) {
        AResultat = RRL::RRL_GroupeInconnu;
        return false;
      }
      // Held in a local value so that the client list and the authorisation tested below come from
      // the same reading of the group.
      const TypeGroupeUtilisateurs groupe = base->GroupeUtilisateurs()->Get(numeroGroupe);
      // The business client travels from the client: an unknown kind is
      // let in by no group.
      clientAutorise = static_cast<size_t>(AGenreClientMetier) < groupe.ConnexionAutorisee.size() &&
                       groupe.ConnexionAutorisee[AGenreClientMetier];
      autorisation = groupe.Autorisations;
    }
    // The client test precedes the request test, and that order decides the code when both would
    // fail: a GA_Consult group that excludes this client, asked for DemandeModif, answers
    // RRL_GenreClientNonAutorise.
    if (!clientAutorise) {
      AResultat = RRL::RRL_GenreClientNonAutorise;
      return false;
    }
    if (!StatutDemandeAdmisParAutorisation(AStatutDemande, autorisation)) {
      AResultat = RRL::RRL_DemandeIncompatibleAvecGroupe;
      return false;
    }
    AResultat = RRL::RRL_LoginOk;
  }
  // Reached by accepted logins only, so a refused one creates no securing object. The inner
  // temporary TRef lasts until the end of the whole statement and so keeps the modification object
  // alive while the constructor runs. The last argument tests the mail service before calling it,
  // because it may be nil; without one, mail is reported as impossible.
  AGestionSecurisationCompteServeur = TRef<IGestionSecurisationCompteServeurComplet>(
      Nouveau<TGestionSecurisationCompteServeurBaseUTI>(
          FContexteAuthSecurisationCompte, FGestionBaseUTI.Get(), TypeGenreSourceConnexion::GSC_ClientLourd,
          AIdentifiantSystemeSourceConnexion, AAnciensIdentifiantsSystemeSourceConnexion, AJetonReconnexionDoubleAuth,
          numero, false,
          TRef<IModificationSecurisationCompteServeurBase>(
              Nouveau<TModificationSecurisationCompteServeurBaseUTIAsync>(FGestionBaseUTI.Get()))
              .Get(),
          FGestionEnvoiMail && FGestionEnvoiMail->EnvoiMailPossible()));
  return true;
}

// Every argument is forwarded unchanged, including both outputs, so the code and the account
// securing are those of the chosen step. That step also uses its own securing context, not the one
// held by this object.
bool TLogueurElementaireRelogin::LoguerUtilisateur(
    TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit, TypeGenreClientMetier AGenreClientMetier,
    TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
    TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
    uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
    const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
    TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) {
  // The step is borrowed from the subclass and must not be freed here. An implementation of
  // ChoisirLogueur that answers True must have set it, as it is dereferenced without a further
  // test.
  TLogueurElementaire* logueur = nullptr;
  if (!ChoisirLogueur(AModeLogin, AMethodeLogin, AStatutDemande, logueur)) return false;
  return logueur->LoguerUtilisateur(AGenreClient, AProduit, AGenreClientMetier, AModeLogin, AMethodeLogin,
                                    AStatutDemande, AGenreUtilisateur, AIdentUtilisateurBaseDemandee,
                                    AIdentUtilisateurBasePubliee, AIdentServeurDonnees,
                                    AIdentifiantSystemeSourceConnexion, AAnciensIdentifiantsSystemeSourceConnexion,
                                    AJetonReconnexionDoubleAuth, AResultat, AGestionSecurisationCompteServeur);
}

// The context goes both to the base class and to the inner step; the inner step's copy is the one
// that reaches the account securing.
TLogueurElementaireReloginVN::TLogueurElementaireReloginVN(
    TypeContexteAuthSecurisationCompte AContexteAuthSecurisationCompte, IGestionBaseUtilisateurs* AGestionBaseUTI,
    bool AAutoriserSPRSeul, IGestionEnvoiMail* AGestionEnvoiMail)
    : TLogueurElementaireRelogin(AContexteAuthSecurisationCompte),
      FLogueurAdministratif(Nouveau<TLogueurElementaireClientModeAdministratif>(
          AContexteAuthSecurisationCompte, AGestionBaseUTI, AAutoriserSPRSeul, AGestionEnvoiMail)) {}

// The mode alone decides; the method and the request are ignored here, and the chosen step tests
// the request later. ALogueur is left alone on refusal, and on success it points to an object this
// class keeps owning.
bool TLogueurElementaireReloginVN::ChoisirLogueur(TypeModeDeLogin AModeLogin, TypeMethodeDeLogin, TypeStatutConnexion,
                                                  TLogueurElementaire*& ALogueur) {
  if (AModeLogin != TypeModeDeLogin::ML_ModeAdministratif) return false;
  ALogueur = FLogueurAdministratif.get();
  return true;
}

// --- Complete loggers -------------------------------------------------------------------------

bool TLogueurComplet::LoguerUtilisateur(
    TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit, TypeGenreClientMetier AGenreClientMetier,
    TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
    TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
    uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
    const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
    TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) {
  // Prevents an object from an earlier attempt surviving in the caller's variable. A refusal does
  // not write to it, nor do the server and console steps when they accept, so nil after a True
  // answer simply means that no securing object was made.
  AGestionSecurisationCompteServeur = nullptr;
  return FLogueurElementaire->LoguerUtilisateur(
      AGenreClient, AProduit, AGenreClientMetier, AModeLogin, AMethodeLogin, AStatutDemande, AGenreUtilisateur,
      AIdentUtilisateurBaseDemandee, AIdentUtilisateurBasePubliee, AIdentServeurDonnees,
      AIdentifiantSystemeSourceConnexion, AAnciensIdentifiantsSystemeSourceConnexion, AJetonReconnexionDoubleAuth,
      AResultat, AGestionSecurisationCompteServeur);
}

// The client kind is the sole criterion: mode and method are ignored, so the single logger of the
// delegation list answers for each login of a GAQ_Client.
bool TLogueurCompletDelegation::EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin,
                                               TypeMethodeDeLogin) {
  return AGenreClient == GAQ::GAQ_Client;
}

// The elementary step passes into the base class's unique_ptr, while the other two are held by
// TRef members. The derived constructors pass Get() of temporary TRefs; those live until this
// constructor has finished, by which time the members refer to the objects.
TLogueurCompletQuorlin::TLogueurCompletQuorlin(TLogueurElementaire* ALogueurElementaire,
                                               IGestionnaireIdentification* AIdentification,
                                               IGestionnaireVerificationLoginMotDePasse* AVerification)
    : TLogueurComplet(ALogueurElementaire), FGestionnaireIdentification(AIdentification),
      FGestionnaireVerificationLoginMotDePasse(AVerification) {}

// True means that the login was recognised, not that it is accepted: the result's own code is
// copied to AResultatReponseLogin and must still be read. After False the caller can turn to
// GetSecretLeurre.
bool TLogueurCompletQuorlin::IdentifierUtilisateur(
    TypeGenreApplicationQuorlin AGenreClient, const TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee,
    TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
    TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase, TypeGenreUtilisateur& AGenreUtilisateur,
    uint32_t& AIdentUtilisateurBaseDemandee, uint32_t& AIdentUtilisateurBasePubliee, String& AStrIdentiteClient,
    TypeSecretAuthentification& ASecretAuth, TypeResultatReponseLogin& AResultatReponseLogin) {
  TRef<IInformationsIdentificationUtilisateur> requete(Nouveau<TInformationsIdentificationUtilisateurQuorlin>(
      AGenreClient, AModeLogin, AMethodeLogin, ADonneesOpaques, AEmpreinteLoginOffusquee, AGUIDService,
      AGenreBaseDemandee, AIdentifiantBase));
  // The general identification result is used through its Quorlin interface, the one that carries
  // the secret and the two user identifiers. An identification manager plugged in here must return
  // objects that support it.
  TRef<IResultatIdentificationQuorlin> resultat =
      Supports<IResultatIdentificationQuorlin>(FGestionnaireIdentification->Identifier(requete.Get()));
  // Tested before the first assignment, so the outputs are written all together or not at all.
  if (!resultat) return false;
  AGenreUtilisateur = resultat->GetGenreUtilisateur();
  AIdentUtilisateurBaseDemandee = resultat->GetIdentUtilisateurBaseDemandee();
  AIdentUtilisateurBasePubliee = resultat->GetIdentUtilisateurBasePubliee();
  AStrIdentiteClient = resultat->GetStrIdentiteClient();
  ASecretAuth = resultat->GetSecretAuth();
  AResultatReponseLogin = resultat->GetResultatReponseLogin();
  return true;
}

// Asks the identification object whether it can supply decoys, rather than storing a flag. It can
// be called without a prior IdentifierUtilisateur, as it depends on the digest alone. ASecret is
// not written when the answer is False.
bool TLogueurCompletQuorlin::GetSecretLeurre(const TBytes& AEmpreinteLoginOffusquee,
                                             TypeSecretAuthentification& ASecret) {
  TRef<IFournisseurSecretLeurre> fournisseur = Supports<IFournisseurSecretLeurre>(FGestionnaireIdentification);
  if (!fournisseur) return false;
  ASecret = fournisseur->GetSecretLeurre(AEmpreinteLoginOffusquee);
  return true;
}

namespace detail_logueurs {

// Shared by the loggers where a person gives a login: clients, consoles, and both kinds of server
// with the standard method. The key source passed here is what the decoy secrets rest on.
TRef<IGestionnaireIdentification> IdentificationPersonnes(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                          ISourceCleLeurreIdentification* ASourceCleLeurre) {
  return TRef<IGestionnaireIdentification>(
      Nouveau<TGestionnaireIdentificationQuorlin>(AGestionBaseUTI, ASourceCleLeurre));
}

// For service logins, identified through the remembered logins instead of a typed one.
// AGenreServeur separates the two families: the data server logger passes 0 and the secondary
// server logger 1.
TRef<IGestionnaireIdentification> IdentificationServices(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                         IMemorisationLoginsServices* AMemorisation,
                                                         int32_t AGenreServeur) {
  return TRef<IGestionnaireIdentification>(
      Nouveau<TGestionnaireIdentificationQuorlinAutomatique>(AGestionBaseUTI, AMemorisation, AGenreServeur));
}

// The controller gives its verifiers no execution context.
TRef<IGestionnaireVerificationLoginMotDePasse> Verification(IGestionBaseUtilisateurs* AGestionBaseUTI) {
  return TRef<IGestionnaireVerificationLoginMotDePasse>(
      Nouveau<TGestionnaireVerificationQuorlin>(AGestionBaseUTI, nullptr));
}

// Returns a raw pointer that the caller must own; the constructors below give it straight to
// TLogueurComplet. The four server loggers use it, so data and secondary servers obey the same
// access rules.
TLogueurElementaire* LogueurServeur(IGestionBaseUtilisateurs* AGestionBaseUTI) {
  return Nouveau<TLogueurElementaireServeur>(TypeContexteAuthSecurisationCompte::CSC_Quorlin, AGestionBaseUTI);
}

// GAQ_ServeurDonnees is left out on purpose of the split: it has its own pair of loggers. A new
// kind of secondary server must be added here, otherwise no logger matches it and its login is
// refused.
bool EstServeurSecondaire(GAQ AGenreClient) {
  return AGenreClient == GAQ::GAQ_Relais || AGenreClient == GAQ::GAQ_ServeurHttp ||
         AGenreClient == GAQ::GAQ_ServiceWeb || AGenreClient == GAQ::GAQ_ClientEchangeData;
}

// One test for the consoles of all these server kinds, which therefore share one logger and one
// set of rights.
bool EstConsoleAdministration(GAQ AGenreClient) {
  return AGenreClient == GAQ::GAQ_AdminServeurDonnees || AGenreClient == GAQ::GAQ_AdminRelais ||
         AGenreClient == GAQ::GAQ_AdminServeurHttp || AGenreClient == GAQ::GAQ_AdminRoduruziva ||
         AGenreClient == GAQ::GAQ_AdminServiceWeb || AGenreClient == GAQ::GAQ_AdminClientEchangeData;
}

// Part of each own-protocol EstConcernePar, so that list offers no logger for a login in another
// mode.
bool Administratif(TypeModeDeLogin AModeLogin) { return AModeLogin == TypeModeDeLogin::ML_ModeAdministratif; }

} // namespace detail_logueurs

TLogueurCompletClientModeAdministratifQuorlin::TLogueurCompletClientModeAdministratifQuorlin(
    IGestionBaseUtilisateurs* AGestionBaseUTI, bool AAutoriserSPRSeul, IGestionEnvoiMail* AGestionEnvoiMail,
    ISourceCleLeurreIdentification* ASourceCleLeurre)
    : TLogueurCompletQuorlin(Nouveau<TLogueurElementaireClientModeAdministratif>(
                                 TypeContexteAuthSecurisationCompte::CSC_Quorlin, AGestionBaseUTI, AAutoriserSPRSeul,
                                 AGestionEnvoiMail),
                             detail_logueurs::IdentificationPersonnes(AGestionBaseUTI, ASourceCleLeurre).Get(),
                             detail_logueurs::Verification(AGestionBaseUTI).Get()) {}

// The method is not tested, so a GAQ_Client login with ML_ReloginAuto in administrative mode is
// taken here just like one with ML_Standard.
bool TLogueurCompletClientModeAdministratifQuorlin::EstConcernePar(GAQ AGenreClient, TypeModeDeLogin AModeLogin,
                                                                    TypeMethodeDeLogin) {
  return AGenreClient == GAQ::GAQ_Client && detail_logueurs::Administratif(AModeLogin);
}

TLogueurCompletServeurMethodeStandardQuorlin::TLogueurCompletServeurMethodeStandardQuorlin(
    IGestionBaseUtilisateurs* AGestionBaseUTI, ISourceCleLeurreIdentification* ASourceCleLeurre)
    : TLogueurCompletQuorlin(detail_logueurs::LogueurServeur(AGestionBaseUTI),
                             detail_logueurs::IdentificationPersonnes(AGestionBaseUTI, ASourceCleLeurre).Get(),
                             detail_logueurs::Verification(AGestionBaseUTI).Get()) {}

// The method separates this logger from the automatic one. A data server arriving with a method
// other than ML_Standard or ML_ServiceAuto matches neither, and ChoisirLogueurComplet gives nil.
bool TLogueurCompletServeurMethodeStandardQuorlin::EstConcernePar(GAQ AGenreClient, TypeModeDeLogin AModeLogin,
                                                                   TypeMethodeDeLogin AMethodeLogin) {
  return AGenreClient == GAQ::GAQ_ServeurDonnees && detail_logueurs::Administratif(AModeLogin) &&
         AMethodeLogin == TypeMethodeDeLogin::ML_Standard;
}

// No decoy key source is taken, because service logins are identified from
// AMemorisationLoginsServices.
TLogueurCompletServeurMethodeAutomatiqueQuorlin::TLogueurCompletServeurMethodeAutomatiqueQuorlin(
    IGestionBaseUtilisateurs* AGestionBaseUTI, IMemorisationLoginsServices* AMemorisationLoginsServices)
    : TLogueurCompletQuorlin(detail_logueurs::LogueurServeur(AGestionBaseUTI),
                             detail_logueurs::IdentificationServices(AGestionBaseUTI, AMemorisationLoginsServices, 0).Get(),
                             detail_logueurs::Verification(AGestionBaseUTI).Get()) {}

bool TLogueurCompletServeurMethodeAutomatiqueQuorlin::EstConcernePar(GAQ AGenreClient, TypeModeDeLogin AModeLogin,
                                                                      TypeMethodeDeLogin AMethodeLogin) {
  return AGenreClient == GAQ::GAQ_ServeurDonnees && detail_logueurs::Administratif(AModeLogin) &&
         AMethodeLogin == TypeMethodeDeLogin::ML_ServiceAuto;
}

TLogueurCompletServeurSecondaireMethodeStandardQuorlin::TLogueurCompletServeurSecondaireMethodeStandardQuorlin(
    IGestionBaseUtilisateurs* AGestionBaseUTI, ISourceCleLeurreIdentification* ASourceCleLeurre)
    : TLogueurCompletQuorlin(detail_logueurs::LogueurServeur(AGestionBaseUTI),
                             detail_logueurs::IdentificationPersonnes(AGestionBaseUTI, ASourceCleLeurre).Get(),
                             detail_logueurs::Verification(AGestionBaseUTI).Get()) {}

bool TLogueurCompletServeurSecondaireMethodeStandardQuorlin::EstConcernePar(GAQ AGenreClient,
                                                                             TypeModeDeLogin AModeLogin,
                                                                             TypeMethodeDeLogin AMethodeLogin) {
  return detail_logueurs::EstServeurSecondaire(AGenreClient) && detail_logueurs::Administratif(AModeLogin) &&
         AMethodeLogin == TypeMethodeDeLogin::ML_Standard;
}

TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin::TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin(
    IGestionBaseUtilisateurs* AGestionBaseUTI, IMemorisationLoginsServices* AMemorisationLoginsServices)
    : TLogueurCompletQuorlin(detail_logueurs::LogueurServeur(AGestionBaseUTI),
                             detail_logueurs::IdentificationServices(AGestionBaseUTI, AMemorisationLoginsServices, 1).Get(),
                             detail_logueurs::Verification(AGestionBaseUTI).Get()) {}

// Same kinds of server as the standard variant; only the method differs, so the two can never both
// claim a login.
bool TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin::EstConcernePar(GAQ AGenreClient,
                                                                                TypeModeDeLogin AModeLogin,
                                                                                TypeMethodeDeLogin AMethodeLogin) {
  return detail_logueurs::EstServeurSecondaire(AGenreClient) && detail_logueurs::Administratif(AModeLogin) &&
         AMethodeLogin == TypeMethodeDeLogin::ML_ServiceAuto;
}

TLogueurCompletAdminClientRoduruzivaQuorlin::TLogueurCompletAdminClientRoduruzivaQuorlin(
    IGestionBaseUtilisateurs* AGestionBaseUTI, ISourceCleLeurreIdentification* ASourceCleLeurre)
    : TLogueurCompletQuorlin(Nouveau<TLogueurElementaireAdminClientRoduruziva>(
                                 TypeContexteAuthSecurisationCompte::CSC_Quorlin, AGestionBaseUTI),
                             detail_logueurs::IdentificationPersonnes(AGestionBaseUTI, ASourceCleLeurre).Get(),
                             detail_logueurs::Verification(AGestionBaseUTI).Get()) {}

// The login method is ignored. Matching the console kind says nothing about rights, which the
// elementary step checks afterwards.
bool TLogueurCompletAdminClientRoduruzivaQuorlin::EstConcernePar(GAQ AGenreClient, TypeModeDeLogin AModeLogin,
                                                                  TypeMethodeDeLogin) {
  return detail_logueurs::EstConsoleAdministration(AGenreClient) && detail_logueurs::Administratif(AModeLogin);
}

// The fixed False and nullptr mean that token logins are not limited to super administrators and
// that their account securing is told mail cannot be sent.
TLogueurCompletParTokenClientModeAdministratif::TLogueurCompletParTokenClientModeAdministratif(
    IGestionBaseUtilisateurs* AGestionBaseUTI, TGestionnaireIdentificationParToken* AGestionnaireIdentification)
    : TLogueurCompletParToken(Nouveau<TLogueurElementaireClientModeAdministratif>(
                                  TypeContexteAuthSecurisationCompte::CSC_ConnexionViaToken, AGestionBaseUTI, false,
                                  nullptr),
                              AGestionnaireIdentification) {}

// Restricted to ML_Standard so that ML_ReloginAuto falls through to the next logger of the token
// list.
bool TLogueurCompletParTokenClientModeAdministratif::EstConcernePar(GAQ AGenreClient, TypeModeDeLogin AModeLogin,
                                                                     TypeMethodeDeLogin AMethodeLogin) {
  return AGenreClient == GAQ::GAQ_Client && detail_logueurs::Administratif(AModeLogin) &&
         AMethodeLogin == TypeMethodeDeLogin::ML_Standard;
}

// Accepting any mode here does not accept the login. With the step that LogueursCompletsParToken
// supplies, a relogin in a non-administrative mode is matched, then refused by ChoisirLogueur, and
// AResultat keeps the caller's value.
bool TLogueurCompletParTokenPourRelogin::EstConcernePar(GAQ AGenreClient, TypeModeDeLogin,
                                                        TypeMethodeDeLogin AMethodeLogin) {
  return AGenreClient == GAQ::GAQ_Client && AMethodeLogin == TypeMethodeDeLogin::ML_ReloginAuto;
}

// --- The lists --------------------------------------------------------------------------------

TLogueurComplet* ChoisirLogueurComplet(const TListeLogueursComplets& ALogueurs, GAQ AGenreClient,
                                       TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin) {
  // The first match wins, so a broad logger placed early would hide narrower ones behind it. The
  // pointer returned still belongs to the list and is valid only while the list keeps that entry;
  // entries must not be null.
  for (const auto& logueur : ALogueurs)
    if (logueur->EstConcernePar(AGenreClient, AModeLogin, AMethodeLogin)) return logueur.get();
  return nullptr;
}

// The mail service is passed on, but the super administrator restriction is fixed to False for
// delegated logins.
TListeLogueursComplets LogueursCompletsDelegation(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                  IGestionEnvoiMail* AGestionEnvoiMail) {
  TListeLogueursComplets liste;
  liste.emplace_back(Nouveau<TLogueurCompletDelegation>(Nouveau<TLogueurElementaireClientModeAdministratif>(
      TypeContexteAuthSecurisationCompte::CSC_DelegationAuthentification, AGestionBaseUTI, false, AGestionEnvoiMail)));
  return liste;
}

// AAutoriserSPRSeul and AGestionEnvoiMail reach the client logger alone. The conditions of these
// six loggers do not overlap, since they differ by client kind or by method, so their order does
// not change which one is chosen; check this again when adding one.
TListeLogueursComplets LogueursCompletsQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI, bool AAutoriserSPRSeul,
                                               IGestionEnvoiMail* AGestionEnvoiMail,
                                               IMemorisationLoginsServices* AMemorisationLoginsServices,
                                               ISourceCleLeurreIdentification* ASourceCleLeurre) {
  TListeLogueursComplets liste;
  liste.emplace_back(Nouveau<TLogueurCompletClientModeAdministratifQuorlin>(AGestionBaseUTI, AAutoriserSPRSeul,
                                                                             AGestionEnvoiMail, ASourceCleLeurre));
  liste.emplace_back(Nouveau<TLogueurCompletServeurMethodeStandardQuorlin>(AGestionBaseUTI, ASourceCleLeurre));
  liste.emplace_back(
      Nouveau<TLogueurCompletServeurMethodeAutomatiqueQuorlin>(AGestionBaseUTI, AMemorisationLoginsServices));
  liste.emplace_back(
      Nouveau<TLogueurCompletServeurSecondaireMethodeStandardQuorlin>(AGestionBaseUTI, ASourceCleLeurre));
  liste.emplace_back(
      Nouveau<TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin>(AGestionBaseUTI, AMemorisationLoginsServices));
  liste.emplace_back(Nouveau<TLogueurCompletAdminClientRoduruzivaQuorlin>(AGestionBaseUTI, ASourceCleLeurre));
  return liste;
}

// Both loggers get a nil token identification, so GestionnaireIdentification() returns nil for
// them. Their securing contexts differ: a direct token login carries CSC_ConnexionViaToken, a
// relogin CSC_Quorlin.
TListeLogueursComplets LogueursCompletsParToken(IGestionBaseUtilisateurs* AGestionBaseUTI) {
  TListeLogueursComplets liste;
  liste.emplace_back(Nouveau<TLogueurCompletParTokenClientModeAdministratif>(AGestionBaseUTI, nullptr));
  liste.emplace_back(Nouveau<TLogueurCompletParTokenPourRelogin>(
      Nouveau<TLogueurElementaireReloginVN>(TypeContexteAuthSecurisationCompte::CSC_Quorlin, AGestionBaseUTI, false,
                                            nullptr),
      nullptr));
  return liste;
}

} // namespace Quorlin
