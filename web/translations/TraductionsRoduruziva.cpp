// The controller's pages: header, password, tabs, user list, profiles,
// delegation of authentication (CAS, SAML, WS-Federation) and password rules.
#include "web/translations/TraductionsRoduruziva.h"

#include "application/LiensProduit.h"
#include "platform/rtl/Format.h"
#include "userbase/BornesTextesUTI.h"
#include "web/translations/ColonnesUtilisateurs.h"
#include "web/translations/ModulesTraductionHttp.h"
#include "web/translations/TraductionsCommunes.h"
#include "web/translations/TraductionsPagesParametres.h"

namespace Quorlin {

namespace rs_traductions_roduruziva {
// Strings used by the root block alone; the blocks it includes have their own namespaces. In this
// group %0:s stands for the application's title and is filled while the script is built, whereas
// %s and %d are left for the page. Where two names differ only by a last S or P, as in
// UtilsSansEMailS and UtilsSansEMailP, the letter tells singular ("n'a pas") from plural ("n'ont
// pas"); _S, _SSS and the like count the %s in the text. Some sentences quote a command or a tab
// by its label, so a renamed label has to be followed here.
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_enetete_ArreterMiseEnService, u"Désactiver le contrôleur")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_entete_MettreEnService, u"Activer le contrôleur")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_entete_EtatEnService, u"Contrôleur en service")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_entete_EtatArrete, u"Contrôleur arrêté")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_entete_ConfirmationDesactivation,
             u"Le contrôleur ne sera plus en service : il cessera de s'annoncer sur le réseau et n'acceptera plus les "
             u"connexions TCP des programmes qui s'y connectent. Ce site d'administration reste accessible pour le "
             u"remettre en service.\nConfirmez-vous la désactivation du contrôleur ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_entete_DesactivationRefusee,
             u"Le contrôleur est resté en service : %s")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_saisieMDP_MotDePasseObligatoire, u"Le mot de passe est obligatoire.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_saisieMDP_MessageMdp, u"La mise en service du contrôleur nécessite la définition d'un mot de passe pour l'utilisateur SPR.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_saisieMDP_SaisieDuMotDePasse, u"Saisie du mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_saisieMDP_ConfirmationDuMotDePasse, u"Confirmation du mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_affectationProfils_libelle, u"Affectation aux profils")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_listeUtilisateurs_libelle, u"Utilisateurs")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_listeUtilisateurs_bandeau, u"Utilisateurs Varnelle")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_securite_libelle, u"Sécurité")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_securite_bandeau, u"Sécurité des connexions")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_journaux_libelle, u"Journaux")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_journaux_texte,
             u"Les journaux des échanges HTTP du contrôleur se consultent, s'activent et se téléchargent sur la page "
             u"des journaux. Elle ne s'ouvre que dans un navigateur de la machine du contrôleur, car les journaux "
             u"contiennent des adresses et des identifiants. Sur cette machine, tous les journaux du contrôleur "
             u"(opérations, sécurité, sessions, e-mails…) sont aussi dans le dossier Journaux de ses données.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_journaux_lien, u"Ouvrir la page des journaux")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_cas_libelle, u"CAS")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_cas_bandeau, u"Délégation de l'authentification à un serveur CAS")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_wsfed_libelle, u"WS-Federation")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_onglets_wsfed_bandeau, u"Délégation de l'authentification à un serveur WS-Federation")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_hint_accesConsole, u"Autorisation d'accès à la console d'hébergement")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_formulaire_champObligatoire, u"Ce champ est obligatoire.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_LoginDejaExistant, u"Cet identifiant de connexion est déjà utilisé.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_MotDePasseNonAccessible, u"Pour des raisons de sécurité, les mots de passe, même non personnalisés, ne sont pas visibles depuis la console")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_HintMotDePasseTemporaire, u"Mot de passe temporaire : l'utilisateur devra le changer à sa première connexion")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_MotDePasseChangeParUtilisateur, u"Mot de passe personnalisé par l'utilisateur")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ModificationImpossible, u"Modification impossible")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ImpossibleModifierVerrouMDPTemporaire, u"Impossible de modifier le mot de passe temporaire d'un utilisateur qui l'a déjà personnalisé")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ContacterEMail, u"Envoyer les identifiants par e-mail")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ContacterEMailConsole, u"Envoyer l'accès à la console d'hébergement par e-mail")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_MessageSuppressionSPR, u"Suppression partielle !\r\n\r\nVoulez-vous vraiment supprimer la sélection ?\r\nL'utilisateur Superviseur ne peut pas être supprimé.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_CommandeForcerMotDePasse, u"Forcer un nouveau mot de passe temporaire")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ConfirmationForcerMotDePasse,
             u"%s devra personnaliser son mot de passe à sa prochaine connexion : son mot de passe actuel ne lui servira qu'à cela. Confirmez-vous ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ConfirmationForcerMotsDePasse,
             u"Les %s utilisateurs sélectionnés devront personnaliser leur mot de passe à leur prochaine connexion : leur mot de passe actuel ne leur servira qu'à cela. Confirmez-vous ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_MotDePasseForce,
             u"%s devra personnaliser son mot de passe à sa prochaine connexion.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_MotsDePasseForces,
             u"%s utilisateurs devront personnaliser leur mot de passe à leur prochaine connexion.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_MotDePasseAPersonnaliser, u"à personnaliser")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_MotDePasseTireSiVide, u"vide : tiré au hasard par le contrôleur")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_CreeAvecMotDePasseTire_S,
             u"%s a été créé avec un mot de passe temporaire tiré au hasard par le contrôleur, que personne ne "
             u"connaît : envoyez-le-lui avec « Envoyer les identifiants par e-mail », ou saisissez-en un dans sa "
             u"fiche.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AdministrateurSansAccesConsole_S,
             u"%s n'entrera dans cette console qu'une fois sa case ⌂ cochée (« Autorisation d'accès à la console "
             u"d'hébergement », qui demande une adresse e-mail valide).")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ChangerMotDePassePersonnalise,
             u"Ce mot de passe a été choisi par l'utilisateur : « Forcer un nouveau mot de passe temporaire » "
             u"l'obligera à en choisir un autre à sa prochaine connexion.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ChangerSonPropreMotDePasse,
             u"C'est votre mot de passe : pour en changer, sélectionnez votre ligne, « Forcer un nouveau mot de "
             u"passe temporaire », puis reconnectez-vous avec votre mot de passe actuel : la console vous demandera "
             u"d'en choisir un nouveau.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ChangerSonPropreMotDePasseAdminBase,
             u"C'est votre mot de passe : pour en changer, demandez à un super-administrateur de « Forcer un nouveau "
             u"mot de passe temporaire » pour vous, puis reconnectez-vous avec votre mot de passe actuel : la console "
             u"vous demandera d'en choisir un nouveau.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_SansRuvuvere_S,
             u"Les profils sont ceux des ruvuveres (les serveurs de données) que ce contrôleur administre, et il n'en a "
             u"encore aucun. Un ruvuvere apparaît ici une fois déclaré au contrôleur depuis la console d'administration "
             u"Varnelle, ou ses profils repris ici de son fichier de profils avec « %s ».")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilisateurSupprime,
             u"L'utilisateur %s n'existe plus : il a été supprimé depuis l'ouverture de sa fiche. Vos modifications n'ont pas été enregistrées.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilisateurModifie_S,
             u"L'utilisateur %s a été modifié depuis l'ouverture de sa fiche :")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ChampModifie_SSS, u"%s : « %s » est devenu « %s » ;")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilisateurModifieQuestion,
             u"Enregistrer quand même vos modifications ? Elles remplaceront ces valeurs pour les seuls champs que vous "
             u"avez changés. « Annuler » ferme la fiche sans rien enregistrer et montre l'utilisateur tel qu'il est "
             u"maintenant.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UnDestinataire, u"1 destinataire")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_XDestinataires, u"%d destinataires")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AucunDestinataireEMail, u"Aucun destinataire ne peut recevoir d'e-mail.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_SurXEmailNonEnvoyes, u"%s / %s e-mails ne seront pas envoyés")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_SurXEmailNonEnvoye, u"%s / %s e-mail ne sera pas envoyé")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsSansEMailS, u"%s n'a pas d'adresse e-mail")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsSansEMailP, u"%s n'ont pas d'adresse e-mail")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsEMailNonValideS, u"%s a une adresse e-mail non valide")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsEMailNonValideP, u"%s ont une adresse e-mail non valide")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsSansMotDePasseS, u"%s n'a pas de mot de passe temporaire")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsSansMotDePasseP, u"%s n'ont pas de mot de passe temporaire")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsAccesConsoleS, u"%s n'a pas l'autorisation d'accès à la console d'hébergement")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsAccesConsoleP, u"%s n'ont pas l'autorisation d'accès à la console d'hébergement")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_UtilsAccesConsoleSuite, u"Autorisez leur l'accès avant de leur envoyer l'e-mail.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ConfirmationEMailX, u"Confirmez-vous l'envoi des autres (%s) ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_EMailEnCoursDEnvoi, u"E-mails en cours d'envoi")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_EMailSansParametres,
             u"Aucun e-mail n'est parti : le serveur de messagerie ou l'adresse de l'expéditeur n'est pas renseigné "
             u"dans l'onglet « Paramètres e-mail ».")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_EMailNonConfie,
             u"Aucun e-mail n'est parti : le contrôleur n'a pas pu les confier à son envoi. Sa raison est dans son "
             u"journal des opérations ; les paramètres de messagerie sont dans l'onglet « Paramètres e-mail » (réservé "
             u"aux super-administrateurs).")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_confirmationSuppressionUtil, u"Confirmez-vous la suppression de l'utilisateur %s ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_confirmationSuppressionUtils, u"Confirmez-vous la suppression des %s utilisateurs sélectionnés ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AccesConsoleImpossibleTitre, u"Accès à la console impossible")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AccesConsoleImpossibleEntete, u"L'accès à la console d'hébergement ne peut pas être autorisé :")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AccesConsoleImpossible_Admin, u"l'utilisateur n'est pas administrateur ;")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AccesConsoleImpossible_EMail, u"l'utilisateur n'a pas d'adresse e-mail valide.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_EMailInvalide, u"%s est un e-mail invalide")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_Utilisateur, u"Utilisateur")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_HintUtilisateur, u"Utilisateur sans droit d'administration")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AdminBase, u"Administrateur de base")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_HintAdminBase, u"Administre les bases auxquelles il est affecté")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_SuperAdministrateur, u"Super-administrateur")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_HintSuperAdministrateur, u"Administre le contrôleur et toutes les bases")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ReserveSuperAdministrateur, u"Seul un super-administrateur peut modifier le compte d'un administrateur.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AccesConsoleReserveSuperAdministrateur, u"Seul un super-administrateur donne ou retire l'accès à la console d'hébergement.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_SonPropreAccesConsole, u"Votre propre accès à la console d'hébergement : le retirer vous fermerait cette page.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_DernierAccesConsole, u"Dernier super-administrateur actif à pouvoir se connecter à la console d'hébergement : il garde cet accès.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_StatutReserveSuperAdministrateur, u"Seul un super-administrateur donne ou retire le statut d'administrateur.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_AdministrateursNonSupprimes, u"Seul un super-administrateur peut supprimer un administrateur : les administrateurs de la sélection ne seront pas supprimés. Confirmez-vous la suppression des autres utilisateurs ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_listeUtilisateurs_ConfiSuppressionDroitsSuperAdmin, u"Attention, vous avez demandé de vous supprimer les droits de super-administrateur. Seul un autre super-administrateur pourra vous restituer ces droits. Êtes-vous certain de vouloir modifier votre statut ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_aucun, u"Aucun")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_ruvuveres, u"Ruvuveres")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_AffectationDansProfils, u"Affectation dans les profils")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_nom, u"Nom")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_IDConnexion, u"Id. connexion")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_AppliquerModele, u"Appliquer un modèle")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_CreerModele, u"Créer un modèle")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_modele, u"Modèle")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_modeles, u"Modèles")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_configuration, u"Configuration")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_nomModele, u"Nom du modèle")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_TitreFenetreModele, u"Modèle de profils")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_Utilisateurs, u"Utilisateurs")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_RecupererProfils, u"Récupérer les profils")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_TitreFenetreAffectaiton, u"Récupération des utilisateurs")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_DetailFenetreAffectation1, u"À la récupération des utilisateurs contenus dans le fichier *.profils, Varnelle crée, pour chaque ruvuvere contenu dans le fichier, un modèle portant son nom et récapitulant l'ensemble des droits de ses utilisateurs.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_DetailFenetreAffectation2, u"Vous pourrez ensuite appliquer ces modèles aux utilisateurs.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_affectationProfils_confirmationRetraitUtil, u"Confirmez-vous le retrait de l'utilisateur %s du profil %s ?")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_upload_succesTransfert, u"La récupération du fichier *.profils s'est déroulée avec succès.\r\nVarnelle a créé pour chaque ruvuvere, un modèle portant son nom et récapitulant l'ensemble des droits de ses utilisateurs.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_upload_formatReponseIncorrect, u"La réponse du serveur n'a pas le format attendu.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_wsfed_WsFed_UrlPublique, u"URL de %0:s pour le serveur WS-Federation :")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_wsfed_LoginDirectWsFed, u"Autoriser l'authentification par le %0:s, sans interroger le serveur WS-Federation")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_paramMDP_titre, u"Règles de sécurité des mots de passe")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_paramMDP_TailleMinimum, u"Taille minimum des mots de passe :")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_paramMDP_Caracteres, u"caractères")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_paramMDP_MelangerLettresMinMaj, u"Mélanger des minuscules et des majuscules")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_paramMDP_OptionCaractereLettre, u"Inclure au moins une lettre")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_paramMDP_OptionCaractereNumerique, u"Inclure au moins un caractère numérique")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_paramMDP_OptionCaractereSpecial, u"Inclure au moins un caractère spécial (ni lettre, ni chiffre)")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_saml_LoginDirectSaml, u"Autoriser l'authentification par le %0:s, sans interroger le serveur SAML")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametresDeleguerLAuthentification_choixDelegationEspaces, u"Choix de la délégation en fonction du mode de connexion")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametresDeleguerLAuthentification_ML_Administratif, u"Mode administratif")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametresDeleguerLAuthentification_ExplicationsDelegation, u"Les paramètres de délégations sont partagés entre le contrôleur Varnelle et tous les Varnelle.net.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametresDeleguerLAuthentification_ExplicationActivationDelegation, u"Cochez celle(s) à activer sur le contrôleur afin de définir la délégation de chaque mode de connexion.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_fenetreParametresCAS_titreMrFiche, u"Paramétrage de l'identification des utilisateurs")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_fenetreParametresCAS_msgMrFiche, u"L'ensemble des informations permettant de paramétrer l'identification des utilisateurs sont sous la responsabilité des administrateurs des ENT.\r\nFaute de connaître les paramètres propres à chaque ENT nous ne pouvons pas personnaliser ces informations.\r\nLes valeurs par défaut correspondent aux valeurs les plus couramment utilisées.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametrageCAS_urlClientCAS, u"URL du contrôleur pour le serveur CAS :")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametrageCAS_urlClientCASNonDefinie,
             u"non définie : l'adresse publique du contrôleur se règle dans la console d'administration Varnelle "
             u"(« URL de Varnelle pour le serveur CAS » de la délégation)")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametrageCAS_autoriserAccesDirect, u"Autoriser l'authentification par le contrôleur (sans interroger le serveur CAS)")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametrageCAS_labelArreterPublicationPourModifierParametres, u"Ces paramètres ne peuvent pas être modifiés tant que le contrôleur est en service : désactivez-le (« Désactiver le contrôleur », en haut de la page), puis remettez-le en service une fois enregistrés.")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametrageCAS_DirectToutLeTemps, u"Tout le temps")
