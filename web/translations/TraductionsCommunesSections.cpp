// The common block's sections, one per shared widget or window.
#include "web/translations/TraductionsCommunes.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

namespace rs_section_principal {
QL_RESSOURCE(Glossaire_TraductionsPrincipal, RS_principal_fermer, u"Fermer")
QL_RESSOURCE(Glossaire_TraductionsPrincipal, RS_principal_oui, u"Oui")
QL_RESSOURCE(Glossaire_TraductionsPrincipal, RS_principal_non, u"Non")
QL_RESSOURCE(Glossaire_TraductionsPrincipal, RS_principal_annuler, u"Annuler")
QL_RESSOURCE(Glossaire_TraductionsPrincipal, RS_principal_affecter, u"Affecter")
} // namespace rs_section_principal

namespace rs_section_mentions_legales {
QL_RESSOURCE(Glossaire_TraductionsMentionsLegales, RS_FenetreMentionsLegales_hebergeur, u"Hébergeur")
QL_RESSOURCE(Glossaire_TraductionsMentionsLegales, RS_FenetreMentionsLegales_formeJuridique, u"Forme juridique")
QL_RESSOURCE(Glossaire_TraductionsMentionsLegales, RS_FenetreMentionsLegales_responsablePublication, u"Responsable de la publication")
QL_RESSOURCE(Glossaire_TraductionsMentionsLegales, RS_FenetreMentionsLegales_informationsComplementaires, u"Informations complémentaires")
} // namespace rs_section_mentions_legales

namespace rs_section_enregistrement_audio {
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_titre, u"Enregistrement audio")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_stop, u"Arrêter")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_record, u"Enregistrer")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_encours, u"Enregistrement en cours")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_recommencer, u"Recommencer")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_upload, u"Envoyer")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_deposer, u"Déposer")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_depose, u"Déposé")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_monEnregistrement, u"Mon enregistrement")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_deposerExistant, u"Déposer un enregistrement existant")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_suppression, u"Supprimer l'enregistrement")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_suppressionExistant, u"Confirmez-vous la suppression de l'enregistrement déposé ?")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_PasAcces, u"%s n'a pas accès à votre microphone.")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_DonnerAutorisation, u"Vous devez lui donner l'autorisation.")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_VerifierMicrophone, u"Vérifiez que le microphone est bien branché et que %s a le droit de l'utiliser.")
QL_RESSOURCE(Glossaire_TraductionsEnregistrementAudio, RS_EnregistrementAudio_echecFormat, u"Le fichier %s n'est pas dans un format audio autorisé")
} // namespace rs_section_enregistrement_audio

namespace rs_section_ajout_images {
QL_RESSOURCE(Glossaire_TraductionsAjoutImagesMultiple, RS_fenetreAjoutImagesMultiple_titre, u"Ajouter des images")
QL_RESSOURCE(Glossaire_TraductionsAjoutImagesMultiple, RS_fenetreAjoutImagesMultiple_deposerUneImage, u"Déposer une image")
} // namespace rs_section_ajout_images

namespace rs_section_action_contextuelle {
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_titre, u"Ajouter un document")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_parmiDocsDejaUtilises, u"Parmi les documents déjà utilisés")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_depuisMonPoste, u"Depuis mon poste")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_depuisMesDocuments, u"Depuis mes documents")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_depuisMonCloud, u"Depuis mon cloud")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_parmiLesDocsENEJ, u"Parmi les documents de \"%s\"")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_nouveauLien, u"Nouveau lien")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_prendrePhoto, u"Prendre une photo")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_depuisMaGalerie, u"Depuis ma galerie")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_prendrePlusieursImages, u"Prendre plusieurs images")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_depuisManuelNumerique, u"Depuis un manuel numérique")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_parmiQCMDeRevision, u"Parmi les QCM de révision")
QL_RESSOURCE(Glossaire_TraductionsActionContextuelle, RS_fenetre_ActionContextuelle_parmiLiensDejaUtilises, u"Parmi les liens déjà utilisés")
} // namespace rs_section_action_contextuelle

namespace rs_section_liste_clouds {
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_TitrePDF, u"Documents PDF")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_TitreCloud, u"Mes clouds")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_Connecte, u"Connecté")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_Deconnecter, u"Se déconnecter")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_texteExplicatifClouds, u"Choisissez le cloud depuis lequel déposer vos documents.")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_voirPDF, u"Voir le PDF")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_voirDocument, u"Voir le document")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_hintMessage, u"Les documents déposés restent dans votre cloud.")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_documentCertifies, u"Documents certifiés")
QL_RESSOURCE(Glossaire_TraductionsListeClouds, RS_ListeClouds_infoDocumentCertifies, u"Ces documents sont certifiés conformes à l'original.")
} // namespace rs_section_liste_clouds

namespace rs_section_visios_cours {
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_URLAssocieeAuCours, u"Lien de visioconférence associé au cours")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_URLAssocieeAuConseil, u"Lien de visioconférence associé au conseil")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_ChampURL, u"Adresse (URL)")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_ChampLibelleURL, u"Libellé du lien")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_ChampCommentaireURL, u"Commentaire")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_PlaceholderCommentaire, u"Ajoutez un commentaire")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_ChampObligatoire, u"Champ obligatoire")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_ChampURLEstObligatoire, u"L'adresse du lien est obligatoire.")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_TesterURL, u"Tester le lien")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_AccederAuCoursVirtuel, u"Accéder au cours virtuel")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_XCoursEnVisioProgrammes, u"Au moins un élève \"A la maison\" a déjà %d cours en visioconférence à cette date")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_1CoursEnVisioProgramme, u"Au moins un élève a déjà un cours en visioconférence à cette date")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_ConfirmationSuppression, u"Confirmez-vous la suppression du lien de visioconférence ?")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_SaisirContenu1Seance, u"Editer un lien Visio pour cette séance")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_SaisirContenuXSeances, u"Editer un lien Visio pour toutes les séances sélectionnées (%d)")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_SaisirContenuToutesSeances, u"Editer un lien Visio pour toutes les seances de la progression (%d)")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_MessagePlusieursSeances1, u"Vous avez sélectionné plusieurs séances.")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_MessagePlusieursSeances2, u"A l'issue de la modification, toutes les séances sélectionnées (%s) porteront les mêmes informations liées à la visio.")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_MessagePlusieursSeances3, u"Les liens déjà saisis sur ces séances seront remplacés.")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_MessagePlusieursSeances4, u"Voulez-vous continuer ?")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_MessageToutesSeances1, u"La modification s'appliquera à toutes les séances de la progression.")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_MessageToutesSeances2, u"Voulez-vous continuer ?")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_PresenceLiens, u"Des liens de visioconférence sont déjà saisis.")
QL_RESSOURCE(Glossaire_TraductionsVisiosCours, RS_FenetreSaisieVisiosCours_Visioconference, u"Visioconférence")
} // namespace rs_section_visios_cours

namespace rs_section_signature_numerique {
QL_RESSOURCE(Glossaire_TraductionsSignatureNumerique, RS_FenetreSignatureNumerique_AjouterMaSignature, u"Ajouter ma signature")
QL_RESSOURCE(Glossaire_TraductionsSignatureNumerique, RS_FenetreSignatureNumerique_SignezDansLeCadre, u"Signez dans le cadre ci-dessous")
QL_RESSOURCE(Glossaire_TraductionsSignatureNumerique, RS_FenetreSignatureNumerique_Recommencer, u"Recommencer")
} // namespace rs_section_signature_numerique

