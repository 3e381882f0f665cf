// The browser console's texts as the controller serves them: the entries and
// their order for a page, the texts given to the character, the registry of
// the console's modules, the script as a browser engine reads it, and the
// TypeScript declarations of the modules.
#include "web/translations/ColonnesUtilisateurs.h"
#include "web/translations/ModulesTraductionHttp.h"
#include "web/translations/TraductionsRoduruziva.h"

#include "application/LiensProduit.h"
#include "foundation/DictionnaireExtensions.h"
#include "tests/support/Support.h"
#include "web/tests/OptionDebugEssai.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Quorlin;

namespace TraductionsConsoleTest {

namespace {

// The entries of a page that loads none of the scripts the texts depend on.
const std::vector<String> ClesSansFichierDePage{
    u"Dupliquer", u"Imprimer", u"ApercuAvantImpression", u"MessageImpression", u"Legende", u"Annuler", u"Valider",
    u"Fermer", u"Editer", u"SansTitre", u"Bloc.Documents", u"Ferie", u"Feriee", u"VacancesEtJoursFeries",
    u"PhotoDe_S", u"PhotoNonAutoriseeDe_S", u"AjouterDesPiecesJointes", u"VoirParametresAffichage",
    u"VueChronologique", u"VueHebdomadaire", u"ChoixTypeAffichage", u"unite.O", u"unite.Ko", u"unite.Mo",
    u"unite.Go", u"MsgConfirmSupprDe", u"QRCode", u"ChampsObligatoires", u"MarqueurChampsObligatoires",
    u"obligatoire", u"ParametresUtilisateur.Personnalisation", u"ParametresUtilisateur.Accessibilite",
    u"ParametresUtilisateur.Langue", u"ParametresUtilisateur.TitreCompte",
    u"ParametresUtilisateur.TitreSecurisationCompte", u"ParametresUtilisateur.TitreMonProfil",
    u"ParametresUtilisateur.TitreNotifications", u"ParametresUtilisateur.TitrePreferences",
    u"ParametresUtilisateur.TitreCommunication", u"ParametresUtilisateur.StyleAccessibilite",
    u"ParametresUtilisateur.Coordonnees", u"ParametresUtilisateur.DroitALImage",
    u"GenerationPDF.Lien.TitreLienPDF", u"GenerationPDF.Lien.LienValidePendant", u"GenerationPDF.Lien.CliquerIci",
    u"infoSond.information", u"infoSond.sondage", u"infoSond.msgAucun", u"infoSond.msgAucunModele",
    u"infoSond.msgAucunSelection", u"infoSond.repondre", u"infoSond.repondre1", u"infoSond.msgSurAR",
    u"infoSond.publicationFutur", u"infoSond.publicationPassee", u"infoSond.sondageDu", u"infoSond.infoDu",
    u"infoSond.nonDispoSurMobile", u"infoSond.ajouterPJ", u"infoSond.avecPJ", u"infoSond.redigerTitre",
    u"infoSond.redigerContenuInfo", u"infoSond.destinataires", u"infoSond.parClasses", u"infoSond.ouGroupes",
    u"infoSond.aTitreIndiv", u"infoSond.recus", u"infoSond.diffuses", u"infoSond.enCours", u"infoSond.aVenir",
    u"infoSond.passes", u"infoSond.brouillons", u"infoSond.modelesSondage", u"infoSond.modelesInfo",
    u"infoSond.detailPartageSondage", u"infoSond.detailPartageSondN", u"infoSond.Edit.dupliquerQu",
    u"infoSond.Edit.dupliquerTxt", u"infoSond.creerBrouillon", u"infoSond.publier", u"infoSond.modelePartage",
    u"infoSond.categorie", u"infoSond.libelleTitre", u"infoSond.Edition.LabelFiltreDestinataire",
    u"infoSond.Edition.FiltreTous", u"infoSond.Edition.FiltreRepondu", u"infoSond.Edition.FiltreNonRepondu",
    u"infoSond.reponseSurNbTotal", u"infoSond.reponsesSurNbTotal", u"infoSond.reponseManquanteSurNbTotal",
    u"infoSond.reponsesManquantesSurNbTotal", u"infoSond.TauxLecture", u"infoSond.TauxReponse",
    u"infoSond.DocumentsJoints", u"infoSond.DocumentJoint", u"infoSond.Categories", u"infoSond.Contenu",
    u"infoSond.altImgViewer", u"infoSond.labelListeResultat", u"infoSond.labelListeResultatSondage",
    u"infoSond.labelChxUniq", u"infoSond.labelChxMulti", u"infoSond.labelSondAnonyme",
    u"infoSond.labelGenreDestParEntite", u"infoSond.labelGenreEnvoiDestParent", u"infoSond.labelChxEntites",
    u"infoSond.labelChxIndividus", u"infoSond.labelChxTypeReponse", u"infoSond.labelChxDestPartageResult",
    u"infoSond.legendChxDestinataires", u"infoSond.nature", u"infoSond.natureVisibleParDest",
    u"TAFEtContenu.donneLe", u"TAFEtContenu.TAFFait", u"TAFEtContenu.TAFNonFait", u"TAFEtContenu.cbTermine",
    u"TAFEtContenu.aVenir", u"TAFEtContenu.hebdomadaire", u"TAFEtContenu.pourLe", u"TAFEtContenu.pour",
    u"TAFEtContenu.jours", u"TAFEtContenu.jour", u"TAFEtContenu.Fait", u"TAFEtContenu.AFaire",
    u"TAFEtContenu.executerQCM", u"TAFEtContenu.voirQCM", u"TAFEtContenu.aucunTAFSelonCriteres",
    u"TAFEtContenu.toutesLesMatieres", u"TAFEtContenu.suppressionCopieEleve", u"FenetreDevoir.ValeurComprise",
    u"connexion.ErreurConnexionInterrompue", u"connexion.Deconnecter", u"connexion.SeConnecter",
    u"connexion.EchecChargement", u"connexion.PageIndisponible", u"connexion.AffichagePageImpossible",
    u"connexion.Erreur", u"connexion.DeconnexionEnCours", u"connexion.DeconnexionSaisieNonValidee",
    u"connexion.ConfirmezDeconnexion", u"connexion.MessageVeuillezPatienter", u"connexion.Chargement",
    u"connexion.VoirMDP", u"connexion.masquerMDP", u"requete.validationEchec", u"requete.erreur",
    u"requete.erreurGenerationPDF", u"requete.validationEnCours", u"requete.VeuillezPatienter",
    u"requete.transfertPJ", u"requete.ConnexionPerdue", u"Dates.LeDate", u"Dates.DuDate", u"Dates.DuPourDate",
    u"Dates.AuPourDate", u"Dates.AHeure", u"Dates.DepuisDateAHeure", u"Dates.DeHeureDebutAHeureFin",
    u"Dates.DateDebutAHeureDebutAuDateFinAHeureFin", u"Dates.DateDebutAuDateFin",
    u"Dates.LeDateDebutDeHeureDebutAHeureFin", u"Dates.DuDateDebutAHeureDebutAuDateFinAHeureFin",
    u"Dates.DateDebutAHeureDebutAuDateFin", u"Dates.DateDebutAHeureDebut", u"Dates.LeDateDebutAHeureDebut",
    u"Dates.DuDateDebutAuDateFin", u"Mobile.Menu.Notifs", u"modeSombre.theme", u"modeSombre.claire",
    u"modeSombre.sombre", u"modeSombre.systeme", u"pageSecurite.viderBlackList", u"pageSecurite.fermerClient",
    u"enetete.ArreterMiseEnService", u"entete.MettreEnService", u"entete.EtatEnService", u"entete.EtatArrete",
    // Taking the controller out of service: confirmed, its refusal told.
    u"entete.ConfirmationDesactivation", u"entete.DesactivationRefusee",
    u"saisieMDP.MotDePasseObligatoire", u"saisieMDP.MessageMdp", u"saisieMDP.SaisieDuMotDePasse",
    u"saisieMDP.ConfirmationDuMotDePasse", u"onglets.affectationProfils.libelle",
    u"onglets.listeUtilisateurs.libelle", u"onglets.listeUtilisateurs.bandeau", u"onglets.securite.libelle",
    u"onglets.securite.bandeau",
    // The journals' tab.
    u"onglets.journaux.libelle", u"onglets.journaux.texte", u"onglets.journaux.lien",
    u"onglets.cas.libelle", u"onglets.cas.bandeau", u"onglets.wsfed.libelle",
    u"onglets.wsfed.bandeau", u"formulaire.champObligatoire", u"listeUtilisateurs.libelle.1", u"listeUtilisateurs.hint.1",
    u"listeUtilisateurs.libelle.2", u"listeUtilisateurs.hint.2", u"listeUtilisateurs.libelle.3",
    u"listeUtilisateurs.hint.3", u"listeUtilisateurs.libelle.4", u"listeUtilisateurs.hint.4",
    u"listeUtilisateurs.libelle.5", u"listeUtilisateurs.hint.5", u"listeUtilisateurs.libelle.6",
    u"listeUtilisateurs.hint.6", u"listeUtilisateurs.libelle.7", u"listeUtilisateurs.hint.7",
    u"listeUtilisateurs.libelle.8", u"listeUtilisateurs.hint.8", u"listeUtilisateurs.libelle.9",
    u"listeUtilisateurs.hint.9", u"listeUtilisateurs.libelle.10", u"listeUtilisateurs.hint.10",
    u"listeUtilisateurs.libelle.11", u"listeUtilisateurs.hint.11", u"listeUtilisateurs.hint.accesConsole",
    u"listeUtilisateurs.hint.utilisateurDesactive", u"listeUtilisateurs.LoginDejaExistant",
    u"listeUtilisateurs.MotDePasseNonAccessible", u"listeUtilisateurs.HintMotDePasseTemporaire",
    u"listeUtilisateurs.MotDePasseChangeParUtilisateur", u"listeUtilisateurs.ModificationImpossible",
    u"listeUtilisateurs.ImpossibleModifierVerrouMDPTemporaire", u"listeUtilisateurs.ContacterEMail",
    u"listeUtilisateurs.ContacterEMailConsole", u"listeUtilisateurs.MessageSuppressionSPR",
    u"listeUtilisateurs.CommandeForcerMotDePasse",
    // The force of a new password, confirmed and said; the list's mark.
    u"listeUtilisateurs.ConfirmationForcerMotDePasse", u"listeUtilisateurs.ConfirmationForcerMotsDePasse",
    u"listeUtilisateurs.MotDePasseForce", u"listeUtilisateurs.MotsDePasseForces",
    u"listeUtilisateurs.MotDePasseAPersonnaliser", u"listeUtilisateurs.MotDePasseTireSiVide", u"listeUtilisateurs.CreeAvecMotDePasseTire_S", u"listeUtilisateurs.AdministrateurSansAccesConsole_S", u"listeUtilisateurs.ChangerMotDePassePersonnalise", u"listeUtilisateurs.ChangerSonPropreMotDePasse", u"listeUtilisateurs.ChangerSonPropreMotDePasseAdminBase",
    // A record saved after its user was deleted elsewhere.
    u"listeUtilisateurs.UtilisateurSupprime", u"listeUtilisateurs.UtilisateurModifie", u"listeUtilisateurs.ChampModifie_SSS", u"listeUtilisateurs.UtilisateurModifieQuestion",
    // Where profiles come from, on a controller without any ruvuvere.
    u"affectationProfils.SansRuvuvere", u"listeUtilisateurs.UnDestinataire",
    u"listeUtilisateurs.XDestinataires", u"listeUtilisateurs.AucunDestinataireEMail",
    u"listeUtilisateurs.SurXEmailNonEnvoyes", u"listeUtilisateurs.SurXEmailNonEnvoye",
    u"listeUtilisateurs.UtilsSansEMailS", u"listeUtilisateurs.UtilsSansEMailP",
    u"listeUtilisateurs.UtilsEMailNonValideS", u"listeUtilisateurs.UtilsEMailNonValideP",
    u"listeUtilisateurs.UtilsSansMotDePasseS", u"listeUtilisateurs.UtilsSansMotDePasseP",
    u"listeUtilisateurs.UtilsAccesConsoleS", u"listeUtilisateurs.UtilsAccesConsoleP",
    u"listeUtilisateurs.UtilsAccesConsoleSuite", u"listeUtilisateurs.ConfirmationEMailX",
    u"listeUtilisateurs.EMailEnCoursDEnvoi", u"listeUtilisateurs.EMailSansParametres", u"listeUtilisateurs.EMailNonConfie", u"listeUtilisateurs.confirmationSuppressionUtil",
    u"listeUtilisateurs.confirmationSuppressionUtils", u"listeUtilisateurs.AccesConsoleImpossibleTitre",
    u"listeUtilisateurs.AccesConsoleImpossibleEntete", u"listeUtilisateurs.AccesConsoleImpossible_Admin",
    u"listeUtilisateurs.AccesConsoleImpossible_EMail", u"listeUtilisateurs.EMailInvalide",
    u"listeUtilisateurs.Utilisateur", u"listeUtilisateurs.HintUtilisateur", u"listeUtilisateurs.AdminBase",
    u"listeUtilisateurs.HintAdminBase", u"listeUtilisateurs.SuperAdministrateur",
    u"listeUtilisateurs.HintSuperAdministrateur", u"listeUtilisateurs.ConfiSuppressionDroitsSuperAdmin",
    // What the controller keeps for the super-administrators, said on the
    // controls greyed for the others.
    u"listeUtilisateurs.ReserveSuperAdministrateur", u"listeUtilisateurs.AccesConsoleReserveSuperAdministrateur",
    u"listeUtilisateurs.SonPropreAccesConsole", u"listeUtilisateurs.DernierAccesConsole",
    u"listeUtilisateurs.StatutReserveSuperAdministrateur", u"listeUtilisateurs.AdministrateursNonSupprimes",
    u"listeUtilisateurs.TexteTropLong",
    u"affectationProfils.aucun", u"affectationProfils.ruvuveres", u"affectationProfils.AffectationDansProfils",
    u"affectationProfils.nom", u"affectationProfils.IDConnexion", u"affectationProfils.AppliquerModele",
    u"affectationProfils.CreerModele", u"affectationProfils.modele", u"affectationProfils.modeles",
    u"affectationProfils.configuration", u"affectationProfils.nomModele", u"affectationProfils.TitreFenetreModele",
    u"affectationProfils.Utilisateurs", u"affectationProfils.RecupererProfils",
    u"affectationProfils.TitreFenetreAffectaiton", u"affectationProfils.DetailFenetreAffectation1",
    u"affectationProfils.DetailFenetreAffectation2", u"affectationProfils.confirmationRetraitUtil",
    u"upload.succesTransfert", u"upload.formatReponseIncorrect",
    u"pageParametresDeleguerLAuthentification.gestionDelegation",
    u"pageParametresDeleguerLAuthentification.activerCAS", u"pageParametresDeleguerLAuthentification.activerWsFed",
    u"pageParametresDeleguerLAuthentification.activerSaml",
    u"pageParametresDeleguerLAuthentification.activerDelegation",
    u"pageParametresDeleguerLAuthentification.liste.espaces",
    u"pageParametresDeleguerLAuthentification.liste.delegation",
    u"pageParametresDeleguerLAuthentification.liste.CAS", u"pageParametresDeleguerLAuthentification.liste.WsFed",
    u"pageParametresDeleguerLAuthentification.liste.EduConnect",
    u"pageParametresDeleguerLAuthentification.liste.SAML", u"pageParametresDeleguerLAuthentification.liste.Aucune",
    u"pageParametresDeleguerLAuthentification.Actif", u"pageParametresDeleguerLAuthentification.NomParametres",
    u"pageParametresDeleguerLAuthentification.OperationImpossibleServeurActif",
    u"pageParametresDeleguerLAuthentification.Protocole_S",
    u"pageParametresDeleguerLAuthentification.ConfirmationSuppressionParametres_S",
    u"pageParametresDeleguerLAuthentification.NomDeLaDelegation", u"pageParametresDeleguerLAuthentification.NomObligatoire", u"pageParametresDeleguerLAuthentification.ChoixProtocoleActif_SS", u"pageParametresDeleguerLAuthentification.ChoixProtocoleSansActive_S", u"pageParametresDeleguerLAuthentification.ExplicationChoixMode", u"pageParametresDeleguerLAuthentification.EnregistreeInutilisable_S", u"pageParametresDeleguerLAuthentification.EnregistreeInutilisableSuite", u"pageParametresDeleguerLAuthentification.ParametresSaml", u"pageParametresDeleguerLAuthentification.TelechargementApresEnregistrement", u"pageParametresDeleguerLAuthentification.TelechargementEnService", u"pageParametresDeleguerLAuthentification.TelechargementIndisponible", u"saml.LoginDirectSaml",
    u"pageParametresDeleguerLAuthentification.choixDelegationEspaces",
    u"pageParametresDeleguerLAuthentification.ML_Administratif",
    u"pageParametresDeleguerLAuthentification.ExplicationsDelegation",
    u"pageParametresDeleguerLAuthentification.ExplicationActivationDelegation",
    u"pageParametrageCAS.urlServeurCAS", u"pageParametrageCAS.urlAuthServeurCAS",
    u"pageParametrageCAS.urlValidationServeurCAS", u"pageParametrageCAS.lienAuth", u"pageParametrageCAS.lienValid",
    u"pageParametrageCAS.lienComplet", u"pageParametrageCAS.adressesDifferentes",
    u"pageParametrageCAS.btnParametres", u"pageParametrageCAS.hintBtnParametres",
    u"pageParametrageCAS.titreFenetreParametresCAS", u"pageParametrageCAS.annuler", u"pageParametrageCAS.valider",
    u"fenetreParametresCAS.lblGroupBoxIdCommun", u"fenetreParametresCAS.idSubject",
    u"fenetreParametresCAS.idAttribut", u"fenetreParametresCAS.lblGroupBoxPremiereConnexion",
    u"fenetreParametresCAS.combo1ereConnexion0", u"fenetreParametresCAS.combo1ereConnexion2",
    u"fenetreParametresCAS.combo1ereConnexion3", u"fenetreParametresCAS.titreAttributsCAS",
    u"fenetreParametresCAS.attributCAS.AUC_Categories", u"fenetreParametresCAS.attributCAS.AUC_Nom",
    u"fenetreParametresCAS.attributCAS.AUC_Prenom", u"fenetreParametresCAS.attributCAS.AUC_DateNaissance",
    u"fenetreParametresCAS.attributCAS.AUC_CodePostal", u"fenetreParametresCAS.titreCorrespondances",
    u"fenetreParametresCAS.lblRefuser", u"fenetreParametresCAS.titreMrFiche", u"fenetreParametresCAS.msgMrFiche",
    u"pageParametrageCAS.urlClientCAS", u"pageParametrageCAS.urlClientCASNonDefinie", u"pageParametrageCAS.autoriserAccesDirect",
    u"pageParametrageCAS.labelArreterPublicationPourModifierParametres", u"pageParametrageCAS.DirectToutLeTemps",
    u"pageParametrageCAS.DirectPasDeReponse", u"wsfed.Parametres", u"wsfed.UrlServeurWsFed", u"wsfed.UrlPublique",
    u"wsfed.ErreurContactServeur", u"wsfed.ContactServeurEnCours", u"wsfed.LoginDirect", u"wsfed.EspaceInvite",
    u"wsfed.IdentifiantUnique", u"wsfed.Nom", u"wsfed.Prenom", u"wsfed.DateDeNaissance", u"wsfed.CodePostal",
    u"wsfed.RechercheParIdentite", u"wsfed.NePasLireCetAttribut", u"wsfed.ChoixRevedication_S", u"wsfed.Groupe",
    u"wsfed.Groupes_S", u"wsfed.GroupeProfesseurs", u"wsfed.GroupeEleves", u"wsfed.GroupeParents",
    u"wsfed.GroupeSecretariats", u"wsfed.GroupeAppariteurs", u"wsfed.GroupeEntreprises", u"wsfed.SansAdresseServeur", u"wsfed.ServeurInjoignable_S", u"wsfed.ServeurSansReponse_S", u"wsfed.SansIdentifiantUnique", u"wsfed.IdentifiantUniqueNonPropose_S",
    u"wsfed.DirectToutLeTemps", u"wsfed.DirectPasDeReponse", u"wsfed.TelechargerMetadata", u"saml.Parametres",
    u"saml.UrlServeurSaml", u"saml.UrlPublique", u"saml.ErreurContactServeur", u"saml.ContactServeurEnCours",
    u"saml.LoginDirect", u"saml.EspaceInvite", u"saml.IdentifiantUnique", u"saml.SansAdresseServeur", u"saml.ServeurInjoignable_S", u"saml.ServeurSansReponse_S", u"saml.DirectToutLeTemps",
    u"saml.DirectPasDeReponse", u"saml.TelechargerMetadata", u"wsfed.WsFed_UrlPublique", u"wsfed.LoginDirectWsFed",
    u"paramMDP.titre", u"paramMDP.TailleMinimum", u"paramMDP.Caracteres", u"paramMDP.MelangerLettresMinMaj",
    u"paramMDP.OptionCaractereLettre", u"paramMDP.OptionCaractereNumerique", u"paramMDP.OptionCaractereSpecial",
    u"pageSecurite.titre", u"pageSecurite.niveau.titre", u"pageSecurite.niveau.1", u"pageSecurite.niveau.2",
    u"pageSecurite.niveau.3", u"pageSecurite.niveau.4", u"pageSecurite.niveau.detail1",
    u"pageSecurite.niveau.detail2", u"pageSecurite.niveau.detail3", u"pageSecurite.niveau.detail4",
    u"pageSecurite.mode.interdire", u"pageSecurite.mode.controler", u"pageSecurite.mode.infoInterdire",
    u"pageSecurite.mode.infoControler", u"pageSecurite.adresses.privilegiees",
    u"pageSecurite.adresses.infoPrivilegiees", u"pageSecurite.adresses.controlees",
    u"pageSecurite.adresses.infoControlees", u"pageSecurite.adresses.interdites",
    u"pageSecurite.adresses.infoInterdites", u"pageSecurite.blocs.bloc", u"pageSecurite.blocs.ajouter",
    u"pageSecurite.blocs.supprimer", u"pageSecurite.blocs.aucun", u"pageSecurite.blocs.ajoute_S", u"pageSecurite.blocs.retire_S", u"pageSecurite.blocs.toutPrivilegie_S", u"pageSecurite.blocs.toutInterdit_S", u"pageSecurite.mode.confirmerInterdire", u"pageSecurite.mode.change_S", u"pageSecurite.debloque", u"pageSecurite.filtrage",
    u"pageSecurite.filtrage.serveur", u"pageSecurite.filtrage.interdirePour", u"pageSecurite.filtrage.serveurHttp",
    u"pageSecurite.filtrage.client", u"pageSecurite.filtrage.serviceWeb", u"pageSecurite.filtrage.echangeData",
    u"pageSecurite.connexions.titre", u"pageSecurite.connexions.dernieres_D", u"pageSecurite.connexions.heure",
    u"pageSecurite.connexions.ip", u"pageSecurite.connexions.hintIp", u"pageSecurite.connexions.etat",
    u"pageSecurite.connexions.hintEtat", u"pageSecurite.connexions.suspendue", u"pageSecurite.connexions.nbSusp",
    u"pageSecurite.connexions.hintNbSusp", u"pageSecurite.connexions.rafraichir", u"paramEMail.serveur",
    u"paramEMail.nomServeur", u"paramEMail.port", u"paramEMail.configuration", u"paramEMail.delai",
    u"paramEMail.secondes", u"paramEMail.chiffrement", u"paramEMail.tlsExplicite", u"paramEMail.tlsImplicite",
    u"paramEMail.anciennesVersionsTLS", u"paramEMail.authentification", u"paramEMail.identifiant",
    u"paramEMail.motDePasse", u"paramEMail.motDePasseConserve", u"paramEMail.expediteur",
    u"paramEMail.conserverCopie", u"paramEMail.tousEnCopieCachee", u"paramEMail.serveurObligatoire",
    u"paramEMail.portInvalide", u"paramEMail.delaiInvalide", u"paramEMail.identifiantObligatoire", u"paramEMail.adresseObligatoire",
    u"paramEMail.enregistres", u"paramEMail.tester", u"paramEMail.testerApresEnregistrement",
    u"paramEMail.testReussi", u"paramEMail.testEchoue", u"paramEMail.parametresIncomplets", u"paramEMail.trace",
};

// Texts given to the character; module entries are prefixed by "$" and their
// module name.
const std::vector<std::pair<String, String>> TextesExacts{
    {u"enetete.ArreterMiseEnService", u"Désactiver le contrôleur"},
    {u"saisieMDP.MessageMdp", u"La mise en service du contrôleur nécessite la définition d'un mot de passe pour l'utilisateur SPR."},
    {u"onglets.listeUtilisateurs.bandeau", u"Utilisateurs Varnelle"},
    {u"listeUtilisateurs.hint.accesConsole", u"Autorisation d'accès à la console d'hébergement"},
    {u"listeUtilisateurs.MotDePasseNonAccessible", u"Pour des raisons de sécurité, les mots de passe, même non personnalisés, ne sont pas visibles depuis la console"},
    {u"listeUtilisateurs.XDestinataires", u"%d destinataires"},
    {u"listeUtilisateurs.SurXEmailNonEnvoyes", u"%s / %s e-mails ne seront pas envoyés"},
    {u"listeUtilisateurs.SurXEmailNonEnvoye", u"%s / %s e-mail ne sera pas envoyé"},
    {u"listeUtilisateurs.UtilsSansEMailS", u"%s n'a pas d'adresse e-mail"},
    {u"listeUtilisateurs.UtilsSansEMailP", u"%s n'ont pas d'adresse e-mail"},
    {u"listeUtilisateurs.ConfirmationEMailX", u"Confirmez-vous l'envoi des autres (%s) ?"},
    {u"listeUtilisateurs.confirmationSuppressionUtil", u"Confirmez-vous la suppression de l'utilisateur %s ?"},
    {u"listeUtilisateurs.EMailInvalide", u"%s est un e-mail invalide"},
    {u"listeUtilisateurs.ConfiSuppressionDroitsSuperAdmin", u"Attention, vous avez demandé de vous supprimer les droits de super-administrateur. Seul un autre super-administrateur pourra vous restituer ces droits. Êtes-vous certain de vouloir modifier votre statut ?"},
    {u"affectationProfils.DetailFenetreAffectation1", u"À la récupération des utilisateurs contenus dans le fichier *.profils, Varnelle crée, pour chaque ruvuvere contenu dans le fichier, un modèle portant son nom et récapitulant l'ensemble des droits de ses utilisateurs."},
    {u"affectationProfils.confirmationRetraitUtil", u"Confirmez-vous le retrait de l'utilisateur %s du profil %s ?"},
    {u"listeUtilisateurs.MessageSuppressionSPR", u"Suppression partielle !\r\n\r\nVoulez-vous vraiment supprimer la sélection ?\r\nL'utilisateur Superviseur ne peut pas être supprimé."},
    {u"upload.succesTransfert", u"La récupération du fichier *.profils s'est déroulée avec succès.\r\nVarnelle a créé pour chaque ruvuvere, un modèle portant son nom et récapitulant l'ensemble des droits de ses utilisateurs."},
    {u"pageParametresDeleguerLAuthentification.choixDelegationEspaces", u"Choix de la délégation en fonction du mode de connexion"},
    {u"pageParametresDeleguerLAuthentification.ML_Administratif", u"Mode administratif"},
    {u"pageParametresDeleguerLAuthentification.ExplicationsDelegation", u"Les paramètres de délégations sont partagés entre le contrôleur Varnelle et tous les Varnelle.net."},
    {u"pageParametresDeleguerLAuthentification.ExplicationActivationDelegation", u"Cochez celle(s) à activer sur le contrôleur afin de définir la délégation de chaque mode de connexion."},
    {u"fenetreParametresCAS.titreMrFiche", u"Paramétrage de l'identification des utilisateurs"},
    {u"fenetreParametresCAS.msgMrFiche", u"L'ensemble des informations permettant de paramétrer l'identification des utilisateurs sont sous la responsabilité des administrateurs des ENT.\r\nFaute de connaître les paramètres propres à chaque ENT nous ne pouvons pas personnaliser ces informations.\r\nLes valeurs par défaut correspondent aux valeurs les plus couramment utilisées."},
    {u"pageParametrageCAS.urlClientCAS", u"URL du contrôleur pour le serveur CAS :"},
    {u"pageParametrageCAS.autoriserAccesDirect", u"Autoriser l'authentification par le contrôleur (sans interroger le serveur CAS)"},
    {u"pageParametrageCAS.labelArreterPublicationPourModifierParametres", u"Ces paramètres ne peuvent pas être modifiés tant que le contrôleur est en service : désactivez-le (« Désactiver le contrôleur », en haut de la page), puis remettez-le en service une fois enregistrés."},
    {u"pageParametrageCAS.DirectToutLeTemps", u"Tout le temps"},
    {u"pageParametrageCAS.DirectPasDeReponse", u"Uniquement lorsque le serveur CAS ne répond pas"},
    {u"paramMDP.titre", u"Règles de sécurité des mots de passe"},
    {u"paramMDP.TailleMinimum", u"Taille minimum des mots de passe :"},
    {u"paramMDP.Caracteres", u"caractères"},
    {u"paramMDP.MelangerLettresMinMaj", u"Mélanger des minuscules et des majuscules"},
    {u"paramMDP.OptionCaractereLettre", u"Inclure au moins une lettre"},
    {u"paramMDP.OptionCaractereNumerique", u"Inclure au moins un caractère numérique"},
    {u"paramMDP.OptionCaractereSpecial", u"Inclure au moins un caractère spécial (ni lettre, ni chiffre)"},
    {u"pageParametresDeleguerLAuthentification.gestionDelegation", u"Gestion des délégations"},
    {u"pageParametresDeleguerLAuthentification.activerCAS", u"Définir une délégation CAS"},
    {u"pageParametresDeleguerLAuthentification.activerWsFed", u"Définir une délégation WS-Federation"},
    {u"pageParametresDeleguerLAuthentification.activerSaml", u"Définir une délégation SAML2"},
    {u"pageParametresDeleguerLAuthentification.activerDelegation", u"Définir une délégation %0:s"},
    {u"pageParametresDeleguerLAuthentification.liste.espaces", u"Mode de connexion"},
    {u"pageParametresDeleguerLAuthentification.liste.delegation", u"Délégation d'authentification"},
    {u"pageParametresDeleguerLAuthentification.liste.CAS", u"CAS"},
    {u"pageParametresDeleguerLAuthentification.liste.WsFed", u"WS-Federation"},
    {u"pageParametresDeleguerLAuthentification.liste.EduConnect", u"EduConnect"},
    {u"pageParametresDeleguerLAuthentification.liste.SAML", u"SAML2"},
    {u"pageParametresDeleguerLAuthentification.liste.Aucune", u"Aucune"},
    {u"pageParametresDeleguerLAuthentification.Actif", u"Actif"},
    {u"pageParametresDeleguerLAuthentification.NomParametres", u"Nom délégation"},
    {u"pageParametresDeleguerLAuthentification.OperationImpossibleServeurActif", u"Ces commandes ne sont pas disponibles tant que le contrôleur est en service : désactivez-le (« Désactiver le contrôleur », en haut de la page) pour modifier les délégations, puis remettez-le en service."},
    {u"pageParametresDeleguerLAuthentification.Protocole_S", u"Protocole %s"},
    {u"pageParametresDeleguerLAuthentification.ConfirmationSuppressionParametres_S", u"Confirmez-vous la suppression des paramètres de délégation \"%s\"?"},
    {u"pageParametresDeleguerLAuthentification.NomDeLaDelegation", u"Nom de la délégation"},
    {u"pageParametrageCAS.urlServeurCAS", u"URL du serveur CAS"},
    {u"pageParametrageCAS.urlAuthServeurCAS", u"URL d'authentification :"},
    {u"pageParametrageCAS.urlValidationServeurCAS", u"URL de validation :"},
    {u"pageParametrageCAS.lienAuth", u"Lien d'authentification :"},
    {u"pageParametrageCAS.lienValid", u"Lien de validation :"},
    {u"pageParametrageCAS.lienComplet", u"Lien complet :"},
    {u"pageParametrageCAS.adressesDifferentes", u"Les adresses d'authentification et de validation sont différentes"},
    {u"pageParametrageCAS.btnParametres", u"Paramètres d'identification des utilisateurs"},
    {u"pageParametrageCAS.hintBtnParametres", u"Paramétrage de l'identification des utilisateurs selon les modalités définies par votre ENT"},
    {u"pageParametrageCAS.titreFenetreParametresCAS", u"Identification des utilisateurs"},
    {u"pageParametrageCAS.annuler", u"Annuler"},
    {u"pageParametrageCAS.valider", u"Valider"},
    {u"fenetreParametresCAS.lblGroupBoxIdCommun", u"Définition de l'identifiant commun à CAS et Varnelle"},
    {u"fenetreParametresCAS.idSubject", u"Utiliser l'identifiant utilisateur CAS (Subject)"},
    {u"fenetreParametresCAS.idAttribut", u"Utiliser l'attribut CAS :"},
    {u"fenetreParametresCAS.lblGroupBoxPremiereConnexion", u"Reconnaissance de l'utilisateur dans Varnelle à la première connexion"},
    {u"fenetreParametresCAS.combo1ereConnexion0", u"Avec l'identité de l'utilisateur"},
    {u"fenetreParametresCAS.combo1ereConnexion2", u"Par double authentification"},
    {u"fenetreParametresCAS.combo1ereConnexion3", u"Avec l'identifiant CAS renseigné dans Varnelle"},
    {u"fenetreParametresCAS.titreAttributsCAS", u"Attributs CAS utilisés"},
    {u"fenetreParametresCAS.attributCAS.AUC_Categories", u"Profil d'utilisateur :"},
    {u"fenetreParametresCAS.attributCAS.AUC_Nom", u"Nom :"},
    {u"fenetreParametresCAS.attributCAS.AUC_Prenom", u"Prénom :"},
    {u"fenetreParametresCAS.attributCAS.AUC_DateNaissance", u"Date de naissance :"},
    {u"fenetreParametresCAS.attributCAS.AUC_CodePostal", u"Code Postal :"},
    {u"fenetreParametresCAS.titreCorrespondances", u"Personnalisation des valeurs de l'attribut CAS \"%s\""},
    {u"fenetreParametresCAS.lblRefuser", u"Ce choix nécessite que les identifiants CAS soient déjà renseignés dans Varnelle."},
    {u"wsfed.Parametres", u"Paramètres d'identification des utilisateurs"},
    {u"wsfed.UrlServeurWsFed", u"URL du serveur WS-Federation"},
    {u"wsfed.ErreurContactServeur", u"Impossible de contacter le serveur WS-Federation"},
    {u"wsfed.ContactServeurEnCours", u"Contact du serveur WS-Federation en cours"},
    {u"wsfed.EspaceInvite", u"Autoriser l'accès vers l'espace invités (sans interroger le serveur WS-Federation) à l'URL :"},
    {u"wsfed.IdentifiantUnique", u"Identifiant unique"},
    {u"wsfed.Nom", u"Nom"},
    {u"wsfed.Prenom", u"Prénom"},
    {u"wsfed.DateDeNaissance", u"Date de naissance"},
    {u"wsfed.CodePostal", u"Code postal"},
    {u"wsfed.RechercheParIdentite", u"Recherche par identité"},
    {u"wsfed.NePasLireCetAttribut", u"Ne pas lire cet attribut"},
    {u"wsfed.ChoixRevedication_S", u"Choix de la revendication pour l'attribut : %0:s"},
    {u"wsfed.Groupe", u"Groupe utilisateur"},
    {u"wsfed.Groupes_S", u"Personnalisation des valeurs de l'attribut %s"},
    {u"wsfed.GroupeProfesseurs", u"Enseignants"},
    {u"wsfed.GroupeEleves", u"Étudiants"},
    {u"wsfed.GroupeParents", u"Parents"},
    {u"wsfed.GroupeSecretariats", u"Secrétariat"},
    {u"wsfed.GroupeAppariteurs", u"Appariteurs"},
    {u"wsfed.GroupeEntreprises", u"Entreprise (Maîtres de stage)"},
    {u"wsfed.DirectToutLeTemps", u"Tout le temps"},
    {u"wsfed.DirectPasDeReponse", u"Uniquement lorsque le serveur WS-Federation ne répond pas"},
    {u"wsfed.TelechargerMetadata", u"Téléchargez la configuration pour la communiquer au serveur WS-Federation."},
    {u"saml.Parametres", u"Paramètres d'identification des utilisateurs"},
    {u"saml.UrlServeurSaml", u"URL du serveur SAML"},
    {u"saml.ErreurContactServeur", u"Impossible de contacter le serveur SAML"},
    {u"saml.ContactServeurEnCours", u"Contact du serveur SAML en cours"},
    {u"saml.EspaceInvite", u"Autoriser l'accès vers l'espace invités (sans interroger le serveur SAML) à l'URL :"},
    {u"saml.IdentifiantUnique", u"Identifiant unique"},
    {u"saml.DirectToutLeTemps", u"Tout le temps"},
    {u"saml.DirectPasDeReponse", u"Uniquement lorsque le serveur SAML ne répond pas"},
    {u"saml.TelechargerMetadata", u"Téléchargez la configuration pour la communiquer au serveur SAML."},
    {u"PhotoDe_S", u"Photo de %s"},
    {u"PhotoNonAutoriseeDe_S", u"Photo de %s (non autorisée)"},
    {u"MsgConfirmSupprDe", u"Confirmez-vous la suppression de %s ?"},
    {u"MarqueurChampsObligatoires", u"*"},
    {u"Fenetre_SelectionPublic.Cumul.Label", u"Classer par : "},
    {u"FenetreDevoir.ValeurComprise", u"La valeur doit être comprise entre #1 et #2"},
    {u"selecteurPJ.msgConfirmPJ", u"Confirmez-vous la suppression du document « %s » ?"},
    {u"selecteurPJ.msgConfirmLien", u"Confirmez-vous la suppression du lien « %s » ?"},
    {u"PiedPage.Quorlin", u"QUORLIN"},
    {u"FicheStageCP.SigneeParXSignataires", u"Signée par %s signataires(s)"},
    {u"FicheStageCP.ConventionSigneePar", u"Convention signée par %s signataires"},
    {u"FicheStageCP.ConventionSigneeElectroniquementPar", u"Convention signée électroniquement par %s signataires"},
    {u"TransformationFlux.JoindreDocuments_S", u"Joindre %d document(s)"},
    {u"TransformationFlux.TraitementDe_S", u"Traitement de %s"},
    {u"TransformationFlux.PropositionCibleCloud_S", u"Seul le dépôt au travers d'un cloud %s est possible"},
    {u"PageNotes.WAINoteDe_S", u"Note de %s"},
    {u"EnregistrementAudio.echecFormat", u"Le fichier %s n'est pas dans un format audio autorisé"},
    {u"fenetre_ActionContextuelle.parmiLesDocsENEJ", u"Parmi les documents de \"%s\""},
    {u"FenetreSaisieVisiosCours.XCoursEnVisioProgrammes", u"Au moins un élève \"A la maison\" a déjà %d cours en visioconférence à cette date"},
    {u"FenetreSaisieVisiosCours.SaisirContenuXSeances", u"Editer un lien Visio pour toutes les séances sélectionnées (%d)"},
    {u"FenetreSaisieVisiosCours.SaisirContenuToutesSeances", u"Editer un lien Visio pour toutes les seances de la progression (%d)"},
    {u"FenetreSaisieVisiosCours.MessagePlusieursSeances2", u"A l'issue de la modification, toutes les séances sélectionnées (%s) porteront les mêmes informations liées à la visio."},
    {u"GenerationPDF.Lien.LienValidePendant", u"Ce lien est valide pendant %s secondes"},
    {u"date.separateurHeure", u"h"},
    {u"date.separateurJour", u"j"},
    {u"Dates.LeDate", u"le %s"},
    {u"Dates.DuDate", u"du %s"},
    {u"Dates.AHeure", u"à %s"},
    {u"Dates.DepuisDateAHeure", u"depuis %0:s à %1:s"},
    {u"Dates.DeHeureDebutAHeureFin", u"de %0:s à %1:s"},
    {u"Dates.DateDebutAHeureDebutAuDateFinAHeureFin", u"%0:s à %1:s au %2:s à %3:s"},
    {u"Dates.DateDebutAuDateFin", u"%0:s au %1:s"},
    {u"Dates.LeDateDebutDeHeureDebutAHeureFin", u"le %0:s de %1:s à %2:s"},
    {u"Dates.DuDateDebutAHeureDebutAuDateFinAHeureFin", u"du %0:s à %1:s au %2:s à %3:s"},
    {u"Dates.DateDebutAHeureDebutAuDateFin", u"%0:s à %1:s au %2:s"},
    {u"Dates.DateDebutAHeureDebut", u"%0:s à %1:s"},
    {u"Dates.LeDateDebutAHeureDebut", u"le %0:s à %1:s"},
    {u"Dates.DuDateDebutAuDateFin", u"du %0:s au %1:s"},
    {u"infoSond.repondre", u"Je réponds (%s jours restants)"},
    {u"infoSond.sondageDu", u"Sondage du %s"},
    {u"infoSond.infoDu", u"Information du %s"},
    {u"infoSond.detailPartageSondage", u"%s accède au sondage en consultation"},
    {u"infoSond.detailPartageSondN", u"%s personnes accèdent au sondage en consultation"},
    {u"infoSond.reponseSurNbTotal", u"%s réponse / %s"},
    {u"infoSond.reponsesSurNbTotal", u"%s réponses / %s"},
    {u"infoSond.reponseManquanteSurNbTotal", u"%s réponse manquante / %s"},
    {u"infoSond.reponsesManquantesSurNbTotal", u"%s réponses manquantes / %s"},
    {u"infoSond.labelListeResultatSondage", u"Réponses des destinataires du sondage à la question %s"},
    {u"infoSond.labelChxUniq", u"Choix unique pour la question %s"},
    {u"infoSond.labelChxMulti", u"Choix multiple pour la question %s"},
    {u"$ValidationMotDePasse.longueurMDPMinMax", u"contenir entre %s et %s caractères"},
    {u"$ValidationMotDePasse.longueurMDPMin", u"contenir au moins %s caractères"},
    {u"$TypeNote.InputNote.MinMax", u"La valeur doit être comprise entre %s et %s"},
    {u"$TextareaMax.XCaracteresMax_D", u"%d caractères maximum"},
    {u"$GlossaireListe.doublonNom", u"\"%s\" est déjà dans la liste !"},
    {u"$GlossaireListe.erreurHeureMinute", u"L'heure doit être comprise entre %s et %s"},
    {u"$GlossaireListe.ElementSelectionne_D", u"%d élément sélectionné"},
    {u"$GlossaireListe.ElementsSelectionnes_D", u"%d éléments sélectionnés"},
    {u"$GlossaireListe.wai.WAI_Tri_D", u"Inverser le tri %d"},
    {u"$GlossaireListe.wai.MsgRechercheNonTrouvePour_S", u"Aucune ligne trouvée pour \"%s\""},
    {u"$GlossaireListe.wai.MsgRechercheXTrouveesPour_DDS", u"%d sur %d lignes trouvées pour \"%s\""},
    {u"$GlossaireListe.wai.MsgRechercheXTrouveePour_DDS", u"%d sur %d ligne trouvée pour \"%s\""},
    {u"$ParametresEMailCP.VoulezVousPartagerVotreCompte_S", u"La transformation du compte %0:s en \"compte établissement\" permet aux administrateurs d'y ajouter d'autres utilisateurs. Ces derniers pourront envoyer des e-mails et consulter les e-mails déjà envoyés au travers de ce compte."},
    {u"$ParametresEMailCP.ConfirmationPartage_S", u"Je confirme la transformation du compte %0:s"},
    {u"$ParametresEMailCP.MessageAucunCompte", u"Aucun compte e-mail n'existe.<br>Souhaitez-vous continuer?"},
    {u"$ParametresEMailCP.ProblemeCompteMail_S", u"Un problème est survenu sur votre compte %s."},
    {u"$ParametresEMailCP.EMailAvance.Titre_S", u"$R§Options avancées du compte %0:s"},
    {u"$ObjetFenetre_CreationCompteBEE.CreationEmail.InformationsPerso", u"Seul le détenteur du compte peut:<UL><LI>envoyer des e-mails avec cette adresse;</LI><LI>consulter les e-mails envoyés.</LI></UL>"},
    {u"$ObjetFenetre_CreationCompteBEE.CreationEmail.TitreMailVerification_S", u"Un nouvel e-mail a été envoyé à l'adresse %0:s"},
    {u"$ObjetFenetre_CreationCompteBEE.CreationEmail.QuestionSecrete_S", u"Question secrète de %0:s"},
    {u"$ObjetFenetre_CreationCompteBEE.EMailRecup.Informations3", u"Répondant à la question secrète de %0:s"},
    {u"$ObjetFenetre_CreationCompteBEE.EMailRecup.Question_S", u"Question secrète de %0:s"},
    {u"$ObjetFenetre_CreationNotifApp.NombreCaractereHorsBalise", u"(hors variables insérées) %d/%d"},
    {u"$ObjetCentraleNotifications.Notification_S", u"%s notification"},
    {u"$ObjetCentraleNotifications.Notifications_S", u"%s notifications"},
    {u"$ObjetCentraleNotifications.HistoSectionTitre", u"Historique de la section \"%s\""},
    {u"$ObjetCentraleNotifications.HistoNotifLueLe", u"Lue le %s"},
    {u"$ObjetCentraleNotifications.HistoNotifSuppr", u"Expire le %s"},
    {u"$ObjetCentraleNotifications.Lues_S", u"%s lues"},
    {u"$DoubleAuth.NbCaracteresMax_D", u"%d caractères maximum"},
    {u"$DoubleAuth.WAI_SaisiePINEtValider_D", u"Vous devez saisir au moins %d caractères à l'aide des boutons, puis valider"},
    {u"$DoubleAuth.WAI_SaisiePIN_D", u"Vous devez saisir %d caractères à l'aide des boutons"},
    {u"$DoubleAuth.ProcedureReInitialisationCodePIN_S", u"Ne fermez pas cette fenêtre et renseignez le code de réinitialisation reçu à l'adresse %s, puis définissez un nouveau code PIN"},
    {u"$DoubleAuth.WAI_ProcedureReInitialisationCodePIN_DS", u"Vous devez saisir le code de réinitialisation de %d caractères reçu à l'adresse %s à l'aide des boutons"},
    {u"$DoubleAuth.EMailReinitialisationPIN_S", u"Un code de réinitialisation a été envoyé à l'adresse %s.\nSaisissez-le dans la fenêtre prévue à cet effet"},
    {u"$DoubleAuth.NouvelAppareilTentatives", u"Il vous reste %d tentatives"},
    {u"$DoubleAuth.Message_SourceConnexion_2", u"il s'agit effectivement du <b>même appareil</b>, avec le même navigateur, cliquez sur <b>Valider</b> pour conserver ce nom"},
    {u"$DoubleAuth.Message_SourceConnexion_3_S", u"Son enregistrement a pu disparaitre à cause de l'effacement des cookies, consultez notre %s pour savoir comment y remédier"},
    {u"$DoubleAuth.Message_SourceConnexion_4", u"il s'agit d'un <b>autre appareil</b>, cliquez sur <b>Annuler</b> pour saisir un nom qui lui est propre"},
    {u"$DoubleAuth.PinInsuffisant", u"Le code PIN doit contenir au moins %d chiffres"},
    {u"$GlossaireWAI.MAJDe_S", u"Mise à jour de %s"},
    {u"$ObjetAideContextuelle.XAide_D", u"%d aides disponibles"},
    {u"$ObjetMessageAppBanner.infosVersion", u"Vous utilisez la version %s."},
    {u"$ObjetMessageAppBanner.versionStore", u"La dernière version (%s) est disponible sur le store."},
    {u"$GlossaireCPDocumentSignature.aSignerEnTantQue", u"À signer en tant que \"%s\""},
    {u"$GlossaireCPDocumentSignature.infosSignatures", u"À ce jour %d/%d signatures."},
    {u"$GlossaireCPDocumentSignature.documentSigneLe", u"Vous avez signé ce document le %s"},
    {u"$GlossaireCPDocumentSignature.enAttenteSignatures", u"En attente des autres signatures (%d)"},
    {u"$GlossaireCPDocumentSignature.envoyePar", u"Envoyé par %s"},
    {u"$GlossaireCPDocumentSignature.signeLe", u"Signé le %s"},
    {u"$GlossaireCPDocumentSignature.diffuseLe", u"Diffusé le %s"},
    {u"$GlossaireCPDocumentSignature.xDocASigner", u"Vous avez %s document(s) à signer"},
    {u"$UtilitaireAdresseIP.UniquementLAdresseX", u"Uniquement l'adresse IP %s"},
    {u"$UtilitaireAdresseIP.AdressesDeXaX", u"Adresses IP de %s à %s"},
    {u"$GlossaireSelecFile.echecSelection", u"Le fichier sélectionné n'est pas valide. Il doit avoir l'extension %s"},
    {u"$GlossaireSelecFile.msgEchecTailleFichier", u"La taille des documents joints est limitée à %d %s"},
    {u"$GlossaireSelecFile.msgDocJointVide", u"Le fichier \"%s\" est refusé car il a une taille de 0 ko"},
    {u"$GlossaireSelecFile.reductionTailleImage_SDDDDDD", u"Le fichier %s a été réduit : %dx%d (%d ko) -> %dx%d (%d ko)"},
    {u"$GlossaireSelecFile.echecImagePDF_S", u"L'image %s est incompatible"},
    {u"$GlossaireSelecFile.echecImagesPDF_S", u"Les images %s sont incompatibles"},
    {u"$CookieAnnonce.CookieInfo_Message_2_S", u"Pour plus d'informations, voir notre %s."},
    {u"$GlossaireConsolesCP.messageEchecChargement", u"La commande de chargement de la base a échoué : "},
    {u"$GlossaireConsolesCP.msgErreurSOAP", u"Une erreur de communication s'est produite (impossible de contacter le serveur). Veuillez prévenir les services d'assistance d'QUORLIN. [Détail de l'échec : %s]"},
};

// The order is that of the lower-cased names, which differs from a plain comparison:
// "glossaireconsolescp" comes before "glossairecp" because "o" precedes "p", whereas with capitals
// "GlossaireCP" would come first. A new module has to be inserted here by that rule.
const std::vector<String> OrdreDesModules{
    u"AppliMobile", u"BtnImage", u"CookieAnnonce", u"Date", u"DonneesListe_DevoirPeriode",
    u"DonneesListe_EmailsEnvoyes", u"DoubleAuth", u"Enumere_BoiteMessage", u"GlossaireAdresse",
    u"GlossaireCasierCP", u"GlossaireConsolesCP", u"GlossaireCP", u"GlossaireCPDocumentSignature",
    u"GlossaireListe", u"GlossaireSelecFile", u"GlossaireWAI", u"ImgViewer", u"ObjetAideContextuelle",
    u"ObjetCalendrier", u"ObjetCentraleNotifications", u"ObjetFenetre_CreationCompteBEE",
    u"ObjetFenetre_CreationNotifApp", u"ObjetFenetre_Espace", u"ObjetFenetre_Impression",
    u"ObjetFenetre_MoyenneTableauResultats", u"ObjetFenetre_SelecteurCouleur", u"ObjetFenetre_SelectionMatiere",
    u"ObjetFenetre_UploadFichiers", u"ObjetMessageAppBanner", u"ParametresEMailCP", u"TextareaMax", u"Treeview",
    u"TypeArrondi", u"TypeNote", u"TypeSexe", u"UtilitaireAdresseIP", u"UtilitaireDocumentCP",
    u"UtilitaireMAJServeur", u"ValidationMotDePasse",
};

// One expected row of the module registry. The same rows feed the set of page scripts, the check
// of the registry and the generated TypeScript files, so a module added to the controller needs
// its row here before any of these tests can pass.
struct TModuleAttendu {
  // The script that brings the module's texts into a page. It is written with its capitals here
  // and lowered where a page's set or a file on disk is built.
  const char16_t* Fichier;
  // The name used in the served keys, after "$", and in the TypeScript constant. It may differ
  // from the script's: ObjetDate serves the module Date, and QLHtml.BtnImage serves BtnImage.
  const char16_t* Module;
  // Whether the generated TypeScript section ends with an export line for its constant.
  bool Exporte;
  // The number of texts, an array counting as one and a nested object as none. Date has 2, Mois
  // and MoisCourt, although they hold twelve names each.
  size_t Entrees;
};

// The order of the rows is free for the registry test, which looks modules up by name. The
// TypeScript test relies on it, however: row i describes the file at index i of its list.
const std::vector<TModuleAttendu> RegistreAttendu{
    {u"GlossaireCP", u"GlossaireCP", true, 14},
    {u"ObjetDate", u"Date", true, 2},
    {u"ValidationMotDePasse", u"ValidationMotDePasse", true, 11},
    {u"ObjetCalendrier", u"ObjetCalendrier", false, 4},
    {u"TypeNote", u"TypeNote", true, 16},
    {u"UtilitaireMAJServeur", u"UtilitaireMAJServeur", true, 7},
    {u"QLHtml.Textareamax", u"TextareaMax", true, 10},
    {u"GlossaireListe", u"GlossaireListe", true, 50},
    {u"_ObjetDonneesTreeView", u"Treeview", true, 5},
    {u"ObjetFenetre_Espace", u"ObjetFenetre_Espace", false, 9},
    {u"TraductionsParametresEMailCP", u"ParametresEMailCP", true, 20},
    {u"ObjetFenetre_CreationCompteBEE", u"ObjetFenetre_CreationCompteBEE", true, 32},
    {u"ObjetFenetre_CreationNotifApp", u"ObjetFenetre_CreationNotifApp", false, 11},
    {u"ObjetCentraleNotifications", u"ObjetCentraleNotifications", true, 11},
    {u"TraductionsAppliMobile", u"AppliMobile", true, 11},
    {u"TraductionsDoubleAuth", u"DoubleAuth", true, 82},
    {u"DonneesListe_EmailsEnvoyes", u"DonneesListe_EmailsEnvoyes", true, 16},
    {u"TypeSexe", u"TypeSexe", false, 2},
    {u"TypeArrondi", u"TypeArrondi", false, 5},
    {u"GlossaireWAI", u"GlossaireWAI", true, 10},
    {u"ObjetFenetre_MoyenneTableauResultats", u"ObjetFenetre_MoyenneTableauResultats", true, 1},
    {u"QLHtml.BtnImage", u"BtnImage", false, 1},
    {u"GlossaireAdresse", u"GlossaireAdresse", true, 4},
    {u"ObjetAideContextuelle", u"ObjetAideContextuelle", false, 5},
    {u"ObjetFenetre_SelectionMatiere", u"ObjetFenetre_SelectionMatiere", false, 1},
    {u"ObjetFenetre_UploadFichiers", u"ObjetFenetre_UploadFichiers", false, 8},
    {u"Enumere_BoiteMessage", u"Enumere_BoiteMessage", false, 2},
    {u"ObjetMessageAppBanner", u"ObjetMessageAppBanner", false, 3},
    {u"DonneesListe_DevoirPeriode", u"DonneesListe_DevoirPeriode", false, 1},
    {u"QLHtml.ImgViewer", u"ImgViewer", false, 2},
    {u"ObjetFenetre_SelecteurCouleur", u"ObjetFenetre_SelecteurCouleur", false, 50},
    {u"GlossaireCPDocumentSignature", u"GlossaireCPDocumentSignature", true, 22},
    {u"UtilitaireAdresseIP", u"UtilitaireAdresseIP", false, 2},
    {u"ObjetFenetre_Impression", u"ObjetFenetre_Impression", true, 7},
    {u"GlossaireSelecFile", u"GlossaireSelecFile", true, 13},
    {u"GlossaireCasierCP", u"GlossaireCasierCP", true, 7},
    {u"UtilitaireDocumentCP", u"UtilitaireDocumentCP", false, 9},
    {u"CookieAnnonce", u"CookieAnnonce", false, 3},
    {u"GlossaireConsolesCP", u"GlossaireConsolesCP", true, 14},
};

// The scripts the conditional texts depend on, several naming the same texts,
// and the modules' scripts; the page's set holds them in lower case.
const std::vector<String> FichiersConditionnels{
    u"objetmessage", u"objetfenetre_mentionslegales", u"objetfenetre_enregistrementaudio",
    u"objetfenetre_ajoutimagesmultiple", u"objetfenetre_actioncontextuelle", u"objetfenetre_selectionclouds",
    u"utilitairevisios", u"objetfenetre_signaturenumerique", u"_interfacebandeauentete", u"objetgrillecalendrier",
    u"_objetgrille", u"objetfenetre_calendrierperiode", u"moduleediteurhtml", u"objetfenetre_selectionpublic",
    u"objetfenetre_generationpdf", u"moteurnotes", u"objetinterface", u"objetdate", u"objetfenetre_date",
    u"objetfenetre_recupidmdp", u"utilitairechangementlangue", u"objetselecteurpjcp", u"lienpolitiquemotdepasse",
    u"objettimeline", u"objetsaisiemotdepassecp", u"objetfenetre_messagedynamiquedemarrage",
    u"objetfenetre_suivistage", u"objetfenetre_annexepedagogiquevn", u"objetbandeauespace", u"_interfacebandeaupied",
    u"interfacefichestagecp", u"utilitairetransformationflux", u"tinyinit", u"donneesliste_pagenotes",
    u"objetsaisie", u"qlhtml.synthesevocale", u"typegenreical", u"utilitairetiny", u"utilitaireurl",
    u"objetfenetre_annexepedagogiquebln", u"utilitairepagepubliqueetablissement", u"_interfacepagemenuonglets",
    u"interfaceaccueilmobile", u"interfaceaccueilpage", u"interfaceconnexionespace", u"pagefichestage_mobile"};

// Gives a page that loads each script named by the two tables, so that both the conditional texts
// and the modules are served. Being a set, it accepts a script named by both tables without
// serving its texts twice.
TypeEnsemble<String> TousLesFichiers() {
  TypeEnsemble<String> fichiers;
  for (const String& f : FichiersConditionnels) fichiers.Ajouter(f);
  // A page's set is in lower case, so "QLHtml.Textareamax" has to be added as "qlhtml.textareamax"
  // to match. The names of the first table are written in lower case already.
  for (const TModuleAttendu& m : RegistreAttendu) fichiers.Ajouter(LowerCase(m.Fichier));
  return fichiers;
}

// Distinct names show which one each text receives.
TRef<IInformationApplication> InformationControleur(const String& ANom = u"Hôte « essai »") {
  // Nothing but the name varies between callers: the root under test takes the default, and
  // TApplicationInscrite takes another. Product, version and country stay the same, so a
  // difference between two texts can come from the name alone.
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      ANom, TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2024, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
}

// Behaves as the controller's root, whose constructors it inherits, and adds nothing but a way to
// read its registry of modules.
class TRacineControleurEssai : public TGestionnaireTraductionRoduruziva {
public:
  using TGestionnaireTraductionRoduruziva::TGestionnaireTraductionRoduruziva;
  // The keys are the module names in lower case. The reference points into the root, so it must
  // not be used once the root is destroyed.
  const std::map<String, TRef<IModuleTraductionHttp>>& Modules() const { return FModules; }
};

// A factory, given by address to the cache, which calls it when it needs a root. It returns a new
// object that nobody owns yet: RegistreDesModules, which calls it directly, puts the result in a
// unique_ptr.
TBlocTraductionRacineHttp* CreerRacine() {
  // The information object comes from a temporary TRef that lives until the end of this statement,
  // so it is alive for the whole run of the constructor.
  return Nouveau<TRacineControleurEssai>(InformationControleur().Get());
}

// Serves the script of a page that loads AFichiers. The other arguments are fixed, so two results
// can differ only by the set of scripts or by a setting of the process, such as the documentation
// address, the debug option or the registered application.
String Script(const TypeEnsemble<String>& AFichiers) {
  // A new cache for each call: nothing kept from an earlier script can hide a setting changed
  // since. The tests that change the documentation address or the debug option between two calls
  // depend on it.
  TCacheTraductionHttp cache(&CreerRacine);
  return cache.GetContenu(1, u"", AFichiers, u"fr");
}

// One text of the served script as Analyser reads it back, whether it came from a common block or
// from a module.
struct TEntree {
  // The key as written for a block, for example "Dates.LeDate", and the full path for a module,
  // for example "$GlossaireListe.wai.WAI_Tri_D".
  String Cle;
  String Texte;  // an array's texts joined by "|"
  // Set when the call carries the extra argument 1. Module entries have no such mark and keep
  // false.
  bool Repetee = false;
};

// Inside a block entry's double quotes.
String LireTexteBloc(StringView ATexte) {
  // Undoes the escapes of a block's text in one pass. For example, a, backslash, n, b becomes a,
  // CR LF, b, and a backslash before a quote leaves the quote alone.
  String r;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    // A backslash in last position has nothing after it to escape, so it is copied like an
    // ordinary character. Without the second test the line below would read past the end.
    if (ATexte[i] != u'\\' || i + 1 == ATexte.size()) {
      r += ATexte[i];
      continue;
    }
    // The index moves over the escaped character as well, so an escaped backslash followed by "n"
    // gives a backslash and an "n", and not a line break.
    const char16_t c = ATexte[++i];
    // An escaped "n" stands for the pair CR LF in the blocks, which is why the expected block
    // texts are written with both characters. An escaped "r" gives CR alone, and any other
    // character stands for itself.
    r += c == u'n' ? String(u"\r\n") : c == u'r' ? String(u"\r") : String(1, c);
  }
  return r;
}

// Reads a module's value, which is written as JSON, unlike the blocks. Its line breaks stay as
// they are, so an expected module text has a single "\n" where a block's text would have CR LF.
String LireValeurModule(StringView AValeur) {
  // A value that is not valid JSON throws here, and the test fails at once instead of comparing a
  // damaged text.
  const nlohmann::json valeur = nlohmann::json::parse(ChaineVersUtf8(AValeur));
  if (valeur.is_string()) return Utf8VersChaine(valeur.get<std::string>());
  String r;
  // Arrays are flattened so that they fit in the same table as plain texts: ["M","F","N"] becomes
  // "M|F|N". An element that is not a string makes get throw.
  for (const auto& texte : valeur) r += (r.empty() ? u"" : u"|") + Utf8VersChaine(texte.get<std::string>());
  return r;
}

// substr shortens its result when the text is shorter than the prefix, so a short or empty line
// compares unequal and needs no length test.
bool Commence(StringView ATexte, StringView ADebut) { return ATexte.substr(0, ADebut.size()) == ADebut; }

// The entries of a served script, in order; a module's entries are named
// "$" + module + "." + dotted key.
std::vector<TEntree> Analyser(const String& AScript) {
  // Reads the script line by line and relies on its layout: one call per line, lines ended by CR
  // LF, and an object opened and closed on lines of their own. A change of layout in the generator
  // has to be followed here.
  std::vector<TEntree> entrees;
  // A stack of the full names of the modules and objects open at this point, the innermost last.
  // An opening line pushes a name and a closing line pops it, so back() is the prefix of the entry
  // being read.
  std::vector<String> prefixes;
  size_t debut = 0;
  while (debut < AScript.size()) {
    size_t fin = AScript.find(u"\r\n", debut);
    // The last line may have no CR LF; it then runs to the end of the script.
    if (fin == String::npos) fin = AScript.size();
    const StringView ligne = StringView(AScript).substr(debut, fin - debut);
    // Skips the two characters of the line end. After an unfinished last line this goes past the
    // size, which ends the loop.
    debut = fin + 2;
    // Indentation is dropped, so nested entries are recognised by the same prefixes as the outer
    // ones. A line made of blanks gives an empty view and matches none of the branches.
    const size_t marge = ligne.find_first_not_of(u' ');
    const StringView l = marge == StringView::npos ? StringView() : ligne.substr(marge);
    // Has to be tested before the plain a(" branch below, which would also accept this line and
    // read the opening of a module as a text.
    if (Commence(l, u"a(\"$")) {
      // Starts after a(" and stops before the next quote, keeping the "$": the line a("$Date", (b)
      // => { pushes "$Date".
      prefixes.push_back(String(l.substr(3, l.find(u'"', 3) - 3)));
    } else if (Commence(l, u"});")) {
      // Closes the innermost module or object, so the entries that follow take the prefix of the
      // one around it.
      prefixes.pop_back();
    } else if (Commence(l, u"a(`${b}.")) {
      // 8 is the length of the opening a(`${b}. so the search starts on the first character of the
      // key and finds the backquote that ends it.
      const size_t finCle = l.find(u'`', 8);
      // The served line holds the last part of the key only, the rest being the parameter b.
      // Inside "$GlossaireListe", the key wai gives "$GlossaireListe.wai", and WAI_Tri_D inside
      // that gives "$GlossaireListe.wai.WAI_Tri_D".
      const String cle = prefixes.back() + u"." + String(l.substr(8, finCle - 8));
      // Skips the closing backquote, the comma and the space, which leaves either the start of a
      // function or the JSON value followed by ");".
      const StringView reste = l.substr(finCle + 3);
      // A function opens a nested object: it yields no entry of its own, just a prefix for the
      // lines up to its closing. Otherwise the value is read without its last two characters, the
      // ");" of the call.
      if (reste == u"(b) => {") prefixes.push_back(cle);
      else entrees.push_back({cle, LireValeurModule(reste.substr(0, reste.size() - 2))});
    } else if (Commence(l, u"a(\"")) {
      // The first quote, comma, space, quote ends the key. The text may hold the same sequence
      // without harm, since its own end is computed from the end of the line.
      const size_t finCle = l.find(u"\", \"");
      // The mark follows the closing quote of the text. A text that itself ends with ",1" does not
      // match, because its quote then stands before the parenthesis.
      const bool repetee = l.substr(l.size() - 4) == u",1);";
      // Five characters follow a marked text, the quote and ",1);", and three an unmarked one, the
      // quote and ");".
      const size_t finTexte = l.size() - (repetee ? 5 : 3);
      // For a("Jours", "lundi",1); the key runs from 3 to 8, the text starts at 8 + 4 = 12 and the
      // line has 22 characters, so the text ends at 17 and has the 5 letters of "lundi".
      entrees.push_back({String(l.substr(3, finCle - 3)), LireTexteBloc(l.substr(finCle + 4, finTexte - finCle - 4)),
                         repetee});
    }
  }
  return entrees;
}

// Keeps the order and the repetitions, so a comparison of keys also sees a text served twice or
// moved.
std::vector<String> Cles(const std::vector<TEntree>& AEntrees) {
  std::vector<String> cles;
  for (const TEntree& e : AEntrees) cles.push_back(e.Cle);
  return cles;
}

// Returns each text served under the key, in order. An absent key gives an empty list and a
// repeated one several elements, so comparing with a list of one text also proves that the key
// occurs exactly once.
std::vector<String> TextesDe(const std::vector<TEntree>& AEntrees, StringView ACle) {
  std::vector<String> textes;
  for (const TEntree& e : AEntrees)
    if (e.Cle == ACle) textes.push_back(e.Texte);
  return textes;
}

// The first difference of two lists of keys, which a long list would hide.
::testing::AssertionResult MemesCles(const std::vector<String>& AObtenues, const std::vector<String>& AAttendues) {
  // The common length is compared first and the sizes afterwards, so a key missing in the middle
  // is reported at its place, where a difference of size alone would not say which one is missing.
  const size_t n = std::min(AObtenues.size(), AAttendues.size());
  for (size_t i = 0; i < n; ++i)
    if (AObtenues[i] != AAttendues[i])
      return ::testing::AssertionFailure() << "key " << i << ": " << ChaineVersUtf8(AObtenues[i]) << " instead of "
                                           << ChaineVersUtf8(AAttendues[i]);
  // Reached when one list is the beginning of the other: the missing or extra keys are all at the
  // end.
  if (AObtenues.size() != AAttendues.size())
    return ::testing::AssertionFailure() << AObtenues.size() << " keys instead of " << AAttendues.size();
  return ::testing::AssertionSuccess();
}

// The keys of the page without files, with AAjout inserted after AApres.
std::vector<String> ClesAvec(StringView AApres, const std::vector<String>& AAjout) {
  // Works on a copy, so each test starts again from the same list. AApres must be one of the
  // unconditional keys; it marks the place where the generator writes the conditional section.
  std::vector<String> cles = ClesSansFichierDePage;
  auto position = std::find(cles.begin(), cles.end(), AApres);
  EXPECT_NE(position, cles.end()) << ChaineVersUtf8(AApres);
  // The added keys go after the marker in the order given, and those that followed it are pushed
  // back. With "obligatoire" as marker, "principal.fermer" comes just before
  // "ParametresUtilisateur.Personnalisation".
  cles.insert(position + 1, AAjout.begin(), AAjout.end());
  return cles;
}

// Holds a documentation address for the length of a scope. The address is a setting of the whole
// process, so leaving it in place would change the link served in later tests.
class TAdresseDocumentation {
public:
  explicit TAdresseDocumentation(const String& AAdresse) { DefinirAdresseBaseDocumentation(AAdresse); }
  // Puts back an empty address and not the one found before, so two of these objects must not be
  // nested.
  ~TAdresseDocumentation() { DefinirAdresseBaseDocumentation(u""); }
};


// The application the process registers, read by the modules that announce
// the server's updates.
class TApplicationInscrite {
public:
  // Registers an application named "Inscrite", which differs from the name of the root's own
  // application. A text that took its name from the wrong one of the two therefore differs from
  // the expected text.
  TApplicationInscrite() {
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID,
                                                       InformationControleur(u"Inscrite").Get());
  }
  // The registry outlives the test, so the entry is taken out again; otherwise later tests would
  // find an application they did not register.
  ~TApplicationInscrite() { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
};

// Opened in binary so that CR LF and the UTF-8 mark reach the comparison unchanged. A file that
// cannot be opened gives an empty string, which then fails the comparison.
std::string Lire(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The command's exit status; its output (both streams) in ASortie.
int Executer(const std::string& ACommande, std::string& ASortie) {
  // The callers reuse one string for several commands, and the text of the previous one must not
  // be mixed with the new output.
  ASortie.clear();
  // popen hands the line to a shell, hence the quotes that callers put around paths. The error
  // stream is merged into the output so that a failing assertion can show the program's message.
  FILE* flux = ::popen((ACommande + " 2>&1").c_str(), "r");
  // The shell could not be started. An exit status lies between 0 and 255, so -1 cannot be taken
  // for one.
  if (!flux) return -1;
  char tampon[4096];
  size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, flux)) > 0) ASortie.append(tampon, n);
  // Closed after the output has been read to its end: pclose waits for the command, which could
  // stay blocked writing to a full pipe if nobody read it.
  const int etat = ::pclose(flux);
  // A command stopped by a signal has no exit status and gives -1 as well, so it cannot pass for a
  // success.
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

} // namespace