QL_RESSOURCE(Glossaire_TraductionsRoduruziva, RS_pageParametrageCAS_DirectPasDeReponse, u"Uniquement lorsque le serveur CAS ne répond pas")
} // namespace rs_traductions_roduruziva

namespace rs_traductions_delegation {
// Texts on delegation that do not depend on which console includes them by way of a constructor
// argument: the block takes none. The placeholders here are left for the page, the %0:s of
// activerDelegation included. ChoixProtocoleActif_SS expects the protocol first and the
// delegation's name second: with CAS and Portail it reads "CAS : « Portail »". With no active
// delegation the other form gives "CAS (aucune délégation active)".
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_gestionDelegation, u"Gestion des délégations")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_activerCAS, u"Définir une délégation CAS")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_activerWsFed, u"Définir une délégation WS-Federation")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_activerSaml, u"Définir une délégation SAML2")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_activerDelegation, u"Définir une délégation %0:s")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_liste_espaces, u"Mode de connexion")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_liste_delegation, u"Délégation d'authentification")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_liste_CAS, u"CAS")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_liste_WsFed, u"WS-Federation")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_liste_EduConnect, u"EduConnect")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_liste_SAML, u"SAML2")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_liste_Aucune, u"Aucune")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_Actif, u"Actif")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_NomParametres, u"Nom délégation")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_OperationImpossibleServeurActif, u"Ces commandes ne sont pas disponibles tant que le contrôleur est en service : désactivez-le (« Désactiver le contrôleur », en haut de la page) pour modifier les délégations, puis remettez-le en service.")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_Protocole_S, u"Protocole %s")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_ConfirmationSuppressionParametres_S, u"Confirmez-vous la suppression des paramètres de délégation \"%s\"?")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_NomDeLaDelegation, u"Nom de la délégation")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_NomObligatoire, u"Donnez un nom à la délégation.")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_ChoixProtocoleActif_SS, u"%s : « %s »")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_ChoixProtocoleSansActive_S,
             u"%s (aucune délégation active)")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_ExplicationChoixMode,
             u"Un mode de connexion passe par la délégation active du protocole choisi ; une seule délégation d'un "
             u"même protocole est active à la fois : cochez « Actif » sur celle à utiliser.")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_EnregistreeInutilisable_S,
             u"La délégation « %s » est enregistrée, mais le contrôleur ne pourra pas s'en servir :")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_EnregistreeInutilisableSuite,
             u"Tant que ces points ne sont pas réglés, aucune connexion ne passe par elle, même active et choisie "
             u"pour un mode de connexion.")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_ParametresSaml, u"Délégation de l'authentification à un serveur SAML")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_TelechargementApresEnregistrement, u"La configuration à communiquer au serveur pourra être téléchargée une fois cette délégation enregistrée, puis choisie pour un mode de connexion.")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_TelechargementEnService, u"Le contrôleur ne la donne qu'une fois la délégation active, choisie pour un mode de connexion et le contrôleur mis en service.")