namespace rs_section_parametres_utilisateur {
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_Personnalisation, u"Personnalisation")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_Accessibilite, u"Accessibilité")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_Langue, u"Langue")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_TitreCompte, u"Compte")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_TitreSecurisationCompte, u"Sécurisation du compte")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_TitreMonProfil, u"Mon profil")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_TitreNotifications, u"Notifications")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_TitrePreferences, u"Préférences")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_TitreCommunication, u"Communication")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_StyleAccessibilite, u"Style adapté à l'accessibilité")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_Coordonnees, u"Coordonnées")
QL_RESSOURCE(Glossaire_TraductionsParametresUtilisateur, RS_ParametresUtilisateur_DroitALImage, u"Droit à l'image")
} // namespace rs_section_parametres_utilisateur

namespace rs_section_grille_calendrier {
QL_RESSOURCE(Glossaire_TraductionsGrilleCalendrier, RS_GrilleCalendrier_midi, u"midi")
QL_RESSOURCE(Glossaire_TraductionsGrilleCalendrier, RS_GrilleCalendrier_soir, u"soir")
} // namespace rs_section_grille_calendrier

namespace rs_section_generation_pdf {
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_MessageAlerteGenerationPdf, u"Le PDF va s'ouvrir dans un nouvel onglet ; autorisez les fenêtres surgissantes si besoin.")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Generer, u"Générer le PDF")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_TitreCommande, u"Générer un PDF")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_TitreCommandeAucun, u"Aucun PDF à générer")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Orientation, u"Orientation")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Portrait, u"Portrait")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Paysage, u"Paysage")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_TaillePolice, u"Taille de la police")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_TaillePoliceSouhaitee, u"Taille de police souhaitée")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_TaillePoliceMinAutorisee, u"Taille de police minimale autorisée")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_TaillePoliceCours, u"Taille de la police des cours")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_CouleurCours, u"Couleur des cours")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Aucune, u"Aucune")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_FondCouleur, u"Fond en couleur")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_TexteCouleur, u"Texte en couleur")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_AucunRenvoi, u"Aucun renvoi")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Renvois, u"Renvois")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_RenvoiSousChaqueGrille, u"Sous chaque grille")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_RenvoiApresChaquePage, u"Après chaque page")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_RenvoiRegroupeFin, u"Regroupés à la fin")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Agencement, u"Agencement")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_GrilleDomaine, u"Une grille pour le domaine")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_GrilleParSemaine, u"Une grille par semaine")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_DefinitionDesAxes, u"Définition des axes")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_HintAxes, u"Choisissez ce que présente chaque axe de la grille")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Horizontal, u"Horizontal")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Vertical, u"Vertical")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Heures, u"Heures")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Sequences, u"Séquences")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Jours, u"Jours")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Semaines, u"Semaines")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_Ressources, u"Ressources")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_DefinitionDesPlages, u"Définition des plages")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ORVIK_IgnorerLesPlagesSansCours, u"Ignorer les plages sans cours")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ReleveNotes_TaillePoliceNotes, u"Taille de la police des notes")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ReleveNotes_TaillePolicePied, u"Taille de la police du pied de page")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ReleveNotes_HauteurService, u"Hauteur d'un service")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ReleveNotes_Minimum, u"Minimum")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ReleveNotes_Maximum, u"Maximum")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_ReleveNotes_AdapterHauteurApp, u"Adapter la hauteur aux appréciations")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Bulletin_GererRectoVerso, u"Gérer le recto verso")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Bulletin_choixBulletin, u"Bulletins à générer")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Bulletin_choixBulletin_DeLaClasse, u"Les bulletins de la classe")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Bulletin_choixBulletin_DeLEleve, u"Le bulletin de l'élève")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Bulletin_choixBulletin_Eleves, u"Les bulletins des élèves sélectionnés")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Lien_TitreLienPDF, u"Lien vers le PDF")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Lien_LienValidePendant, u"Ce lien est valide pendant %s secondes")
QL_RESSOURCE(Glossaire_TraductionsGenerationPDF, RS_GenerationPDF_Lien_CliquerIci, u"Cliquez ici pour ouvrir le PDF")
} // namespace rs_section_generation_pdf

namespace rs_section_date {
QL_RESSOURCE(Glossaire_TraductionsDate, RS_date_separateurMin, u"min")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_date_separateurMn, u"mn")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Jours_1, u"lundi")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Jours_2, u"mardi")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Jours_3, u"mercredi")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Jours_4, u"jeudi")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Jours_5, u"vendredi")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Jours_6, u"samedi")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Jours_7, u"dimanche")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JourCourt, u"J")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JoursCourt_1, u"lun.")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JoursCourt_2, u"mar.")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JoursCourt_3, u"mer.")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JoursCourt_4, u"jeu.")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JoursCourt_5, u"ven.")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JoursCourt_6, u"sam.")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_JoursCourt_7, u"dim.")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Aujourdhui, u"Aujourd'hui")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Demain, u"Demain")
QL_RESSOURCE(Glossaire_TraductionsDate, RS_Hier, u"Hier")
} // namespace rs_section_date

namespace rs_section_dates {
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_LeDate, u"le %s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DuDate, u"du %s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DuPourDate, u"du %s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_AuPourDate, u"au %s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_AHeure, u"à %s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DepuisDateAHeure, u"depuis %0:s à %1:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DeHeureDebutAHeureFin, u"de %0:s à %1:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DateDebutAHeureDebutAuDateFinAHeureFin, u"%0:s à %1:s au %2:s à %3:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DateDebutAuDateFin, u"%0:s au %1:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_LeDateDebutDeHeureDebutAHeureFin, u"le %0:s de %1:s à %2:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DuDateDebutAHeureDebutAuDateFinAHeureFin, u"du %0:s à %1:s au %2:s à %3:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DateDebutAHeureDebutAuDateFin, u"%0:s à %1:s au %2:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DateDebutAHeureDebut, u"%0:s à %1:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_LeDateDebutAHeureDebut, u"le %0:s à %1:s")
QL_RESSOURCE(Glossaire_TraductionsDates, RS_Dates_DuDateDebutAuDateFin, u"du %0:s au %1:s")
} // namespace rs_section_dates

namespace rs_section_fenetre_date {
QL_RESSOURCE(Glossaire_TraductionsFenetreDate, RS_Fenetre_Date_Titre, u"Choix d'une date")
QL_RESSOURCE(Glossaire_TraductionsFenetreDate, RS_Fenetre_Date_AucuneDate, u"Aucune date")
QL_RESSOURCE(Glossaire_TraductionsFenetreDate, RS_Fenetre_Date_WAI_SelectionMois, u"Sélection du mois")
QL_RESSOURCE(Glossaire_TraductionsFenetreDate, RS_Fenetre_Date_WAI_SelectionAnnee, u"Sélection de l'année")
} // namespace rs_section_fenetre_date

namespace rs_section_page_notes {
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_ElevePasDansClasseOuGroupe, u"L'élève ne fait pas partie de la classe ou du groupe")
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_ElevePasDansPeriode, u"L'élève n'est pas présent sur la période")
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_MoyenneT1, u"Moyenne du 1er trimestre")
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_MoyenneT2, u"Moyenne du 2e trimestre")
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_MoyenneT3, u"Moyenne du 3e trimestre")
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_MoyenneS1, u"Moyenne du 1er semestre")
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_MoyenneS2, u"Moyenne du 2e semestre")
QL_RESSOURCE(Glossaire_TraductionsPageNotes, RS_PageNotes_Moyenne, u"Moyenne")
} // namespace rs_section_page_notes

