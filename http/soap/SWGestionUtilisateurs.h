// The SOAP service that administers the users of the controller's user base
// from outside (the browser console, the hosting operator's tools).  It
// keeps nothing between calls: every operation reads the in-memory base or
// changes it through the user-base services, which check the calling
// session's rights, run their own transaction and notify the change.
//
// Users travel by their Ident, data servers by their GUID text, groups and
// models by their name.  The operations come in three families, each in its
// own file, joined by Description() in this order: accounts
// (SWGestionUtilisateursComptes.cpp), groups, assignments, models, profile
// file and password policy (SWGestionUtilisateursGroupes.cpp), and the
// hosting console (SWGestionUtilisateursHebergement.cpp).
#pragma once

#include "communication/AdressesIp.h"
#include "http/handlers/ServicesAdministration.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"
#include "platform/rtl/Offuscation.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TBaseXiUTI;
class TDictionnaireExtensions;
struct IAdminJournalEvenement;
struct IBlacklistageParLogin;
struct IGestionBaseUtilisateurs;
struct IGestionEnvoiMail;
struct IGestionNetBaseUtilisateurs;
struct IGestionSessionsUtilisateurs;
struct IInformationApplication;
struct IListePersistanceParametresApplicatif;
struct IServiceUtilisateur;

// The settings of the synchronisation of the users with the hosting base.
// Nothing of the controller registers it: the service does without.
struct IGestionSynchroUtilisateursBaseHebergement : IInterface {
  QL_INTERFACE(IGestionSynchroUtilisateursBaseHebergement, IInterface, "{6F0B3C2E-8D41-4A57-B6E9-1C7A5D93F284}")
};

QL_RESSOURCE(SWGestionUtilisateurs, RS_NEstPasUneFonctionUtilisateur_S, u"%s n'est pas une TypeFonctionUtilisateur")
QL_RESSOURCE(SWGestionUtilisateurs, RS_IdentifiantConnexionTropCourt_D,
             u"L'identifiant de connexion doit contenir au moins %d caractères")