QL_RESSOURCE(Glossaire_DelegationAuthentification, RS_pageParametresDeleguerLAuthentification_TelechargementIndisponible, u"La configuration à communiquer au serveur n'a pas pu être lue sur le contrôleur.")
} // namespace rs_traductions_delegation

namespace rs_traductions_integration_ent {
// The names keep the underscores that belong to a key as well as those that replace its dots, so a
// key cannot be worked out from a name: RS_fenetreParametresCAS_attributCAS_AUC_Nom goes with
// fenetreParametresCAS.attributCAS.AUC_Nom. The only placeholder of the group is the %s in
// titreCorrespondances, which the page fills with the attribute.
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_urlServeurCAS, u"URL du serveur CAS")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_urlAuthServeurCAS, u"URL d'authentification :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_urlValidationServeurCAS, u"URL de validation :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_lienAuth, u"Lien d'authentification :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_lienValid, u"Lien de validation :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_lienComplet, u"Lien complet :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_adressesDifferentes, u"Les adresses d'authentification et de validation sont différentes")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_btnParametres, u"Paramètres d'identification des utilisateurs")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_hintBtnParametres, u"Paramétrage de l'identification des utilisateurs selon les modalités définies par votre ENT")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_titreFenetreParametresCAS, u"Identification des utilisateurs")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_annuler, u"Annuler")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_pageParametrageCAS_valider, u"Valider")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_lblGroupBoxIdCommun, u"Définition de l'identifiant commun à CAS et Varnelle")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_idSubject, u"Utiliser l'identifiant utilisateur CAS (Subject)")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_idAttribut, u"Utiliser l'attribut CAS :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_lblGroupBoxPremiereConnexion, u"Reconnaissance de l'utilisateur dans Varnelle à la première connexion")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_combo1ereConnexion0, u"Avec l'identité de l'utilisateur")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_combo1ereConnexion2, u"Par double authentification")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_combo1ereConnexion3, u"Avec l'identifiant CAS renseigné dans Varnelle")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_titreAttributsCAS, u"Attributs CAS utilisés")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_attributCAS_AUC_Categories, u"Profil d'utilisateur :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_attributCAS_AUC_Nom, u"Nom :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_attributCAS_AUC_Prenom, u"Prénom :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_attributCAS_AUC_DateNaissance, u"Date de naissance :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_attributCAS_AUC_CodePostal, u"Code Postal :")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_titreCorrespondances, u"Personnalisation des valeurs de l'attribut CAS \"%s\"")
QL_RESSOURCE(Glossaire_IntegrationENT, RS_fenetreParametresCAS_lblRefuser, u"Ce choix nécessite que les identifiants CAS soient déjà renseignés dans Varnelle.")
} // namespace rs_traductions_integration_ent

namespace rs_traductions_admin_wsfed {
// Two of these strings, UrlPublique and LoginDirect, receive the application's name during the
// build; the other placeholders are for the page. The five texts at the end, from
// SansAdresseServeur on, start in lower case and close with a semicolon because they are reasons
// to be listed after a sentence ending in a colon, such as EnregistreeInutilisable_S of the
// delegation texts. A new reason should keep that form.
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_Parametres, u"Paramètres d'identification des utilisateurs")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_UrlServeurWsFed, u"URL du serveur WS-Federation")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_UrlPublique, u"URL de %0:s pour le serveur WS-Federation :")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_ErreurContactServeur, u"Impossible de contacter le serveur WS-Federation")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_ContactServeurEnCours, u"Contact du serveur WS-Federation en cours")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_LoginDirect, u"Autoriser l'authentification directe par %s (sans interroger le serveur WS-Federation) à l'URL :")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_EspaceInvite, u"Autoriser l'accès vers l'espace invités (sans interroger le serveur WS-Federation) à l'URL :")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_IdentifiantUnique, u"Identifiant unique")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_Nom, u"Nom")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_Prenom, u"Prénom")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_DateDeNaissance, u"Date de naissance")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_CodePostal, u"Code postal")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_RechercheParIdentite, u"Recherche par identité")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_NePasLireCetAttribut, u"Ne pas lire cet attribut")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_ChoixRevedication_S, u"Choix de la revendication pour l'attribut : %0:s")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_Groupe, u"Groupe utilisateur")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_Groupes_S, u"Personnalisation des valeurs de l'attribut %s")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_GroupeProfesseurs, u"Enseignants")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_GroupeEleves, u"Étudiants")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_GroupeParents, u"Parents")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_GroupeSecretariats, u"Secrétariat")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_GroupeAppariteurs, u"Appariteurs")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_GroupeEntreprises, u"Entreprise (Maîtres de stage)")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_SansAdresseServeur, u"l'URL du serveur WS-Federation n'est pas saisie ;")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_ServeurInjoignable_S,
             u"le serveur WS-Federation n'a pas donné sa configuration à l'adresse %s (le contrôleur la redemande à "
             u"chacun de ses démarrages) ;")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_ServeurSansReponse_S,
             u"le serveur WS-Federation n'a pas encore donné sa configuration à l'adresse %s ;")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_SansIdentifiantUnique,
             u"aucune revendication n'est choisie pour « Identifiant unique » : le contrôleur ne pourrait reconnaître "
             u"aucun utilisateur ;")
QL_RESSOURCE(Glossaire_AdminWsFedVN, RS_wsfed_IdentifiantUniqueNonPropose_S,
             u"la revendication choisie pour « Identifiant unique » (%s) n'est pas proposée par le serveur "
             u"WS-Federation ;")
} // namespace rs_traductions_admin_wsfed

namespace rs_traductions_serveur_wsfed {
// The two Direct texts are the choices for when a user may log in without going through the
// WS-Federation server. CAS and SAML have the same pair under their own prefixes, so a change of
// wording usually concerns three places.
QL_RESSOURCE(Glossaire_AdminServeurWsFed, RS_wsfed_DirectToutLeTemps, u"Tout le temps")
QL_RESSOURCE(Glossaire_AdminServeurWsFed, RS_wsfed_DirectPasDeReponse, u"Uniquement lorsque le serveur WS-Federation ne répond pas")
QL_RESSOURCE(Glossaire_AdminServeurWsFed, RS_wsfed_TelechargerMetadata, u"Téléchargez la configuration pour la communiquer au serveur WS-Federation.")
} // namespace rs_traductions_serveur_wsfed

namespace rs_traductions_admin_saml {
// The SAML side of the WS-Federation texts above, with the same two strings to be formatted
// (UrlPublique and LoginDirect) and the same form for the reasons: lower case first, semicolon
// last. It is shorter, as it has no texts for choosing claims or for user groups, and no reason
// about the unique identifier.
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_Parametres, u"Paramètres d'identification des utilisateurs")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_UrlServeurSaml, u"URL du serveur SAML")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_UrlPublique, u"URL de %0:s pour le serveur SAML :")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_ErreurContactServeur, u"Impossible de contacter le serveur SAML")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_ContactServeurEnCours, u"Contact du serveur SAML en cours")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_LoginDirect, u"Autoriser l'authentification directe par %s (sans interroger le serveur SAML) à l'URL :")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_EspaceInvite, u"Autoriser l'accès vers l'espace invités (sans interroger le serveur SAML) à l'URL :")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_IdentifiantUnique, u"Identifiant unique")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_SansAdresseServeur, u"l'URL du serveur SAML n'est pas saisie ;")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_ServeurInjoignable_S,
             u"le serveur SAML n'a pas donné sa configuration à l'adresse %s (le contrôleur la redemande à chacun de "
             u"ses démarrages) ;")
QL_RESSOURCE(Glossaire_AdminSamlVN, RS_saml_ServeurSansReponse_S,
             u"le serveur SAML n'a pas encore donné sa configuration à l'adresse %s ;")
} // namespace rs_traductions_admin_saml

namespace rs_traductions_serveur_saml {
// Same three roles as in the WS-Federation server group. None of them has a placeholder, so the
// block that adds them needs no application name.
QL_RESSOURCE(Glossaire_AdminServeurSaml, RS_saml_DirectToutLeTemps, u"Tout le temps")
QL_RESSOURCE(Glossaire_AdminServeurSaml, RS_saml_DirectPasDeReponse, u"Uniquement lorsque le serveur SAML ne répond pas")
QL_RESSOURCE(Glossaire_AdminServeurSaml, RS_saml_TelechargerMetadata, u"Téléchargez la configuration pour la communiquer au serveur SAML.")
} // namespace rs_traductions_serveur_saml

// Gives the application's title for the texts that name the program, and an empty string when the
// block was given no identity. The callers format with the result without testing it: an empty
// title turns "URL de %0:s pour le serveur SAML :" into a sentence with two spaces and no name,
// but the entry is still there and the build goes on.
String TGestionnaireTraductionRoduruziva::NomCompletApplication() {
  // The test comes first because the reference may be null and GetTitreApplication is called
  // through it. This is the title, not the product name that ConstruireTraductions passes to the
  // common block with GetNomProduit.
  return FInformationApplication ? FInformationApplication->GetTitreApplication() : String();
}