// Gives the base case: a page with none of the listed scripts. The other lists of keys are built
// from this one by inserting the conditional sections.
TEST(TraductionsConsole, SansFichierDePageLesSeulesEntreesInconditionnelles) {
  const std::vector<TEntree> entrees = Analyser(Script({}));
  // The whole list is compared in order, so a new unconditional text makes this test fail until
  // its key is added at the right place in the table.
  EXPECT_TRUE(MemesCles(Cles(entrees), ClesSansFichierDePage));
  // The common block opens the script; the SAML server's block is the last
  // one before the password rules.
  ASSERT_FALSE(entrees.empty());
  EXPECT_EQ(entrees.front().Cle, u"Dupliquer");
  // A module's key starts with "$", so the absence of this character in the whole script shows
  // that no module was served.
  EXPECT_EQ(Script({}).find(u"$"), String::npos);
}

TEST(TraductionsConsole, LesSectionsEtLiensSelonLesScriptsDeLaPage) {
  // The messages' section lands between the common entries and the user's
  // settings.
  EXPECT_TRUE(MemesCles(Cles(Analyser(Script({u"objetmessage"}))),
                        ClesAvec(u"obligatoire", {u"principal.fermer", u"principal.oui", u"principal.non",
                                                  u"principal.annuler", u"principal.affecter"})));

  // The password policy's link: its label in the common block, its address
  // last, from the documentation setting; only an https base gives one.
  const struct {
    // The base address set before the script is built.
    const char16_t* Base;
    // The address expected in the last entry, empty when the base is refused.
    const char16_t* Lien;
  } cas[] = {
      {u"", u""},
      {u"https://aide.exemple.test/doc/",
       u"https://aide.exemple.test/doc/comment-renforcer-securite?langue=fr&contexte=ConsoleRoduruziva"},
      {u"http://aide.exemple.test", u""},
      {u"file:///etc/passwd", u""},
      {u"https://", u""},
  };
  // The entry is present for each base, refused ones included: a base that is empty, is not https
  // or has no host changes its text and not the list of keys.
  for (const auto& c : cas) {
    // Set before the script is built, since the address goes into the text at that moment, and
    // taken back at the end of each turn.
    TAdresseDocumentation adresse(c.Base);
    // One script brings two keys to two distant places: the label joins the common block after the
    // dates, while the address is added after the last key of the page.
    std::vector<String> attendu = ClesAvec(u"Dates.DuDateDebutAuDateFin",
                                           {u"LienPolitiqueMotDePasse.ConsulterNotrePolitiqueSecuriteMDP"});
    attendu.push_back(u"LienPolitiqueMotDePasse.UrlFAQMotDePasse");
    const std::vector<TEntree> entrees = Analyser(Script({u"lienpolitiquemotdepasse"}));
    EXPECT_TRUE(MemesCles(Cles(entrees), attendu)) << ChaineVersUtf8(c.Base);
    EXPECT_EQ(entrees.back().Texte, c.Lien) << ChaineVersUtf8(c.Base);
  }
}