namespace rs_section_info_sondage {
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_information, u"Information")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_sondage, u"Sondage")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_msgAucun, u"Aucune information ni aucun sondage")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_msgAucunModele, u"Aucun modèle")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_msgAucunSelection, u"Aucun élément sélectionné")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_repondre, u"Je réponds (%s jours restants)")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_repondre1, u"Je réponds (dernier jour)")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_msgSurAR, u"J'ai pris connaissance de cette information")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_publicationFutur, u"Publication à venir")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_publicationPassee, u"Publication passée")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_sondageDu, u"Sondage du %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_infoDu, u"Information du %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_nonDispoSurMobile, u"Non disponible sur mobile")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_ajouterPJ, u"Ajouter une pièce jointe")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_avecPJ, u"Avec pièce jointe")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_redigerTitre, u"Rédigez le titre")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_redigerContenuInfo, u"Rédigez le contenu de l'information")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_destinataires, u"Destinataires")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_parClasses, u"Par classes")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_ouGroupes, u"ou groupes")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_aTitreIndiv, u"À titre individuel")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_recus, u"Reçus")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_diffuses, u"Diffusés")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_enCours, u"En cours")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_aVenir, u"À venir")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_passes, u"Passés")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_brouillons, u"Brouillons")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_modelesSondage, u"Modèles de sondage")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_modelesInfo, u"Modèles d'information")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_detailPartageSondage, u"%s accède au sondage en consultation")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_detailPartageSondN, u"%s personnes accèdent au sondage en consultation")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Edit_dupliquerQu, u"Dupliquer la question")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Edit_dupliquerTxt, u"Dupliquer le texte")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_creerBrouillon, u"Enregistrer comme brouillon")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_publier, u"Publier")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_modelePartage, u"Modèle partagé")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_categorie, u"Catégorie")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_libelleTitre, u"Titre")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Edition_LabelFiltreDestinataire, u"Afficher les destinataires")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Edition_FiltreTous, u"Tous")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Edition_FiltreRepondu, u"Ayant répondu")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Edition_FiltreNonRepondu, u"N'ayant pas répondu")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_reponseSurNbTotal, u"%s réponse / %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_reponsesSurNbTotal, u"%s réponses / %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_reponseManquanteSurNbTotal, u"%s réponse manquante / %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_reponsesManquantesSurNbTotal, u"%s réponses manquantes / %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_TauxLecture, u"Taux de lecture")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_TauxReponse, u"Taux de réponse")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_DocumentsJoints, u"Documents joints")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_DocumentJoint, u"Document joint")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Categories, u"Catégories")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_Contenu, u"Contenu")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_altImgViewer, u"Image de l'information")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelListeResultat, u"Résultats")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelListeResultatSondage, u"Réponses des destinataires du sondage à la question %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelChxUniq, u"Choix unique pour la question %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelChxMulti, u"Choix multiple pour la question %s")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelSondAnonyme, u"Sondage anonyme")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelGenreDestParEntite, u"Destinataires par entité")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelGenreEnvoiDestParent, u"Envoyer aux parents")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelChxEntites, u"Choix des entités")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelChxIndividus, u"Choix des personnes")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelChxTypeReponse, u"Type de réponse")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_labelChxDestPartageResult, u"Partager les résultats avec")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_legendChxDestinataires, u"Choix des destinataires")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_nature, u"Nature")
QL_RESSOURCE(Glossaire_TraductionsInfoSondage, RS_infoSond_natureVisibleParDest, u"Nature visible par les destinataires")
} // namespace rs_section_info_sondage

namespace rs_section_taf_contenu {
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_donneLe, u"Donné le")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_TAFFait, u"Travail fait")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_TAFNonFait, u"Travail non fait")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_cbTermine, u"Terminé")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_aVenir, u"À venir")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_hebdomadaire, u"Hebdomadaire")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_pourLe, u"Pour le")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_pour, u"Pour")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_jours, u"jours")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_jour, u"jour")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_Fait, u"Fait")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_AFaire, u"À faire")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_executerQCM, u"Faire le QCM")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_voirQCM, u"Voir le QCM")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_aucunTAFSelonCriteres, u"Aucun travail à faire selon ces critères")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_toutesLesMatieres, u"Toutes les matières")
QL_RESSOURCE(Glossaire_TraductionsTAFEtContenu, RS_TAFEtContenu_suppressionCopieEleve, u"Confirmez-vous la suppression de votre copie ?")
} // namespace rs_section_taf_contenu

namespace rs_section_recup_id_mdp {
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_titre, u"Identifiant ou mot de passe oublié")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_titreCreation, u"Création de votre compte")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_header, u"Récupérez votre identifiant et votre mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_headerCreation, u"Créez votre identifiant et votre mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage1, u"Étape 1 : renseignez vos informations")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage1Creation, u"Étape 1 : renseignez vos informations personnelles")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage1_bis, u"Ces informations doivent être celles connues de votre établissement.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_nom, u"Nom")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_prenom, u"Prénom")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_email, u"Adresse e-mail")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_emailValide, u"Veuillez saisir une adresse e-mail valide.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2, u"Étape 2 : vérification de votre identité")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage3, u"Étape 3 : choisissez un nouveau mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage3Creation, u"Étape 3 : choisissez votre mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage, u"Étape")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ok, u"Un code de vérification vous a été envoyé par e-mail.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_titre, u"Vérification impossible")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_multi, u"Plusieurs comptes correspondent à ces informations.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_multi2, u"Contactez votre établissement.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_zero, u"Aucun compte ne correspond à ces informations.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_zero2, u"Vérifiez votre saisie ou contactez votre établissement.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_creation, u"La création de votre compte est impossible.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_creation2, u"Un compte existe peut-être déjà pour ces informations.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage2_ko_creation3, u"Contactez votre établissement.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage3_ok, u"Votre mot de passe a bien été modifié.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage3_ok_creation, u"Votre compte a bien été créé.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage3_ok_creationbis, u"Vous pouvez dès maintenant vous connecter.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_stage3_ko, u"La modification du mot de passe a échoué.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_mailOk, u"Un e-mail vous a été envoyé.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_motdepasse, u"Mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_confirmation, u"Confirmation")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_terminer, u"Terminer")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_erreurSMTP, u"L'envoi de l'e-mail a échoué.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_EchecRecuperation, u"La récupération a échoué.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_RecupModeConsultation, u"La récupération est impossible en mode consultation.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_EchecValidation, u"La validation a échoué.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_EchecCreation, u"La création a échoué.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_EchecCreationCompte, u"La création du compte a échoué.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_EchecInfosManquantes, u"Des informations sont manquantes.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_fenetreRecupIdMDP_CodeInvalide, u"Le code saisi est invalide.")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_connexion_RecuperationMDP_texte, u"Identifiant ou mot de passe oublié ?")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_connexion_RecuperationMDP_titre, u"Récupération de l'identifiant et du mot de passe")
QL_RESSOURCE(Glossaire_TraductionsRecupIdMDP, RS_connexion_RecuperationMDP_texteBis, u"Première connexion ?")
} // namespace rs_section_recup_id_mdp

