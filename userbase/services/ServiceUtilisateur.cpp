/*
 * Carries out the administration of user accounts: creation, login, passwords, functions,
 * deactivation, contact data, delegated identifiers and deletion. Most changes follow one path:
 * check that the session holds the right, read a copy of the user's record, check the act on that
 * user, change the copy and write it back, so that a refusal on the way stores nothing. Helpers
 * whose name ends in SansDroit leave the general right to their callers, which lets a table method
 * check it once and then run the helper per user. The asynchronous service checks rights and hands
 * each call to the synchronous one, where the rules are kept.
 */
#include "userbase/services/ServiceUtilisateur.h"

#include "foundation/CustomCodage.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "platform/rtl/Flux.h"
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "userbase/BornesTextesUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"
#include "userbase/services/ServiceAffectations.h"
#include "userbase/services/ServiceGestionDoubleAuthentification.h"
#include "userbase/journals/JournalisationChangementsMdPUTI.h"

namespace Quorlin {

namespace DetailServiceUtilisateur {

// The methods that ask for more than the service's marker right.
std::vector<TypeDroitsMethodeServiceUTI> DroitsMethodesServiceUtilisateur() {
  // Methods are matched by their name as text, so a method renamed in the interface must be
  // renamed here too, and in the lists of DeclarerProxies.
  const TGUID securite = IDroitGestionSecuriteUTI::IID;
  std::vector<TypeDroitsMethodeServiceUTI> r;
  for (const char16_t* m :
       {u"ModifierLogin", u"EffacerMotDePasse", u"AffecterMotDePasseInitial", u"AffecterMotDePassePersonnalise",
        u"ForcerChangementMotPasse"})
    r.push_back({m, {securite}});
  // An empty array asks only whether the session holds the right.
  for (const char16_t* m : {u"GenererAutomatiquementMotDePasseTableau", u"AffecterMotDePasseInitialTableau",
                            u"ForcerChangementMotPasseTableau"})
    r.push_back({m, {securite}, true});
  // Two rights are listed because the method body asks for both: the presence of user
  // administration, then the security right for the particular user.
  r.push_back({u"AffecterDefinitionMotDePasse", {IDroitAdministrationUtilisateurs::IID, securite}});
  // This method is tied to server administration instead, since it serves a base that has no
  // active super administrator yet.
  r.push_back({u"CreerPremierSuperAdministrateur", {IDroitAdministrationServeur::IID}});
  return r;
}

// Text for a user who already holds another identifier of this source. The default branch gives
// the CAS text to any source not listed, so a new source that reaches ModifierIdentifiantDelegue's
// checks needs its own case. LDAP never gets here, as those checks skip it.
String MessageDejaRenseigne(TypeSrcIdentifiant ASource) {
  switch (ASource) {
    case TypeSrcIdentifiant::SI_WsFed: return Res(RS_ErreurModifADFSDejaRenseigne);
    case TypeSrcIdentifiant::SI_Saml: return Res(RS_ErreurModifSAMLDejaRenseigne);
    default: return Res(RS_ErreurModifCASDejaRenseigne);
  }
}

// Text for an identifier that belongs to another user of the same source. It has the same default
// as MessageDejaRenseigne, and the two switches must be extended together.
String MessageDejaUtilise(TypeSrcIdentifiant ASource) {
  switch (ASource) {
    case TypeSrcIdentifiant::SI_WsFed: return Res(RS_ErreurModifADFSDejaUtilise);
    case TypeSrcIdentifiant::SI_Saml: return Res(RS_ErreurModifSAMLDejaUtilise);
    default: return Res(RS_ErreurModifCASDejaUtilise);
  }
}

// CreerSansDroit stores the functions as given, and only ModifierFonctionsSansDroit adds
// FU_AdminBasePotentiel to a super administrator. This set therefore has to name both itself to
// keep the rule that the one goes with the other.
constexpr TypeFonctionsUtilisateur FonctionsPremierSuperAdministrateur{
    TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_AdministrateurReseau,
    TypeFonctionUtilisateur::FU_AdminBasePotentiel, TypeFonctionUtilisateur::FU_SuperAdministrateur};

} // namespace DetailServiceUtilisateur

using namespace DetailServiceUtilisateur;
using FU = TypeFonctionUtilisateur;
using SyncUTI = TypeGenreOperationSynchroBaseProduit;

// The first right is the service's marker, and the table gives the methods with requirements of
// their own. This is a first gate only: the method bodies check again, and there the answer can
// depend on the user concerned.
QL_ENREGISTRER_SERVICE_UTI(TServiceUtilisateur, IServiceUtilisateur, {IDroitAdministrationUtilisateurs::IID},
                           DroitsMethodesServiceUtilisateur())

QL_ENREGISTRER_SERVICE_UTI(TServiceUtilisateurAsync, IServiceUtilisateurAsync,
                           {IDroitAdministrationUtilisateurs::IID},
                           {{u"AffecterMotDePasseInitial", {IDroitGestionSecuriteUTI::IID}},
                            {u"AffecterMotDePassePersonnalise", {IDroitGestionSecuriteUTI::IID}}})

// --- registration ---------------------------------------------------------------------------------

void TServiceUtilisateur::DeclarerProxies() {
  // Ties each parameter that carries a record number to the table the number belongs to. Method
  // and parameter are found by their text, so a signature change in the interface has to be
  // repeated in these lists.
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  DeclarerProxyServiceUTI<IServiceUtilisateur>([&](TInfoServiceInvocableAuto* AInfo) {
    // Numbers handed back are listed like those received: ANumeroCree is an output of both
    // creation methods and belongs to the user table. CreerEtAffecterAuGroupe has three entries
    // because its three numbers come from three different tables.
    DefinirNumerosServiceBU(AInfo, {{u"Creer", u"ANumeroCree", utilisateurs},
                                    {u"CreerEtAffecterAuGroupe", u"ANumeroServeurDonnees", serveurs},
                                    {u"CreerEtAffecterAuGroupe", u"ANumeroGroupe", FBaseXiUTI->GroupeUtilisateurs()},
                                    {u"CreerEtAffecterAuGroupe", u"ANumeroCree", utilisateurs},
                                    {u"ModifierTableauVille", u"ANumeroVille", FBaseXiUTI->VilleBU()},
                                    {u"ModifierTableauRegion", u"ANumeroRegion", FBaseXiUTI->RegionBU()},
                                    {u"ModifierTableauPays", u"ANumeroPays", FBaseXiUTI->PaysBU()}});
    // The methods below share the parameter name ANumeroUtilisateur, which is why one loop can
    // serve them. A new method on a single user belongs in this list.
    for (const char16_t* m :
         {u"ModifierCivilite", u"ModifierNom", u"ModifierPrenom", u"ModifierLogin", u"EffacerMotDePasse",
          u"AffecterMotDePasseInitial", u"AffecterMotDePassePersonnalise", u"AffecterDefinitionMotDePasse",
          u"GererDesactivation", u"ModifierFonctions", u"AjouterFonctions", u"RetirerFonctions",
          u"ModifierAdminPotentiel", u"ModifierSuperAdministrateur", u"ModifierAdresse1", u"ModifierAdresse2",
          u"ModifierAdresse3", u"ModifierAdresse4", u"ModifierEmail", u"ModifierIndicatifTelephonePortable",
          u"ModifierNumeroTelephonePortable", u"ModifierIndicatifTelephoneFixe", u"ModifierNumeroTelephoneFixe",
          u"ModifierIdentifiantLDAP", u"ModifierIdentifiantCAS", u"ModifierIdentifiantADFS",
          u"ModifierIdentifiantSAML", u"ForcerChangementMotPasse", u"GenererMotDePasseTelechargementCertificat",
          u"EffacerMotDePasseTelechargementCertificat", u"ModifierAutorisationAccesConsoleHebergement",
          u"Supprimer"})
      DefinirSerialisateurNumero(AInfo, m, u"ANumeroUtilisateur", utilisateurs);
    // For an array parameter the path ends in Elements, so that the tie is to the numbers inside
    // the array and not to the array itself.
    for (const char16_t* m :
         {u"GenererAutomatiquementMotDePasseTableau", u"AffecterMotDePasseInitialTableau",
          u"ModifierTableauAdminPotentiel", u"ModifierTableauSuperAdministrateur", u"ModifierTableauCodePostal",
          u"ModifierTableauVille", u"ModifierTableauRegion", u"ModifierTableauPays", u"EffacerIdentifiantCASTableau",
          u"EffacerIdentifiantADFSTableau", u"EffacerIdentifiantSAMLTableau", u"ForcerChangementMotPasseTableau",
          u"SupprimerTableau"})
      DefinirSerialisateurNumero(AInfo, m, u"ATableauUtilisateurs.Elements", utilisateurs);
    // These methods already appear in one of the two lists above for their user numbers. They need
    // a second entry because the server of the person making the change is a number of another
    // table.
    for (const char16_t* m :
         {u"EffacerMotDePasse", u"AffecterMotDePasseInitial", u"AffecterMotDePassePersonnalise",
          u"GenererAutomatiquementMotDePasseTableau", u"AffecterMotDePasseInitialTableau",
          u"ForcerChangementMotPasse", u"ForcerChangementMotPasseTableau"})
      DefinirSerialisateurNumero(AInfo, m, u"ANumeroServeurDonneesDuModifiant", serveurs);
  });
}

// --- shared steps ---------------------------------------------------------------------------------

TypeUtilisateur TServiceUtilisateur::LireUtilisateur(uint32_t ANumeroUtilisateur, TypeActe AActe) {
  // The result is a copy for the caller to change. Nothing is stored until it is written back, so
  // a refusal by VerifierActe simply drops it.
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  VerifierActe(AActe, ANumeroUtilisateur);
  return u;
}

// Finds the record's number again from its Ident, for callers that hold only the record. Ident
// must therefore still be the one that was read; a changed Ident would aim the write at another
// record or at none.
void TServiceUtilisateur::EcrireUtilisateur(const TypeUtilisateur& AUtilisateur) {
  FBaseXiUTI->Utilisateur()->ModifierArticle(FBaseXiUTI->Utilisateur()->NumeroParIdent(AUtilisateur.Ident),
                                             AUtilisateur);
}

// Common frame for changing one user: general right, read, act, change, write. AChangement works
// on a copy, so it may validate and throw, and the stored record then stays as it was. No
// synchronisation is asked for here; callers whose change needs one signal it afterwards.
template <class F>
void TServiceUtilisateur::ModifierChamp(uint32_t ANumeroUtilisateur, TypeActe AActe, F&& AChangement) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  TypeUtilisateur u = LireUtilisateur(ANumeroUtilisateur, AActe);
  AChangement(u);
  FBaseXiUTI->Utilisateur()->ModifierArticle(ANumeroUtilisateur, u);
}