QL_RESSOURCE(SWGestionUtilisateurs, RS_PasUneBaseMonoProfil, u"Cette Base Utilisateurs n'est pas une base mono profil")
QL_RESSOURCE(SWGestionUtilisateurs, RS_ManqueFonctionSuperAdministrateur, u"Il manque la fonction SuperAdministrateur")
QL_RESSOURCE(SWGestionUtilisateurs, RS_GroupeMairieInexistant, u"Le groupe Mairie n'existe pas.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_UtilisateurInexistant, u"Utilisateur inexistant")
QL_RESSOURCE(SWGestionUtilisateurs, RS_IdentUtilisateurInconnu, u"Ident utilisateur inconnu")
QL_RESSOURCE(SWGestionUtilisateurs, RS_FonctionReserveeSuperUtilisateurs,
             u"Fonction uniquement dédié aux super utilisateurs")
QL_RESSOURCE(SWGestionUtilisateurs, RS_NomEgalMotDePasse, u"Le nouveau nom doit être différent du mot de passe")
QL_RESSOURCE(SWGestionUtilisateurs, RS_EnvoiMotDePasseNonTemporaireInterdit,
             u"Il est interdit d'envoyer un mot de passe non temporaire à un utilisateur ayant le droit d'accès à la "
             u"console d'hébergement.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_EnvoiInfosConsoleHebergementInterdit,
             u"Il est interdit d'envoyer les infos liées à l'utilisation de la console d'hébergement à un utilisateur "
             u"n'y ayant pas accès.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_NumeroHebergementInexistant,
             u"Ce contrôleur n'est pas hébergé (aucun numéro d'hébergement dans ses paramètres) : l'accès à la "
             u"console d'hébergement ne peut pas être envoyé par e-mail. Donnez plutôt à l'administrateur l'adresse "
             u"de ce site et son identifiant.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_AttributionMotDePasse_SSS, u"Attribution du mot de passe de %s %s (%s)")
QL_RESSOURCE(SWGestionUtilisateurs, RS_ReinitialisationMotDePasse_SSS, u"Réinitialisation du mot de passe de %s %s (%s)")
QL_RESSOURCE(SWGestionUtilisateurs, RS_EchecAttributionMotDePasse_SSS,
             u"Échec lors de l'attribution du mot de passe de %s %s (%s)")
QL_RESSOURCE(SWGestionUtilisateurs, RS_EchecsOperationTableau_S, u"Échec pour les utilisateurs %s")
QL_RESSOURCE(SWGestionUtilisateurs, RS_EchecsOperationTableauRaisons_SS, u"Échec pour les utilisateurs %s : %s")
QL_RESSOURCE(SWGestionUtilisateurs, RS_NEstPasUnGenreIndividu_S, u"%s n'est pas un TypeGenreIndividuAuthentifiable")
QL_RESSOURCE(SWGestionUtilisateurs, RS_NEstPasUnModeDoubleAuthentification_S,
             u"%s n'est pas un TypeModeGestionDoubleAuthentification")
QL_RESSOURCE(SWGestionUtilisateurs, RS_ModeleExisteDeja, u"Un modèle de ce nom existe déjà")
QL_RESSOURCE(SWGestionUtilisateurs, RS_EchecRemplacement, u"Échec du remplacement")
QL_RESSOURCE(SWGestionUtilisateurs, RS_ComplexiteEtatDeLArt,
             u"Afin d'être conforme aux préconisations de l'état de l'art, vous devez conserver au moins 3 critères de "
             u"complexité.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_ComplexiteCNIL,
             u"Afin d'être conforme aux préconisations de la CNIL, vous devez conserver au moins 3 critères de "
             u"complexité.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_TailleMinMotDePasseHorsBornes_DDD,
             u"La taille minimale des mots de passe doit être un nombre de %d à %d caractères (un mot de passe en compte "
             u"au plus %d).")
QL_RESSOURCE(SWGestionUtilisateurs, RS_FichierProfilsHorsImport_S,
             u"Le fichier \"%s\" n'est pas un nom de fichier du dossier d'import.")

// The fault of a password the policy refuses: CriteresMdpEnEchec is a bit
// set over TypeCritereMdp.
QL_ENUMERATION(TypeCritereMdp, CMDP_AuMoinsUneLettre, CMDP_AuMoinsUnChiffre, CMDP_AuMoinsUnCaractereSpecial,
               CMDP_MelangeMinusculeMajuscule, CMDP_IdentifiantDifferent, CMDP_TailleMin)
inline constexpr char16_t NomFauteMotDePasseNonValide[] = u"REMotDePasseNonValide";
QL_RESSOURCE(SWGestionUtilisateurs, RS_MotDePasseNonValide, u"Le mot de passe ne respecte pas la politique de sécurité")
// The rules the refused password breaks, after the refusal and " : ".
QL_RESSOURCE(SWGestionUtilisateurs, RS_RegleTailleMin_D, u"au moins %d caractères")
QL_RESSOURCE(SWGestionUtilisateurs, RS_RegleLettre, u"au moins une lettre")
QL_RESSOURCE(SWGestionUtilisateurs, RS_RegleChiffre, u"au moins un chiffre")
QL_RESSOURCE(SWGestionUtilisateurs, RS_RegleCaractereSpecial, u"au moins un caractère spécial (ni lettre, ni chiffre)")
QL_RESSOURCE(SWGestionUtilisateurs, RS_RegleMinusculesMajuscules, u"des minuscules et des majuscules")
QL_RESSOURCE(SWGestionUtilisateurs, RS_RegleIdentifiantDifferent, u"différent du nom et de l'identifiant")
QL_RESSOURCE(SWGestionUtilisateurs, RS_RegleSansEspacesAuxBouts, u"sans espace au début ni à la fin")

// A user as the service shows it: never its password, only a mask.
struct TInfosUtilisateur {
  String IDConnexion, Nom, Prenom, Civilite;
  bool AdminPotentiel = false, EstSuperAdministrateur = false, IdentiteModifiable = false, EstSupprimable = false;
  String MotDePasse;
  bool MDPTemporaire = false, MDPPersonnalise = false;
  String Email, IndicatifTelFixe, TelFixe, IndicatifTelPortable, TelPortable;
  bool AutorisationAccesConsoleHebergement = false;
  std::vector<String> FonctionsUtilisateur;
  bool EstUtilisateurConnecte = false;
  String IdentifiantHebergement;
  bool EstDesactive = false;
};

struct TGroupeUtilisateurs {
  String Nom;
  bool EstAdmin = false;
};

struct TInfosGroupe {
  String Nom;
  std::vector<uint32_t> ListeUtilisateurs;
};

// A session opened for the hosting console: its identifier in braces.
struct TInfosSessionConsoleHebergement {
  String IdSession;
  uint32_t IdentUtilisateur = 0;
};

QL_RESSOURCE(SWGestionUtilisateurs, RS_CompteTemporairementSuspendu,
             u"Votre compte est temporairement suspendu suite à de nombreux échecs d'authentification.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_CompteSuspenduPour_D,
             u"Suite à de trop nombreux échecs d'authentification, votre compte est suspendu pour %d minutes.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_EssaisRalentis_D,
             u"Trop de tentatives de connexion avec cet identifiant depuis d'autres adresses : veuillez réessayer dans "
             u"%d secondes.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_DonneesNonIdentifiees,
             u"Les données renseignées n'ont pas permis de vous identifier.\r\nVeuillez recommencer.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_CompteUtilisateurDesactive, u"Votre compte a été désactivé.")
// The console's login of a user whose password is temporary (given by an
// administrator, or to be changed on his demand): refused until he chose
// his own, which the operation below takes with the temporary one.
inline constexpr char16_t NomFautePersonnalisationMotDePasseRequise[] = u"REPersonnalisationMotDePasseRequise";
QL_RESSOURCE(SWGestionUtilisateurs, RS_PersonnalisationMotDePasseRequise,
             u"Votre mot de passe est temporaire : vous devez le personnaliser pour accéder à la console.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_NouveauMotDePasseIdentique,
             u"Le nouveau mot de passe doit être différent du mot de passe temporaire.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_PasDAccesConsoleHebergement,
             u"Vous ne possédez pas le droit d'accès à la console d'hébergement.")
// Why a right password did not let its user in, for the journal.
QL_RESSOURCE(SWGestionUtilisateurs, RS_RefusCompteDesactive, u"compte désactivé.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_RefusSansAccesConsole, u"pas d'accès à la console d'hébergement.")
QL_RESSOURCE(SWGestionUtilisateurs, RS_AdministrateurDAucunServeur, u"Vous n'êtes administrateur d'aucun ruvuvere")
QL_RESSOURCE(SWGestionUtilisateurs, RS_CleAutorisationIncorrecte, u"Clé d'autorisation incorrecte")
QL_RESSOURCE(SWGestionUtilisateurs, RS_CleAutorisationObsolete, u"Clé d'autorisation obsolète")
QL_RESSOURCE(SWGestionUtilisateurs, RS_AucunResponsableHebergement,
             u"Appel CreerSessionPourResponsableHebergement alors que NecessiteCreationPremierSuperAdministrateur "
             u"retourne TRUE")
QL_RESSOURCE(SWGestionUtilisateurs, RS_AucunUtilisateurInitial,
             u"Appel CreerSessionPourResponsableHebergement alors que la base n'a plus d'utilisateur initial "
             u"(NecessiteCreationPremierSuperAdministrateur retourne FALSE) : un super-administrateur ouvre sa "
             u"session avec VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur")
QL_RESSOURCE(SWGestionUtilisateurs, RS_IdSessionIncorrect_S, u"Identifiant de session incorrect : \"%s\"")
QL_RESSOURCE(SWGestionUtilisateurs, RS_ManqueFonctionAdministrateurReseau, u"Il manque la fonction FU_AdministrateurReseau")
QL_RESSOURCE(SWGestionUtilisateurs, RS_SessionPlusAncienneFermee_DD,
             u"Session la moins récemment utilisée du compte n°%d fermée : un compte garde au plus %d sessions "
             u"ouvertes sur le site.")
inline constexpr int32_t SessionsSiteParCompteParDefaut = 100;
// What ended a site session, as its console is told.
QL_RESSOURCE(SWGestionUtilisateurs, RS_FinSessionBorneCompte_D,
             u"votre compte a ouvert une autre session alors qu'il en gardait déjà %d ouvertes sur le site, le plus "
             u"qu'un compte y garde (la moins récemment utilisée est fermée)")
QL_RESSOURCE(SWGestionUtilisateurs, RS_FinSessionDeconnexion, u"vous vous êtes déconnecté")
QL_RESSOURCE(SWGestionUtilisateurs, RS_IdentifiantHebergementExiste_S,
             u"Un utilisateur avec l'identifiant %s existe déjà !. Vous devez utiliser les fonctions élémentaires de "
             u"modifications")
QL_RESSOURCE(SWGestionUtilisateurs, RS_PlusieursCandidatsNomPrenom,
             u"Plusieurs candidats de même nom/prénom aux accès près")

// The address blocks from which the hosting operator's own operations (its
// session, the first super-administrator) are served; with none, the
// loopback only.
void DefinirBlocsIpConsoleHebergement(const TypeBlocsIp& ABlocs);

struct TOptionSaisieMotDePasse {
  int32_t TailleMinMotDePasse = 0;
  int32_t Options = 0;
};

// One family of the service's operations and the types it brings.
struct TPartieServiceSoap {
  std::vector<const TTypeSoap*> Types;
  std::vector<TOperationSoap> Operations;
};

class TSWGestionUtilisateurs : public TSWInvokableClass {
  QL_CLASSE(TSWGestionUtilisateurs, TSWInvokableClass)
public:
  TSWGestionUtilisateurs();
  ~TSWGestionUtilisateurs() override;
  static const TServiceSoap& Description();
  // Every dependency is required but the hosting-base synchronisation and
  // the blacklisting by login.
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // --- Accounts -------------------------------------------------------------------------------
  std::vector<uint32_t> GetListeUtilisateurs();
  std::vector<uint32_t> GetListeSuperAdministrateurs();
  TInfosUtilisateur GetInfosUtilisateur(uint32_t AIdentUtilisateur);
  std::vector<TInfosUtilisateur> GetInfosUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur);
  std::vector<String> GetFonctionsUtilisateur(uint32_t AIdentUtilisateur);
  bool AUneStrategieCodePIN(uint32_t AIdentUtilisateur);

  uint32_t CreerUtilisateur(const String& AIDConnexion, const String& ANom, const String& APrenom,
                            const std::vector<String>& AFonctions);
  uint32_t CreerSuperAdministrateurMonoProfil(const String& AIDConnexion, const String& ANom, const String& APrenom,
                                              const String& AMotDePasse, const std::vector<String>& AFonctions);
  uint32_t CreerAdministratifMairieMonoProfil(const String& AIDConnexion, const String& ANom, const String& APrenom,
                                              const String& AMotDePasse, const String& AEmail,
                                              const String& AIndicatifTelPort, const String& ATelephonePortable);
  void SupprimerUtilisateur(uint32_t AIdentUtilisateur);
  void SupprimerUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur);

  void ModifierIDConnexion(uint32_t AIdentUtilisateur, const String& AIDConnexion);
  void ModifierNom(uint32_t AIdentUtilisateur, const String& ANom);
  void ModifierPrenom(uint32_t AIdentUtilisateur, const String& APrenom);
  void ModifierCivilite(uint32_t AIdentUtilisateur, const String& ACivilite);
  void ModifierEmail(uint32_t AIdentUtilisateur, const String& AEmail);
  void ModifierIndicatifTelFixe(uint32_t AIdentUtilisateur, const String& AIndicatif);
  void ModifierTelephoneFixe(uint32_t AIdentUtilisateur, const String& ATelephoneFixe);
  void ModifierIndicatifTelPortable(uint32_t AIdentUtilisateur, const String& AIndicatif);
  void ModifierTelephonePortable(uint32_t AIdentUtilisateur, const String& ATelephonePortable);
  void ModifierAutorisationAccesConsoleHebergement(uint32_t AIdentUtilisateur, bool AAutoriser);
  void GererDesactivation(uint32_t AIdentUtilisateur, bool ADesactive);
  void SetFonctionsUtilisateur(uint32_t AIdentUtilisateur, const std::vector<String>& AFonctions);
  void ModifierTableauAdminPotentiel(const std::vector<uint32_t>& AIdentsUtilisateur, bool AAdminPotentiel);

  void ModifierMotDePasse(uint32_t AIdentUtilisateur, const String& AMotDePasse);
  void ForcerChangementMotPasseTableau(const std::vector<uint32_t>& AIdentsUtilisateur);
  String ReInitialiserCodePIN(uint32_t AIdentUtilisateur, bool AEffacerSourcesConnexions);
  void SetMotDePasseSuperAdministrateur(uint32_t AIdentUtilisateur, const String& AMotDePasse);
  String ReInitialiserMotDePasseSuperAdministrateur(uint32_t AIdentUtilisateur);
  bool IlExisteAuMoinsUnSuperAdministrateurAvecMotDePasse();

  String EnvoyerMailUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur, bool AEnvoiMDP);

  // --- Groups, assignments, models, profile file, password policy ------------------------------
  std::vector<TGroupeUtilisateurs> GetListeGroupesUtilisateur();
  std::vector<TInfosGroupe> GetListeInfosGroupeDuServeurDonnees(const String& AGuidServeurDonnees);
  std::vector<uint32_t> GetListeUtilisateursDuGroupeEtServeurDonnees(const String& AGuidServeurDonnees,
                                                                     const String& AGroupeUtilisateur);
  std::vector<uint32_t> GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe(const String& AGuidServeurDonnees,
                                                                                const String& AGroupeUtilisateur);
  void AffecterUtilisateursAuServeurDonneesEtGroupe(const std::vector<uint32_t>& AIdentsUtilisateur,
                                                    const String& AGuidServeurDonnees,
                                                    const String& AGroupeUtilisateur);
  void SupprimerAffectationUtilisateursAuServeurDonneesEtGroupe(const std::vector<uint32_t>& AIdentsUtilisateurs,
                                                                const String& AGuidServeurDonnees,
                                                                const String& AGroupeUtilisateur);

  std::vector<String> GetListeModelesUtilisateur();
  void AppliquerModeleAuServeurDonnees(const String& AGUIDServeurDonnees, const String& ANomModele);
  void CreerModeleAPartirDuServeurDonnees(const String& AGUIDServeurDonnees, const String& ANomModele);
  void SupprimerModele(const String& ANomModele);
  std::vector<uint32_t> GetIdentsUtilisateursDuModeleEtGroupe(const String& ANomModele,
                                                              const String& AGroupeUtilisateur);
  std::vector<TInfosGroupe> GetInfosGroupeDuModele(const String& ANomModele);

  void EcrireFichierProfils();
  void RemplacerFichierProfils(const String& AFichierProfil);
  TBytes GetFluxBaseProfils();

  TOptionSaisieMotDePasse GetOptionSaisieMotDePasse();
  void SetOptionSaisieMotDePasse(const String& AGenreIndividuAuthentifiable,
                                 const TOptionSaisieMotDePasse& AOptionSaisieMotDePasse);
  std::vector<String> GetModesGestionDoubleAuthentification(const String& AGenreIndividuAuthentifiable);
  void SetModesGestionDoubleAuthentification(const String& AGenreIndividuAuthentifiable,
                                             const std::vector<String>& AModes);

  // --- Hosting console (SWGestionUtilisateursHebergement.cpp) ----------------------------------
  // Logins and passwords "Chiffre" come in the hexadecimal form of their
  // obfuscated values; the others in clear.
  TValeurSoap GetConnexionExterneAutorisee(const String& ALogin, const String& AMotDePasse);
  TValeurSoap GetConnexionAdministrateurServeurAutorisee(const String& ALoginChiffre, const String& AMotDePasseChiffre);
  // The key serves once, within 15 minutes of its making; a wrong key
  // counts as a failed login.
  void VerifierAutorisationTelechargementCertificatAdministrateur(const String& ALoginChiffre,
                                                                  const String& AMotDePasseChiffre,
                                                                  const String& AMotDePasseTelechargementChiffre,
                                                                  const String& ANouveauMotDePasseChiffre);
  TValeurSoap DemandeGenerationMotDePasseTelechargementCertificat(const String& ALoginChiffre,
                                                                  const String& AMotDePasseChiffre);
  uint32_t VerifierAccesUrlConsoleHebergement(const String& ALoginChiffre, const String& AMotDePasseChiffre);
  TInfosSessionConsoleHebergement VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur(
      const String& ALoginChiffre, const String& AMotDePasseChiffre);
  // The temporary password replaced by the user's own (the policy's rules),
  // in his own session, which is then the console's.
  TInfosSessionConsoleHebergement PersonnaliserMotDePasseEtCreerSessionPourAdministrateur(
      const String& ALoginChiffre, const String& AMotDePasseChiffre, const String& ANouveauMotDePasseChiffre);
  TInfosSessionConsoleHebergement CreerSessionPourResponsableHebergement();
  bool NecessiteCreationPremierSuperAdministrateur();
  // Both refused ("Droits insuffisants") once an active super-administrator
  // exists.
  TInfosSessionConsoleHebergement CreerSessionPourCreationPremierSuperAdministrateur();
  TInfosSessionConsoleHebergement CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                                                  const String& ALogin, const String& AMotDePasse);
  void FermerSessionConsoleHebergement(const String& AIdSession);
  // The user of that name (case and accents aside) gets the functions and
  // the hosting identifier, or a new one is made; the previous active
  // super-administrator loses his administration functions and identifier.
  // All or nothing.
  uint32_t SynchroniserUtilisateurBaseHebergement(const String& AIdentifiant, const String& ANom,
                                                  const String& APrenom, const String& ALogin,
                                                  const String& AMotDePasseInitial,
                                                  const std::vector<String>& AFonctions);
  uint32_t GetIdentUtilisateurFromIdentifiantBaseHebergement(const String& AIdentifiant);
  void DefinirInfosApiRestSynchoBaseHebergement(const String& AUrl, const String& AApiKey);
  void SupprimerIdentifiantHebergementDUtilisateur(uint32_t AIdentUtilisateur);

  // The user of that login when the password is his, the blacklisting lets
  // the login in, his account is active and, with AAccesConsoleExige, he
  // has the hosting console's access; each failure counts against the
  // login, and a right password of an account kept out is journalled as a
  // refusal with its reason.  Only an administrator is told that his
  // password was right but the access is missing.  AApresPreuve: what is
  // done once the password proved the user, whatever follows.
  uint32_t AuthentifierConsoleHebergement(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
                                          bool AAccesConsoleExige = false,
                                          const std::function<void(uint32_t)>& AApresPreuve = {}) const;
  // A new web session of that ident, announced to the hosting console.  An
  // account holds at most SessionsSiteParCompte() of them: the least
  // recently used go first, journalled.
  TInfosSessionConsoleHebergement OuvrirSessionConsoleHebergement(uint32_t AIdent, bool ARendreCourante);
  // The element "SESSIONSSITEPARCOMPTE" of the controller's settings (a
  // number from 1), SessionsSiteParCompteParDefaut without it.
  int32_t SessionsSiteParCompte() const;
  void LimiterSessionsSiteDuCompte(uint32_t AIdent, int32_t ABorne);
  static void AffecterClassVarHebergement(TDictionnaireExtensions* ADependances);
  static void LibererClassVarHebergement();


  // --- What every family shares ---------------------------------------------------------------
  // The in-memory base; nil when there is none.
  TBaseXiUTI* Base() const;
  // The base, or EExceptionArticleInexistant-like failure when there is none.
  TBaseXiUTI& BaseExigee() const;
  // The user's record number; 0 for an unknown ident.
  uint32_t NumeroUtilisateur(uint32_t AIdentUtilisateur) const;
  std::vector<uint32_t> NumerosUtilisateurs(const std::vector<uint32_t>& AIdentsUtilisateur) const;
  TRef<IServiceUtilisateur> ServiceUtilisateur() const;
  // Several changes as one: all are kept, or none when one raises.
  void EnTransaction(const std::function<void()>& AOperation) const;
  // The users' idents in the order of the users' name index.
  std::vector<uint32_t> IdentsParNom(const std::vector<uint32_t>& ANumeros) const;
  // Raises REMotDePasseNonValide when the GIAU_Administratif policy refuses
  // the password; the name and the login are forbidden inside it.
  void VerifierMotDePasse(const String& ANom, const String& ALogin, const String& AMotDePasse) const;

  // The dependencies, copied from the class-level variables.
  TRef<IGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
  TRef<IAdminJournalEvenement> FAdminJournalEvenement;
  TRef<IGestionNetBaseUtilisateurs> FGestionNetBaseUtilisateurs;
  TRef<IGestionEnvoiMail> FGestionEnvoiMail;
  TRef<IGestionSessionsUtilisateurs> FGestionSessionsUtilisateurs;
  TRef<IListePersistanceParametresApplicatif> FListePersistanceParametresApplicatif;
  TRef<IGestionSynchroUtilisateursBaseHebergement> FGestionSynchroUtilisateursBaseHebergement;
  TRef<IBlacklistageParLogin> FBlacklistageParLogin;
  TRef<IInformationApplication> FInfosApplication;
};