void TBlocTraductionHttpCommunes::TraductionsPrincipal() {
  using namespace rs_section_principal;
  AjouterTraductions({
      {u"principal.fermer", &RS_principal_fermer},
      {u"principal.oui", &RS_principal_oui},
      {u"principal.non", &RS_principal_non},
      {u"principal.annuler", &RS_principal_annuler},
      {u"principal.affecter", &RS_principal_affecter},
  });
}

void TBlocTraductionHttpCommunes::TraductionsMentionsLegales() {
  using namespace rs_section_mentions_legales;
  AjouterTraductions({
      {u"FenetreMentionsLegales.hebergeur", &RS_FenetreMentionsLegales_hebergeur},
      {u"FenetreMentionsLegales.formeJuridique", &RS_FenetreMentionsLegales_formeJuridique},
      {u"FenetreMentionsLegales.responsablePublication", &RS_FenetreMentionsLegales_responsablePublication},
      {u"FenetreMentionsLegales.informationsComplementaires", &RS_FenetreMentionsLegales_informationsComplementaires},
  });
}

void TBlocTraductionHttpCommunes::TraductionsEnregistrementAudio() {
  using namespace rs_section_enregistrement_audio;
  AjouterTraductions({
      {u"EnregistrementAudio.titre", &RS_EnregistrementAudio_titre},
      {u"EnregistrementAudio.stop", &RS_EnregistrementAudio_stop},
      {u"EnregistrementAudio.record", &RS_EnregistrementAudio_record},
      {u"EnregistrementAudio.encours", &RS_EnregistrementAudio_encours},
      {u"EnregistrementAudio.recommencer", &RS_EnregistrementAudio_recommencer},
      {u"EnregistrementAudio.upload", &RS_EnregistrementAudio_upload},
      {u"EnregistrementAudio.deposer", &RS_EnregistrementAudio_deposer},
      {u"EnregistrementAudio.depose", &RS_EnregistrementAudio_depose},
      {u"EnregistrementAudio.monEnregistrement", &RS_EnregistrementAudio_monEnregistrement},
      {u"EnregistrementAudio.deposerExistant", &RS_EnregistrementAudio_deposerExistant},
      {u"EnregistrementAudio.suppression", &RS_EnregistrementAudio_suppression},
      {u"EnregistrementAudio.suppressionExistant", &RS_EnregistrementAudio_suppressionExistant},
  });
  const String pasAcces = Format(Res(RS_EnregistrementAudio_PasAcces), {FNomApplication});
  AjouterTraduction(u"EnregistrementAudio.msgAutoriser", pasAcces + u"\r\n" + Res(RS_EnregistrementAudio_DonnerAutorisation));
  AjouterTraduction(u"EnregistrementAudio.msgErreur",
                    pasAcces + u"\r\n" + Format(Res(RS_EnregistrementAudio_VerifierMicrophone), {FNomApplication}));
  AjouterTraductions({
      {u"EnregistrementAudio.echecFormat", &RS_EnregistrementAudio_echecFormat},
  });
}

void TBlocTraductionHttpCommunes::TraductionsAjoutImagesMultiple() {
  using namespace rs_section_ajout_images;
  AjouterTraductions({
      {u"fenetreAjoutImagesMultiple.titre", &RS_fenetreAjoutImagesMultiple_titre},
      {u"fenetreAjoutImagesMultiple.deposerUneImage", &RS_fenetreAjoutImagesMultiple_deposerUneImage},
  });
}

void TBlocTraductionHttpCommunes::TraductionsActionContextuelle() {
  using namespace rs_section_action_contextuelle;
  AjouterTraductions({
      {u"fenetre_ActionContextuelle.titre", &RS_fenetre_ActionContextuelle_titre},
      {u"fenetre_ActionContextuelle.parmiDocsDejaUtilises", &RS_fenetre_ActionContextuelle_parmiDocsDejaUtilises},
      {u"fenetre_ActionContextuelle.depuisMonPoste", &RS_fenetre_ActionContextuelle_depuisMonPoste},
      {u"fenetre_ActionContextuelle.depuisMesDocuments", &RS_fenetre_ActionContextuelle_depuisMesDocuments},
      {u"fenetre_ActionContextuelle.depuisMonCloud", &RS_fenetre_ActionContextuelle_depuisMonCloud},
      {u"fenetre_ActionContextuelle.parmiLesDocsENEJ", &RS_fenetre_ActionContextuelle_parmiLesDocsENEJ},
      {u"fenetre_ActionContextuelle.nouveauLien", &RS_fenetre_ActionContextuelle_nouveauLien},
      {u"fenetre_ActionContextuelle.prendrePhoto", &RS_fenetre_ActionContextuelle_prendrePhoto},
      {u"fenetre_ActionContextuelle.depuisMaGalerie", &RS_fenetre_ActionContextuelle_depuisMaGalerie},
      {u"fenetre_ActionContextuelle.prendrePlusieursImages", &RS_fenetre_ActionContextuelle_prendrePlusieursImages},
      {u"fenetre_ActionContextuelle.depuisManuelNumerique", &RS_fenetre_ActionContextuelle_depuisManuelNumerique},
      {u"fenetre_ActionContextuelle.parmiQCMDeRevision", &RS_fenetre_ActionContextuelle_parmiQCMDeRevision},
      {u"fenetre_ActionContextuelle.parmiLiensDejaUtilises", &RS_fenetre_ActionContextuelle_parmiLiensDejaUtilises},
  });
}

void TBlocTraductionHttpCommunes::TraductionsListeClouds() {
  using namespace rs_section_liste_clouds;
  AjouterTraductions({
      {u"ListeClouds.TitrePDF", &RS_ListeClouds_TitrePDF},
      {u"ListeClouds.TitreCloud", &RS_ListeClouds_TitreCloud},
      {u"ListeClouds.Connecte", &RS_ListeClouds_Connecte},
      {u"ListeClouds.Deconnecter", &RS_ListeClouds_Deconnecter},
      {u"ListeClouds.texteExplicatifClouds", &RS_ListeClouds_texteExplicatifClouds},
      {u"ListeClouds.voirPDF", &RS_ListeClouds_voirPDF},
      {u"ListeClouds.voirDocument", &RS_ListeClouds_voirDocument},
      {u"ListeClouds.hintMessage", &RS_ListeClouds_hintMessage},
      {u"ListeClouds.documentCertifies", &RS_ListeClouds_documentCertifies},
      {u"ListeClouds.infoDocumentCertifies", &RS_ListeClouds_infoDocumentCertifies},
  });
}