// --- creation -------------------------------------------------------------------------------------

void TServiceUtilisateur::CreerSansDroit(const String& ACivilite, const String& ANom, const String& APrenom,
                                         const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions,
                                         uint32_t& ANumeroCree) {
  // Creates the user without checking any right: Creer and CreerPremierSuperAdministrateur have
  // done that before. The refusals all come before the record is built, so a refused creation
  // leaves nothing behind.
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  if (AFonctions.EstVide()) throw Exception(Res(RS_AucuneFonction));
  // A single user may hold FU_SPRHistorique. A number other than 0 means that one exists already,
  // and the second is refused.
  if (AFonctions.Contient(FU::FU_SPRHistorique) && utilisateurs->PremierNumeroParFonction(FU::FU_SPRHistorique))
    throw Exception(Res(RS_DoublonUtilisateurDeGenre));
  if (ANom.empty()) throw Exception(Res(RS_CreationUtilisateurSansNom));
  // The clear login lives in a temporary that ends with this statement; only the question whether
  // it is empty outlasts it.
  if (TTexteClairServiceBU(ALogin.GetEnClair()).Texte.empty()) throw Exception(Res(RS_CreationUtilisateurSansLogin));
  TypeUtilisateur u;
  // Starts from the table's own values for a new record and puts the given ones on top, so fields
  // without a parameter here keep their initial state.
  utilisateurs->InitialiserNouvelArticle(&u);
  u.Civilite = ACivilite;
  u.Nom = ANom;
  u.Prenom = APrenom;
  u.SecretAuthentification.SurNouvelUtilisateur(ALogin);
  // Every new user except the FU_SPRHistorique one gets a generated initial password that follows
  // the policy for administrative accounts. The password is not returned, so a caller that wants a
  // known one must set it afterwards, as CreerPremierSuperAdministrateur does.
  if (!AFonctions.Contient(FU::FU_SPRHistorique))
    u.SecretAuthentification.AffecterMotDePasseInitial(
        TBaseXiUTI::GenererMotDePasseSelonPolitique(FBaseXiUTI, TypeGenreIndividuAuthentifiable::GIAU_Administratif));
  u.FonctionsUtilisateur = AFonctions;
  // The number exists only once the record does, so it is set here, and the synchronisation is
  // signalled after the record has been created.
  ANumeroCree = utilisateurs->CreerArticle(u);
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

void TServiceUtilisateur::Creer(const String& ACivilite, const String& ANom, const String& APrenom,
                                const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions,
                                uint32_t& ANumeroCree) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // The act is checked with number 0, as there is no user yet, and with the requested functions,
  // so that the decision can depend on what the new user would be allowed to do.
  VerifierActe(TActe(TypeActe::ACT_CreerUtilisateur, 0, AFonctions));
  // A creation that fails after this point leaves 0 in the output, which callers can take as no
  // user.
  ANumeroCree = 0;
  // The right and act checks stand before this block, so a session without them is refused with no
  // journal entry. What is journalled is a failure of the creation itself, such as a missing name
  // or an empty set of functions.
  try {
    CreerSansDroit(ACivilite, ANom, APrenom, ALogin, AFonctions, ANumeroCree);
  } catch (const Exception& e) {
    // Nothing was made: the journal tells the refusal, not a creation.
    TJournalisationChangementsMdPUTI* journalisation = nullptr;
    // The journal is an optional extension of the base. Without it the refusal is not recorded,
    // but the caller still gets the error.
    if (FBaseXiUTI->Objets() && FBaseXiUTI->Objets()->TryGet(journalisation) && journalisation)
      journalisation->JournaliserCreationRefusee(TTexteClairServiceBU(ALogin.GetEnClair()).Texte, e.Message());
    // Rethrows the exception as it was caught, with its own type and text, so that journalling
    // does not change what the caller sees.
    throw;
  }
}

void TServiceUtilisateur::CreerEtAffecterAuGroupe(const String& ACivilite, const String& ANom, const String& APrenom,
                                                  TypeFonctionsUtilisateur AFonctions, const TypeLoginOffusque& ALogin,
                                                  uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe,
                                                  uint32_t& ANumeroCree) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // User and group assignment share one transaction, so that a failed assignment does not leave a
  // user without his group. The output is assigned from the result of EnTransaction, so on an
  // error it keeps the value the caller gave it.
  ANumeroCree = EnTransaction([&] {
    uint32_t cree = 0;
    // Goes through Creer and not CreerSansDroit, which brings in the act check and the journal of
    // refusals. Mind the order of arguments: this method takes the functions before the login,
    // Creer takes the login first.
    Creer(ACivilite, ANom, APrenom, ALogin, AFonctions, cree);
    uint32_t affectation = 0;
    GetServiceBase<IServiceAffectationUtilisateur>()->AffecterUtilisateurAuGroupe(ANumeroServeurDonnees, cree,
                                                                                ANumeroGroupe, affectation);
    return cree;
  });
}