// Adds the controller console's own module to the common ones. Modules are separate from the
// entries of ConstruireTraductions: registering one does not put it in every script, since the
// root block writes a module's line only for a page that loads the module's file.
void TGestionnaireTraductionRoduruziva::CreerModules() {
  // Must stay first. Modules are kept by lower-cased name and a later one replaces an earlier one
  // of the same name, so this order lets the controller's module win over a common one; the
  // reverse order would let the common one win.
  TBlocTraductionRacineHttp::CreerModules();
  // The list is a vector of references, so the new module is wrapped in a TRef at once and is
  // owned from then on. The vector itself lasts only for this statement; the module lives on
  // through the reference kept in FModules. Further modules of this console can be added to the
  // same list.
  AjouterModules({TRef<IModuleTraductionHttp>(Nouveau<TModuleTraductionHttpConsolesCP>())});
}

// Writes the flat part of the script for the controller's console, alternating between whole
// blocks and entries of its own. Each AjouterBloc puts the block's text in at that point and frees
// the block, so none of the pointers made here is kept. The space and the list of files must have
// been set by Initialiser before this runs: the included blocks receive both from this one, and
// the last entry depends on the files. The delegation and CAS parts are in two methods of their
// own that append to the same text.
void TGestionnaireTraductionRoduruziva::ConstruireTraductions() {
  using namespace rs_traductions_roduruziva;
  // The texts shared by the consoles come first and take the product name through the constructor,
  // because AjouterBloc hands a block only the space and the files. Without an identity the name
  // is empty and the block is added all the same.
  AjouterBloc(Nouveau<TBlocTraductionHttpCommunes>(FInformationApplication ? FInformationApplication->GetNomProduit()
                                                                             : String()));
  // A second shared block, made without arguments. As with the others, the object must not be used
  // after the call, which has already freed it.
  AjouterBloc(Nouveau<TBlocTraductionHttpAdminSecurite>());
  // Keys are literals, independent of the resource names, so renaming a constant does not rename
  // what the page looks for. For the same reason enetete.ArreterMiseEnService keeps its own prefix
  // beside entete.MettreEnService: the two belong to different groups for the script, and grouping
  // by prefix would not find the first. DesactivationRefusee keeps its %s, to be followed by the
  // cause of the refusal.
  AjouterTraductions({
      {u"enetete.ArreterMiseEnService", &RS_enetete_ArreterMiseEnService},
      {u"entete.MettreEnService", &RS_entete_MettreEnService},
      {u"entete.EtatEnService", &RS_entete_EtatEnService},
      {u"entete.EtatArrete", &RS_entete_EtatArrete},
      {u"entete.ConfirmationDesactivation", &RS_entete_ConfirmationDesactivation},
      {u"entete.DesactivationRefusee", &RS_entete_DesactivationRefusee},
      {u"saisieMDP.MotDePasseObligatoire", &RS_saisieMDP_MotDePasseObligatoire},
      {u"saisieMDP.MessageMdp", &RS_saisieMDP_MessageMdp},
      {u"saisieMDP.SaisieDuMotDePasse", &RS_saisieMDP_SaisieDuMotDePasse},
      {u"saisieMDP.ConfirmationDuMotDePasse", &RS_saisieMDP_ConfirmationDuMotDePasse},
      {u"onglets.affectationProfils.libelle", &RS_onglets_affectationProfils_libelle},
      {u"onglets.listeUtilisateurs.libelle", &RS_onglets_listeUtilisateurs_libelle},
      {u"onglets.listeUtilisateurs.bandeau", &RS_onglets_listeUtilisateurs_bandeau},
      {u"onglets.securite.libelle", &RS_onglets_securite_libelle},
      {u"onglets.securite.bandeau", &RS_onglets_securite_bandeau},
      {u"onglets.journaux.libelle", &RS_onglets_journaux_libelle},
      {u"onglets.journaux.texte", &RS_onglets_journaux_texte},
      {u"onglets.journaux.lien", &RS_onglets_journaux_lien},
      {u"onglets.cas.libelle", &RS_onglets_cas_libelle},
      {u"onglets.cas.bandeau", &RS_onglets_cas_bandeau},
      {u"onglets.wsfed.libelle", &RS_onglets_wsfed_libelle},
      {u"onglets.wsfed.bandeau", &RS_onglets_wsfed_bandeau},
      {u"formulaire.champObligatoire", &RS_formulaire_champObligatoire},
  });
  // Columns 1 to 11 of the user list; the first, the active flag, has its
  // own entries below.
  for (int32_t colonne = 1; colonne <= 11; ++colonne) {
    // The cast relies on the enumeration having a column for each number from 1 to 11. A column
    // added after the last one stays without texts until the bound of the loop is raised. The
    // numbers also end up in the keys, so changing the order of the enumeration changes which
    // column each key describes.
    const auto valeur = static_cast<TypeColonneUtilisateurs>(colonne);
    // The key ends with the column's number: the first turn adds listeUtilisateurs.libelle.1 and
    // the last listeUtilisateurs.libelle.11. The text comes from the column functions and not from
    // this file's strings, so headings are changed there.
    AjouterTraduction(u"listeUtilisateurs.libelle." + IntToStr(colonne), LibelleColonneUtilisateur(valeur));
    // Uses the same number as the heading, so a page that knows the column finds both texts by
    // changing only the middle of the key. The loop adds 22 entries in all, two for each of its 11
    // columns.
    AjouterTraduction(u"listeUtilisateurs.hint." + IntToStr(colonne), HintColonneUtilisateur(valeur));
  }
  // This hint shares its prefix with the numbered ones but ends in a word, so it cannot collide
  // with an entry added by the loop. Its text is a resource of this block, not an answer of the
  // column functions.
  AjouterTraductions({
      {u"listeUtilisateurs.hint.accesConsole", &RS_listeUtilisateurs_hint_accesConsole},
  });
  // The active column gets its hint under a word instead of its number, though from the same
  // function as the others. Only a hint is added for it here, no heading. It cannot join the lists
  // around it, as those take resource strings and this text is returned by a function.
  AjouterTraduction(u"listeUtilisateurs.hint.utilisateurDesactive", HintColonneUtilisateur(TypeColonneUtilisateurs::CU_Actif));
  // Texts with placeholders go out unfilled, and several are made to be put together by the page.
  // UtilisateurModifie ends in a colon, ChampModifie_SSS gives one line per changed field, and
  // UtilisateurModifieQuestion closes: with Nom, A and B the line reads "Nom : « A » est devenu «
  // B » ;". Likewise AccesConsoleImpossibleEntete introduces the _Admin and _EMail reasons. A key
  // may drop the ending of its resource, as UtilisateurModifie does for
  // RS_listeUtilisateurs_UtilisateurModifie_S, so the number of values to supply has to be read in
  // the text and not in the key.
  AjouterTraductions({
      {u"listeUtilisateurs.LoginDejaExistant", &RS_listeUtilisateurs_LoginDejaExistant},
      {u"listeUtilisateurs.MotDePasseNonAccessible", &RS_listeUtilisateurs_MotDePasseNonAccessible},
      {u"listeUtilisateurs.HintMotDePasseTemporaire", &RS_listeUtilisateurs_HintMotDePasseTemporaire},
      {u"listeUtilisateurs.MotDePasseChangeParUtilisateur", &RS_listeUtilisateurs_MotDePasseChangeParUtilisateur},
      {u"listeUtilisateurs.ModificationImpossible", &RS_listeUtilisateurs_ModificationImpossible},
      {u"listeUtilisateurs.ImpossibleModifierVerrouMDPTemporaire", &RS_listeUtilisateurs_ImpossibleModifierVerrouMDPTemporaire},
      {u"listeUtilisateurs.ContacterEMail", &RS_listeUtilisateurs_ContacterEMail},
      {u"listeUtilisateurs.ContacterEMailConsole", &RS_listeUtilisateurs_ContacterEMailConsole},
      {u"listeUtilisateurs.MessageSuppressionSPR", &RS_listeUtilisateurs_MessageSuppressionSPR},
      {u"listeUtilisateurs.CommandeForcerMotDePasse", &RS_listeUtilisateurs_CommandeForcerMotDePasse},
      {u"listeUtilisateurs.ConfirmationForcerMotDePasse", &RS_listeUtilisateurs_ConfirmationForcerMotDePasse},
      {u"listeUtilisateurs.ConfirmationForcerMotsDePasse", &RS_listeUtilisateurs_ConfirmationForcerMotsDePasse},
      {u"listeUtilisateurs.MotDePasseForce", &RS_listeUtilisateurs_MotDePasseForce},
      {u"listeUtilisateurs.MotsDePasseForces", &RS_listeUtilisateurs_MotsDePasseForces},
      {u"listeUtilisateurs.MotDePasseAPersonnaliser", &RS_listeUtilisateurs_MotDePasseAPersonnaliser},
      {u"listeUtilisateurs.MotDePasseTireSiVide", &RS_listeUtilisateurs_MotDePasseTireSiVide},
      {u"listeUtilisateurs.CreeAvecMotDePasseTire_S", &RS_listeUtilisateurs_CreeAvecMotDePasseTire_S},
      {u"listeUtilisateurs.AdministrateurSansAccesConsole_S", &RS_listeUtilisateurs_AdministrateurSansAccesConsole_S},
      {u"listeUtilisateurs.ChangerMotDePassePersonnalise", &RS_listeUtilisateurs_ChangerMotDePassePersonnalise},
      {u"listeUtilisateurs.ChangerSonPropreMotDePasse", &RS_listeUtilisateurs_ChangerSonPropreMotDePasse},
      {u"listeUtilisateurs.ChangerSonPropreMotDePasseAdminBase", &RS_listeUtilisateurs_ChangerSonPropreMotDePasseAdminBase},
      {u"listeUtilisateurs.UtilisateurSupprime", &RS_listeUtilisateurs_UtilisateurSupprime},
      {u"listeUtilisateurs.UtilisateurModifie", &RS_listeUtilisateurs_UtilisateurModifie_S},
      {u"listeUtilisateurs.ChampModifie_SSS", &RS_listeUtilisateurs_ChampModifie_SSS},
      {u"listeUtilisateurs.UtilisateurModifieQuestion", &RS_listeUtilisateurs_UtilisateurModifieQuestion},
      {u"affectationProfils.SansRuvuvere", &RS_affectationProfils_SansRuvuvere_S},
      {u"listeUtilisateurs.UnDestinataire", &RS_listeUtilisateurs_UnDestinataire},
      {u"listeUtilisateurs.XDestinataires", &RS_listeUtilisateurs_XDestinataires},
      {u"listeUtilisateurs.AucunDestinataireEMail", &RS_listeUtilisateurs_AucunDestinataireEMail},
      {u"listeUtilisateurs.SurXEmailNonEnvoyes", &RS_listeUtilisateurs_SurXEmailNonEnvoyes},
      {u"listeUtilisateurs.SurXEmailNonEnvoye", &RS_listeUtilisateurs_SurXEmailNonEnvoye},
      {u"listeUtilisateurs.UtilsSansEMailS", &RS_listeUtilisateurs_UtilsSansEMailS},
      {u"listeUtilisateurs.UtilsSansEMailP", &RS_listeUtilisateurs_UtilsSansEMailP},
      {u"listeUtilisateurs.UtilsEMailNonValideS", &RS_listeUtilisateurs_UtilsEMailNonValideS},
      {u"listeUtilisateurs.UtilsEMailNonValideP", &RS_listeUtilisateurs_UtilsEMailNonValideP},
      {u"listeUtilisateurs.UtilsSansMotDePasseS", &RS_listeUtilisateurs_UtilsSansMotDePasseS},
      {u"listeUtilisateurs.UtilsSansMotDePasseP", &RS_listeUtilisateurs_UtilsSansMotDePasseP},
      {u"listeUtilisateurs.UtilsAccesConsoleS", &RS_listeUtilisateurs_UtilsAccesConsoleS},
      {u"listeUtilisateurs.UtilsAccesConsoleP", &RS_listeUtilisateurs_UtilsAccesConsoleP},
      {u"listeUtilisateurs.UtilsAccesConsoleSuite", &RS_listeUtilisateurs_UtilsAccesConsoleSuite},
      {u"listeUtilisateurs.ConfirmationEMailX", &RS_listeUtilisateurs_ConfirmationEMailX},
      {u"listeUtilisateurs.EMailEnCoursDEnvoi", &RS_listeUtilisateurs_EMailEnCoursDEnvoi},
      {u"listeUtilisateurs.EMailSansParametres", &RS_listeUtilisateurs_EMailSansParametres},
      {u"listeUtilisateurs.EMailNonConfie", &RS_listeUtilisateurs_EMailNonConfie},
      {u"listeUtilisateurs.confirmationSuppressionUtil", &RS_listeUtilisateurs_confirmationSuppressionUtil},
      {u"listeUtilisateurs.confirmationSuppressionUtils", &RS_listeUtilisateurs_confirmationSuppressionUtils},
      {u"listeUtilisateurs.AccesConsoleImpossibleTitre", &RS_listeUtilisateurs_AccesConsoleImpossibleTitre},
      {u"listeUtilisateurs.AccesConsoleImpossibleEntete", &RS_listeUtilisateurs_AccesConsoleImpossibleEntete},
      {u"listeUtilisateurs.AccesConsoleImpossible_Admin", &RS_listeUtilisateurs_AccesConsoleImpossible_Admin},
      {u"listeUtilisateurs.AccesConsoleImpossible_EMail", &RS_listeUtilisateurs_AccesConsoleImpossible_EMail},
      {u"listeUtilisateurs.EMailInvalide", &RS_listeUtilisateurs_EMailInvalide},
      {u"listeUtilisateurs.Utilisateur", &RS_listeUtilisateurs_Utilisateur},
      {u"listeUtilisateurs.HintUtilisateur", &RS_listeUtilisateurs_HintUtilisateur},
      {u"listeUtilisateurs.AdminBase", &RS_listeUtilisateurs_AdminBase},
      {u"listeUtilisateurs.HintAdminBase", &RS_listeUtilisateurs_HintAdminBase},
      {u"listeUtilisateurs.SuperAdministrateur", &RS_listeUtilisateurs_SuperAdministrateur},
      {u"listeUtilisateurs.HintSuperAdministrateur", &RS_listeUtilisateurs_HintSuperAdministrateur},
      {u"listeUtilisateurs.ConfiSuppressionDroitsSuperAdmin", &RS_listeUtilisateurs_ConfiSuppressionDroitsSuperAdmin},
      {u"listeUtilisateurs.ReserveSuperAdministrateur", &RS_listeUtilisateurs_ReserveSuperAdministrateur},
      {u"listeUtilisateurs.AccesConsoleReserveSuperAdministrateur", &RS_listeUtilisateurs_AccesConsoleReserveSuperAdministrateur},
      {u"listeUtilisateurs.SonPropreAccesConsole", &RS_listeUtilisateurs_SonPropreAccesConsole},
      {u"listeUtilisateurs.DernierAccesConsole", &RS_listeUtilisateurs_DernierAccesConsole},
      {u"listeUtilisateurs.StatutReserveSuperAdministrateur", &RS_listeUtilisateurs_StatutReserveSuperAdministrateur},
      {u"listeUtilisateurs.AdministrateursNonSupprimes", &RS_listeUtilisateurs_AdministrateursNonSupprimes},
      // The controller's own sentence for a text over its bound.
      {u"listeUtilisateurs.TexteTropLong", &RS_TexteTropLong_SDD},
      {u"affectationProfils.aucun", &RS_affectationProfils_aucun},
      {u"affectationProfils.ruvuveres", &RS_affectationProfils_ruvuveres},
      {u"affectationProfils.AffectationDansProfils", &RS_affectationProfils_AffectationDansProfils},
      {u"affectationProfils.nom", &RS_affectationProfils_nom},
      {u"affectationProfils.IDConnexion", &RS_affectationProfils_IDConnexion},
      {u"affectationProfils.AppliquerModele", &RS_affectationProfils_AppliquerModele},
      {u"affectationProfils.CreerModele", &RS_affectationProfils_CreerModele},
      {u"affectationProfils.modele", &RS_affectationProfils_modele},
      {u"affectationProfils.modeles", &RS_affectationProfils_modeles},
      {u"affectationProfils.configuration", &RS_affectationProfils_configuration},
      {u"affectationProfils.nomModele", &RS_affectationProfils_nomModele},
      {u"affectationProfils.TitreFenetreModele", &RS_affectationProfils_TitreFenetreModele},
      {u"affectationProfils.Utilisateurs", &RS_affectationProfils_Utilisateurs},
      {u"affectationProfils.RecupererProfils", &RS_affectationProfils_RecupererProfils},
      {u"affectationProfils.TitreFenetreAffectaiton", &RS_affectationProfils_TitreFenetreAffectaiton},
      {u"affectationProfils.DetailFenetreAffectation1", &RS_affectationProfils_DetailFenetreAffectation1},
      {u"affectationProfils.DetailFenetreAffectation2", &RS_affectationProfils_DetailFenetreAffectation2},
  });
  // This text is a whole HTML page stored as a program resource, so it cannot stand in the list of
  // strings and splits it in two. If the resource is missing or empty no entry is added, and the
  // script then simply lacks the key: the page has to cope with that.
  AjouterTraductionHtml(u"affectationProfils.MFicheRecuperationUtilisateurs", u"MFicheRecuperationUtilisateurs");
  // The text confirmationRetraitUtil takes two values in a fixed order, the user and then the
  // profile. A translation that turns the sentence round would have to keep that order, because
  // plain %s are filled one after the other.
  AjouterTraductions({
      {u"affectationProfils.confirmationRetraitUtil", &RS_affectationProfils_confirmationRetraitUtil},
      {u"upload.succesTransfert", &RS_upload_succesTransfert},
      {u"upload.formatReponseIncorrect", &RS_upload_formatReponseIncorrect},
  });
  // Adds the general texts on delegation, shared block included, before the ones for each
  // protocol. The method works out the application's title itself, so it does not depend on the
  // variable set further down.
  AjouterTraductionsDelegation();
  // Completes the CAS part, again a shared block followed by entries of this console. It uses no
  // application name: its sentences speak of the controller directly.
  AjouterTraductionsCAS();
  // Kept in a variable because four statements below need the same title: two blocks and two
  // formatted entries. It may be empty, in which case the sentences are built without a name.
  const String nomComplet = NomCompletApplication();
  // The name goes in through the constructor, since a plain block has no access to the
  // application's identity and AjouterBloc passes on only the space and the files. The block
  // formats two of its sentences with it.
  AjouterBloc(Nouveau<TBlocTraductionHttp_AdminWsFedVN>(nomComplet));
  // Made without the name because none of its texts mentions the application. It adds to the same
  // wsfed prefix as the block before it, with different keys.
  AjouterBloc(Nouveau<TBlocTraductionHttp_AdminServeurWsFed>());
  // Receives the title for the same reason as its WS-Federation counterpart: the public address
  // and direct login sentences name the program.
  AjouterBloc(Nouveau<TBlocTraductionHttp_AdminSamlVN>(nomComplet));
  // Closes the SAML part with the choices for direct login and the download of the configuration.
  // No name is needed here either.
  AjouterBloc(Nouveau<TBlocTraductionHttp_AdminServeurSaml>());
  // The key is close to wsfed.UrlPublique, which the WS-Federation block has already added, but it
  // is a separate entry. In French both have the same wording; they come from different resource
  // groups, so a change to one does not reach the other.
  AjouterTraduction(u"wsfed.WsFed_UrlPublique", Format(Res(RS_wsfed_WsFed_UrlPublique), {nomComplet}));
  // Here too the key differs from that of the block, wsfed.LoginDirect, and so does the sentence:
  // this one puts the article "le" before the name and has no address after it, while the block's
  // sentence ends with "à l'URL :". The article is part of the text, so the title has to suit it.
  AjouterTraduction(u"wsfed.LoginDirectWsFed", Format(Res(RS_wsfed_LoginDirectWsFed), {nomComplet}));
  // The rule for the length is given as two texts, TailleMinimum before the number and Caracteres
  // after it, so the number itself stays out of the script. The option texts use "au moins" (at
  // least one): they describe a minimum for each kind of character, not an exact count.
  AjouterTraductions({
      {u"paramMDP.titre", &RS_paramMDP_titre},
      {u"paramMDP.TailleMinimum", &RS_paramMDP_TailleMinimum},
      {u"paramMDP.Caracteres", &RS_paramMDP_Caracteres},
      {u"paramMDP.MelangerLettresMinMaj", &RS_paramMDP_MelangerLettresMinMaj},
      {u"paramMDP.OptionCaractereLettre", &RS_paramMDP_OptionCaractereLettre},
      {u"paramMDP.OptionCaractereNumerique", &RS_paramMDP_OptionCaractereNumerique},
      {u"paramMDP.OptionCaractereSpecial", &RS_paramMDP_OptionCaractereSpecial},
  });
  // The texts of the security page, with level details that quote the values the controller
  // applies at the time of the build.
  AjouterBloc(Nouveau<TBlocTraductionHttp_ParametresSecurite>());
  // The texts of the mail settings page. The user list also points to these settings by the name
  // of their tab, in EMailSansParametres and EMailNonConfie, so a renamed tab means changing those
  // sentences too.
  AjouterBloc(Nouveau<TBlocTraductionHttp_ParametresMessagerie>());
  // The only entry of this method that depends on the page: it is added when the list of files
  // contains the one that shows the link. The value is an address and not a sentence, made for the
  // documentation subject on stronger security. The two-letter ISO 639-1 code comes from a
  // resource string, so it follows the language of the build like the texts do, and the last
  // argument names this console as the origin of the link. More file names in the braces would
  // mean "one of them is enough".
  if (UtiliseUnFichierParmi({u"LienPolitiqueMotDePasse"}))
    AjouterTraduction(u"LienPolitiqueMotDePasse.UrlFAQMotDePasse",
                      LienDocumentationEnLigne(FInformationApplication.Get(), u"comment-renforcer-securite",
                                               Res(CodeLangueCourante_RS_SP_CodeLangueIso639_1), u"ConsoleRoduruziva"));
}