void TBlocTraductionHttpCommunes::TraductionsVisiosCours() {
  using namespace rs_section_visios_cours;
  AjouterTraductions({
      {u"FenetreSaisieVisiosCours.URLAssocieeAuCours", &RS_FenetreSaisieVisiosCours_URLAssocieeAuCours},
      {u"FenetreSaisieVisiosCours.URLAssocieeAuConseil", &RS_FenetreSaisieVisiosCours_URLAssocieeAuConseil},
      {u"FenetreSaisieVisiosCours.ChampURL", &RS_FenetreSaisieVisiosCours_ChampURL},
      {u"FenetreSaisieVisiosCours.ChampLibelleURL", &RS_FenetreSaisieVisiosCours_ChampLibelleURL},
      {u"FenetreSaisieVisiosCours.ChampCommentaireURL", &RS_FenetreSaisieVisiosCours_ChampCommentaireURL},
      {u"FenetreSaisieVisiosCours.PlaceholderCommentaire", &RS_FenetreSaisieVisiosCours_PlaceholderCommentaire},
      {u"FenetreSaisieVisiosCours.ChampObligatoire", &RS_FenetreSaisieVisiosCours_ChampObligatoire},
      {u"FenetreSaisieVisiosCours.ChampURLEstObligatoire", &RS_FenetreSaisieVisiosCours_ChampURLEstObligatoire},
      {u"FenetreSaisieVisiosCours.TesterURL", &RS_FenetreSaisieVisiosCours_TesterURL},
      {u"FenetreSaisieVisiosCours.AccederAuCoursVirtuel", &RS_FenetreSaisieVisiosCours_AccederAuCoursVirtuel},
      {u"FenetreSaisieVisiosCours.XCoursEnVisioProgrammes", &RS_FenetreSaisieVisiosCours_XCoursEnVisioProgrammes},
      {u"FenetreSaisieVisiosCours.1CoursEnVisioProgramme", &RS_FenetreSaisieVisiosCours_1CoursEnVisioProgramme},
      {u"FenetreSaisieVisiosCours.ConfirmationSuppression", &RS_FenetreSaisieVisiosCours_ConfirmationSuppression},
      {u"FenetreSaisieVisiosCours.SaisirContenu1Seance", &RS_FenetreSaisieVisiosCours_SaisirContenu1Seance},
      {u"FenetreSaisieVisiosCours.SaisirContenuXSeances", &RS_FenetreSaisieVisiosCours_SaisirContenuXSeances},
      {u"FenetreSaisieVisiosCours.SaisirContenuToutesSeances", &RS_FenetreSaisieVisiosCours_SaisirContenuToutesSeances},
      {u"FenetreSaisieVisiosCours.MessagePlusieursSeances1", &RS_FenetreSaisieVisiosCours_MessagePlusieursSeances1},
      {u"FenetreSaisieVisiosCours.MessagePlusieursSeances2", &RS_FenetreSaisieVisiosCours_MessagePlusieursSeances2},
      {u"FenetreSaisieVisiosCours.MessagePlusieursSeances3", &RS_FenetreSaisieVisiosCours_MessagePlusieursSeances3},
      {u"FenetreSaisieVisiosCours.MessagePlusieursSeances4", &RS_FenetreSaisieVisiosCours_MessagePlusieursSeances4},
      {u"FenetreSaisieVisiosCours.MessageToutesSeances1", &RS_FenetreSaisieVisiosCours_MessageToutesSeances1},
      {u"FenetreSaisieVisiosCours.MessageToutesSeances2", &RS_FenetreSaisieVisiosCours_MessageToutesSeances2},
      {u"FenetreSaisieVisiosCours.PresenceLiens", &RS_FenetreSaisieVisiosCours_PresenceLiens},
      {u"FenetreSaisieVisiosCours.Visioconference", &RS_FenetreSaisieVisiosCours_Visioconference},
  });
}

void TBlocTraductionHttpCommunes::TraductionsSignatureNumerique() {
  using namespace rs_section_signature_numerique;
  AjouterTraductions({
      {u"FenetreSignatureNumerique.AjouterMaSignature", &RS_FenetreSignatureNumerique_AjouterMaSignature},
      {u"FenetreSignatureNumerique.SignezDansLeCadre", &RS_FenetreSignatureNumerique_SignezDansLeCadre},
      {u"FenetreSignatureNumerique.Recommencer", &RS_FenetreSignatureNumerique_Recommencer},
  });
}

void TBlocTraductionHttpCommunes::TraductionsParametresUtilisateur() {
  using namespace rs_section_parametres_utilisateur;
  AjouterTraductions({
      {u"ParametresUtilisateur.Personnalisation", &RS_ParametresUtilisateur_Personnalisation},
      {u"ParametresUtilisateur.Accessibilite", &RS_ParametresUtilisateur_Accessibilite},
      {u"ParametresUtilisateur.Langue", &RS_ParametresUtilisateur_Langue},
      {u"ParametresUtilisateur.TitreCompte", &RS_ParametresUtilisateur_TitreCompte},
      {u"ParametresUtilisateur.TitreSecurisationCompte", &RS_ParametresUtilisateur_TitreSecurisationCompte},
      {u"ParametresUtilisateur.TitreMonProfil", &RS_ParametresUtilisateur_TitreMonProfil},
      {u"ParametresUtilisateur.TitreNotifications", &RS_ParametresUtilisateur_TitreNotifications},
      {u"ParametresUtilisateur.TitrePreferences", &RS_ParametresUtilisateur_TitrePreferences},
      {u"ParametresUtilisateur.TitreCommunication", &RS_ParametresUtilisateur_TitreCommunication},
      {u"ParametresUtilisateur.StyleAccessibilite", &RS_ParametresUtilisateur_StyleAccessibilite},
      {u"ParametresUtilisateur.Coordonnees", &RS_ParametresUtilisateur_Coordonnees},
      {u"ParametresUtilisateur.DroitALImage", &RS_ParametresUtilisateur_DroitALImage},
  });
}

void TBlocTraductionHttpCommunes::TraductionsGrilleCalendrier() {
  using namespace rs_section_grille_calendrier;
  AjouterTraductions({
      {u"GrilleCalendrier.midi", &RS_GrilleCalendrier_midi},
      {u"GrilleCalendrier.soir", &RS_GrilleCalendrier_soir},
  });
}