// Gives a base its first super administrator, with a password chosen by the caller. It works only
// while no active super administrator is found, and creation, password and group assignment form
// one transaction.
void TServiceUtilisateur::CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                                          const TypeLoginOffusque& ALogin,
                                                          const TypeMotDePasseOffusque& AMotDePasse) {
  VerifierDroit(GetDroit<IDroitAdministrationServeur>()->PeutCreerPremierSuperAdministrateur());
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  EnTransaction([&] {
    // Asked inside the transaction, together with the creation that depends on the answer.
    if (utilisateurs->ExisteSuperAdministrateurActif(true)) throw Exception(Res(RS_ContexteInattendu));
    // A login already in use is refused with its text in the message. The clear login is made on
    // this refusal path only, so a successful call does not decode it for this test.
    if (utilisateurs->NumeroParLogin(ALogin) != 0) {
      const TTexteClairServiceBU login(ALogin.GetEnClair());
      throw Exception(Res(RS_LoginReserve_S), {login.Texte});
    }
    // The pair of last and first name has to be free as well. Creer makes no such test of its own.
    if (utilisateurs->NumeroParNomPrenom(ANom, APrenom) != 0)
      throw Exception(Res(RS_NomPrenom_SS), {ANom, APrenom});
    TRef<ISessionUtilisateur> session = GetSession();
    // The temporary rights need a session to hang on, so a call without one is refused before
    // anything is created.
    if (!session) LeverDroitsInsuffisants();
    // The assignment below asks for these of the session: they last for
    // this operation only.
    session->AjouterExtensionTemporaire(IDroitAdministrationUtilisateurs::IID,
                                        TRef<IInterface>(static_cast<IDroitAdministrationUtilisateurs*>(
                                                             Nouveau<TDroitAdministrationUtilisateurs>()))
                                            .Get());
    // The second right concerns the servers, because the assignment to a group is made on a server
    // and not on the user alone.
    session->AjouterExtensionTemporaire(
        IDroitGestionServeur::IID,
        TRef<IInterface>(static_cast<IDroitGestionServeur*>(Nouveau<TDroitGestionServeurApplication>())).Get());
    // C++ has no finally clause, so the two rights are withdrawn twice: in the catch for a failure
    // inside this block, and after it for success. Anything added to the block must not return
    // early, or the session would keep both rights.
    try {
      uint32_t cree = 0;
      // The first argument is an empty civility, since the caller gives none. The call creates the
      // user with a generated password, which the next line replaces.
      CreerSansDroit(String(), ANom, APrenom, ALogin, FonctionsPremierSuperAdministrateur, cree);
      // True stores the password as a personal one, not as an initial one. It passes the policy
      // check like any other, and a refusal leaves the transaction through the catch below.
      AffecterMotDePasse(cree, AMotDePasse, true);
      // The administrators' group is used only in bases that have this option bit. Without the bit
      // the user is created with no group assignment.
      if (FBaseXiUTI->OptionsBaseUTI() & OptionBaseUTI_GroupeAdministrateur) {
        uint32_t affectation = 0;
        GetServiceBase<IServiceAffectationUtilisateur>()->AffecterUtilisateurAuGroupe(
            FBaseXiUTI->ServeurDonnees()->GetNumeroServeurProtege(), cree,
            FBaseXiUTI->GroupeUtilisateurs()->GetNumeroGroupeAdministrateur(), affectation);
      }
    } catch (...) {
      session->RetirerExtensionTemporaire(IDroitAdministrationUtilisateurs::IID);
      session->RetirerExtensionTemporaire(IDroitGestionServeur::IID);
      throw;
    }
    session->RetirerExtensionTemporaire(IDroitAdministrationUtilisateurs::IID);
    session->RetirerExtensionTemporaire(IDroitGestionServeur::IID);
  });
}

// --- identity and login ---------------------------------------------------------------------------

void TServiceUtilisateur::ModifierCivilite(uint32_t ANumeroUtilisateur, const String& ACivilite) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierIdentite, [&](TypeUtilisateur& u) { u.Civilite = ACivilite; });
  // Signalled after the change, so that a refused one asks for no synchronisation. The other
  // identity changes keep the same order.
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

void TServiceUtilisateur::ModifierNom(uint32_t ANumeroUtilisateur, const String& ANom) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierIdentite, [&](TypeUtilisateur& u) {
    // Tested inside the change, thus after the right and the act: a session that may not touch
    // this user is told so, whatever name it sent. The throw comes before the write, and the old
    // name stays.
    if (ANom.empty()) throw Exception(Res(RS_CreationUtilisateurSansNom));
    u.Nom = ANom;
  });
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

void TServiceUtilisateur::ModifierPrenom(uint32_t ANumeroUtilisateur, const String& APrenom) {
  // An empty first name is accepted, unlike an empty last name.
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierIdentite, [&](TypeUtilisateur& u) { u.Prenom = APrenom; });
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

void TServiceUtilisateur::ModifierLogin(uint32_t ANumeroUtilisateur, const TypeLoginOffusque& ALogin) {
  // Whose account it is first: the refusal names a user the session may
  // not touch.
  VerifierActe(TypeActe::ACT_ModifierIdentite, ANumeroUtilisateur);
  // The general act is not enough for a login. The security right is asked about this very user,
  // since a login is part of what he authenticates with.
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateur(ANumeroUtilisateur));
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Some accounts have a login the table declares protected; it cannot be changed even by a
  // session that holds all the rights above.
  if (FBaseXiUTI->Utilisateur()->EstLoginProtege(ANumeroUtilisateur))
    throw Exception(Res(RS_ModificationLoginImpossible));
  // The same rule as at creation: an account has a login that is not empty. It is tested before
  // AffecterLogin, so the copy is not touched either.
  if (TTexteClairServiceBU(ALogin.GetEnClair()).Texte.empty()) throw Exception(Res(RS_LoginVideInterdit));
  u.SecretAuthentification.AffecterLogin(ALogin);
  EcrireUtilisateur(u);
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

// --- passwords ------------------------------------------------------------------------------------

void TServiceUtilisateur::AffecterMotDePasse(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                             bool APersonnalise) {
  // Common end of the methods that receive or generate a password: policy check, then storage. It
  // checks no right, so each caller must have settled whether the session may set a password for
  // this user.
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Users of this base are judged by the policy for administrative accounts, the same one the
  // generated passwords are made from.
  const TypePolitiqueSecurite politique =
      FBaseXiUTI->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  {
    // This inner block bounds the life of the clear password and login: both end before the record
    // is written and the synchronisation signalled.
    const TTexteClairServiceBU clair(AMotDePasse.GetEnClair());
    const TTexteClairServiceBU login(u.SecretAuthentification.Login.GetEnClair());
    // The user's login and last name are handed over as forbidden texts. They come from the stored
    // record, so the same password can be accepted for one user and refused for another.
    const String interdites[] = {login.Texte, u.Nom};
    if (!TUtilitaireMotDePasse::VerifContrainte(politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse,
                                                clair.Texte, interdites, false, false))
      throw Exception(Res(RS_MdPNeSatisfaitPasContraintesSecurite));
  }
  // The difference matters later: ForcerChangementMotPasseSansDroitGlobal acts only on a password
  // stored as a personal one.
  if (APersonnalise) u.SecretAuthentification.AffecterMotDePassePersonnalise(AMotDePasse);
  else u.SecretAuthentification.AffecterMotDePasseInitial(AMotDePasse);
  EcrireUtilisateur(u);
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

void TServiceUtilisateur::EffacerMotDePasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonneesDuModifiant) {
  VerifierActe(TypeActe::ACT_ModifierMotDePasse, ANumeroUtilisateur);
  // The answer depends on the pair of user and server of the person making the change, so both
  // numbers go into the question.
  VerifierDroit(
      GetDroit<IDroitGestionSecuriteUTI>()->PeutGererMotDePasse(ANumeroUtilisateur, ANumeroServeurDonneesDuModifiant));
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Writes the secret directly and does not go through AffecterMotDePasse, so the password policy
  // is not applied to this value.
  u.SecretAuthentification.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(u""));
  EcrireUtilisateur(u);
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