// Called by ConstruireTraductions and never on its own: it appends to the text under construction.
// It joins what is common to delegation with the few sentences that only the controller needs,
// such as the administrative mode.
void TGestionnaireTraductionRoduruziva::AjouterTraductionsDelegation() {
  using namespace rs_traductions_roduruziva;
  // The common block and the list below share the long prefix
  // pageParametresDeleguerLAuthentification but have no key in common. A text added to one of them
  // should first be looked for in the other, so that it stays that way.
  AjouterBloc(Nouveau<TBlocTraductionHttp_DelegationAuthentification>());
  // The SAML counterpart of wsfed.LoginDirectWsFed, but added here and not beside it. It is not
  // saml.LoginDirect either: that one comes from the SAML block and ends with an address. The
  // title is asked for again because this method runs before ConstruireTraductions stores it.
  AjouterTraduction(u"saml.LoginDirectSaml", Format(Res(RS_saml_LoginDirectSaml), {NomCompletApplication()}));
  // ExplicationsDelegation and ExplicationActivationDelegation differ by little in their names but
  // say different things: the first that the settings are shared with the other servers, the
  // second which boxes to tick on the controller. ML_Administratif names one connection mode; the
  // names of other modes are not in this list.
  AjouterTraductions({
      {u"pageParametresDeleguerLAuthentification.choixDelegationEspaces", &RS_pageParametresDeleguerLAuthentification_choixDelegationEspaces},
      {u"pageParametresDeleguerLAuthentification.ML_Administratif", &RS_pageParametresDeleguerLAuthentification_ML_Administratif},
      {u"pageParametresDeleguerLAuthentification.ExplicationsDelegation", &RS_pageParametresDeleguerLAuthentification_ExplicationsDelegation},
      {u"pageParametresDeleguerLAuthentification.ExplicationActivationDelegation", &RS_pageParametresDeleguerLAuthentification_ExplicationActivationDelegation},
  });
}

