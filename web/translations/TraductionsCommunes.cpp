// The common block's entries: one resource string per text, read in the
// running language while a page's script is built.
#include "web/translations/TraductionsCommunes.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

namespace rs_traductions_communes {
// A row gives a glossary, a constant and the French text. Constants follow the script keys used
// further down, with RS_ in front and dots turned into underscores: unite.Ko becomes RS_unite_Ko.
// The way back is ambiguous, since Fenetre_SelectionPublic.SansClasse has an underscore of its
// own, so the tables spell the key out again. Declaring a text here doesn't add it to a page; a
// table below must list it too. When rewording, keep %s, %d, #1 and #2 as they are, because they
// mark where values go.
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Dupliquer, u"Dupliquer")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Imprimer, u"Imprimer")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ApercuAvantImpression, u"Aperçu avant impression")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_MessageImpression, u"L'impression est en cours de préparation, veuillez patienter.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Legende, u"Légende")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Annuler, u"Annuler")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Valider, u"Valider")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fermer, u"Fermer")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Editer, u"Éditer")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_SansTitre, u"Sans titre")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Bloc_Documents, u"Documents")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Ferie, u"Férié")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Feriee, u"Fériée")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_VacancesEtJoursFeries, u"Vacances et jours fériés")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PhotoDe_S, u"Photo de %s")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PhotoNonAutoriseeDe_S, u"Photo de %s (non autorisée)")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_AjouterDesPiecesJointes, u"Ajouter des pièces jointes")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_VoirParametresAffichage, u"Voir les paramètres d'affichage")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_VueChronologique, u"Vue chronologique")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_VueHebdomadaire, u"Vue hebdomadaire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ChoixTypeAffichage, u"Choix du type d'affichage")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_unite_O, u"o")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_unite_Ko, u"Ko")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_unite_Mo, u"Mo")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_unite_Go, u"Go")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_MsgConfirmSupprDe, u"Confirmez-vous la suppression de %s ?")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_QRCode, u"QR code")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ChampsObligatoires, u"Champs obligatoires")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_MarqueurChampsObligatoires, u"*")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_obligatoire, u"obligatoire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_Raccourcis, u"Raccourcis clavier")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_RaccourcisDetails, u"Détail des raccourcis clavier")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_RaccourcisMacOs, u"Raccourcis clavier sous macOS")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_MasquerMenu, u"Masquer le menu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_AfficherMenu, u"Afficher le menu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_MenuPrincipal, u"Menu principal")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_MenuSecondaire, u"Menu secondaire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEntete_MenuDeTroisiemeNiveau, u"Menu de troisième niveau")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ObjetGrille_TitreInfosDetails, u"Détails")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ObjetGrille_AucunInfosDetails, u"Aucun détail")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreCalendrierPeriode_periodeDiscontinue, u"Période discontinue")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ModuleEditeurHtml_editeurHtml, u"Éditeur de texte")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ModuleEditeurHtml_miseEnForme, u"Mise en forme")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_SansClasse, u"Sans classe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_SansGroupe, u"Sans groupe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_Cumul_Label, u"Classer par :\x20")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_Cumul_Aucun, u"Aucun classement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_Cumul_AttendusEnCours, u"Attendus en cours")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_CumulLieuEnseignement_Etablissement, u"Dans l'établissement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_CumulLieuEnseignement_ALaMaison, u"À la maison")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_CumulAttendusEnCours_Detaches, u"Détachés")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_CumulAttendusEnCours_Attendus, u"Attendus")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_CumulFamille_SansRubrique, u"Sans rubrique")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_CumulServicePeriscolaire_Sans, u"Sans service périscolaire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_CumulProjetsAccompagnement_Sans, u"Sans projet d'accompagnement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_AucunDestinataire, u"Aucun destinataire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_Preferentiel, u"Préférentiel")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_EleveDetache, u"Élève détaché")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Fenetre_SelectionPublic_AucunAccepteRdv, u"Aucun n'accepte les rendez-vous")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreDevoir_ValeurComprise, u"La valeur doit être comprise entre #1 et #2")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_ErreurConnexionInterrompue, u"La connexion avec le serveur a été interrompue.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_Deconnecter, u"Se déconnecter")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_SeConnecter, u"Se connecter")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_EchecChargement, u"Échec du chargement de la page.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_PageIndisponible, u"Page indisponible")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_AffichagePageImpossible, u"Impossible d'afficher la page.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_Erreur, u"Erreur")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_DeconnexionEnCours, u"Déconnexion en cours")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_DeconnexionSaisieNonValidee, u"Vos dernières saisies ne sont pas validées. Voulez-vous vraiment vous déconnecter ?")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_ConfirmezDeconnexion, u"Confirmez-vous la déconnexion ?")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_MessageVeuillezPatienter, u"Veuillez patienter...")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_Chargement, u"Chargement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_VoirMDP, u"Afficher le mot de passe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_connexion_masquerMDP, u"Masquer le mot de passe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_requete_validationEchec, u"La validation a échoué.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_requete_erreur, u"Une erreur s'est produite lors de la requête.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_requete_erreurGenerationPDF, u"La génération du PDF a échoué.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_requete_validationEnCours, u"Validation en cours")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_requete_VeuillezPatienter, u"Veuillez patienter")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_requete_transfertPJ, u"Transfert des pièces jointes en cours")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_requete_ConnexionPerdue, u"La connexion au serveur a été perdue.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_interface_SaisieNonValidee, u"Votre saisie n'est pas validée.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_interface_SaisieAValider, u"Saisie à valider")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ChangementLangue_MessageConfirmationChangerLangue, u"La page va être rechargée dans la langue choisie. Voulez-vous continuer ?")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ChangementLangue_ChangerLaLangue, u"Changer la langue")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ChangementLangue_ChangerLangueImpossible, u"Impossible de changer la langue")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ChangementLangue_ChangerLangueImpossibleDetail, u"Cette langue n'est pas disponible pour le moment.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_ajoutNouvellePJ, u"Ajouter un nouveau document")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_ajoutNouveauLien, u"Ajouter un nouveau lien")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_ajoutPJExistante, u"Ajouter un document existant")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_ajoutLienExistant, u"Ajouter un lien existant")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_supprimerPJ, u"Supprimer le document")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_msgConfirmPJ, u"Confirmez-vous la suppression du document « %s » ?")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_msgConfirmLien, u"Confirmez-vous la suppression du lien « %s » ?")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_siteInternet, u"Site internet")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_nomDocument, u"Nom du document")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_majPJ, u"Mettre à jour le document")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_selecteurPJ_Telecharger, u"Télécharger")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_LienPolitiqueMotDePasse_ConsulterNotrePolitiqueSecuriteMDP, u"Consulter notre politique de sécurité des mots de passe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_timeline_aucun, u"Aucun élément")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_ModificationMDP, u"Modification du mot de passe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_ConfirmationIncorrecte, u"La confirmation ne correspond pas au nouveau mot de passe.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_MotActuelIncorrect, u"Le mot de passe actuel est incorrect.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_TitreFenetre, u"Changer de mot de passe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_MotDePasseActuel, u"Mot de passe actuel")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_NewMotDePasse, u"Nouveau mot de passe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_Confirmation, u"Confirmation")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_EchecModification, u"La modification du mot de passe a échoué.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_saisieMDP_ReussiteModification, u"Votre mot de passe a bien été modifié.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_messagesDyn_marquerLu, u"Marquer comme lu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_CreerSuivi, u"Créer un suivi")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_ModifierSuivi, u"Modifier le suivi")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_NouveauSuivi, u"Nouveau suivi")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_Evenement, u"Événement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_Date, u"Date")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_DefinirHoraireSuivi, u"Définir un horaire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_DefinirHoraireSuiviFin, u"Définir une heure de fin")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_AfficherHeureDebut, u"Heure de début")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_AfficherHeureFin, u"Heure de fin")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_Lieu, u"Lieu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_RespAdmin, u"Responsable administratif")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_SelectionnerRespAdmin, u"Sélectionner le responsable administratif")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_ChoixLieu, u"Choix du lieu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_Commentaire, u"Commentaire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_RedigezVotreCommentaire, u"Rédigez votre commentaire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_AjouterPieceJointe, u"Ajouter une pièce jointe")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_Publier, u"Publier")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreSuiviStage_TypeDeStage, u"Type de stage")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_annexePedagogique, u"Annexe pédagogique")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_sujetDetaille, u"Sujet détaillé")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_commentaire, u"Commentaire")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_objectifs, u"Objectifs")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_activitesPrevues, u"Activités prévues")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_competencesVisees, u"Compétences visées")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_modalitesConcertation, u"Modalités de concertation")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FenetreAnnexePedaStage_modalitesEvaluation, u"Modalités d'évaluation")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEspace_LogoEtablissement, u"Logo de l'établissement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEspace_LogoDepartement, u"Logo du département")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEspace_AccederSiteDepartement, u"Accéder au site du département")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEspace_LiensEvitement_Contenu, u"Aller au contenu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_BandeauEspace_LiensEvitement_Menu, u"Aller au menu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_btnMasquer, u"Masquer le pied de page")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_btnAfficher, u"Afficher le pied de page")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_hebergementDonneesFrance, u"Données hébergées en France")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_SecNumCloud, u"Hébergement qualifié SecNumCloud")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_mentionsLegales, u"Mentions légales")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_planSite, u"Plan du site")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_declarationAccessibilite, u"Déclaration d'accessibilité")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_AccessibiliteConformite, u"Accessibilité : partiellement conforme")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_AccessibiliteNonConformite, u"Accessibilité : non conforme")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_PolitiqueConfidentialiteMaj, u"Notre politique de confidentialité a été mise à jour")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_Confidentialite, u"Confidentialité")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PiedPage_Quorlin, u"QUORLIN")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_SigneePar, u"Signée par")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_NonSigneePar, u"Non signée par")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_Optionnel, u"Optionnel")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_SelectionRubriqueFicheStage, u"Sélectionner une rubrique de la fiche de stage")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_RubriqueFicheStage, u"Rubrique de la fiche de stage")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_Documents, u"Documents")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_SigneeParXSignataires, u"Signée par %s signataires(s)")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_EnAttenteDeSignature, u"En attente de signature")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_ConvetionDeStageEnCours, u"Convention de stage en cours")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_ConventionSigneePar, u"Convention signée par %s signataires")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_ConventionSigneeElectroniquementPar, u"Convention signée électroniquement par %s signataires")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_documentsDeStageSigneElectroniquement, u"Documents de stage signés électroniquement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_FicheStageCP_documentsDeStageSigneManuellement, u"Documents de stage signés manuellement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Mobile_Menu_Notifs, u"Notifications")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_OptimisationPJ, u"Optimisation des pièces jointes")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_JoindreDocuments_S, u"Joindre %d document(s)")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_InterruptionTraitement, u"Le traitement a été interrompu.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_TraitementDe_S, u"Traitement de %s")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_AnnulerTraitement, u"Annuler le traitement")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_ChoixCloud, u"Choix du cloud")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_Legende, u"%s propose d'optimiser vos pièces jointes : compression, transformation PDF, ...")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_PropositionCibleCloud_S, u"Seul le dépôt au travers d'un cloud %s est possible")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TransformationFlux_FichierOriginalTransferable, u"Le fichier original peut être transféré directement vers %s.")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_Tiny_WAITitre, u"Éditeur de texte enrichi")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_PageNotes_WAINoteDe_S, u"Note de %s")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_ObjetSaisie_aucuneDonnee, u"Aucune donnée")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_SyntheseVocale_ChoixVoix, u"Choix de la voix")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_SyntheseVocale_Activer, u"Activer la synthèse vocale")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_SyntheseVocale_SurLignage, u"Surligner le texte lu")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_SyntheseVocale_BoutonPlayStop, u"Lire / arrêter la lecture")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TypeGenreICal_ORVIK, u"Emploi du temps")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TypeGenreICal_Agenda, u"Agenda")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_TypeGenreICal_Perso, u"Agenda personnel")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_modeSombre_theme, u"Thème")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_modeSombre_claire, u"Clair")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_modeSombre_sombre, u"Sombre")
QL_RESSOURCE(Glossaire_TraductionsCommunes, RS_modeSombre_systeme, u"Celui du système")
} // namespace rs_traductions_communes