void TServiceUtilisateur::AffecterMotDePasseInitial(uint32_t ANumeroUtilisateur,
                                                    const TypeMotDePasseOffusque& AMotDePasse,
                                                    uint32_t ANumeroServeurDonneesDuModifiant) {
  // Act and security right are both settled here, because AffecterMotDePasse checks neither.
  VerifierActe(TypeActe::ACT_ModifierMotDePasse, ANumeroUtilisateur);
  VerifierDroit(
      GetDroit<IDroitGestionSecuriteUTI>()->PeutGererMotDePasse(ANumeroUtilisateur, ANumeroServeurDonneesDuModifiant));
  FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // False stores it as an initial password. Policy check, write and synchronisation signal happen
  // in the called method.
  AffecterMotDePasse(ANumeroUtilisateur, AMotDePasse, false);
}

void TServiceUtilisateur::AffecterMotDePassePersonnalise(uint32_t ANumeroUtilisateur,
                                                         const TypeMotDePasseOffusque& AMotDePasse,
                                                         uint32_t /*ANumeroServeurDonneesDuModifiant*/) {
  // A personal password can be set for the session's own account only; for somebody else's there
  // is AffecterMotDePasseInitial. Ownership is the whole test, which is why the server number has
  // no name in the signature and is not read.
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->EstSonPropreCompte(ANumeroUtilisateur));
  AffecterMotDePasse(ANumeroUtilisateur, AMotDePasse, true);
}

TRef<IResultat> TServiceUtilisateur::GenererAutomatiquementMotDePasseTableau(
    const std::vector<uint32_t>& ATableauUtilisateurs, uint32_t ANumeroServeurDonneesDuModifiant) {
  // Fetched once and shared by all elements. Only the question put to it is repeated, as its
  // answer can differ from user to user.
  TRef<IDroitGestionSecuriteUTI> droit = GetDroit<IDroitGestionSecuriteUTI>();
  // With OOT_ContinuerSiErreur a user who is refused does not stop the following ones. The caller
  // has to look at the returned result to learn who was not changed.
  return ModifierTableauArticles(
      FBaseXiUTI->Utilisateur(), ATableauUtilisateurs, TypeOptionOperationTableau::OOT_ContinuerSiErreur,
      [&](uint32_t n) {
        VerifierActe(TypeActe::ACT_ModifierMotDePasse, n);
        VerifierDroit(droit->PeutGererMotDePasse(n, ANumeroServeurDonneesDuModifiant));
        FBaseXiUTI->Utilisateur()->Get(n);
        // Generated inside the loop, so a new password is drawn for each user. It then passes the
        // same check as a typed one, with this user's login and name as forbidden texts.
        AffecterMotDePasse(n,
                           TBaseXiUTI::GenererMotDePasseSelonPolitique(
                               FBaseXiUTI, TypeGenreIndividuAuthentifiable::GIAU_Administratif),
                           false);
      });
}

// Gives one and the same password to several users, unlike
// GenererAutomatiquementMotDePasseTableau, which draws one per user.
TRef<IResultat> TServiceUtilisateur::AffecterMotDePasseInitialTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                                      const TypeMotDePasseOffusque& AMotDePasse,
                                                                      uint32_t ANumeroServeurDonneesDuModifiant) {
  TRef<IDroitGestionSecuriteUTI> droit = GetDroit<IDroitGestionSecuriteUTI>();
  return ModifierTableauArticles(FBaseXiUTI->Utilisateur(), ATableauUtilisateurs,
                                 TypeOptionOperationTableau::OOT_ContinuerSiErreur, [&](uint32_t n) {
                                   VerifierActe(TypeActe::ACT_ModifierMotDePasse, n);
                                   VerifierDroit(droit->PeutGererMotDePasse(n, ANumeroServeurDonneesDuModifiant));
                                   FBaseXiUTI->Utilisateur()->Get(n);
                                   // The policy is checked anew for each user because login and
                                   // name take part in it. The shared password may thus be refused
                                   // for some elements and stored for the others.
                                   AffecterMotDePasse(n, AMotDePasse, false);
                                 });
}

void TServiceUtilisateur::AffecterDefinitionMotDePasse(uint32_t ANumeroUtilisateur, const TBytes& AContenu) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  VerifierActe(TypeActe::ACT_ModifierMotDePasse, ANumeroUtilisateur);
  // It sets a password as AffecterMotDePasseInitial does: the same right.
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererMotDePasse(ANumeroUtilisateur, 0));
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // The definition comes as bytes, and the secret reads it from a stream. AffecterMotDePasse is
  // not involved, so no clear password is compared with the policy here.
  TBytesStream flux(AContenu);
  u.SecretAuthentification.AffecterDefinitionMotDePasse(flux);
  EcrireUtilisateur(u);
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

// Marks a personal password as one to be changed. The right is asked for the given user, so the
// method serves both the single call and the table, where each element gets its own answer.
void TServiceUtilisateur::ForcerChangementMotPasseSansDroitGlobal(uint32_t ANumeroUtilisateur,
                                                                 uint32_t ANumeroServeurDonneesDuModifiant) {
  VerifierActe(TypeActe::ACT_ModifierMotDePasse, ANumeroUtilisateur);
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutForcerChangementMotDePasse(
      ANumeroUtilisateur, ANumeroServeurDonneesDuModifiant));
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Without a personal password there is nothing to force: the call ends quietly and the record is
  // not written. Asking for an account that still has its initial password is therefore no error.
  if (!u.SecretAuthentification.EstUnMotDePassePersonnalise()) return;
  u.SecretAuthentification.ForcerPersonnalisation();
  EcrireUtilisateur(u);
}

void TServiceUtilisateur::ForcerChangementMotPasse(uint32_t ANumeroUtilisateur,
                                                   uint32_t ANumeroServeurDonneesDuModifiant) {
  ForcerChangementMotPasseSansDroitGlobal(ANumeroUtilisateur, ANumeroServeurDonneesDuModifiant);
}

TRef<IResultat> TServiceUtilisateur::ForcerChangementMotPasseTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                                     uint32_t ANumeroServeurDonneesDuModifiant) {
  // Each element asks its own question; a session without the right object
  // is refused as a whole rather than per element.
  GetDroit<IDroitGestionSecuriteUTI>();
  // The elements run the same steps as the single call, and an error on one leaves the rest to go
  // on.
  return ModifierTableauArticles(
      FBaseXiUTI->Utilisateur(), ATableauUtilisateurs, TypeOptionOperationTableau::OOT_ContinuerSiErreur,
      [&](uint32_t n) { ForcerChangementMotPasseSansDroitGlobal(n, ANumeroServeurDonneesDuModifiant); });
}

// --- functions and deactivation -------------------------------------------------------------------