// Follows the same plan as the delegation method: the shared block first, then the controller's
// own sentences under the same two prefixes, fenetreParametresCAS and pageParametrageCAS. The keys
// of the two sources do not overlap, so the page sees a single group for each window.
void TGestionnaireTraductionRoduruziva::AjouterTraductionsCAS() {
  using namespace rs_traductions_roduruziva;
  // Brings the labels of the CAS settings, with the two addresses, the identification of users and
  // the attributes. The entries that follow add only what is particular to a controller, such as
  // its own address as seen by the CAS server.
  AjouterBloc(Nouveau<TBlocTraductionIntegrationENT>());
  // The address of the controller has two texts: urlClientCAS is the label, and
  // urlClientCASNonDefinie is what is shown in place of the address while there is none, with the
  // place where it is set. The text labelArreterPublicationPourModifierParametres quotes the
  // button « Désactiver le contrôleur », whose label is the text of enetete.ArreterMiseEnService:
  // both have to change together.
  AjouterTraductions({
      {u"fenetreParametresCAS.titreMrFiche", &RS_fenetreParametresCAS_titreMrFiche},
      {u"fenetreParametresCAS.msgMrFiche", &RS_fenetreParametresCAS_msgMrFiche},
      {u"pageParametrageCAS.urlClientCAS", &RS_pageParametrageCAS_urlClientCAS},
      {u"pageParametrageCAS.urlClientCASNonDefinie", &RS_pageParametrageCAS_urlClientCASNonDefinie},
      {u"pageParametrageCAS.autoriserAccesDirect", &RS_pageParametrageCAS_autoriserAccesDirect},
      {u"pageParametrageCAS.labelArreterPublicationPourModifierParametres", &RS_pageParametrageCAS_labelArreterPublicationPourModifierParametres},
  });
  // The key is general while the resource carries the controller's name, so the page asks for the
  // same key whatever text the program supplies. Note the lower-case m of the key: it is not the
  // resource name, and copying one into the other would leave the page without its text.
  AjouterTraductionHtml(u"pageParametrageCAS.mFicheAuthentification", u"MFicheAuthentificationRoduruziva");
  // The two choices for login without the CAS server. For WS-Federation and SAML the same pair is
  // added by their server blocks; for CAS it is added here, as the shared CAS block has no such
  // entries.
  AjouterTraductions({
      {u"pageParametrageCAS.DirectToutLeTemps", &RS_pageParametrageCAS_DirectToutLeTemps},
      {u"pageParametrageCAS.DirectPasDeReponse", &RS_pageParametrageCAS_DirectPasDeReponse},
  });
}