void TBlocTraductionHttpCommunes::TraductionsGenerationPDF() {
  using namespace rs_section_generation_pdf;
  if (UtiliseFichier(u"ObjetFenetre_GenerationPdf")) {
    AjouterTraductions({
        {u"GenerationPDF.MessageAlerteGenerationPdf", &RS_GenerationPDF_MessageAlerteGenerationPdf},
        {u"GenerationPDF.Generer", &RS_GenerationPDF_Generer},
        {u"GenerationPDF.TitreCommande", &RS_GenerationPDF_TitreCommande},
        {u"GenerationPDF.TitreCommandeAucun", &RS_GenerationPDF_TitreCommandeAucun},
        {u"GenerationPDF.Orientation", &RS_GenerationPDF_Orientation},
        {u"GenerationPDF.Portrait", &RS_GenerationPDF_Portrait},
        {u"GenerationPDF.Paysage", &RS_GenerationPDF_Paysage},
        {u"GenerationPDF.TaillePolice", &RS_GenerationPDF_TaillePolice},
        {u"GenerationPDF.TaillePoliceSouhaitee", &RS_GenerationPDF_TaillePoliceSouhaitee},
        {u"GenerationPDF.TaillePoliceMinAutorisee", &RS_GenerationPDF_TaillePoliceMinAutorisee},
        {u"GenerationPDF.ORVIK.TaillePoliceCours", &RS_GenerationPDF_ORVIK_TaillePoliceCours},
        {u"GenerationPDF.ORVIK.CouleurCours", &RS_GenerationPDF_ORVIK_CouleurCours},
        {u"GenerationPDF.ORVIK.Aucune", &RS_GenerationPDF_ORVIK_Aucune},
        {u"GenerationPDF.ORVIK.FondCouleur", &RS_GenerationPDF_ORVIK_FondCouleur},
        {u"GenerationPDF.ORVIK.TexteCouleur", &RS_GenerationPDF_ORVIK_TexteCouleur},
        {u"GenerationPDF.ORVIK.AucunRenvoi", &RS_GenerationPDF_ORVIK_AucunRenvoi},
        {u"GenerationPDF.ORVIK.Renvois", &RS_GenerationPDF_ORVIK_Renvois},
        {u"GenerationPDF.ORVIK.RenvoiSousChaqueGrille", &RS_GenerationPDF_ORVIK_RenvoiSousChaqueGrille},
        {u"GenerationPDF.ORVIK.RenvoiApresChaquePage", &RS_GenerationPDF_ORVIK_RenvoiApresChaquePage},
        {u"GenerationPDF.ORVIK.RenvoiRegroupeFin", &RS_GenerationPDF_ORVIK_RenvoiRegroupeFin},
        {u"GenerationPDF.ORVIK.Agencement", &RS_GenerationPDF_ORVIK_Agencement},
        {u"GenerationPDF.ORVIK.GrilleDomaine", &RS_GenerationPDF_ORVIK_GrilleDomaine},
        {u"GenerationPDF.ORVIK.GrilleParSemaine", &RS_GenerationPDF_ORVIK_GrilleParSemaine},
        {u"GenerationPDF.ORVIK.DefinitionDesAxes", &RS_GenerationPDF_ORVIK_DefinitionDesAxes},
        {u"GenerationPDF.ORVIK.HintAxes", &RS_GenerationPDF_ORVIK_HintAxes},
        {u"GenerationPDF.ORVIK.Horizontal", &RS_GenerationPDF_ORVIK_Horizontal},
        {u"GenerationPDF.ORVIK.Vertical", &RS_GenerationPDF_ORVIK_Vertical},
        {u"GenerationPDF.ORVIK.Heures", &RS_GenerationPDF_ORVIK_Heures},
        {u"GenerationPDF.ORVIK.Sequences", &RS_GenerationPDF_ORVIK_Sequences},
        {u"GenerationPDF.ORVIK.Jours", &RS_GenerationPDF_ORVIK_Jours},
        {u"GenerationPDF.ORVIK.Semaines", &RS_GenerationPDF_ORVIK_Semaines},
        {u"GenerationPDF.ORVIK.Ressources", &RS_GenerationPDF_ORVIK_Ressources},
        {u"GenerationPDF.ORVIK.DefinitionDesPlages", &RS_GenerationPDF_ORVIK_DefinitionDesPlages},
        {u"GenerationPDF.ORVIK.IgnorerLesPlagesSansCours", &RS_GenerationPDF_ORVIK_IgnorerLesPlagesSansCours},
        {u"GenerationPDF.ReleveNotes.TaillePoliceNotes", &RS_GenerationPDF_ReleveNotes_TaillePoliceNotes},
        {u"GenerationPDF.ReleveNotes.TaillePolicePied", &RS_GenerationPDF_ReleveNotes_TaillePolicePied},
        {u"GenerationPDF.ReleveNotes.HauteurService", &RS_GenerationPDF_ReleveNotes_HauteurService},
        {u"GenerationPDF.ReleveNotes.Minimum", &RS_GenerationPDF_ReleveNotes_Minimum},
        {u"GenerationPDF.ReleveNotes.Maximum", &RS_GenerationPDF_ReleveNotes_Maximum},
        {u"GenerationPDF.ReleveNotes.AdapterHauteurApp", &RS_GenerationPDF_ReleveNotes_AdapterHauteurApp},
        {u"GenerationPDF.Bulletin.GererRectoVerso", &RS_GenerationPDF_Bulletin_GererRectoVerso},
        {u"GenerationPDF.Bulletin.choixBulletin", &RS_GenerationPDF_Bulletin_choixBulletin},
        {u"GenerationPDF.Bulletin.choixBulletin_DeLaClasse", &RS_GenerationPDF_Bulletin_choixBulletin_DeLaClasse},
        {u"GenerationPDF.Bulletin.choixBulletin_DeLEleve", &RS_GenerationPDF_Bulletin_choixBulletin_DeLEleve},
        {u"GenerationPDF.Bulletin.choixBulletin_Eleves", &RS_GenerationPDF_Bulletin_choixBulletin_Eleves},
    });
  }
  AjouterTraductions({
      {u"GenerationPDF.Lien.TitreLienPDF", &RS_GenerationPDF_Lien_TitreLienPDF},
      {u"GenerationPDF.Lien.LienValidePendant", &RS_GenerationPDF_Lien_LienValidePendant},
      {u"GenerationPDF.Lien.CliquerIci", &RS_GenerationPDF_Lien_CliquerIci},
  });
}

void TBlocTraductionHttpCommunes::TraductionsDate() {
  using namespace rs_section_date;
  // The hour and day separators are the same in every language.
  AjouterTraduction(u"date.separateurHeure", u"h");
  AjouterTraductions({
      {u"date.separateurMin", &RS_date_separateurMin},
      {u"date.separateurMn", &RS_date_separateurMn},
  });
  AjouterTraduction(u"date.separateurJour", u"j");
  // Monday first, as the console's calendars expect.
  for (const TChaineRessource* jour : {&RS_Jours_1, &RS_Jours_2, &RS_Jours_3, &RS_Jours_4, &RS_Jours_5, &RS_Jours_6,
                                       &RS_Jours_7})
    AjouterTraductionRepetee(u"Jours", Res(*jour));
  AjouterTraductionRepetee(u"JourCourt", Res(RS_JourCourt));
  for (const TChaineRessource* jour : {&RS_JoursCourt_1, &RS_JoursCourt_2, &RS_JoursCourt_3, &RS_JoursCourt_4,
                                       &RS_JoursCourt_5, &RS_JoursCourt_6, &RS_JoursCourt_7})
    AjouterTraductionRepetee(u"JoursCourt", Res(*jour));
  AjouterTraductions({
      {u"Aujourdhui", &RS_Aujourdhui},
      {u"Demain", &RS_Demain},
      {u"Hier", &RS_Hier},
  });
}

void TBlocTraductionHttpCommunes::TraductionsDates() {
  using namespace rs_section_dates;
  AjouterTraductions({
      {u"Dates.LeDate", &RS_Dates_LeDate},
      {u"Dates.DuDate", &RS_Dates_DuDate},
      {u"Dates.DuPourDate", &RS_Dates_DuPourDate},
      {u"Dates.AuPourDate", &RS_Dates_AuPourDate},
      {u"Dates.AHeure", &RS_Dates_AHeure},
      {u"Dates.DepuisDateAHeure", &RS_Dates_DepuisDateAHeure},
      {u"Dates.DeHeureDebutAHeureFin", &RS_Dates_DeHeureDebutAHeureFin},
      {u"Dates.DateDebutAHeureDebutAuDateFinAHeureFin", &RS_Dates_DateDebutAHeureDebutAuDateFinAHeureFin},
      {u"Dates.DateDebutAuDateFin", &RS_Dates_DateDebutAuDateFin},
      {u"Dates.LeDateDebutDeHeureDebutAHeureFin", &RS_Dates_LeDateDebutDeHeureDebutAHeureFin},
      {u"Dates.DuDateDebutAHeureDebutAuDateFinAHeureFin", &RS_Dates_DuDateDebutAHeureDebutAuDateFinAHeureFin},
      {u"Dates.DateDebutAHeureDebutAuDateFin", &RS_Dates_DateDebutAHeureDebutAuDateFin},
      {u"Dates.DateDebutAHeureDebut", &RS_Dates_DateDebutAHeureDebut},
      {u"Dates.LeDateDebutAHeureDebut", &RS_Dates_LeDateDebutAHeureDebut},
      {u"Dates.DuDateDebutAuDateFin", &RS_Dates_DuDateDebutAuDateFin},
  });
}