void TServiceUtilisateur::ModifierFonctionsSansDroit(TypeUtilisateur& AUtilisateur,
                                                     TypeFonctionsUtilisateur ANouvelles) {
  // Single place through which the functions of an existing user change; the methods that set, add
  // or remove functions all end here. It compares the old set with the new one, refuses
  // transitions that break a rule, and writes the record. The caller hands in a record it has just
  // read and has checked the general right.
  const uint32_t numero = FBaseXiUTI->Utilisateur()->NumeroParIdent(AUtilisateur.Ident);
  const TypeFonctionsUtilisateur anciennes = AUtilisateur.FonctionsUtilisateur;
  // The FU_SPRHistorique user keeps the functions he was created with. Any change is refused, even
  // one that would leave the set as it is.
  if (anciennes.Contient(FU::FU_SPRHistorique)) throw Exception(Res(RS_ModificationFonctionUtilisateurImpossible));
  if (ANouvelles.EstVide()) throw Exception(Res(RS_UtisateurSansFonctionImpossible));
  // A super administrator is always a potential base administrator too. Taking
  // FU_AdminBasePotentiel from {FU_AdminBasePotentiel, FU_SuperAdministrateur} leaves
  // {FU_SuperAdministrateur}, and this line puts it back, so the functions end up unchanged. It
  // runs before VerifierActe so that the act is judged on the set that will be stored.
  if (ANouvelles.Contient(FU::FU_SuperAdministrateur)) ANouvelles.Inclure(FU::FU_AdminBasePotentiel);
  VerifierActe(TActe(TypeActe::ACT_ModifierStatut, numero, ANouvelles));
  TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
  // Becoming a super administrator is refused while the user has one of these three authorisations
  // on a server; they have to be removed first. The test is made on the transition only, so a user
  // who already is one can have his other functions changed.
  if (ANouvelles.Contient(FU::FU_SuperAdministrateur) && !anciennes.Contient(FU::FU_SuperAdministrateur) &&
      affectations->APourUnServeurAutorisationParmi(
          numero, {TypeGenreAutorisation::GA_Modif, TypeGenreAutorisation::GA_ModifRestreinte,
                   TypeGenreAutorisation::GA_Consult}))
    throw Exception(Res(RS_AffectionFonctionSuperAdministrateurImpossible));
  // Keeps the last active super administrator in place. The count is taken with this user's
  // number, and a result of 0 refuses the removal.
  if (anciennes.Contient(FU::FU_SuperAdministrateur) && !ANouvelles.Contient(FU::FU_SuperAdministrateur) &&
      FBaseXiUTI->Utilisateur()->NbSuperAdministrateursActifs(numero) == 0)
    throw Exception(Res(RS_SuppressionFonctionSuperAdministrateurImpossible));
  // Applies only to bases with this option, where an administrator of a server has to be a
  // potential one. The user must lose his GA_Admin authorisations before he can lose the function.
  if ((FBaseXiUTI->OptionsBaseUTI() & OptionBaseUTI_AdminPotentielSeulement) &&
      anciennes.Contient(FU::FU_AdminBasePotentiel) && !ANouvelles.Contient(FU::FU_AdminBasePotentiel) &&
      affectations->APourUnServeurAutorisationParmi(numero, {TypeGenreAutorisation::GA_Admin}))
    throw Exception(Res(RS_AdministrateurBaseObligatoirementAdminPotentiel));
  // Assigned after the last check, so a refusal leaves the caller's record as it was.
  AUtilisateur.FonctionsUtilisateur = ANouvelles;
  // The hosting console is for administrators only: a user who is no more
  // one loses its access in the same change.
  if (!ANouvelles.Contient(FU::FU_AdminBasePotentiel)) AUtilisateur.AutorisationAccesConsoleHebergement = false;
  EcrireUtilisateur(AUtilisateur);
  SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
}

// Reads the user and replaces his whole set of functions. The general right is left to the caller,
// but the act check in ModifierFonctionsSansDroit still applies.
void TServiceUtilisateur::AffecterFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) {
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  ModifierFonctionsSansDroit(u, AFonctions);
}

void TServiceUtilisateur::ModifierFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  AffecterFonctions(ANumeroUtilisateur, AFonctions);
}

void TServiceUtilisateur::AjouterFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Works from the set just read, so functions the user already has stay, and adding one twice
  // changes nothing in the set.
  ModifierFonctionsSansDroit(u, u.FonctionsUtilisateur + AFonctions);
}

void TServiceUtilisateur::RetirerFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Removing a function the user does not have is harmless, but removing his last one gives an
  // empty set, which is refused.
  ModifierFonctionsSansDroit(u, u.FonctionsUtilisateur - AFonctions);
}

// Turns one flag into a new set of functions, so that the single and the table method share the
// rules of ModifierFonctionsSansDroit. Switching it off for a super administrator has no effect on
// his functions, as the rule there adds it again.
void TServiceUtilisateur::ModifierAdminPotentielSansDroit(uint32_t ANumeroUtilisateur, bool AAdminPotentiel) {
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  const TypeFonctionsUtilisateur f{FU::FU_AdminBasePotentiel};
  ModifierFonctionsSansDroit(u, AAdminPotentiel ? u.FonctionsUtilisateur + f : u.FonctionsUtilisateur - f);
}

void TServiceUtilisateur::ModifierAdminPotentiel(uint32_t ANumeroUtilisateur, bool AAdminPotentiel) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  ModifierAdminPotentielSansDroit(ANumeroUtilisateur, AAdminPotentiel);
}

TRef<IResultat> TServiceUtilisateur::ModifierTableauAdminPotentiel(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                                   bool AAdminPotentiel) {
  // The general right is checked once for the whole table, so its absence is an error of the call
  // and not of each element. The act stays a question per user.
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  return ModifierTableauArticles(FBaseXiUTI->Utilisateur(), ATableauUtilisateurs,
                                 TypeOptionOperationTableau::OOT_ContinuerSiErreur,
                                 [&](uint32_t n) { ModifierAdminPotentielSansDroit(n, AAdminPotentiel); });
}

void TServiceUtilisateur::ModifierSuperAdministrateurSansDroit(uint32_t ANumeroUtilisateur,
                                                               bool ASuperAdministrateur) {
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // The two directions are not mirror images. Granting adds both functions, while removing takes
  // only FU_SuperAdministrateur, so a user who is promoted and then demoted remains a potential
  // base administrator. That function has to be withdrawn on its own through
  // ModifierAdminPotentiel.
  if (ASuperAdministrateur)
    ModifierFonctionsSansDroit(u, u.FonctionsUtilisateur +
                                      TypeFonctionsUtilisateur{FU::FU_AdminBasePotentiel, FU::FU_SuperAdministrateur});
  else ModifierFonctionsSansDroit(u, u.FonctionsUtilisateur - TypeFonctionsUtilisateur{FU::FU_SuperAdministrateur});
}

void TServiceUtilisateur::ModifierSuperAdministrateur(uint32_t ANumeroUtilisateur, bool ASuperAdministrateur) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  ModifierSuperAdministrateurSansDroit(ANumeroUtilisateur, ASuperAdministrateur);
}

TRef<IResultat> TServiceUtilisateur::ModifierTableauSuperAdministrateur(
    const std::vector<uint32_t>& ATableauUtilisateurs, bool ASuperAdministrateur) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // The rule about the last active super administrator is applied anew for each element, so a
  // removal for many users is judged one by one. A refused element does not undo the others.
  return ModifierTableauArticles(FBaseXiUTI->Utilisateur(), ATableauUtilisateurs,
                                 TypeOptionOperationTableau::OOT_ContinuerSiErreur,
                                 [&](uint32_t n) { ModifierSuperAdministrateurSansDroit(n, ASuperAdministrateur); });
}

void TServiceUtilisateur::GererDesactivation(uint32_t ANumeroUtilisateur, bool ADesactive) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  TRef<ISessionUtilisateur> session = GetSession();
  TQuiUTI* qui = nullptr;
  // Nobody may change the deactivation of his own account, in either direction. A session whose
  // identity is not a TQuiUTI has no user number to compare, and passes on to the act check.
  if (session && TQuiUTI::TryGetQuiUTI(session->GetQui(), qui) && qui->GetNumeroArticle() == ANumeroUtilisateur)
    throw Exception(Res(RS_ImpossibleGererDesactivationSurSoiMeme));
  // The act carries the wanted state, so that deactivating and reactivating can be judged
  // differently.
  VerifierActe(TActe(TypeActe::ACT_GererDesactivation, ANumeroUtilisateur, {}, ADesactive));
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  // The count matters only when an active super administrator is about to be barred. Reactivating
  // him, or deactivating him a second time, skips it, since neither lowers the number of active
  // ones.
  if (ADesactive && !TXiUtilisateur::ConnexionInterdite(u) && TXiUtilisateur::EstSuperAdministrateur(u) &&
      utilisateurs->NbSuperAdministrateursActifs(ANumeroUtilisateur) == 0)
    throw Exception(Res(RS_ImpossibleDeDesactiverLeDernierSuperAdministrateur));
  TXiUtilisateur::SetConnexionInterdite(u, ADesactive);
  EcrireUtilisateur(u);
}

// --- postal and contact data ----------------------------------------------------------------------