// Each call runs on a new instance, which takes the class-level references.
template <class F> TExecutionSoap AppelGestionUtilisateurs(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWGestionUtilisateurs> instance(Nouveau<TSWGestionUtilisateurs>());
    return AFonction(*instance, AParametres);
  };
}

// Who may call: the holders of the users' administration right, and, for
// the profile file as a whole, super-administrators only.
TPolitiqueAccesSoap AccesGestionUtilisateurs();
TPolitiqueAccesSoap AccesSuperAdministrateurGestionUtilisateurs();

// Types more than one family uses.
const TTypeSoap& TypeListeIdentsUtilisateurSoap();
const TTypeSoap& TypeListeFonctionUtilisateurSoap();
// Lists of "item" elements, both ways.
std::vector<uint32_t> IdentsSoap(const TValeurSoap& AValeur);
TValeurSoap ValeurIdentsSoap(const std::vector<uint32_t>& AIdents);
std::vector<String> TextesSoap(const TValeurSoap& AValeur);
TValeurSoap ValeurTextesSoap(const std::vector<String>& ATextes);

// The families, joined by Description().
TPartieServiceSoap PartieComptesGestionUtilisateurs();
TPartieServiceSoap PartieGroupesGestionUtilisateurs();
TPartieServiceSoap PartieHebergementGestionUtilisateurs();

} // namespace Quorlin