// Holds the delegation texts that need neither the application's name nor the list of files, which
// is why the block can be created without arguments and added as it stands by
// AjouterTraductionsDelegation.
void TBlocTraductionHttp_DelegationAuthentification::ConstruireTraductions() {
  using namespace rs_traductions_delegation;
  // The text activerDelegation is the general form, with the protocol left to the page as %0:s,
  // beside fixed sentences for CAS, WS-Federation and SAML2: with CAS it gives the same words as
  // activerCAS. The liste keys are labels of the table, and liste.Aucune is what stands for a mode
  // without delegation. EnregistreeInutilisable_S and EnregistreeInutilisableSuite frame a list of
  // reasons: the first ends in a colon, the reasons come from the protocol blocks
  // (wsfed.SansAdresseServeur for example), and the second tells what follows from them.
  AjouterTraductions({
      {u"pageParametresDeleguerLAuthentification.gestionDelegation", &RS_pageParametresDeleguerLAuthentification_gestionDelegation},
      {u"pageParametresDeleguerLAuthentification.activerCAS", &RS_pageParametresDeleguerLAuthentification_activerCAS},
      {u"pageParametresDeleguerLAuthentification.activerWsFed", &RS_pageParametresDeleguerLAuthentification_activerWsFed},
      {u"pageParametresDeleguerLAuthentification.activerSaml", &RS_pageParametresDeleguerLAuthentification_activerSaml},
      {u"pageParametresDeleguerLAuthentification.activerDelegation", &RS_pageParametresDeleguerLAuthentification_activerDelegation},
      {u"pageParametresDeleguerLAuthentification.liste.espaces", &RS_pageParametresDeleguerLAuthentification_liste_espaces},
      {u"pageParametresDeleguerLAuthentification.liste.delegation", &RS_pageParametresDeleguerLAuthentification_liste_delegation},
      {u"pageParametresDeleguerLAuthentification.liste.CAS", &RS_pageParametresDeleguerLAuthentification_liste_CAS},
      {u"pageParametresDeleguerLAuthentification.liste.WsFed", &RS_pageParametresDeleguerLAuthentification_liste_WsFed},
      {u"pageParametresDeleguerLAuthentification.liste.EduConnect", &RS_pageParametresDeleguerLAuthentification_liste_EduConnect},
      {u"pageParametresDeleguerLAuthentification.liste.SAML", &RS_pageParametresDeleguerLAuthentification_liste_SAML},
      {u"pageParametresDeleguerLAuthentification.liste.Aucune", &RS_pageParametresDeleguerLAuthentification_liste_Aucune},
      {u"pageParametresDeleguerLAuthentification.Actif", &RS_pageParametresDeleguerLAuthentification_Actif},
      {u"pageParametresDeleguerLAuthentification.NomParametres", &RS_pageParametresDeleguerLAuthentification_NomParametres},
      {u"pageParametresDeleguerLAuthentification.OperationImpossibleServeurActif", &RS_pageParametresDeleguerLAuthentification_OperationImpossibleServeurActif},
      {u"pageParametresDeleguerLAuthentification.Protocole_S", &RS_pageParametresDeleguerLAuthentification_Protocole_S},
      {u"pageParametresDeleguerLAuthentification.ConfirmationSuppressionParametres_S", &RS_pageParametresDeleguerLAuthentification_ConfirmationSuppressionParametres_S},
      {u"pageParametresDeleguerLAuthentification.NomDeLaDelegation", &RS_pageParametresDeleguerLAuthentification_NomDeLaDelegation},
      {u"pageParametresDeleguerLAuthentification.NomObligatoire", &RS_pageParametresDeleguerLAuthentification_NomObligatoire},
      {u"pageParametresDeleguerLAuthentification.ChoixProtocoleActif_SS", &RS_pageParametresDeleguerLAuthentification_ChoixProtocoleActif_SS},
      {u"pageParametresDeleguerLAuthentification.ChoixProtocoleSansActive_S", &RS_pageParametresDeleguerLAuthentification_ChoixProtocoleSansActive_S},
      {u"pageParametresDeleguerLAuthentification.ExplicationChoixMode", &RS_pageParametresDeleguerLAuthentification_ExplicationChoixMode},
      {u"pageParametresDeleguerLAuthentification.EnregistreeInutilisable_S", &RS_pageParametresDeleguerLAuthentification_EnregistreeInutilisable_S},
      {u"pageParametresDeleguerLAuthentification.EnregistreeInutilisableSuite", &RS_pageParametresDeleguerLAuthentification_EnregistreeInutilisableSuite},
      {u"pageParametresDeleguerLAuthentification.ParametresSaml", &RS_pageParametresDeleguerLAuthentification_ParametresSaml},
      {u"pageParametresDeleguerLAuthentification.TelechargementApresEnregistrement", &RS_pageParametresDeleguerLAuthentification_TelechargementApresEnregistrement},
      {u"pageParametresDeleguerLAuthentification.TelechargementEnService", &RS_pageParametresDeleguerLAuthentification_TelechargementEnService},
      {u"pageParametresDeleguerLAuthentification.TelechargementIndisponible", &RS_pageParametresDeleguerLAuthentification_TelechargementIndisponible},
  });
}

// Adds the texts of the CAS settings that can be shared, again without a constructor argument.
// They speak of CAS and of the program in general, never of the controller, and that is the line
// to keep when deciding whether a new sentence goes here or into AjouterTraductionsCAS.
void TBlocTraductionIntegrationENT::ConstruireTraductions() {
  using namespace rs_traductions_integration_ent;
  // The combo1ereConnexion keys run 0, 2, 3. The number is part of the name, so the second text of
  // the list is found under 2 and not under 1, and a new choice must be given its own number and
  // not its rank. The attributCAS keys end in names such as AUC_Nom, with an underscore that is
  // part of the key and must not become a dot. The text lblRefuser explains a condition on the
  // identifiers and is no button label, although its name could suggest one; annuler and valider
  // are the buttons.
  AjouterTraductions({
      {u"pageParametrageCAS.urlServeurCAS", &RS_pageParametrageCAS_urlServeurCAS},
      {u"pageParametrageCAS.urlAuthServeurCAS", &RS_pageParametrageCAS_urlAuthServeurCAS},
      {u"pageParametrageCAS.urlValidationServeurCAS", &RS_pageParametrageCAS_urlValidationServeurCAS},
      {u"pageParametrageCAS.lienAuth", &RS_pageParametrageCAS_lienAuth},
      {u"pageParametrageCAS.lienValid", &RS_pageParametrageCAS_lienValid},
      {u"pageParametrageCAS.lienComplet", &RS_pageParametrageCAS_lienComplet},
      {u"pageParametrageCAS.adressesDifferentes", &RS_pageParametrageCAS_adressesDifferentes},
      {u"pageParametrageCAS.btnParametres", &RS_pageParametrageCAS_btnParametres},
      {u"pageParametrageCAS.hintBtnParametres", &RS_pageParametrageCAS_hintBtnParametres},
      {u"pageParametrageCAS.titreFenetreParametresCAS", &RS_pageParametrageCAS_titreFenetreParametresCAS},
      {u"pageParametrageCAS.annuler", &RS_pageParametrageCAS_annuler},
      {u"pageParametrageCAS.valider", &RS_pageParametrageCAS_valider},
      {u"fenetreParametresCAS.lblGroupBoxIdCommun", &RS_fenetreParametresCAS_lblGroupBoxIdCommun},
      {u"fenetreParametresCAS.idSubject", &RS_fenetreParametresCAS_idSubject},
      {u"fenetreParametresCAS.idAttribut", &RS_fenetreParametresCAS_idAttribut},
      {u"fenetreParametresCAS.lblGroupBoxPremiereConnexion", &RS_fenetreParametresCAS_lblGroupBoxPremiereConnexion},
      {u"fenetreParametresCAS.combo1ereConnexion0", &RS_fenetreParametresCAS_combo1ereConnexion0},
      {u"fenetreParametresCAS.combo1ereConnexion2", &RS_fenetreParametresCAS_combo1ereConnexion2},
      {u"fenetreParametresCAS.combo1ereConnexion3", &RS_fenetreParametresCAS_combo1ereConnexion3},
      {u"fenetreParametresCAS.titreAttributsCAS", &RS_fenetreParametresCAS_titreAttributsCAS},
      {u"fenetreParametresCAS.attributCAS.AUC_Categories", &RS_fenetreParametresCAS_attributCAS_AUC_Categories},
      {u"fenetreParametresCAS.attributCAS.AUC_Nom", &RS_fenetreParametresCAS_attributCAS_AUC_Nom},
      {u"fenetreParametresCAS.attributCAS.AUC_Prenom", &RS_fenetreParametresCAS_attributCAS_AUC_Prenom},
      {u"fenetreParametresCAS.attributCAS.AUC_DateNaissance", &RS_fenetreParametresCAS_attributCAS_AUC_DateNaissance},
      {u"fenetreParametresCAS.attributCAS.AUC_CodePostal", &RS_fenetreParametresCAS_attributCAS_AUC_CodePostal},
      {u"fenetreParametresCAS.titreCorrespondances", &RS_fenetreParametresCAS_titreCorrespondances},
      {u"fenetreParametresCAS.lblRefuser", &RS_fenetreParametresCAS_lblRefuser},
  });
}