void TServiceUtilisateur::ModifierAdresse1(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) {
  // The address arrives encrypted and is stored as received, with no decryption on the way. The
  // three other address lines are handled alike, each in its own field.
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) { u.Adresse1 = AAdresse; });
}

void TServiceUtilisateur::ModifierAdresse2(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) { u.Adresse2 = AAdresse; });
}

void TServiceUtilisateur::ModifierAdresse3(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) { u.Adresse3 = AAdresse; });
}

void TServiceUtilisateur::ModifierAdresse4(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) { u.Adresse4 = AAdresse; });
}

// Common loop for postal code, city, region and country over a table of users. The caller checks
// the general right beforehand, and the act is checked for each user by LireUtilisateur. AOption
// comes from the client here, so the client decides whether an error stops the operation, where
// other table methods fix it to continue.
template <class F>
TRef<IResultat> TServiceUtilisateur::ModifierTableauLieu(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                         TypeOptionOperationTableau AOption, F&& AChangement) {
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  return ModifierTableauArticles(utilisateurs, ATableauUtilisateurs, AOption, [&](uint32_t n) {
    TypeUtilisateur u = LireUtilisateur(n, TypeActe::ACT_ModifierCoordonnees);
    AChangement(u);
    utilisateurs->ModifierArticle(n, u);
  });
}

TRef<IResultat> TServiceUtilisateur::ModifierTableauCodePostal(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                               const TypeChaineChiffree& ACodePostal,
                                                               TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // Decrypted once before the loop. A code that cannot be decrypted thus fails the whole call
  // before any user is changed.
  const String clair = FBaseXiUTI->Dechiffrer(ACodePostal);
  // Encrypted again for each user, so each record gets a value produced for it and not a copy of
  // the one received.
  return ModifierTableauLieu(ATableauUtilisateurs, AOption,
                             [&](TypeUtilisateur& u) { u.CodePostal = FBaseXiUTI->Chiffrer(clair); });
}

TRef<IResultat> TServiceUtilisateur::ModifierTableauVille(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                          uint32_t ANumeroVille, TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // The number is put in the record as received; the city table is not consulted here. Region and
  // country work the same way.
  return ModifierTableauLieu(ATableauUtilisateurs, AOption, [&](TypeUtilisateur& u) { u.NumeroVille = ANumeroVille; });
}

TRef<IResultat> TServiceUtilisateur::ModifierTableauRegion(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                           uint32_t ANumeroRegion, TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  return ModifierTableauLieu(ATableauUtilisateurs, AOption,
                             [&](TypeUtilisateur& u) { u.NumeroRegion = ANumeroRegion; });
}

TRef<IResultat> TServiceUtilisateur::ModifierTableauPays(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                         uint32_t ANumeroPays, TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  return ModifierTableauLieu(ATableauUtilisateurs, AOption, [&](TypeUtilisateur& u) { u.NumeroPays = ANumeroPays; });
}

void TServiceUtilisateur::ModifierEmail(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& AEmail) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // Follows the order of ModifierChamp, written out: right, then read and act, then change and
  // write. The address stays in its encrypted form throughout.
  TypeUtilisateur u = LireUtilisateur(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees);
  u.Email = AEmail;
  EcrireUtilisateur(u);
}

void TServiceUtilisateur::ModifierIndicatifTelephonePortable(uint32_t ANumeroUtilisateur, const String& AIndicatif) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) {
    // The length is checked before the copy is changed, and the field name goes along to tell
    // which one is at fault. The three other telephone methods do the same, with one bound for
    // prefixes and another for numbers.
    VerifierTexteTelephoneUTI(ChampIndicatifTelephonePortable, AIndicatif, BorneIndicatifTelephoneUTI);
    // Prefix and number are two parts of one telephone value and are set separately, so changing
    // the prefix leaves the number alone. The setter needs the base's cipher supplier because the
    // value is kept encrypted.
    u.TelephonePortable.SetIndicatif(AIndicatif, FBaseXiUTI->GetFournisseurChiffreurs().Get());
  });
}

void TServiceUtilisateur::ModifierNumeroTelephonePortable(uint32_t ANumeroUtilisateur, const String& ATelPortable) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) {
    // Uses the bound for numbers, not the one for prefixes, and the mobile field's own name in the
    // error.
    VerifierTexteTelephoneUTI(ChampTelephonePortable, ATelPortable, BorneNumeroTelephoneUTI);
    u.TelephonePortable.SetNumero(ATelPortable, FBaseXiUTI->GetFournisseurChiffreurs().Get());
  });
}

void TServiceUtilisateur::ModifierIndicatifTelephoneFixe(uint32_t ANumeroUtilisateur, const String& AIndicatif) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) {
    // The fixed line has its own field name and its own telephone value; only the bound is shared
    // with the mobile prefix.
    VerifierTexteTelephoneUTI(ChampIndicatifTelephoneFixe, AIndicatif, BorneIndicatifTelephoneUTI);
    u.TelephoneFixe.SetIndicatif(AIndicatif, FBaseXiUTI->GetFournisseurChiffreurs().Get());
  });
}

void TServiceUtilisateur::ModifierNumeroTelephoneFixe(uint32_t ANumeroUtilisateur, const String& ATelFixe) {
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierCoordonnees, [&](TypeUtilisateur& u) {
    VerifierTexteTelephoneUTI(ChampTelephoneFixe, ATelFixe, BorneNumeroTelephoneUTI);
    u.TelephoneFixe.SetNumero(ATelFixe, FBaseXiUTI->GetFournisseurChiffreurs().Get());
  });
}

// --- delegated identifiers ------------------------------------------------------------------------

void TServiceUtilisateur::ModifierIdentifiantDelegue(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource,
                                                     const String& AValeur) {
  if (ASource == TypeSrcIdentifiant::SI_LDap) FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Sets, replaces or removes the identifier by which an outside source knows the user. An empty
  // value means removal. The caller has checked the general right; the act on the user is checked
  // here, so the single methods and the clearing loop both pass through it.
  VerifierActe(TypeActe::ACT_ModifierIdentifiantsDelegues, ANumeroUtilisateur);
  TXiIdSourceIdentifiant* identifiants = FBaseXiUTI->IdSourceIdentifiant();
  // Looks for the user's row for this source; 0 means that he has none.
  const uint32_t existant = identifiants->NumeroParUtilisateurEtSource(ANumeroUtilisateur, ASource);
  const TypeLoginOffusque valeur = TypeLoginOffusque::Create(AValeur);
  const bool vide = valeur.GetEnClair().empty();
  // LDAP skips both refusals below: its identifier can be replaced directly, and another user
  // holding the same one is not looked for.
  if (ASource != TypeSrcIdentifiant::SI_LDap) {
    // For the other sources a filled identifier cannot be swapped for a different one; it must be
    // cleared first. With "abc" stored, sending "abc" again passes, "abd" is refused, and an empty
    // value passes and removes the row.
    if (existant && !vide) {
      const String stocke = identifiants->Get(existant).Identifiant.GetEnClair();
      if (!stocke.empty() && stocke != valeur.GetEnClair()) throw Exception(MessageDejaRenseigne(ASource));
    }
    // Within one source an identifier belongs to one user, as it has to lead back to a single
    // account. Finding the same user as holder is fine: that is the case of a value sent again. An
    // empty value is not looked up.
    if (!vide) {
      const uint32_t detenteur = identifiants->NumeroParSourceEtIdentifiant(ASource, valeur);
      if (detenteur && identifiants->Get(detenteur).NumeroUtilisateur != ANumeroUtilisateur)
        throw Exception(MessageDejaUtilise(ASource));
    }
  }
  // Four cases remain. With no row, an empty value does nothing and a filled one creates the row.
  // With a row, an empty value deletes it and a filled one updates it. Clearing twice is therefore
  // no error, and no row is stored with an empty identifier.
  if (!existant) {
    if (vide) return;
    TypeIdSourceIdentifiant id;
    identifiants->InitialiserNouvelArticle(&id);
    id.NumeroUtilisateur = ANumeroUtilisateur;
    id.SourceIdentifiant = ASource;
    id.Identifiant = valeur;
    identifiants->CreerArticle(id);
  } else if (vide) {
    identifiants->SupprimerArticles({existant});
  } else {
    // Read again and changed in that one field, so the rest of the row is kept.
    TypeIdSourceIdentifiant id = identifiants->Get(existant);
    id.Identifiant = valeur;
    identifiants->ModifierArticle(existant, id);
  }
}