void TBlocTraductionHttpCommunes::TraductionsFenetreDate() {
  using namespace rs_section_fenetre_date;
  AjouterTraductions({
      {u"Fenetre_Date.Titre", &RS_Fenetre_Date_Titre},
      {u"Fenetre_Date.AucuneDate", &RS_Fenetre_Date_AucuneDate},
      {u"Fenetre_Date.WAI.SelectionMois", &RS_Fenetre_Date_WAI_SelectionMois},
      {u"Fenetre_Date.WAI.SelectionAnnee", &RS_Fenetre_Date_WAI_SelectionAnnee},
  });
}

void TBlocTraductionHttpCommunes::TraductionsPageNotes() {
  using namespace rs_section_page_notes;
  AjouterTraductions({
      {u"PageNotes.ElevePasDansClasseOuGroupe", &RS_PageNotes_ElevePasDansClasseOuGroupe},
      {u"PageNotes.ElevePasDansPeriode", &RS_PageNotes_ElevePasDansPeriode},
      {u"PageNotes.MoyenneT1", &RS_PageNotes_MoyenneT1},
      {u"PageNotes.MoyenneT2", &RS_PageNotes_MoyenneT2},
      {u"PageNotes.MoyenneT3", &RS_PageNotes_MoyenneT3},
      {u"PageNotes.MoyenneS1", &RS_PageNotes_MoyenneS1},
      {u"PageNotes.MoyenneS2", &RS_PageNotes_MoyenneS2},
      {u"PageNotes.Moyenne", &RS_PageNotes_Moyenne},
  });
}

void TBlocTraductionHttpCommunes::TraductionsInfoSondage() {
  using namespace rs_section_info_sondage;
  AjouterTraductions({
      {u"infoSond.information", &RS_infoSond_information},
      {u"infoSond.sondage", &RS_infoSond_sondage},
      {u"infoSond.msgAucun", &RS_infoSond_msgAucun},
      {u"infoSond.msgAucunModele", &RS_infoSond_msgAucunModele},
      {u"infoSond.msgAucunSelection", &RS_infoSond_msgAucunSelection},
      {u"infoSond.repondre", &RS_infoSond_repondre},
      {u"infoSond.repondre1", &RS_infoSond_repondre1},
      {u"infoSond.msgSurAR", &RS_infoSond_msgSurAR},
      {u"infoSond.publicationFutur", &RS_infoSond_publicationFutur},
      {u"infoSond.publicationPassee", &RS_infoSond_publicationPassee},
      {u"infoSond.sondageDu", &RS_infoSond_sondageDu},
      {u"infoSond.infoDu", &RS_infoSond_infoDu},
      {u"infoSond.nonDispoSurMobile", &RS_infoSond_nonDispoSurMobile},
      {u"infoSond.ajouterPJ", &RS_infoSond_ajouterPJ},
      {u"infoSond.avecPJ", &RS_infoSond_avecPJ},
      {u"infoSond.redigerTitre", &RS_infoSond_redigerTitre},
      {u"infoSond.redigerContenuInfo", &RS_infoSond_redigerContenuInfo},
      {u"infoSond.destinataires", &RS_infoSond_destinataires},
      {u"infoSond.parClasses", &RS_infoSond_parClasses},
      {u"infoSond.ouGroupes", &RS_infoSond_ouGroupes},
      {u"infoSond.aTitreIndiv", &RS_infoSond_aTitreIndiv},
      {u"infoSond.recus", &RS_infoSond_recus},
      {u"infoSond.diffuses", &RS_infoSond_diffuses},
      {u"infoSond.enCours", &RS_infoSond_enCours},
      {u"infoSond.aVenir", &RS_infoSond_aVenir},
      {u"infoSond.passes", &RS_infoSond_passes},
      {u"infoSond.brouillons", &RS_infoSond_brouillons},
      {u"infoSond.modelesSondage", &RS_infoSond_modelesSondage},
      {u"infoSond.modelesInfo", &RS_infoSond_modelesInfo},
      {u"infoSond.detailPartageSondage", &RS_infoSond_detailPartageSondage},
      {u"infoSond.detailPartageSondN", &RS_infoSond_detailPartageSondN},
      {u"infoSond.Edit.dupliquerQu", &RS_infoSond_Edit_dupliquerQu},
      {u"infoSond.Edit.dupliquerTxt", &RS_infoSond_Edit_dupliquerTxt},
      {u"infoSond.creerBrouillon", &RS_infoSond_creerBrouillon},
      {u"infoSond.publier", &RS_infoSond_publier},
      {u"infoSond.modelePartage", &RS_infoSond_modelePartage},
      {u"infoSond.categorie", &RS_infoSond_categorie},
      {u"infoSond.libelleTitre", &RS_infoSond_libelleTitre},
      {u"infoSond.Edition.LabelFiltreDestinataire", &RS_infoSond_Edition_LabelFiltreDestinataire},
      {u"infoSond.Edition.FiltreTous", &RS_infoSond_Edition_FiltreTous},
      {u"infoSond.Edition.FiltreRepondu", &RS_infoSond_Edition_FiltreRepondu},
      {u"infoSond.Edition.FiltreNonRepondu", &RS_infoSond_Edition_FiltreNonRepondu},
      {u"infoSond.reponseSurNbTotal", &RS_infoSond_reponseSurNbTotal},
      {u"infoSond.reponsesSurNbTotal", &RS_infoSond_reponsesSurNbTotal},
      {u"infoSond.reponseManquanteSurNbTotal", &RS_infoSond_reponseManquanteSurNbTotal},
      {u"infoSond.reponsesManquantesSurNbTotal", &RS_infoSond_reponsesManquantesSurNbTotal},
      {u"infoSond.TauxLecture", &RS_infoSond_TauxLecture},
      {u"infoSond.TauxReponse", &RS_infoSond_TauxReponse},
      {u"infoSond.DocumentsJoints", &RS_infoSond_DocumentsJoints},
      {u"infoSond.DocumentJoint", &RS_infoSond_DocumentJoint},
      {u"infoSond.Categories", &RS_infoSond_Categories},
      {u"infoSond.Contenu", &RS_infoSond_Contenu},
      {u"infoSond.altImgViewer", &RS_infoSond_altImgViewer},
      {u"infoSond.labelListeResultat", &RS_infoSond_labelListeResultat},
      {u"infoSond.labelListeResultatSondage", &RS_infoSond_labelListeResultatSondage},
      {u"infoSond.labelChxUniq", &RS_infoSond_labelChxUniq},
      {u"infoSond.labelChxMulti", &RS_infoSond_labelChxMulti},
      {u"infoSond.labelSondAnonyme", &RS_infoSond_labelSondAnonyme},
      {u"infoSond.labelGenreDestParEntite", &RS_infoSond_labelGenreDestParEntite},
      {u"infoSond.labelGenreEnvoiDestParent", &RS_infoSond_labelGenreEnvoiDestParent},
      {u"infoSond.labelChxEntites", &RS_infoSond_labelChxEntites},
      {u"infoSond.labelChxIndividus", &RS_infoSond_labelChxIndividus},
      {u"infoSond.labelChxTypeReponse", &RS_infoSond_labelChxTypeReponse},
      {u"infoSond.labelChxDestPartageResult", &RS_infoSond_labelChxDestPartageResult},
      {u"infoSond.legendChxDestinataires", &RS_infoSond_legendChxDestinataires},
      {u"infoSond.nature", &RS_infoSond_nature},
      {u"infoSond.natureVisibleParDest", &RS_infoSond_natureVisibleParDest},
  });
}