// Alternates between lists and single calls because two of the sentences have to be formatted with
// FNomApplication, which a list of resource pointers cannot do. The HTML texts come last. An empty
// application name does not stop anything: the two sentences are added without it.
void TBlocTraductionHttp_AdminWsFedVN::ConstruireTraductions() {
  using namespace rs_traductions_admin_wsfed;
  // Only entries that need no name; the list stops where the first formatted sentence comes in.
  // Cutting it there keeps the entries in the order of the strings declared above.
  AjouterTraductions({
      {u"wsfed.Parametres", &RS_wsfed_Parametres},
      {u"wsfed.UrlServeurWsFed", &RS_wsfed_UrlServeurWsFed},
  });
  // The %0:s of the text names argument 0, the only one given. With the name Console the page
  // receives "URL de Console pour le serveur WS-Federation :", ready to show, with nothing left to
  // fill in.
  AjouterTraduction(u"wsfed.UrlPublique", Format(Res(RS_wsfed_UrlPublique), {FNomApplication}));
  // Two states of the same exchange with the server: the failure and the wait. They have no
  // placeholder, unlike the reasons ServeurInjoignable_S and ServeurSansReponse_S below, which
  // quote the address that was tried.
  AjouterTraductions({
      {u"wsfed.ErreurContactServeur", &RS_wsfed_ErreurContactServeur},
      {u"wsfed.ContactServeurEnCours", &RS_wsfed_ContactServeurEnCours},
  });
  // The text uses a plain %s here and not %0:s; with a single argument both forms receive it. The
  // sentence ends in "à l'URL :", so the page has to put the address after it.
  AjouterTraduction(u"wsfed.LoginDirect", Format(Res(RS_wsfed_LoginDirect), {FNomApplication}));
  // A text is not always the translation of its key: GroupeProfesseurs shows "Enseignants" and
  // GroupeEleves shows "Étudiants", so a wording is to be changed in the string and the key left
  // alone. ChoixRevedication_S and Groupes_S are sent unformatted, for the page to add the
  // attribute; the first has %0:s and the second %s, so the page's own formatting has to accept
  // both. The reasons at the end of the list separate a server that did not give its configuration
  // (ServeurInjoignable_S) from one that has not yet done so (ServeurSansReponse_S).
  AjouterTraductions({
      {u"wsfed.EspaceInvite", &RS_wsfed_EspaceInvite},
      {u"wsfed.IdentifiantUnique", &RS_wsfed_IdentifiantUnique},
      {u"wsfed.Nom", &RS_wsfed_Nom},
      {u"wsfed.Prenom", &RS_wsfed_Prenom},
      {u"wsfed.DateDeNaissance", &RS_wsfed_DateDeNaissance},
      {u"wsfed.CodePostal", &RS_wsfed_CodePostal},
      {u"wsfed.RechercheParIdentite", &RS_wsfed_RechercheParIdentite},
      {u"wsfed.NePasLireCetAttribut", &RS_wsfed_NePasLireCetAttribut},
      {u"wsfed.ChoixRevedication_S", &RS_wsfed_ChoixRevedication_S},
      {u"wsfed.Groupe", &RS_wsfed_Groupe},
      {u"wsfed.Groupes_S", &RS_wsfed_Groupes_S},
      {u"wsfed.GroupeProfesseurs", &RS_wsfed_GroupeProfesseurs},
      {u"wsfed.GroupeEleves", &RS_wsfed_GroupeEleves},
      {u"wsfed.GroupeParents", &RS_wsfed_GroupeParents},
      {u"wsfed.GroupeSecretariats", &RS_wsfed_GroupeSecretariats},
      {u"wsfed.GroupeAppariteurs", &RS_wsfed_GroupeAppariteurs},
      {u"wsfed.GroupeEntreprises", &RS_wsfed_GroupeEntreprises},
      {u"wsfed.SansAdresseServeur", &RS_wsfed_SansAdresseServeur},
      {u"wsfed.ServeurInjoignable_S", &RS_wsfed_ServeurInjoignable_S},
      {u"wsfed.ServeurSansReponse_S", &RS_wsfed_ServeurSansReponse_S},
      {u"wsfed.SansIdentifiantUnique", &RS_wsfed_SansIdentifiantUnique},
      {u"wsfed.IdentifiantUniqueNonPropose_S", &RS_wsfed_IdentifiantUniqueNonPropose_S},
  });
  // The key speaks of WsFed and the resource of Adfs, so neither name can be worked out from the
  // other. A missing or empty resource adds no entry and raises no sign here.
  AjouterTraductionHtml(u"wsfed.MFicheUrlServeurWsFed", u"MFicheUrlServeurAdfs");
  // The same change of ending applies, and the resource is the controller's own text, as its name
  // carries Roduruziva. Another console that used this block would look for that same resource in
  // its own program.
  AjouterTraductionHtml(u"wsfed.MFicheAuthentificationWsFed", u"MFicheAuthentificationRoduruzivaAdfs");
}

// Adds what concerns the program as a partner of the WS-Federation server: when direct login is
// allowed and how to hand over the configuration. It keeps to keys that the other WS-Federation
// block does not use, so both can be added to one script.
void TBlocTraductionHttp_AdminServeurWsFed::ConstruireTraductions() {
  using namespace rs_traductions_serveur_wsfed;
  // The long explanation of the download, as HTML. It is separate from wsfed.TelechargerMetadata
  // below, a single sentence, and the page can still show that one when the HTML resource is
  // absent.
  AjouterTraductionHtml(u"wsfed.MFicheTelechargerMetadataWsFed", u"MFicheTelechargerMetadataAdfs");
  // The keys DirectToutLeTemps and DirectPasDeReponse have the same last part as the CAS and SAML
  // ones, so a page can reach the right text by changing only the prefix.
  AjouterTraductions({
      {u"wsfed.DirectToutLeTemps", &RS_wsfed_DirectToutLeTemps},
      {u"wsfed.DirectPasDeReponse", &RS_wsfed_DirectPasDeReponse},
      {u"wsfed.TelechargerMetadata", &RS_wsfed_TelechargerMetadata},
  });
}

// Built on the plan of the WS-Federation block: plain entries, the two sentences with the
// application's name, then the HTML texts. A change to the way one of the two blocks names or
// formats its entries should be considered for the other.
void TBlocTraductionHttp_AdminSamlVN::ConstruireTraductions() {
  using namespace rs_traductions_admin_saml;
  // Stops before UrlPublique for the same reason as in the WS-Federation block: that entry has to
  // be formatted first and cannot be given as a pointer to its resource.
  AjouterTraductions({
      {u"saml.Parametres", &RS_saml_Parametres},
      {u"saml.UrlServeurSaml", &RS_saml_UrlServeurSaml},
  });
  // The name is put in during the build, so the script holds a finished sentence. A cached script
  // therefore keeps the name it was built with.
  AjouterTraduction(u"saml.UrlPublique", Format(Res(RS_saml_UrlPublique), {FNomApplication}));
  // Shown while the page waits for the server's configuration or when it could not be had. The
  // detailed reasons, with the address, are in the last list of this method.
  AjouterTraductions({
      {u"saml.ErreurContactServeur", &RS_saml_ErreurContactServeur},
      {u"saml.ContactServeurEnCours", &RS_saml_ContactServeurEnCours},
  });
  // As with wsfed.LoginDirect, the single argument fills a plain %s and the sentence expects the
  // address to follow it.
  AjouterTraduction(u"saml.LoginDirect", Format(Res(RS_saml_LoginDirect), {FNomApplication}));
  // The unique identifier is the only user field named here; the labels for name, first name or
  // groups exist under the wsfed prefix alone. The two reasons ending in _S take the address of
  // the server as their one value.
  AjouterTraductions({
      {u"saml.EspaceInvite", &RS_saml_EspaceInvite},
      {u"saml.IdentifiantUnique", &RS_saml_IdentifiantUnique},
      {u"saml.SansAdresseServeur", &RS_saml_SansAdresseServeur},
      {u"saml.ServeurInjoignable_S", &RS_saml_ServeurInjoignable_S},
      {u"saml.ServeurSansReponse_S", &RS_saml_ServeurSansReponse_S},
  });
  // Here key and resource have the same last name, unlike in the WS-Federation block, where the
  // endings differ. Nothing is added when the resource is not in the program.
  AjouterTraductionHtml(u"saml.MFicheUrlServeurSaml", u"MFicheUrlServeurSaml");
  // The key is saml.MFicheLoginDirect, while the matching WS-Federation text is
  // wsfed.MFicheAuthentificationWsFed: a page that handles both protocols cannot get one key from
  // the other by changing the prefix, and has to name each of them.
  AjouterTraductionHtml(u"saml.MFicheLoginDirect", u"MFicheAuthentificationRoduruzivaSaml");
}

// Same content and order as the WS-Federation server block, with the saml prefix. It reads nothing
// from the application, so it can be created without arguments.
void TBlocTraductionHttp_AdminServeurSaml::ConstruireTraductions() {
  using namespace rs_traductions_serveur_saml;
  // The HTML explanation goes with the one-line saml.TelechargerMetadata below but has a key of
  // its own, so the absence of the resource leaves the short sentence in place.
  AjouterTraductionHtml(u"saml.MFicheTelechargerMetadataSaml", u"MFicheTelechargerMetadataSaml");
  // The last entries that ConstruireTraductions receives from the protocol blocks. The quoted
  // condition differs from the CAS and WS-Federation versions only by the name of the server, so
  // the three should be reworded together.
  AjouterTraductions({
      {u"saml.DirectToutLeTemps", &RS_saml_DirectToutLeTemps},
      {u"saml.DirectPasDeReponse", &RS_saml_DirectPasDeReponse},
      {u"saml.TelechargerMetadata", &RS_saml_TelechargerMetadata},
  });
}

} // namespace Quorlin