namespace rs_traductions_admin_securite {
// These two texts have a glossary and a namespace of their own. The common block doesn't list
// them, so a page that builds just that block doesn't receive the labels of these administration
// commands.
QL_RESSOURCE(Glossaire_TraductionsAdminSecurite, RS_pageSecurite_viderBlackList, u"Vider la liste des adresses IP bloquées")
QL_RESSOURCE(Glossaire_TraductionsAdminSecurite, RS_pageSecurite_fermerClient, u"Fermer la connexion du client")
} // namespace rs_traductions_admin_securite

// Runs from top to bottom as a series of independent tests. Groups without a guard are added on
// every run, the others when UtiliseFichier or UtiliseUnFichierParmi returns true for the script
// file names given. No branch excludes another, so a page using several components collects
// several groups. When a guard fails, nothing in this method stands in for the skipped keys. A
// component that starts reading an existing group therefore needs its file name added to that
// group's guard.
void TBlocTraductionHttpCommunes::ConstruireTraductions() {
  using namespace rs_traductions_communes;
  // The table pairs each key with the address of a resource, not with its text, so this list
  // itself doesn't choose a language. The resources are declared at namespace scope and so outlive
  // the call. Keys and texts may differ in case: unite.O stands for a lowercase o. PhotoDe_S,
  // PhotoNonAutoriseeDe_S and MsgConfirmSupprDe are added with their %s still in place, since the
  // name to insert isn't known while the table is built.
  AjouterTraductions({
      {u"Dupliquer", &RS_Dupliquer},
      {u"Imprimer", &RS_Imprimer},
      {u"ApercuAvantImpression", &RS_ApercuAvantImpression},
      {u"MessageImpression", &RS_MessageImpression},
      {u"Legende", &RS_Legende},
      {u"Annuler", &RS_Annuler},
      {u"Valider", &RS_Valider},
      {u"Fermer", &RS_Fermer},
      {u"Editer", &RS_Editer},
      {u"SansTitre", &RS_SansTitre},
      {u"Bloc.Documents", &RS_Bloc_Documents},
      {u"Ferie", &RS_Ferie},
      {u"Feriee", &RS_Feriee},
      {u"VacancesEtJoursFeries", &RS_VacancesEtJoursFeries},
      {u"PhotoDe_S", &RS_PhotoDe_S},
      {u"PhotoNonAutoriseeDe_S", &RS_PhotoNonAutoriseeDe_S},
      {u"AjouterDesPiecesJointes", &RS_AjouterDesPiecesJointes},
      {u"VoirParametresAffichage", &RS_VoirParametresAffichage},
      {u"VueChronologique", &RS_VueChronologique},
      {u"VueHebdomadaire", &RS_VueHebdomadaire},
      {u"ChoixTypeAffichage", &RS_ChoixTypeAffichage},
      {u"unite.O", &RS_unite_O},
      {u"unite.Ko", &RS_unite_Ko},
      {u"unite.Mo", &RS_unite_Mo},
      {u"unite.Go", &RS_unite_Go},
      {u"MsgConfirmSupprDe", &RS_MsgConfirmSupprDe},
      {u"QRCode", &RS_QRCode},
      {u"ChampsObligatoires", &RS_ChampsObligatoires},
      {u"MarqueurChampsObligatoires", &RS_MarqueurChampsObligatoires},
      {u"obligatoire", &RS_obligatoire},
  });
  // From here on, larger groups are handed to a Traductions method instead of being listed inline.
  // The guard and the method don't have to share a name, as with ObjetMessage and
  // TraductionsPrincipal, so look up a group by both.
  if (UtiliseFichier(u"ObjetMessage")) TraductionsPrincipal();
  // This group goes with the legal notices window. The label PiedPage.mentionsLegales belongs to
  // the footer group and has a different guard further down, so a page can receive one without the
  // other.
  if (UtiliseFichier(u"ObjetFenetre_MentionsLegales")) TraductionsMentionsLegales();
  if (UtiliseFichier(u"ObjetFenetre_EnregistrementAudio")) TraductionsEnregistrementAudio();
  if (UtiliseFichier(u"ObjetFenetre_AjoutImagesMultiple")) TraductionsAjoutImagesMultiple();
  if (UtiliseFichier(u"ObjetFenetre_ActionContextuelle")) TraductionsActionContextuelle();
  // TransformationFlux.ChoixCloud isn't covered by this test. It comes with the
  // UtilitaireTransformationFlux group below, so a page that doesn't pass this guard can still
  // have that title.
  if (UtiliseFichier(u"ObjetFenetre_SelectionClouds")) TraductionsListeClouds();
  if (UtiliseFichier(u"UtilitaireVisios")) TraductionsVisiosCours();
  // The texts about signed internship agreements aren't tied to this window. They are FicheStageCP
  // entries, added below when one of the internship sheet files is used.
  if (UtiliseFichier(u"ObjetFenetre_SignatureNumerique")) TraductionsSignatureNumerique();
  // Unlike the calls around it, this one has no guard here, so it runs whatever files the page
  // uses. Putting it under a neighbouring test would take its texts away from the pages that don't
  // match that test.
  TraductionsParametresUtilisateur();
  // The leading underscore is part of the file name passed to the test, as it is for _ObjetGrille,
  // _InterfacePageMenuOnglets and _InterfaceBandeauPied below. The key prefix drops it, along with
  // the word Interface.
  if (UtiliseFichier(u"_InterfaceBandeauEntete")) {
    // Both states of the menu button are sent, MasquerMenu and AfficherMenu, so the script can
    // switch labels without asking the server again. The macOS shortcuts have a full text of their
    // own rather than a suffix added to Raccourcis, which leaves translators free to reorder the
    // words.
    AjouterTraductions({
        {u"BandeauEntete.Raccourcis", &RS_BandeauEntete_Raccourcis},
        {u"BandeauEntete.RaccourcisDetails", &RS_BandeauEntete_RaccourcisDetails},
        {u"BandeauEntete.RaccourcisMacOs", &RS_BandeauEntete_RaccourcisMacOs},
        {u"BandeauEntete.MasquerMenu", &RS_BandeauEntete_MasquerMenu},
        {u"BandeauEntete.AfficherMenu", &RS_BandeauEntete_AfficherMenu},
        {u"BandeauEntete.MenuPrincipal", &RS_BandeauEntete_MenuPrincipal},
        {u"BandeauEntete.MenuSecondaire", &RS_BandeauEntete_MenuSecondaire},
        {u"BandeauEntete.MenuDeTroisiemeNiveau", &RS_BandeauEntete_MenuDeTroisiemeNiveau},
    });
  }
  // This test is separate from the _ObjetGrille test that follows. Passing it doesn't bring in the
  // ObjetGrille entries; a page that needs both groups has to satisfy both conditions.
  if (UtiliseFichier(u"ObjetGrilleCalendrier")) TraductionsGrilleCalendrier();
  if (UtiliseFichier(u"_ObjetGrille")) {
    // The title and the text for an empty panel are added together. A script that can show the
    // title then also has the wording for an element without details.
    AjouterTraductions({
        {u"ObjetGrille.TitreInfosDetails", &RS_ObjetGrille_TitreInfosDetails},
        {u"ObjetGrille.AucunInfosDetails", &RS_ObjetGrille_AucunInfosDetails},
    });
  }
  // The guard says ObjetFenetre_CalendrierPeriode while the key starts with
  // FenetreCalendrierPeriode. Guards hold file names and keys hold script prefixes, so renaming a
  // script file means changing the guard, and the keys can stay as they are.
  if (UtiliseFichier(u"ObjetFenetre_CalendrierPeriode")) {
    AjouterTraductions({
        {u"FenetreCalendrierPeriode.periodeDiscontinue", &RS_FenetreCalendrierPeriode_periodeDiscontinue},
    });
  }
  // Either file is enough to bring in the editor texts. Testing them as one list adds the group
  // once when a page uses both, where two separate tests would add the same keys twice.
  if (UtiliseUnFichierParmi({u"ModuleEditeurHtml", u"UtilitaireTiny"})) {
    // These entries don't include the accessible title of the rich text editor. Tiny.WAITitre
    // depends on tinyInit and is added further down, so check both guards when changing what an
    // editor page receives.
    AjouterTraductions({
        {u"ModuleEditeurHtml.editeurHtml", &RS_ModuleEditeurHtml_editeurHtml},
        {u"ModuleEditeurHtml.miseEnForme", &RS_ModuleEditeurHtml_miseEnForme},
    });
  }
  // The longest group behind a single file name: every text for the audience selection window
  // depends on this one test. Another window that reuses any of these keys would have to be named
  // here as well.
  if (UtiliseFichier(u"ObjetFenetre_SelectionPublic")) {
    // Cumul.Label ends with a space, written \x20 in the resource so that it stays visible.
    // Dropping it changes the text sent to the page, and a value appended to the label would touch
    // the colon. Several grouping modes have their own wording for people who fit no group, such
    // as CumulFamille.SansRubrique or CumulServicePeriscolaire.Sans. A new mode of that kind needs
    // its own text too, rather than a shared one.
    AjouterTraductions({
        {u"Fenetre_SelectionPublic.SansClasse", &RS_Fenetre_SelectionPublic_SansClasse},
        {u"Fenetre_SelectionPublic.SansGroupe", &RS_Fenetre_SelectionPublic_SansGroupe},
        {u"Fenetre_SelectionPublic.Cumul.Label", &RS_Fenetre_SelectionPublic_Cumul_Label},
        {u"Fenetre_SelectionPublic.Cumul.Aucun", &RS_Fenetre_SelectionPublic_Cumul_Aucun},
        {u"Fenetre_SelectionPublic.Cumul.AttendusEnCours", &RS_Fenetre_SelectionPublic_Cumul_AttendusEnCours},
        {u"Fenetre_SelectionPublic.CumulLieuEnseignement.Etablissement", &RS_Fenetre_SelectionPublic_CumulLieuEnseignement_Etablissement},
        {u"Fenetre_SelectionPublic.CumulLieuEnseignement.ALaMaison", &RS_Fenetre_SelectionPublic_CumulLieuEnseignement_ALaMaison},
        {u"Fenetre_SelectionPublic.CumulAttendusEnCours.Detaches", &RS_Fenetre_SelectionPublic_CumulAttendusEnCours_Detaches},
        {u"Fenetre_SelectionPublic.CumulAttendusEnCours.Attendus", &RS_Fenetre_SelectionPublic_CumulAttendusEnCours_Attendus},
        {u"Fenetre_SelectionPublic.CumulFamille.SansRubrique", &RS_Fenetre_SelectionPublic_CumulFamille_SansRubrique},
        {u"Fenetre_SelectionPublic.CumulServicePeriscolaire.Sans", &RS_Fenetre_SelectionPublic_CumulServicePeriscolaire_Sans},
        {u"Fenetre_SelectionPublic.CumulProjetsAccompagnement.Sans", &RS_Fenetre_SelectionPublic_CumulProjetsAccompagnement_Sans},
        {u"Fenetre_SelectionPublic.AucunDestinataire", &RS_Fenetre_SelectionPublic_AucunDestinataire},
        {u"Fenetre_SelectionPublic.Preferentiel", &RS_Fenetre_SelectionPublic_Preferentiel},
        {u"Fenetre_SelectionPublic.EleveDetache", &RS_Fenetre_SelectionPublic_EleveDetache},
        {u"Fenetre_SelectionPublic.AucunAccepteRdv", &RS_Fenetre_SelectionPublic_AucunAccepteRdv},
    });
  }
  // No guard here, so the PDF generation texts don't depend on the files used. The matching
  // failure message, requete.erreurGenerationPDF, is in the unguarded table below, so it too is
  // available on every page that builds this block.
  TraductionsGenerationPDF();
  // MoteurNotes decides on this group, whereas PageNotes.WAINoteDe_S is added near the end under
  // DonneesListe_PageNotes. The two tests are independent although both concern the marks page.
  if (UtiliseFichier(u"MoteurNotes")) TraductionsPageNotes();
  // This call and the next one run without a test. Both sit between guarded groups, so take care
  // not to pull them under the MoteurNotes condition above when editing; that would drop their
  // texts from pages without that file.
  TraductionsInfoSondage();
  TraductionsTAFEtContenu();
  // Added without a guard because connection and request errors can occur on any page.
  // ErreurConnexionInterrompue and ConnexionPerdue are needed just when the server can't be
  // reached, so their texts have to be in the page beforehand. ValeurComprise marks its bounds
  // with #1 and #2 instead of %s, and no Format call here touches them. With bounds 0 and 20
  // substituted, it reads "La valeur doit être comprise entre 0 et 20". The two positions are
  // numbered, so a translation can swap them without mixing up the bounds.
  AjouterTraductions({
      {u"FenetreDevoir.ValeurComprise", &RS_FenetreDevoir_ValeurComprise},
      {u"connexion.ErreurConnexionInterrompue", &RS_connexion_ErreurConnexionInterrompue},
      {u"connexion.Deconnecter", &RS_connexion_Deconnecter},
      {u"connexion.SeConnecter", &RS_connexion_SeConnecter},
      {u"connexion.EchecChargement", &RS_connexion_EchecChargement},
      {u"connexion.PageIndisponible", &RS_connexion_PageIndisponible},
      {u"connexion.AffichagePageImpossible", &RS_connexion_AffichagePageImpossible},
      {u"connexion.Erreur", &RS_connexion_Erreur},
      {u"connexion.DeconnexionEnCours", &RS_connexion_DeconnexionEnCours},
      {u"connexion.DeconnexionSaisieNonValidee", &RS_connexion_DeconnexionSaisieNonValidee},
      {u"connexion.ConfirmezDeconnexion", &RS_connexion_ConfirmezDeconnexion},
      {u"connexion.MessageVeuillezPatienter", &RS_connexion_MessageVeuillezPatienter},
      {u"connexion.Chargement", &RS_connexion_Chargement},
      {u"connexion.VoirMDP", &RS_connexion_VoirMDP},
      {u"connexion.masquerMDP", &RS_connexion_masquerMDP},
      {u"requete.validationEchec", &RS_requete_validationEchec},
      {u"requete.erreur", &RS_requete_erreur},
      {u"requete.erreurGenerationPDF", &RS_requete_erreurGenerationPDF},
      {u"requete.validationEnCours", &RS_requete_validationEnCours},
      {u"requete.VeuillezPatienter", &RS_requete_VeuillezPatienter},
      {u"requete.transfertPJ", &RS_requete_transfertPJ},
      {u"requete.ConnexionPerdue", &RS_requete_ConnexionPerdue},
  });
  // Without ObjetInterface a page misses these two texts, yet it still has
  // connexion.DeconnexionSaisieNonValidee, the logout warning about unvalidated input, because
  // that one is in the unguarded table above.
  if (UtiliseFichier(u"ObjetInterface")) {
    AjouterTraductions({
        {u"interface.SaisieNonValidee", &RS_interface_SaisieNonValidee},
        {u"interface.SaisieAValider", &RS_interface_SaisieAValider},
    });
  }
  // TraductionsDate and TraductionsDates differ by one letter and are separate calls. The first
  // depends on ObjetDate, the second runs every time, so one can't replace the other.
  if (UtiliseFichier(u"ObjetDate")) TraductionsDate();
  TraductionsDates();
  // The date picking window has its own guard. Using ObjetDate alone doesn't bring in its texts,
  // and neither does the unguarded call to TraductionsDates.
  if (UtiliseFichier(u"ObjetFenetre_Date")) TraductionsFenetreDate();
  // Recovering an identifier or password is kept apart from changing a password. The saisieMDP
  // texts come further down with ObjetSaisieMotDePasseCP, so a login page may receive this group
  // without the other.
  if (UtiliseFichier(u"ObjetFenetre_RecupIdMDP")) TraductionsRecupIdMDP();
  if (UtiliseFichier(u"UtilitaireChangementLangue")) {
    // The confirmation text announces that the page will be reloaded, so it has to be shown before
    // the language change starts, while the user can still refuse. ChangerLangueImpossible and its
    // Detail entry form a pair, a short heading and the explanation beneath it; reword them
    // together.
    AjouterTraductions({
        {u"ChangementLangue.MessageConfirmationChangerLangue", &RS_ChangementLangue_MessageConfirmationChangerLangue},
        {u"ChangementLangue.ChangerLaLangue", &RS_ChangementLangue_ChangerLaLangue},
        {u"ChangementLangue.ChangerLangueImpossible", &RS_ChangementLangue_ChangerLangueImpossible},
        {u"ChangementLangue.ChangerLangueImpossibleDetail", &RS_ChangementLangue_ChangerLangueImpossibleDetail},
    });
  }
  // UtilitaireUrl alone is enough to bring in the whole attachment group, even when the page
  // doesn't use the selector itself. Narrowing this test to ObjetSelecteurPJCP would remove the
  // texts from such pages.
  if (UtiliseUnFichierParmi({u"ObjetSelecteurPJCP", u"UtilitaireUrl"})) {
    // Documents and links have parallel entries for adding new or existing items and for
    // confirming a deletion, so a change of wording usually concerns two rows. Both confirmations
    // keep their %s between French quotation marks, to be replaced by the item's name: for
    // cours.pdf the question reads "Confirmez-vous la suppression du document « cours.pdf » ?".
    AjouterTraductions({
        {u"selecteurPJ.ajoutNouvellePJ", &RS_selecteurPJ_ajoutNouvellePJ},
        {u"selecteurPJ.ajoutNouveauLien", &RS_selecteurPJ_ajoutNouveauLien},
        {u"selecteurPJ.ajoutPJExistante", &RS_selecteurPJ_ajoutPJExistante},
        {u"selecteurPJ.ajoutLienExistant", &RS_selecteurPJ_ajoutLienExistant},
        {u"selecteurPJ.supprimerPJ", &RS_selecteurPJ_supprimerPJ},
        {u"selecteurPJ.msgConfirmPJ", &RS_selecteurPJ_msgConfirmPJ},
        {u"selecteurPJ.msgConfirmLien", &RS_selecteurPJ_msgConfirmLien},
        {u"selecteurPJ.siteInternet", &RS_selecteurPJ_siteInternet},
        {u"selecteurPJ.nomDocument", &RS_selecteurPJ_nomDocument},
        {u"selecteurPJ.majPJ", &RS_selecteurPJ_majPJ},
        {u"selecteurPJ.Telecharger", &RS_selecteurPJ_Telecharger},
    });
  }
  // The link to the password policy has a guard of its own, separate from the saisieMDP group. A
  // page that shows the link without a password form receives this text alone.
  if (UtiliseFichier(u"LienPolitiqueMotDePasse")) {
    AjouterTraductions({
        {u"LienPolitiqueMotDePasse.ConsulterNotrePolitiqueSecuriteMDP", &RS_LienPolitiqueMotDePasse_ConsulterNotrePolitiqueSecuriteMDP},
    });
  }
  // Several components have their own text for an empty list: this one,
  // ObjetGrille.AucunInfosDetails and ObjetSaisie.aucuneDonnee. They differ in wording and in
  // guard, so one of them can't be assumed to be present because another is.
  if (UtiliseFichier(u"ObjetTimeline")) {
    AjouterTraductions({
        {u"timeline.aucun", &RS_timeline_aucun},
    });
  }
  // The labels for showing and hiding a password aren't in this group. They are connexion.VoirMDP
  // and connexion.masquerMDP, which the unguarded table above adds for every page.
  if (UtiliseFichier(u"ObjetSaisieMotDePasseCP")) {
    // Two failures have a precise message, a wrong current password and a confirmation that
    // doesn't match. EchecModification names no cause, so it suits the remaining failures.
    // TitreFenetre and ModificationMDP are close in meaning but separate entries; changing one
    // leaves the other as it was.
    AjouterTraductions({
        {u"saisieMDP.ModificationMDP", &RS_saisieMDP_ModificationMDP},
        {u"saisieMDP.ConfirmationIncorrecte", &RS_saisieMDP_ConfirmationIncorrecte},
        {u"saisieMDP.MotActuelIncorrect", &RS_saisieMDP_MotActuelIncorrect},
        {u"saisieMDP.TitreFenetre", &RS_saisieMDP_TitreFenetre},
        {u"saisieMDP.MotDePasseActuel", &RS_saisieMDP_MotDePasseActuel},
        {u"saisieMDP.NewMotDePasse", &RS_saisieMDP_NewMotDePasse},
        {u"saisieMDP.Confirmation", &RS_saisieMDP_Confirmation},
        {u"saisieMDP.EchecModification", &RS_saisieMDP_EchecModification},
        {u"saisieMDP.ReussiteModification", &RS_saisieMDP_ReussiteModification},
    });
  }
  // The key prefix is messagesDyn while the guard names the startup message window. To find where
  // this text is enabled, search for the file name rather than for the prefix.
  if (UtiliseFichier(u"ObjetFenetre_MessageDynamiqueDemarrage")) {
    AjouterTraductions({
        {u"messagesDyn.marquerLu", &RS_messagesDyn_marquerLu},
    });
  }
  // One file name controls every text of the internship follow-up window, including its field
  // labels and its attachment button. The attachment selector's own texts have a different guard,
  // so this test doesn't supply them.
  if (UtiliseFichier(u"ObjetFenetre_SuiviStage")) {
    // Creating and modifying have distinct titles, so the same window can serve both cases with
    // the right heading. AfficherHeureDebut and AfficherHeureFin sound like commands but hold
    // plain labels, "Heure de début" and "Heure de fin". The commands that set a time are
    // DefinirHoraireSuivi and DefinirHoraireSuiviFin. Read the resource text before reusing a key
    // on the strength of its name.
    AjouterTraductions({
        {u"FenetreSuiviStage.CreerSuivi", &RS_FenetreSuiviStage_CreerSuivi},
        {u"FenetreSuiviStage.ModifierSuivi", &RS_FenetreSuiviStage_ModifierSuivi},
        {u"FenetreSuiviStage.NouveauSuivi", &RS_FenetreSuiviStage_NouveauSuivi},
        {u"FenetreSuiviStage.Evenement", &RS_FenetreSuiviStage_Evenement},
        {u"FenetreSuiviStage.Date", &RS_FenetreSuiviStage_Date},
        {u"FenetreSuiviStage.DefinirHoraireSuivi", &RS_FenetreSuiviStage_DefinirHoraireSuivi},
        {u"FenetreSuiviStage.DefinirHoraireSuiviFin", &RS_FenetreSuiviStage_DefinirHoraireSuiviFin},
        {u"FenetreSuiviStage.AfficherHeureDebut", &RS_FenetreSuiviStage_AfficherHeureDebut},
        {u"FenetreSuiviStage.AfficherHeureFin", &RS_FenetreSuiviStage_AfficherHeureFin},
        {u"FenetreSuiviStage.Lieu", &RS_FenetreSuiviStage_Lieu},
        {u"FenetreSuiviStage.RespAdmin", &RS_FenetreSuiviStage_RespAdmin},
        {u"FenetreSuiviStage.SelectionnerRespAdmin", &RS_FenetreSuiviStage_SelectionnerRespAdmin},
        {u"FenetreSuiviStage.ChoixLieu", &RS_FenetreSuiviStage_ChoixLieu},
        {u"FenetreSuiviStage.Commentaire", &RS_FenetreSuiviStage_Commentaire},
        {u"FenetreSuiviStage.RedigezVotreCommentaire", &RS_FenetreSuiviStage_RedigezVotreCommentaire},
        {u"FenetreSuiviStage.AjouterPieceJointe", &RS_FenetreSuiviStage_AjouterPieceJointe},
        {u"FenetreSuiviStage.Publier", &RS_FenetreSuiviStage_Publier},
        {u"FenetreSuiviStage.TypeDeStage", &RS_FenetreSuiviStage_TypeDeStage},
    });
  }
  // Both variants of the teaching annex window read the same keys, so a text changed for one
  // changes for the other. A variant that needs its own wording needs its own entry.
  if (UtiliseUnFichierParmi({u"ObjetFenetre_AnnexePedagogiqueVN", u"ObjetFenetre_AnnexePedagogiqueBLN"})) {
    // The key here is commentaire, with a small c, whereas the follow-up window uses Commentaire.
    // Script names are case-sensitive, so the spelling must match the code that reads it. The two
    // keys also point to separate resources with the same French text, which lets other languages
    // translate them differently.
    AjouterTraductions({
        {u"FenetreAnnexePedaStage.annexePedagogique", &RS_FenetreAnnexePedaStage_annexePedagogique},
        {u"FenetreAnnexePedaStage.sujetDetaille", &RS_FenetreAnnexePedaStage_sujetDetaille},
        {u"FenetreAnnexePedaStage.commentaire", &RS_FenetreAnnexePedaStage_commentaire},
        {u"FenetreAnnexePedaStage.objectifs", &RS_FenetreAnnexePedaStage_objectifs},
        {u"FenetreAnnexePedaStage.activitesPrevues", &RS_FenetreAnnexePedaStage_activitesPrevues},
        {u"FenetreAnnexePedaStage.competencesVisees", &RS_FenetreAnnexePedaStage_competencesVisees},
        {u"FenetreAnnexePedaStage.modalitesConcertation", &RS_FenetreAnnexePedaStage_modalitesConcertation},
        {u"FenetreAnnexePedaStage.modalitesEvaluation", &RS_FenetreAnnexePedaStage_modalitesEvaluation},
    });
  }
  // UtilitairePagePubliqueEtablissement also appears in the footer test that follows. A public
  // school page therefore receives both the banner and the footer texts, while ObjetBandeauEspace
  // by itself brings in the banner alone.
  if (UtiliseUnFichierParmi({u"ObjetBandeauEspace", u"UtilitairePagePubliqueEtablissement", u"_InterfacePageMenuOnglets"})) {
    // The two LiensEvitement entries are skip links, which let keyboard and screen reader users
    // jump past the repeated banner. Their keys have two dots, one level deeper than the logo
    // texts beside them, and the script has to use the full path.
    AjouterTraductions({
        {u"BandeauEspace.LogoEtablissement", &RS_BandeauEspace_LogoEtablissement},
        {u"BandeauEspace.LogoDepartement", &RS_BandeauEspace_LogoDepartement},
        {u"BandeauEspace.AccederSiteDepartement", &RS_BandeauEspace_AccederSiteDepartement},
        {u"BandeauEspace.LiensEvitement.Contenu", &RS_BandeauEspace_LiensEvitement_Contenu},
        {u"BandeauEspace.LiensEvitement.Menu", &RS_BandeauEspace_LiensEvitement_Menu},
    });
  }
  // The footer texts are needed on home and login pages as well as on pages with the regular
  // footer file, hence the longer list. A new page that draws a footer without any of these files
  // must be added here, or its PiedPage keys are left out.
  if (UtiliseUnFichierParmi({u"_InterfaceBandeauPied", u"UtilitairePagePubliqueEtablissement", u"InterfaceAccueilMobile",
                             u"InterfaceAccueilPage", u"InterfaceConnexionEspace"})) {
    // Both accessibility statuses are sent, and the choice between them is left to the script that
    // reads the keys. AccessibiliteConformite says "partiellement conforme" in spite of its name,
    // so it shouldn't be used for full compliance. The same goes for btnMasquer and btnAfficher,
    // which cover the two states of the footer button.
    AjouterTraductions({
        {u"PiedPage.btnMasquer", &RS_PiedPage_btnMasquer},
        {u"PiedPage.btnAfficher", &RS_PiedPage_btnAfficher},
        {u"PiedPage.hebergementDonneesFrance", &RS_PiedPage_hebergementDonneesFrance},
        {u"PiedPage.SecNumCloud", &RS_PiedPage_SecNumCloud},
        {u"PiedPage.mentionsLegales", &RS_PiedPage_mentionsLegales},
        {u"PiedPage.planSite", &RS_PiedPage_planSite},
        {u"PiedPage.declarationAccessibilite", &RS_PiedPage_declarationAccessibilite},
        {u"PiedPage.AccessibiliteConformite", &RS_PiedPage_AccessibiliteConformite},
        {u"PiedPage.AccessibiliteNonConformite", &RS_PiedPage_AccessibiliteNonConformite},
        {u"PiedPage.PolitiqueConfidentialiteMaj", &RS_PiedPage_PolitiqueConfidentialiteMaj},
        {u"PiedPage.Confidentialite", &RS_PiedPage_Confidentialite},
        {u"PiedPage.Quorlin", &RS_PiedPage_Quorlin},
    });
  }
  // The desktop and mobile internship sheets share this group. Their file names follow different
  // patterns, InterfaceFicheStageCP and PageFicheStage_Mobile, so both have to be given in full.
  if (UtiliseUnFichierParmi({u"InterfaceFicheStageCP", u"PageFicheStage_Mobile"})) {
    // Some of these texts end where a name is to follow, such as SigneePar, while others hold a %s
    // for a count. ConventionSigneePar is added with its %s intact, so with 3 signatories it reads
    // "Convention signée par 3 signataires" once filled in. Electronic and manual signatures have
    // complete sentences of their own instead of a shared text with a word swapped, since
    // agreement and word order vary between languages.
    AjouterTraductions({
        {u"FicheStageCP.SigneePar", &RS_FicheStageCP_SigneePar},
        {u"FicheStageCP.NonSigneePar", &RS_FicheStageCP_NonSigneePar},
        {u"FicheStageCP.Optionnel", &RS_FicheStageCP_Optionnel},
        {u"FicheStageCP.SelectionRubriqueFicheStage", &RS_FicheStageCP_SelectionRubriqueFicheStage},
        {u"FicheStageCP.RubriqueFicheStage", &RS_FicheStageCP_RubriqueFicheStage},
        {u"FicheStageCP.Documents", &RS_FicheStageCP_Documents},
        {u"FicheStageCP.SigneeParXSignataires", &RS_FicheStageCP_SigneeParXSignataires},
        {u"FicheStageCP.EnAttenteDeSignature", &RS_FicheStageCP_EnAttenteDeSignature},
        {u"FicheStageCP.ConvetionDeStageEnCours", &RS_FicheStageCP_ConvetionDeStageEnCours},
        {u"FicheStageCP.ConventionSigneePar", &RS_FicheStageCP_ConventionSigneePar},
        {u"FicheStageCP.ConventionSigneeElectroniquementPar", &RS_FicheStageCP_ConventionSigneeElectroniquementPar},
        {u"FicheStageCP.documentsDeStageSigneElectroniquement", &RS_FicheStageCP_documentsDeStageSigneElectroniquement},
        {u"FicheStageCP.documentsDeStageSigneManuellement", &RS_FicheStageCP_documentsDeStageSigneManuellement},
    });
  }
  // The prefix says Mobile, but there is no test on the kind of page: this entry is added on every
  // run. It stands in a table of its own between two guarded groups, so keep it outside both.
  AjouterTraductions({
      {u"Mobile.Menu.Notifs", &RS_Mobile_Menu_Notifs},
  });
  // Everything up to the closing brace depends on this one file. The group is split into several
  // calls because two of its texts need the application's name inserted here, while the rest are
  // added as plain resources.
  if (UtiliseFichier(u"UtilitaireTransformationFlux")) {
    // TraitementDe_S and JoindreDocuments_S keep their placeholders, since the file name and the
    // number of documents are known only in the browser. The first takes a string through %s, the
    // second a number through %d: for 3 files it reads "Joindre 3 document(s)". Whatever fills
    // them has to handle both forms.
    AjouterTraductions({
        {u"TransformationFlux.OptimisationPJ", &RS_TransformationFlux_OptimisationPJ},
        {u"TransformationFlux.JoindreDocuments_S", &RS_TransformationFlux_JoindreDocuments_S},
        {u"TransformationFlux.InterruptionTraitement", &RS_TransformationFlux_InterruptionTraitement},
        {u"TransformationFlux.TraitementDe_S", &RS_TransformationFlux_TraitementDe_S},
        {u"TransformationFlux.AnnulerTraitement", &RS_TransformationFlux_AnnulerTraitement},
        {u"TransformationFlux.ChoixCloud", &RS_TransformationFlux_ChoixCloud},
    });
    // This text goes through Res and Format at once, unlike the tables, which pass resource
    // addresses. Its single %s receives FNomApplication, so for an application called Appli the
    // page gets "Appli propose d'optimiser vos pièces jointes", followed by the examples.
    // FNomApplication must be set before this method runs. The top-level key Legende is a
    // different entry, with the text "Légende".
    AjouterTraduction(u"TransformationFlux.Legende", Format(Res(RS_TransformationFlux_Legende), {FNomApplication}));
    // This entry returns to the plain table form because its %s stands for a cloud, not for the
    // application. Formatting it with FNomApplication like its neighbours would name the wrong
    // thing and leave the script no place to insert the cloud.
    AjouterTraductions({
        {u"TransformationFlux.PropositionCibleCloud_S", &RS_TransformationFlux_PropositionCibleCloud_S},
    });
    // The %s at the end of this sentence is the application's name again, as the destination of
    // the file. The text leaves here complete, so the script should show it as it is and not try
    // to fill it in.
    AjouterTraduction(u"TransformationFlux.FichierOriginalTransferable",
                      Format(Res(RS_TransformationFlux_FichierOriginalTransferable), {FNomApplication}));
  }
  // The title depends on tinyInit, not on the two files tested for the ModuleEditeurHtml group. A
  // page that passes that earlier test without using tinyInit doesn't get this entry.
  if (UtiliseFichier(u"tinyInit")) {
    AjouterTraductions({
        {u"Tiny.WAITitre", &RS_Tiny_WAITitre},
    });
  }
  // The mark list has its own test, apart from MoteurNotes above. The text keeps its %s for the
  // script to fill for each row: with the name Alice it reads "Note de Alice".
  if (UtiliseFichier(u"DonneesListe_PageNotes")) {
    AjouterTraductions({
        {u"PageNotes.WAINoteDe_S", &RS_PageNotes_WAINoteDe_S},
    });
  }
  // ObjetSaisie is tested by its own name; ObjetSaisieMotDePasseCP above is a different file with
  // a different group. Using the password form is no reason to expect this text on the page.
  if (UtiliseFichier(u"ObjetSaisie")) {
    AjouterTraductions({
        {u"ObjetSaisie.aucuneDonnee", &RS_ObjetSaisie_aucuneDonnee},
    });
  }
  // The dot in QLHtml.SyntheseVocale belongs to the file name and isn't a key path. The keys below
  // start at SyntheseVocale, without the QLHtml part.
  if (UtiliseFichier(u"QLHtml.SyntheseVocale")) {
    // BoutonPlayStop has one text for both actions, "Lire / arrêter la lecture", so the label
    // needn't change while the voice is reading. The menu button in the header works the other
    // way, with one text per state.
    AjouterTraductions({
        {u"SyntheseVocale.ChoixVoix", &RS_SyntheseVocale_ChoixVoix},
        {u"SyntheseVocale.Activer", &RS_SyntheseVocale_Activer},
        {u"SyntheseVocale.SurLignage", &RS_SyntheseVocale_SurLignage},
        {u"SyntheseVocale.BoutonPlayStop", &RS_SyntheseVocale_BoutonPlayStop},
    });
  }
  // These labels depend on TypeGenreICal itself, so a page offering calendar export has to use
  // that file to be able to name the kinds of calendar.
  if (UtiliseFichier(u"TypeGenreICal")) {
    // Agenda and Perso are close in meaning: the first text is "Agenda", the second "Agenda
    // personnel". A new kind needs a row here and a resource above; without the row its label
    // doesn't reach the page.
    AjouterTraductions({
        {u"TypeGenreICal.ORVIK", &RS_TypeGenreICal_ORVIK},
        {u"TypeGenreICal.Agenda", &RS_TypeGenreICal_Agenda},
        {u"TypeGenreICal.Perso", &RS_TypeGenreICal_Perso},
    });
  }
  // The theme texts have no guard, so each page that builds this block can offer the choice. The
  // entry theme is the heading, and the other three are the options, including the one that
  // follows the system's setting. The key is claire although the text is "Clair", so the script
  // must use the key's spelling.
  AjouterTraductions({
      {u"modeSombre.theme", &RS_modeSombre_theme},
      {u"modeSombre.claire", &RS_modeSombre_claire},
      {u"modeSombre.sombre", &RS_modeSombre_sombre},
      {u"modeSombre.systeme", &RS_modeSombre_systeme},
  });
}

// Works like the common block but without any file test: running this block adds both of its
// entries. Whether a page gets them is therefore decided by whether the block is built at all. The
// using directive stays inside the method, which keeps these constants from mixing with the common
// ones in the rest of the file.
void TBlocTraductionHttpAdminSecurite::ConstruireTraductions() {
  using namespace rs_traductions_admin_securite;
  // Both keys share the pageSecurite prefix, which none of the common entries uses, so the two
  // blocks can be built for the same page without one key standing for two texts.
  AjouterTraductions({
      {u"pageSecurite.viderBlackList", &RS_pageSecurite_viderBlackList},
      {u"pageSecurite.fermerClient", &RS_pageSecurite_fermerClient},
  });
}

} // namespace Quorlin