// Clears one source for several users and returns no result, so the caller cannot tell which users
// were left unchanged. The general right is checked before the loop, outside the catch, and its
// absence does reach the caller.
void TServiceUtilisateur::EffacerIdentifiantsDelegues(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                      TypeSrcIdentifiant ASource) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  for (uint32_t n : ATableauUtilisateurs) {
    try {
      ModifierIdentifiantDelegue(n, ASource, String());
    } catch (const Exception&) {
      // Clearing is best effort, user by user.
    }
  }
}

void TServiceUtilisateur::ModifierIdentifiantLDAP(uint32_t ANumeroUtilisateur, const String& AIdentifiantLDAP) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // The LDAP source may overwrite an identifier already present, unlike the three others.
  ModifierIdentifiantDelegue(ANumeroUtilisateur, TypeSrcIdentifiant::SI_LDap, AIdentifiantLDAP);
}

void TServiceUtilisateur::ModifierIdentifiantCAS(uint32_t ANumeroUtilisateur, const String& AIdentifiantCAS) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // A value that differs from the one already stored is refused, so changing it takes two calls:
  // an empty value, then the new one.
  ModifierIdentifiantDelegue(ANumeroUtilisateur, TypeSrcIdentifiant::SI_Cas, AIdentifiantCAS);
}

void TServiceUtilisateur::EffacerIdentifiantCASTableau(const std::vector<uint32_t>& ATableauUtilisateurs) {
  EffacerIdentifiantsDelegues(ATableauUtilisateurs, TypeSrcIdentifiant::SI_Cas);
}

void TServiceUtilisateur::ModifierIdentifiantADFS(uint32_t ANumeroUtilisateur, const String& AIdentifiantADFS) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // ADFS in the interface corresponds to the source SI_WsFed in the table. The clearing method
  // below must name the same source, or it would look for other rows.
  ModifierIdentifiantDelegue(ANumeroUtilisateur, TypeSrcIdentifiant::SI_WsFed, AIdentifiantADFS);
}

void TServiceUtilisateur::EffacerIdentifiantADFSTableau(const std::vector<uint32_t>& ATableauUtilisateurs) {
  EffacerIdentifiantsDelegues(ATableauUtilisateurs, TypeSrcIdentifiant::SI_WsFed);
}

void TServiceUtilisateur::ModifierIdentifiantSAML(uint32_t ANumeroUtilisateur, const String& AIdentifiantSAML) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  ModifierIdentifiantDelegue(ANumeroUtilisateur, TypeSrcIdentifiant::SI_Saml, AIdentifiantSAML);
}

void TServiceUtilisateur::EffacerIdentifiantSAMLTableau(const std::vector<uint32_t>& ATableauUtilisateurs) {
  EffacerIdentifiantsDelegues(ATableauUtilisateurs, TypeSrcIdentifiant::SI_Saml);
}

// --- certificate download and hosting console -----------------------------------------------------

void TServiceUtilisateur::GenererMotDePasseTelechargementCertificat(uint32_t ANumeroUtilisateur,
                                                                   TypeMotDePasseOffusque& AMotDePasse) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // Guarded by the act of changing a password, the same as for the user's sign-in password,
  // although another field is written.
  TypeUtilisateur u = LireUtilisateur(ANumeroUtilisateur, TypeActe::ACT_ModifierMotDePasse);
  constexpr TypesPwdChar classes{TypePwdChar::tcNum, TypePwdChar::tcMin, TypePwdChar::tcMaj};
  const TTexteClairServiceBU clair(
      TCustomCodage::GetRandomString(TailleMotDePasseTelechargementCertificat, true, classes, classes));
  TypeMotDePasseOffusque motDePasse;
  motDePasse.SetEnClair(clair.Texte);
  u.MotDePasseTelechargementCertificat = motDePasse;
  // Written in the same record update as the password, so the date always belongs to the password
  // it stands beside.
  u.DateGenerationMotDePasseTelechargementCertificat = MaintenantServicesUTI();
  EcrireUtilisateur(u);
  // Handed out after the write, so the caller does not receive a password that was not stored. If
  // the write fails, the output keeps its former value.
  AMotDePasse = motDePasse;
}

void TServiceUtilisateur::EffacerMotDePasseTelechargementCertificat(uint32_t ANumeroUtilisateur) {
  // Replaces the password alone; the generation date in the record keeps its value.
  ModifierChamp(ANumeroUtilisateur, TypeActe::ACT_ModifierMotDePasse, [](TypeUtilisateur& u) {
    TypeMotDePasseOffusque vide;
    vide.SetEnClair(u"");
    u.MotDePasseTelechargementCertificat = vide;
  });
}

void TServiceUtilisateur::ModifierAutorisationAccesConsoleHebergement(uint32_t ANumeroUtilisateur, bool AAutoriser) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  // Console access goes with FU_AdminBasePotentiel. For other users both granting and withdrawing
  // are refused. They have nothing to withdraw after a change of functions, since
  // ModifierFonctionsSansDroit clears the flag when that function goes.
  if (!u.FonctionsUtilisateur.Contient(FU::FU_AdminBasePotentiel))
    throw Exception(Res(RS_AccesConsultationAccesConsoleInterditNonAdmin));
  // Asked to stay as it is, it is no change of anyone's access.
  if (u.AutorisationAccesConsoleHebergement == AAutoriser) return;
  // Reached only for a real change, and given the wanted state, so that granting and withdrawing
  // can be told apart.
  VerifierActe(TActe(TypeActe::ACT_ModifierAccesConsole, ANumeroUtilisateur, {}, AAutoriser));
  u.AutorisationAccesConsoleHebergement = AAutoriser;
  FBaseXiUTI->Utilisateur()->ModifierArticle(ANumeroUtilisateur, u);
}

// --- deletion -------------------------------------------------------------------------------------