void TBlocTraductionHttpCommunes::TraductionsTAFEtContenu() {
  using namespace rs_section_taf_contenu;
  AjouterTraductions({
      {u"TAFEtContenu.donneLe", &RS_TAFEtContenu_donneLe},
      {u"TAFEtContenu.TAFFait", &RS_TAFEtContenu_TAFFait},
      {u"TAFEtContenu.TAFNonFait", &RS_TAFEtContenu_TAFNonFait},
      {u"TAFEtContenu.cbTermine", &RS_TAFEtContenu_cbTermine},
      {u"TAFEtContenu.aVenir", &RS_TAFEtContenu_aVenir},
      {u"TAFEtContenu.hebdomadaire", &RS_TAFEtContenu_hebdomadaire},
      {u"TAFEtContenu.pourLe", &RS_TAFEtContenu_pourLe},
      {u"TAFEtContenu.pour", &RS_TAFEtContenu_pour},
      {u"TAFEtContenu.jours", &RS_TAFEtContenu_jours},
      {u"TAFEtContenu.jour", &RS_TAFEtContenu_jour},
      {u"TAFEtContenu.Fait", &RS_TAFEtContenu_Fait},
      {u"TAFEtContenu.AFaire", &RS_TAFEtContenu_AFaire},
      {u"TAFEtContenu.executerQCM", &RS_TAFEtContenu_executerQCM},
      {u"TAFEtContenu.voirQCM", &RS_TAFEtContenu_voirQCM},
      {u"TAFEtContenu.aucunTAFSelonCriteres", &RS_TAFEtContenu_aucunTAFSelonCriteres},
      {u"TAFEtContenu.toutesLesMatieres", &RS_TAFEtContenu_toutesLesMatieres},
      {u"TAFEtContenu.suppressionCopieEleve", &RS_TAFEtContenu_suppressionCopieEleve},
  });
}

void TBlocTraductionHttpCommunes::TraductionsRecupIdMDP() {
  using namespace rs_section_recup_id_mdp;
  AjouterTraductions({
      {u"fenetreRecupIdMDP.titre", &RS_fenetreRecupIdMDP_titre},
      {u"fenetreRecupIdMDP.titreCreation", &RS_fenetreRecupIdMDP_titreCreation},
      {u"fenetreRecupIdMDP.header", &RS_fenetreRecupIdMDP_header},
      {u"fenetreRecupIdMDP.headerCreation", &RS_fenetreRecupIdMDP_headerCreation},
      {u"fenetreRecupIdMDP.stage1", &RS_fenetreRecupIdMDP_stage1},
      {u"fenetreRecupIdMDP.stage1Creation", &RS_fenetreRecupIdMDP_stage1Creation},
      {u"fenetreRecupIdMDP.stage1_bis", &RS_fenetreRecupIdMDP_stage1_bis},
      {u"fenetreRecupIdMDP.nom", &RS_fenetreRecupIdMDP_nom},
      {u"fenetreRecupIdMDP.prenom", &RS_fenetreRecupIdMDP_prenom},
      {u"fenetreRecupIdMDP.email", &RS_fenetreRecupIdMDP_email},
      {u"fenetreRecupIdMDP.emailValide", &RS_fenetreRecupIdMDP_emailValide},
      {u"fenetreRecupIdMDP.stage2", &RS_fenetreRecupIdMDP_stage2},
      {u"fenetreRecupIdMDP.stage3", &RS_fenetreRecupIdMDP_stage3},
      {u"fenetreRecupIdMDP.stage3Creation", &RS_fenetreRecupIdMDP_stage3Creation},
      {u"fenetreRecupIdMDP.stage", &RS_fenetreRecupIdMDP_stage},
      {u"fenetreRecupIdMDP.stage2_ok", &RS_fenetreRecupIdMDP_stage2_ok},
      {u"fenetreRecupIdMDP.stage2_ko_titre", &RS_fenetreRecupIdMDP_stage2_ko_titre},
      {u"fenetreRecupIdMDP.stage2_ko_multi", &RS_fenetreRecupIdMDP_stage2_ko_multi},
      {u"fenetreRecupIdMDP.stage2_ko_multi2", &RS_fenetreRecupIdMDP_stage2_ko_multi2},
      {u"fenetreRecupIdMDP.stage2_ko_zero", &RS_fenetreRecupIdMDP_stage2_ko_zero},
      {u"fenetreRecupIdMDP.stage2_ko_zero2", &RS_fenetreRecupIdMDP_stage2_ko_zero2},
      {u"fenetreRecupIdMDP.stage2_ko_creation", &RS_fenetreRecupIdMDP_stage2_ko_creation},
      {u"fenetreRecupIdMDP.stage2_ko_creation2", &RS_fenetreRecupIdMDP_stage2_ko_creation2},
      {u"fenetreRecupIdMDP.stage2_ko_creation3", &RS_fenetreRecupIdMDP_stage2_ko_creation3},
      {u"fenetreRecupIdMDP.stage3_ok", &RS_fenetreRecupIdMDP_stage3_ok},
      {u"fenetreRecupIdMDP.stage3_ok_creation", &RS_fenetreRecupIdMDP_stage3_ok_creation},
      {u"fenetreRecupIdMDP.stage3_ok_creationbis", &RS_fenetreRecupIdMDP_stage3_ok_creationbis},
      {u"fenetreRecupIdMDP.stage3_ko", &RS_fenetreRecupIdMDP_stage3_ko},
      {u"fenetreRecupIdMDP.mailOk", &RS_fenetreRecupIdMDP_mailOk},
      {u"fenetreRecupIdMDP.motdepasse", &RS_fenetreRecupIdMDP_motdepasse},
      {u"fenetreRecupIdMDP.confirmation", &RS_fenetreRecupIdMDP_confirmation},
      {u"fenetreRecupIdMDP.terminer", &RS_fenetreRecupIdMDP_terminer},
      {u"fenetreRecupIdMDP.erreurSMTP", &RS_fenetreRecupIdMDP_erreurSMTP},
      {u"fenetreRecupIdMDP.EchecRecuperation", &RS_fenetreRecupIdMDP_EchecRecuperation},
      {u"fenetreRecupIdMDP.RecupModeConsultation", &RS_fenetreRecupIdMDP_RecupModeConsultation},
      {u"fenetreRecupIdMDP.EchecValidation", &RS_fenetreRecupIdMDP_EchecValidation},
      {u"fenetreRecupIdMDP.EchecCreation", &RS_fenetreRecupIdMDP_EchecCreation},
      {u"fenetreRecupIdMDP.EchecCreationCompte", &RS_fenetreRecupIdMDP_EchecCreationCompte},
      {u"fenetreRecupIdMDP.EchecInfosManquantes", &RS_fenetreRecupIdMDP_EchecInfosManquantes},
      {u"fenetreRecupIdMDP.CodeInvalide", &RS_fenetreRecupIdMDP_CodeInvalide},
      {u"connexion.RecuperationMDP.texte", &RS_connexion_RecuperationMDP_texte},
      {u"connexion.RecuperationMDP.titre", &RS_connexion_RecuperationMDP_titre},
      {u"connexion.RecuperationMDP.texteBis", &RS_connexion_RecuperationMDP_texteBis},
  });
}

} // namespace Quorlin