// Builds the script of a page that loads each known script and compares the listed texts whole, so
// an accent, a blank or a line break that changes is enough to fail. The marking of repeated
// entries is checked last, on a second script.
TEST(TraductionsConsole, TextesAuCaracterePres) {
  // Declared before the script is built, because the texts about the server's updates take the
  // name of the application registered at that time. It stays registered until the end of the
  // test.
  TApplicationInscrite inscrite;
  // Parsed once and searched for each text. It is built before the debug option is set, so its
  // repeated entries carry no mark.
  const std::vector<TEntree> entrees = Analyser(Script(TousLesFichiers()));

  // The names are three different strings, so a text that received the wrong one cannot pass:
  // TransformationFlux.Legende expects "Varnelle", saml.UrlPublique "Contrôleur Varnelle" and
  // $AppliMobile.MethodeConfig the name of the root's application.
  const String produit = u"Varnelle";
  const String complet = u"Contrôleur Varnelle";
  const String nom = u"Hôte « essai »";
  // The sentence is shared by several of the update messages below.
  const String poursuivre =
      u"Cette mise à jour ne prendra que quelques minutes, vous pourrez poursuivre votre travail juste après.";
  // A copy, since the constant table is completed below with the texts that hold a name and with
  // the columns.
  std::vector<std::pair<String, String>> textes = TextesExacts;
  // Placeholders such as %s and %0:s stay in the expected texts: the names of product and
  // application are filled in on the server, the rest is served as it is. Arrays are given in the
  // joined form of LireValeurModule, so "M|F|N" stands for three texts.
  const std::vector<std::pair<String, String>> formates{
      // The product name in the common texts, the application's full title
      // in the controller's.
      {u"TransformationFlux.Legende",
       produit + u" propose d'optimiser vos pièces jointes : compression, transformation PDF, ..."},
      {u"TransformationFlux.FichierOriginalTransferable",
       u"Le fichier original peut être transféré directement vers " + produit + u"."},
      {u"EnregistrementAudio.msgAutoriser",
       produit + u" n'a pas accès à votre microphone.\r\nVous devez lui donner l'autorisation."},
      {u"EnregistrementAudio.msgErreur",
       produit + u" n'a pas accès à votre microphone.\r\nVérifiez que le microphone est bien branché et que " +
           produit + u" a le droit de l'utiliser."},
      {u"saml.LoginDirectSaml",
       u"Autoriser l'authentification par le " + complet + u", sans interroger le serveur SAML"},
      {u"wsfed.WsFed_UrlPublique", u"URL de " + complet + u" pour le serveur WS-Federation :"},
      {u"wsfed.LoginDirectWsFed",
       u"Autoriser l'authentification par le " + complet + u", sans interroger le serveur WS-Federation"},
      {u"wsfed.UrlPublique", u"URL de " + complet + u" pour le serveur WS-Federation :"},
      {u"wsfed.LoginDirect", u"Autoriser l'authentification directe par " + complet +
                                 u" (sans interroger le serveur WS-Federation) à l'URL :"},
      {u"saml.UrlPublique", u"URL de " + complet + u" pour le serveur SAML :"},
      {u"saml.LoginDirect",
       u"Autoriser l'authentification directe par " + complet + u" (sans interroger le serveur SAML) à l'URL :"},
      {u"listeUtilisateurs.hint.utilisateurDesactive",
       u"Permet de désactiver un utilisateur et ainsi lui interdire de se connecter"},
      // The application registered in the process for the server's updates,
      // the module's own for the others; the console fills the rest.
      {u"$UtilitaireMAJServeur.MAJ_Titre", u"Mise à jour de Inscrite"},
      {u"$UtilitaireMAJServeur.MAJ_Prevue_S",
       u"<b>Le serveur Inscrite de votre établissement sera mis à jour à %s ce qui entrainera votre déconnexion."
       u"</b><br>" + poursuivre + u"<br><b>Pensez à enregistrer régulièrement vos données.</b><br>"},
      {u"$UtilitaireMAJServeur.MAJ_Imminente_Eleve_S",
       u"<b>Le serveur Inscrite de votre établissement sera mis à jour dans %s minutes.</b><br>"
       u"<b>Vous allez être déconnecté.</b><br>" + poursuivre},
      {u"$UtilitaireMAJServeur.MAJ_Imminente_S",
       u"<b>Le serveur Inscrite de votre établissement sera mis à jour dans %s minutes.</b><br>"
       u"<b>Enregistrez vos dernières saisies avant la déconnexion .</b><br>" + poursuivre},
      {u"$UtilitaireMAJServeur.MAJ_Annulee", u"La mise à jour du serveur Inscrite a été reportée."},
      {u"$UtilitaireMAJServeur.MAJ_Attente",
       u"La mise à jour du serveur Inscrite de votre établissement est en cours.\nCette mise à jour ne prendra "
       u"que quelques minutes, vous pourrez vous reconnecter juste après."},
      {u"$UtilitaireMAJServeur.MAJ_Effectue", u"Le serveur Inscrite a été mis à jour."},
      {u"$ParametresEMailCP.InformationComptePersonnel",
       u"J'écris en mon nom propre en lien avec une adresse e-mail à laquelle je suis le seul à avoir accès.<br>"
       u"Les e-mails envoyés ne seront visibles que par moi."},
      {u"$ObjetFenetre_CreationCompteBEE.CreationEmail.Informations_S",
       u"Un e-mail vient d'être envoyé à l'adresse %0:s,<br>merci de saisir ci-dessous le code reçu :"},
      {u"$ObjetFenetre_CreationCompteBEE.CreationEmail.InformationsQuestionSecrete",
       u"Tous les e-mails envoyés depuis ce compte seront chiffrés avec une clé dont vous êtes le seul dépositaire. " +
           nom + u" vous offre deux possibilités de la récupérer."},
      {u"$ObjetFenetre_CreationCompteBEE.EMailRecup.Informations",
       u"Vous pouvez demander la réinitialisation du compte par l'envoi d'une nouvelle clé de récupération.<br><br>"
       u"ATTENTION, il ne vous sera plus possible d'accéder aux e-mails envoyés précédemment depuis ce compte."},
      {u"$AppliMobile.ModeOpQrCode", u"Pour générer le QR code, permettant l'ajout de votre compte sur l'application "
                                     u"mobile " + nom + u", vous devez définir un code de vérification"},
      {u"$AppliMobile.MethodeConfig",
       u"Depuis un téléphone, installez l'application " + nom + u" (disponible sur tous les stores)."},
      {u"$GlossaireCPDocumentSignature.redirectionSignatureInfoSupp",
       u"Une fois le processus terminé, vous pouvez quitter la plateforme et revenir sur " + nom},
      {u"$TypeSexe.TypeSexe.Libelle", u"Masculin|Féminin|Neutre"},
      {u"$TypeSexe.TypeSexe.Abreviation", u"M|F|N"},
      {u"$Date.Mois", u"janvier|février|mars|avril|mai|juin|juillet|août|septembre|octobre|novembre|décembre"},
      {u"$Date.MoisCourt", u"janv.|févr.|mars|avr.|mai|juin|juil.|août|sept.|oct.|nov.|déc."},
      {u"date.separateurHeure", u"h"},
      {u"date.separateurJour", u"j"},
      {u"JourCourt", u"J"},
  };
  // From here the fixed texts and those with names go through the same check.
  textes.insert(textes.end(), formates.begin(), formates.end());
  // The user list's columns 1 to 11, an empty hint given as an empty entry.
  const std::vector<std::pair<String, String>> colonnes{
      {u"Id. connexion", u"Identifiant de connexion"},
      {u"Nom", u""},
      {u"Prénom", u""},
      {u"Civ.", u"Civilité"},
      {u"Statut", u"Indique si l'utilisateur peut être super-administrateur ou Administrateur de base"},
      {u"MdP", u"Mot de passe"},
      {u"E-mail", u""},
      {u"I. Fixe", u"Indicatif de téléphone fixe"},
      {u"Tél. Fixe", u"Téléphone fixe"},
      {u"I. Port", u"Indicatif de téléphone portable"},
      {u"Tél. port.", u"Téléphone portable"},
  };
  // The keys are numbered from 1 and the table from 0. For n = 4 the key
  // "listeUtilisateurs.libelle.4" expects "Civ." and "listeUtilisateurs.hint.4" expects
  // "Civilité", both taken from row 3.
  for (size_t n = 1; n <= colonnes.size(); ++n) {
    textes.emplace_back(u"listeUtilisateurs.libelle." + IntToStr(int32_t(n)), colonnes[n - 1].first);
    // A column without a hint must still be served with an empty text: a missing key would give an
    // empty list and fail.
    textes.emplace_back(u"listeUtilisateurs.hint." + IntToStr(int32_t(n)), colonnes[n - 1].second);
  }
  // This column is not among the eleven numbered ones, so its label cannot be checked in the
  // script and is read from the function.
  EXPECT_EQ(LibelleColonneUtilisateur(TypeColonneUtilisateurs::CU_Actif), u"Actif");

  // The comparison is with a list of exactly one text, so a key served twice fails even if both
  // texts are right. That is why the names of the days, which share one key, are checked
  // separately.
  for (const auto& [cle, texte] : textes)
    EXPECT_EQ(TextesDe(entrees, cle), std::vector<String>{texte}) << ChaineVersUtf8(cle);

  // The day names, Monday first, each a repeated entry marked only in the
  // developer mode.
  EXPECT_EQ(TextesDe(entrees, u"Jours"),
            (std::vector<String>{u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"}));
  // The seven entries have the same key, so their order is the only thing that tells the days
  // apart.
  EXPECT_EQ(TextesDe(entrees, u"JoursCourt"),
            (std::vector<String>{u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam.", u"dim."}));
  // Outside the debug mode no entry may carry the mark, not even the names of the days.
  for (const TEntree& e : entrees) EXPECT_FALSE(e.Repetee) << ChaineVersUtf8(e.Cle);
  // From here to the end of the test. The script has to be built again, because the one parsed
  // above was written without the option.
  QuorlinTest::TOptionDebug debug(true);
  size_t marquees = 0;
  for (const TEntree& e : Analyser(Script(TousLesFichiers()))) {
    // An equality and not an implication: it fails for a repeated key without its mark as well as
    // for a mark on any other key.
    EXPECT_EQ(e.Repetee, e.Cle == u"Jours" || e.Cle == u"JoursCourt" || e.Cle == u"JourCourt")
        << ChaineVersUtf8(e.Cle);
    // A bool adds 0 or 1.
    marquees += e.Repetee;
  }
  // Seven days, seven short names and the single "JourCourt" make 15. The count also guards the
  // loop above, which would succeed on an empty script.
  EXPECT_EQ(marquees, 15u);
}

// Checks the registry from several sides: what it holds, which root provides the consoles' module,
// the order in which modules are served, and the name that brings one into a page.
TEST(TraductionsConsole, RegistreDesModules) {
  // The cast is valid because CreerRacine makes this very type. Here the root is used without a
  // cache, so the test owns it and must keep it alive as long as the modules read from it.
  std::unique_ptr<TRacineControleurEssai> racine(
      static_cast<TRacineControleurEssai*>(CreerRacine()));
  const auto& modules = racine->Modules();
  // Together with the search below this also excludes an unlisted module: the names in the table
  // are distinct, so if each is found and the counts are equal, nothing is left over.
  ASSERT_EQ(modules.size(), RegistreAttendu.size());
  for (const TModuleAttendu& attendu : RegistreAttendu) {
    const auto module = modules.find(LowerCase(attendu.Module));
    // An assertion that stops the test, since the iterator is dereferenced just after.
    ASSERT_NE(module, modules.end()) << ChaineVersUtf8(attendu.Module);
    IModuleTraductionHttp* m = module->second.Get();
    // Compared with capitals, as declared. Lowering is left to the code that looks names up.
    EXPECT_EQ(m->GetNomFichier(), attendu.Fichier);
    EXPECT_EQ(m->GetNomModule(), attendu.Module);
    // One line per text or array, none for the nested objects.
    const String fonction = m->GetFonctionTraductions(1);
    // Entries are counted in the generated function itself and not through Analyser, so the count
    // does not depend on the parser.
    size_t entrees = 0;
    // Each line of a module starts with the same opening, and those that end with "(b) => {", 8
    // characters before the line end, open an object and are not counted. ObjetCalendrier has five
    // such lines, ferieAbr, WAI and the three texts inside WAI, so it counts 4.
    for (size_t p = fonction.find(u"a(`${b}."); p != String::npos; p = fonction.find(u"a(`${b}.", p + 1))
      entrees += fonction.compare(fonction.find(u"\r\n", p) - 8, 8, u"(b) => {") != 0;
    EXPECT_EQ(entrees, attendu.Entrees) << ChaineVersUtf8(attendu.Module);
  }

  // The consoles' module is the controller's own: a plain root has the others.
  class TRacineSeule : public TBlocTraductionRacineHttp {
  public:
    // Built without any application information, which the registration of the common modules must
    // therefore accept.
    TRacineSeule() : TBlocTraductionRacineHttp(nullptr) {}
    // Adds no block of its own. The search below looks for one module's name, so the texts of the
    // page are not needed.
    void ConstruireTraductions() override {}
  };
  EXPECT_EQ(TBlocTraductionHttp::ConstruireBloc(Nouveau<TRacineSeule>(), 1, u"", TousLesFichiers()).find(u"$Glossaire"
                                                                                                           u"ConsolesCP"),
            String::npos);

  // Served in the order of their lower-cased names, each once.
  std::vector<String> ordre;
  // The full set of scripts is used, so each module has at least one entry from which its name can
  // be read.
  for (const TEntree& e : Analyser(Script(TousLesFichiers()))) {
    // Entries of the common blocks have no module and are passed over.
    if (e.Cle[0] != u'$') continue;
    // The name lies between the "$" and the first dot: in "$Date.Mois" the dot is at 5, so four
    // characters are taken from position 1, "Date".
    const String module = e.Cle.substr(1, e.Cle.find(u'.') - 1);
    // Only the last name is compared, so the successive entries of one module count once, while a
    // module served again further on would appear a second time and fail the comparison.
    if (ordre.empty() || ordre.back() != module) ordre.push_back(module);
  }
  EXPECT_TRUE(MemesCles(ordre, OrdreDesModules));

  // The file's name decides: a script named after the module gets nothing.
  const String seul = Script({u"textareamax", u"qlhtml.textareamax"});
  EXPECT_NE(seul.find(u"a(\"$TextareaMax\", (b) => {"), String::npos);
  // Modules follow the blocks of the page, so the last entry of the script is the last one of the
  // only module served. It also shows a key inside a nested object.
  EXPECT_EQ(Analyser(seul).back().Cle, u"$TextareaMax.SaisieVocale.CaptureAudio");
}

// Runs the script in a real engine, which catches what the line parser would let through: a broken
// escape, an unclosed function or a value of the wrong kind. The test needs node in the path.
TEST(TraductionsConsole, LeScriptCompletSeLitSansErreur) {
  // Declared first, so the folder is still there when both files are written and read. The paths
  // are of no use after the test.
  QuorlinTest::TDossierTemporaire dossier;
  const std::filesystem::path script = dossier.Chemin() / "traductions.js";
  const std::filesystem::path verificateur = dossier.Chemin() / "verifier.js";
  {
    // The stream is a temporary, closed at the end of its statement, so the file is complete
    // before node opens it. It is written in UTF-8, as bytes, without any translation of line
    // ends.
    std::ofstream(script, std::ios::binary) << ChaineVersUtf8(Script(TousLesFichiers()));
    // Each key counted once per call; a module's function receives its name.
    std::ofstream(verificateur, std::ios::binary)
        << "const trad = require(process.argv[2]).trad;\n"
           "const vues = new Map();\n"
           "let profondeur = 0, modules = 0;\n"
           "function a(cle, valeur) {\n"
           "  if (typeof valeur === 'function') {\n"
           "    if (profondeur === 0 && cle.startsWith('$')) modules++;\n"
           "    profondeur++; valeur(cle); profondeur--; return;\n"
           "  }\n"
           "  if (typeof valeur !== 'string' && !Array.isArray(valeur)) throw new Error('valeur de ' + cle);\n"
           "  vues.set(cle, (vues.get(cle) || 0) + 1);\n"
           "}\n"
           "trad(a);\n"
           "const doubles = [...vues].filter(([, n]) => n > 1).map(([c, n]) => c + '=' + n).sort();\n"
           "console.log(JSON.stringify({modules, doubles}));\n";
  }
  std::string sortie;
  // Stops the test with a clear message if node is missing, instead of letting the next commands
  // fail for a reason hard to tell from a faulty script.
  ASSERT_EQ(Executer("node --version", sortie), 0) << "node is needed to read the script: " << sortie;
  // --check parses the file without running it, so a syntax error is told apart from an error
  // raised while the texts are read.
  EXPECT_EQ(Executer("node --check '" + script.string() + "'", sortie), 0) << sortie;
  // node itself and the checking program are the first two arguments, so the path of the script is
  // argv[2]. A value that is neither a text, an array nor a function throws there and gives a
  // non-zero status.
  ASSERT_EQ(Executer("node '" + verificateur.string() + "' '" + script.string() + "'", sortie), 0) << sortie;
  // The 39 modules are the rows of RegistreAttendu. The only keys served more than once are those
  // of the days, seven times each; "Jours=7" sorts first because "=" comes before "C".
  EXPECT_EQ(sortie, "{\"modules\":39,\"doubles\":[\"Jours=7\",\"JoursCourt=7\"]}\n");
}

// Gives the generator one small source file per module, then checks the section written at the end
// of each one, two of them in detail, and lastly that a second run leaves the files alone.
TEST(TraductionsConsole, DeclarationsTypeScriptDeChaqueModule) {
  namespace fs = std::filesystem;
  QuorlinTest::TDossierTemporaire dossier;
  // Two lists of the same files: this one goes to the generator, and the next keeps the paths for
  // reading them back. The index in the second is that of the row in RegistreAttendu.
  TypeListe<String> chemins;
  std::vector<fs::path> fichiers;
  for (const TModuleAttendu& m : RegistreAttendu) {
    // Each module has a folder of its own under "src", named after the module and not after its
    // script.
    const fs::path dossierModule = dossier.Chemin() / "src" / ChaineVersUtf8(m.Module);
    fs::create_directories(dossierModule);
    // The file is named after the module's script in lower case, for example
    // "qlhtml.textareamax.tsx", since it is the script and not the module name that identifies a
    // module.
    fichiers.push_back(dossierModule / (ChaineVersUtf8(LowerCase(m.Fichier)) + ".tsx"));
    // A first line to be kept by the generator. It is written without the UTF-8 mark, so the mark
    // expected below is one the generator added.
    std::ofstream(fichiers.back(), std::ios::binary) << "export class Vue {}\r\n";
    chemins.Ajouter(U(fichiers.back().string()));
  }
  // One cache for both runs: the second call further down asks the same object to go over files it
  // has just written.
  TCacheTraductionHttp cache(&CreerRacine);
  cache.GenererTS(chemins);

  // A light check of each file: the section is there, under the right name, and exported or not as
  // the table says.
  for (size_t i = 0; i < RegistreAttendu.size(); ++i) {
    const TModuleAttendu& m = RegistreAttendu[i];
    String constante = m.Module;
    // The constant is "Trad" and the module name with a capital first letter: Date gives TradDate.
    // The names in the table start with a capital already, so the conversion leaves them
    // unchanged.
    constante = u"Trad" + UpperCase(constante.substr(0, 1)) + constante.substr(1);
    const std::string texte = Lire(fichiers[i]);
    // The line end is part of the expected text, so the opening brace has to be the last character
    // of its line.
    const std::string debut = ChaineVersUtf8(u"const " + constante + u" = TraductionsModule.getModule('" +
                                             String(m.Module) + u"', {\r\n");
    EXPECT_NE(texte.find(debut), std::string::npos) << ChaineVersUtf8(m.Module);
    // The presence of the export line is compared with the table, so an export too many fails just
    // as a missing one does.
    EXPECT_EQ(texte.find(ChaineVersUtf8(u"export {" + constante + u"};")) != std::string::npos, m.Exporte)
        << ChaineVersUtf8(m.Module);
  }
  // One module's whole section, nested objects and all.
  const auto indice = [](StringView AModule) {
    // A linear search by module name. The index has the same type as the size returned at the end,
    // as a lambda without a declared return type requires of its returns.
    for (size_t i = 0; i < RegistreAttendu.size(); ++i)
      if (RegistreAttendu[i].Module == AModule) return i;
    // An unknown name gives a value past the last index. Both names used below are in the table.
    return RegistreAttendu.size();
  };
  // The whole file is compared: the mark, the original line, the import, then the section between
  // its two protective comments. Each text is declared empty, WAI keeps its nesting, the last
  // member has no comma, and there is no line end after the final comment.
  EXPECT_EQ(Lire(fichiers[indice(u"ObjetCalendrier")]),
            "\xEF\xBB\xBF" "export class Vue {}\r\n\r\nimport {TraductionsModule} from 'ObjetTraduction';\r\n\r\n"
            "/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/\r\n"
            "const TradObjetCalendrier = TraductionsModule.getModule('ObjetCalendrier', {\r\n"
            "  ferieAbr: '',\r\n  WAI: {\r\n    SelecPeriode: '',\r\n    MultiSelec: '',\r\n    Navigation: ''\r\n"
            "  }\r\n});\r\n"
            "/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/");
  // An array is declared with as many empty texts as it has elements, twelve for the months. This
  // module is exported, so the export line stands right after the declaration.
  EXPECT_NE(Lire(fichiers[indice(u"Date")]).find("const TradDate = TraductionsModule.getModule('Date', {\r\n"
                                                 "  Mois: ['', '', '', '', '', '', '', '', '', '', '', ''],\r\n"
                                                 "  MoisCourt: ['', '', '', '', '', '', '', '', '', '', '', '']\r\n"
                                                 "});\r\nexport {TradDate};\r\n"),
            std::string::npos);

  // Up to date: a second run writes nothing.
  const fs::file_time_type passe = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Done for the whole list before the second run, since comparing with the times left by the
  // first run could miss a quick rewrite.
  for (const fs::path& f : fichiers) fs::last_write_time(f, passe);
  cache.GenererTS(chemins);
  // The times must be exactly those set above: a file rewritten with the same content would fail
  // too.
  for (const fs::path& f : fichiers) EXPECT_EQ(fs::last_write_time(f), passe) << f;
}

} // namespace TraductionsConsoleTest