void TServiceUtilisateur::SupprimerSansDroitGlobal(uint32_t ANumeroUtilisateur) {
  // Deletes the user and what hangs on him, in one transaction. The general right is left to the
  // callers, Supprimer and SupprimerTableau. A new table that refers to users needs its own step
  // here, before the user's record goes.
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  EnTransaction([&] {
    // Both checks come before the first dependent row is removed, so a forbidden deletion ends
    // without having touched anything.
    VerifierSuppressionAutorisee(utilisateurs, ANumeroUtilisateur);
    VerifierActe(TypeActe::ACT_SupprimerUtilisateur, ANumeroUtilisateur);
    {
      // Dependent rows are removed through their own services and not straight from the tables, so
      // what those services do at a deletion is done here too. An error in one of them leaves the
      // whole operation.
      TRef<IServiceGestionDoubleAuthentification> service = GetServiceBase<IServiceGestionDoubleAuthentification>();
      for (uint32_t n : FBaseXiUTI->SourceConnexionConnue()->NumerosParUtilisateur(ANumeroUtilisateur))
        service->SupprimerSourceConnexionConnue(n);
    }
    {
      TRef<IServiceAffectationUtilisateur> service = GetServiceBase<IServiceAffectationUtilisateur>();
      for (uint32_t n : FBaseXiUTI->AffectationUtilisateur()->NumerosParUtilisateur(ANumeroUtilisateur))
        service->Supprimer(n);
    }
    {
      TRef<IServiceModeleAffectationUtilisateur> service = GetServiceBase<IServiceModeleAffectationUtilisateur>();
      for (uint32_t n : FBaseXiUTI->ModeleAffectationUtilisateur()->GetIdentsParUtilisateur(ANumeroUtilisateur))
        service->Supprimer(n);
    }
    {
      TRef<IServiceIdSourceIdentifiant> service = GetServiceBase<IServiceIdSourceIdentifiant>();
      // A user is looked up with one row per source, and 0 means none. The sources are listed by
      // hand, so a new value of TypeSrcIdentifiant has to be added or its row would outlive the
      // user.
      for (TypeSrcIdentifiant source : {TypeSrcIdentifiant::SI_WsFed, TypeSrcIdentifiant::SI_Cas,
                                        TypeSrcIdentifiant::SI_LDap, TypeSrcIdentifiant::SI_BaseHeberge,
                                        TypeSrcIdentifiant::SI_Saml})
        if (const uint32_t n = FBaseXiUTI->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(ANumeroUtilisateur,
                                                                                               source))
          service->Supprimer(n);
    }
    // The steps below use table methods, and these must not carry on after an error: a partly
    // cleaned user should not go on to be deleted.
    constexpr TypeOptionOperationTableau tout = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    const std::vector<uint32_t> relations =
        FBaseXiUTI->RelationFamilleBU()->NumerosParElement(ANumeroUtilisateur, TypeGenreFamilleBU::GFBU_Utilisateur);
    // An empty list is not sent, so a user without families costs no service call. The three
    // following steps are guarded in the same way.
    if (!relations.empty()) GetServiceBase<IServiceRelationFamilleBU>()->SupprimerTableau(relations, tout);
    const std::vector<uint32_t> expediteur =
        FBaseXiUTI->InformationsExpediteur()->NumerosParUtilisateur(ANumeroUtilisateur, TypeGenreUtilisateur::GU_BaseUti);
    if (!expediteur.empty()) GetServiceBase<IServiceInformationsExpediteur>()->SupprimerTableau(expediteur, tout);
    // Two links to notifications are undone in turn: first the user as a target, then the
    // notifications whose context is the user. The second list is read only after the first
    // deletion, so it reflects what is left.
    const std::vector<uint32_t> cibles =
        FBaseXiUTI->CibleNotificationApplicative()->NumerosCiblesUtilisateur(ANumeroUtilisateur);
    if (!cibles.empty()) GetServiceBase<IServiceNotificationApplicative>()->SupprimerTableauCible(cibles, tout);
    const std::vector<uint32_t> notifications =
        FBaseXiUTI->ContexteNotificationApplicative()->NotificationsDuContexteUtilisateur(ANumeroUtilisateur);
    if (!notifications.empty())
      GetServiceBase<IServiceNotificationApplicative>()->SupprimerTableau(notifications, tout);
    utilisateurs->Get(ANumeroUtilisateur);
    // The user's own record goes last, when the rows that named him have been removed.
    utilisateurs->SupprimerArticles({ANumeroUtilisateur});
    SignalerBesoinSynchro(SyncUTI::GOSBP_Utilisateur);
  });
}

void TServiceUtilisateur::Supprimer(uint32_t ANumeroUtilisateur) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  SupprimerSansDroitGlobal(ANumeroUtilisateur);
}

TRef<IResultat> TServiceUtilisateur::SupprimerTableau(const std::vector<uint32_t>& ATableauUtilisateurs) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // Each user is deleted in his own call of SupprimerSansDroitGlobal, with its own EnTransaction.
  // One who cannot be deleted is passed over and the others still go.
  return SupprimerTableauArticles(FBaseXiUTI->Utilisateur(), ATableauUtilisateurs,
                                  TypeOptionOperationTableau::OOT_ContinuerSiErreur,
                                  [&](uint32_t n) { SupprimerSansDroitGlobal(n); });
}

// --- asynchronous twin ----------------------------------------------------------------------------

void TServiceUtilisateurAsync::DeclarerProxies() {
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  DeclarerProxyServiceUTI<IServiceUtilisateurAsync>(
      [&](TInfoServiceInvocableAuto* AInfo) {
        // The asynchronous interface has fewer methods and its own declaration, so a number
        // parameter changed in the synchronous service must be followed up here as well.
        DefinirNumerosServiceBU(
            AInfo, {{u"AffecterMotDePasseInitial", u"ANumeroUtilisateur", utilisateurs},
                    {u"AffecterMotDePasseInitial", u"ANumeroServeurDonneesDuModifiant", serveurs},
                    {u"AffecterMotDePassePersonnalise", u"ANumeroUtilisateur", utilisateurs},
                    {u"AffecterMotDePassePersonnalise", u"ANumeroServeurDonneesDuModifiant", serveurs},
                    {u"ModifierEmail", u"ANumeroUtilisateur", utilisateurs},
                    {u"ModifierIndicatifTelephonePortable", u"ANumeroUtilisateur", utilisateurs},
                    {u"ModifierNumeroTelephonePortable", u"ANumeroUtilisateur", utilisateurs},
                    {u"ModifierIdentifiantCAS", u"ANumeroUtilisateur", utilisateurs}});
      },
      true);
}

void TServiceUtilisateurAsync::AffecterMotDePasseInitial(uint32_t ANumeroUtilisateur,
                                                         const TypeMotDePasseOffusque& AMotDePasse,
                                                         uint32_t ANumeroServeurDonneesDuModifiant) {
  // Asked here and again in the synchronous method. This first check refuses the call before it is
  // handed on.
  VerifierDroit(
      GetDroit<IDroitGestionSecuriteUTI>()->PeutGererMotDePasse(ANumeroUtilisateur, ANumeroServeurDonneesDuModifiant));
  // The act check, the password policy, the write and the synchronisation signal all happen in the
  // synchronous service, so this twin keeps no rules of its own.
  FBaseXiUTI->GetServiceUtilisateur()->AffecterMotDePasseInitial(ANumeroUtilisateur, AMotDePasse,
                                                                 ANumeroServeurDonneesDuModifiant);
}

void TServiceUtilisateurAsync::AffecterMotDePassePersonnalise(uint32_t ANumeroUtilisateur,
                                                              const TypeMotDePasseOffusque& AMotDePasse,
                                                              uint32_t ANumeroServeurDonneesDuModifiant) {
  // The same ownership test as in the synchronous method: a session sets a personal password for
  // itself only.
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->EstSonPropreCompte(ANumeroUtilisateur));
  // The server number is passed on to fit the signature; the synchronous method does not read it.
  FBaseXiUTI->GetServiceUtilisateur()->AffecterMotDePassePersonnalise(ANumeroUtilisateur, AMotDePasse,
                                                                      ANumeroServeurDonneesDuModifiant);
}

void TServiceUtilisateurAsync::ModifierEmail(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& AEmail) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // Only the presence of the right is checked on this side. The act, which depends on the user
  // concerned, is judged in the synchronous service.
  FBaseXiUTI->GetServiceUtilisateur()->ModifierEmail(ANumeroUtilisateur, AEmail);
}

void TServiceUtilisateurAsync::ModifierIndicatifTelephonePortable(uint32_t ANumeroUtilisateur,
                                                                  const String& AIndicatif) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // The length bound is applied in the synchronous method, so a prefix that is too long is refused
  // there and not before the hand-over.
  FBaseXiUTI->GetServiceUtilisateur()->ModifierIndicatifTelephonePortable(ANumeroUtilisateur, AIndicatif);
}

void TServiceUtilisateurAsync::ModifierNumeroTelephonePortable(uint32_t ANumeroUtilisateur,
                                                               const String& ATelPortable) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  FBaseXiUTI->GetServiceUtilisateur()->ModifierNumeroTelephonePortable(ANumeroUtilisateur, ATelPortable);
}

void TServiceUtilisateurAsync::ModifierIdentifiantCAS(uint32_t ANumeroUtilisateur, const String& AIdentifiantCAS) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // Refusals for an identifier already filled in or held by another user come from the synchronous
  // service, as does the removal when the value is empty.
  FBaseXiUTI->GetServiceUtilisateur()->ModifierIdentifiantCAS(ANumeroUtilisateur, AIdentifiantCAS);
}

} // namespace Quorlin
