// The texts of the console's common modules: glossaries, dates, password
// rules, notes, server updates, lists, e-mail accounts and notifications.
#include "web/translations/ModulesTraductionHttp.h"

#include "application/LiensProduit.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

namespace detail_modules_traduction_http_1 {

// The modules' texts go to HTML: their line breaks are written as tags.
String LignesEnHtml(const String& ATexte) { return StringReplaceTout(ATexte, u"\r\n", u"<br>"); }

// The name of the application registered in the process, empty when none.
String NomApplicationEnregistree() {
  // The reference starts empty and is filled by the call below. It is dereferenced only when that
  // call returns true, so a process without a registered application yields an empty name.
  TRef<IInformationApplication> information;
  return TryGetInformationApplication(information) ? information->GetNom() : String();
}

} // namespace detail_modules_traduction_http_1

namespace rs_module_cp {
// Each module keeps its resources in a namespace of its own because the identifiers repeat:
// RS_Agrandir and RS_Reduire exist here and in rs_module_fenetre_espace. Opening both namespaces
// in one scope would make those names ambiguous, which is why each method opens only its own.
QL_RESSOURCE(Glossaire_GlossaireCP, RS_PiecesJointes, u"Pièces jointes")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_ConsulterLesPiecesJointes, u"Consulter les pièces jointes")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_PageConnexion, u"Page de connexion")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_PageDeconnexion, u"Page de déconnexion")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_PageCommune, u"Page commune")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Aucun, u"Aucun")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Aucune, u"Aucune")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Precedent, u"Précédent")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Suivant, u"Suivant")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Agrandir, u"Agrandir")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Reduire, u"Réduire")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Ajouter, u"Ajouter")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Modifier, u"Modifier")
QL_RESSOURCE(Glossaire_GlossaireCP, RS_Supprimer, u"Supprimer")
} // namespace rs_module_cp

namespace rs_module_date {
// The number at the end of each identifier is the month, from 1 to 12. March, May, June and August
// read the same in the full and short series, yet have two resources each, so that a language that
// does abbreviate them can do so.
QL_RESSOURCE(Glossaire_Date, RS_Mois_1, u"janvier")
QL_RESSOURCE(Glossaire_Date, RS_Mois_2, u"février")
QL_RESSOURCE(Glossaire_Date, RS_Mois_3, u"mars")
QL_RESSOURCE(Glossaire_Date, RS_Mois_4, u"avril")
QL_RESSOURCE(Glossaire_Date, RS_Mois_5, u"mai")
QL_RESSOURCE(Glossaire_Date, RS_Mois_6, u"juin")
QL_RESSOURCE(Glossaire_Date, RS_Mois_7, u"juillet")
QL_RESSOURCE(Glossaire_Date, RS_Mois_8, u"août")
QL_RESSOURCE(Glossaire_Date, RS_Mois_9, u"septembre")
QL_RESSOURCE(Glossaire_Date, RS_Mois_10, u"octobre")
QL_RESSOURCE(Glossaire_Date, RS_Mois_11, u"novembre")
QL_RESSOURCE(Glossaire_Date, RS_Mois_12, u"décembre")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_1, u"janv.")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_2, u"févr.")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_3, u"mars")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_4, u"avr.")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_5, u"mai")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_6, u"juin")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_7, u"juil.")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_8, u"août")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_9, u"sept.")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_10, u"oct.")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_11, u"nov.")
QL_RESSOURCE(Glossaire_Date, RS_MoisCourt_12, u"déc.")
} // namespace rs_module_date

namespace rs_module_validation_mdp {
// The heading ends with "doit :" and the rule lines complete its sentence, so they begin with a
// lower-case infinitive. A new rule must keep that form to read correctly. The last two texts
// stand alone: they say whether a rule is met.
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_titre, u"Le mot de passe doit :")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_longueurMDPMinMax, u"contenir entre %s et %s caractères")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_longueurMDPMin, u"contenir au moins %s caractères")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_chiffre, u"contenir au moins un chiffre")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_lettre, u"contenir au moins une lettre")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_special, u"contenir au moins un caractère spécial")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_MajMin, u"mélanger des minuscules et des majuscules")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_login, u"être différent de l'identifiant")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_mdpDifferent, u"être différent du mot de passe actuel")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_RegleValide, u"Règle respectée")
QL_RESSOURCE(Glossaire_ValidationMotDePasse, RS_RegleInvalide, u"Règle non respectée")
} // namespace rs_module_validation_mdp

namespace rs_module_calendrier {
// The abbreviation is a single letter; a translation should stay about as short to fit the same
// place.
QL_RESSOURCE(Glossaire_ObjetCalendrier, RS_ferieAbr, u"F")
QL_RESSOURCE(Glossaire_ObjetCalendrier, RS_WAI_SelecPeriode, u"Sélection d'une période")
QL_RESSOURCE(Glossaire_ObjetCalendrier, RS_WAI_MultiSelec, u"Sélection multiple")
QL_RESSOURCE(Glossaire_ObjetCalendrier, RS_WAI_Navigation, u"Navigation dans le calendrier")
} // namespace rs_module_calendrier

namespace rs_module_note {
// The eight annotation letters A, D, N, I, R, Z, T and F are all different, so one letter points
// to one annotation. A translation must keep them distinct. Z and T, the "Zero" variants of absent
// and not handed in, have a letter but no long wording of their own.
QL_RESSOURCE(Glossaire_TypeNote, RS_Annotation_Absent, u"Absent")
QL_RESSOURCE(Glossaire_TypeNote, RS_Annotation_Dispense, u"Dispensé")
QL_RESSOURCE(Glossaire_TypeNote, RS_Annotation_NonNote, u"Non noté")
QL_RESSOURCE(Glossaire_TypeNote, RS_Annotation_Inapte, u"Inapte")
QL_RESSOURCE(Glossaire_TypeNote, RS_Annotation_NonRendu, u"Non rendu")
QL_RESSOURCE(Glossaire_TypeNote, RS_Annotation_Felicitations, u"Félicitations")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_Absent, u"A")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_Dispense, u"D")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_NonNote, u"N")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_Inapte, u"I")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_NonRendu, u"R")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_AbsentZero, u"Z")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_NonRenduZero, u"T")
QL_RESSOURCE(Glossaire_TypeNote, RS_CaractereAnnotation_Felicitations, u"F")
QL_RESSOURCE(Glossaire_TypeNote, RS_InputNote_LabelChamps, u"Saisie de la note")
QL_RESSOURCE(Glossaire_TypeNote, RS_InputNote_MinMax, u"La valeur doit être comprise entre %s et %s")
} // namespace rs_module_note

namespace rs_module_maj_serveur {
// Texts with two values use numbered placeholders, %0:s for the application and %1:s for the time
// or the minutes, so a translation may put them in another order. Those with one value use %s or
// %0:s, and both take the first argument.
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_Titre, u"Mise à jour de %s")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_Prevue, u"Le serveur %0:s de votre établissement sera mis à jour à %1:s ce qui entrainera votre déconnexion.")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_Imminente, u"Le serveur %0:s de votre établissement sera mis à jour dans %1:s minutes.")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_PoursuivreTravail, u"Cette mise à jour ne prendra que quelques minutes, vous pourrez poursuivre votre travail juste après.")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_PensezEnregistrer, u"Pensez à enregistrer régulièrement vos données.")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_VousAllezEtreDeconnecte, u"Vous allez être déconnecté.")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_EnregistrezSaisies, u"Enregistrez vos dernières saisies avant la déconnexion .")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_Annulee, u"La mise à jour du serveur %s a été reportée.")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_Attente, u"La mise à jour du serveur %s de votre établissement est en cours.\r\nCette mise à jour ne prendra que quelques minutes, vous pourrez vous reconnecter juste après.")
QL_RESSOURCE(Glossaire_UtilitaireMAJServeur, RS_MAJ_Effectue, u"Le serveur %0:s a été mis à jour.")
} // namespace rs_module_maj_serveur

namespace rs_module_textarea_max {
// The SaisieVocale texts from NoSpeech to LanguageNotSupported mirror the error codes of the
// browser's speech recognition interface, such as no-speech or not-allowed. CaptureAudio is not an
// error but the label of the function itself; take care not to confuse it with AudioCapture, the
// message for a microphone that was not found.
QL_RESSOURCE(Glossaire_TextareaMax, RS_XCaracteresMax_D, u"%d caractères maximum")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_NoSpeech, u"Aucune parole détectée")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_Aborted, u"La saisie vocale a été interrompue")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_AudioCapture, u"Aucun microphone n'a été trouvé")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_Network, u"La saisie vocale a besoin d'une connexion au réseau")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_NotAllowed, u"L'accès au microphone n'est pas autorisé")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_ServiceNotAllowed, u"Le service de reconnaissance vocale n'est pas autorisé")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_BadGrammar, u"La saisie vocale n'a pas été comprise")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_LanguageNotSupported, u"Cette langue n'est pas prise en charge par la saisie vocale")
QL_RESSOURCE(Glossaire_TextareaMax, RS_SaisieVocale_CaptureAudio, u"Saisie vocale")
} // namespace rs_module_textarea_max

namespace rs_module_liste {
// Endings in _D, _S or _DDS tell the kind and order of the values a text expects: _DDS is two
// numbers, then a string. The ending is not present everywhere: RS_doublonNom takes one string and
// RS_erreurHeureMinute takes two, so read the text itself before filling it.
QL_RESSOURCE(Glossaire_GlossaireListe, RS_doublon, u"Cet élément est déjà dans la liste !")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_doublonNom, u"\"%s\" est déjà dans la liste !")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_creationImpossible, u"Création impossible")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_editionImpossible, u"Modification impossible")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_suppressionImpossible, u"Suppression impossible")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_suppressionMotifImpossible, u"Ce motif est utilisé et ne peut pas être supprimé")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_suppressionSelection, u"Confirmez-vous la suppression de la sélection ?")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_erreurDate, u"La date saisie n'est pas valide")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_erreurHeureMinute, u"L'heure doit être comprise entre %s et %s")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_tailleMaxSaisie, u"La saisie dépasse la taille maximale")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_creer, u"Créer")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_modifier, u"Modifier")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_supprimer, u"Supprimer")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_nouveau, u"Nouveau")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_tri, u"Tri")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_toutCocher, u"Tout cocher")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_toutDecocher, u"Tout décocher")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_total, u"Total")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_DossierObligatoire, u"Le dossier est obligatoire")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_HintBoutonDeploiement, u"Déployer / replier")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_HintBoutonMonter, u"Monter")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_HintBoutonDescendre, u"Descendre")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_HintCopier, u"Copier")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_HintBoutonParametre, u"Paramètres de la liste")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_TitreExportCSV, u"Exporter au format CSV")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_PersonnaliserListe, u"Personnaliser la liste")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_ChangerRang, u"Changer de rang")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_EchangerRang, u"Échanger les rangs")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_Rechercher, u"Rechercher")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_Filtrer, u"Filtrer")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_FiltrerActif, u"Filtre actif")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_BtnAction, u"Actions")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_ElementSelectionne_D, u"%d élément sélectionné")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_ElementsSelectionnes_D, u"%d éléments sélectionnés")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_ReinitialiserFiltre, u"Réinitialiser le filtre")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_ModifierCoche, u"Modifier la coche")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_WAI_Tri_D, u"Inverser le tri %d")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_TrierColonne, u"Trier selon cette colonne")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_Lu, u"Lu")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_Edition, u"Modifiable")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_NouvelElement, u"Nouvel élément")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_MsgRechercheNonTrouve, u"Aucune ligne trouvée")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_MsgRechercheNonTrouvePour_S, u"Aucune ligne trouvée pour \"%s\"")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_MsgRechercheXTrouveesPour_DDS, u"%d sur %d lignes trouvées pour \"%s\"")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_MsgRechercheXTrouveePour_DDS, u"%d sur %d ligne trouvée pour \"%s\"")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_CocherLigne, u"Cocher la ligne")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_DecocherLigne, u"Décocher la ligne")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_treegrid, u"Liste arborescente")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_tree, u"Arborescence")
QL_RESSOURCE(Glossaire_GlossaireListe, RS_wai_toolbar, u"Barre d'outils")
} // namespace rs_module_liste

namespace rs_module_treeview {
// RS_supprimer also exists in rs_module_liste and RS_Deplacer in rs_module_fenetre_espace, each
// with its own resource, so changing a wording here leaves the other modules as they are.
QL_RESSOURCE(Glossaire_Treeview, RS_interdit, u"Opération interdite")
QL_RESSOURCE(Glossaire_Treeview, RS_supprimer, u"Supprimer")
QL_RESSOURCE(Glossaire_Treeview, RS_InclureDans, u"Inclure dans")
QL_RESSOURCE(Glossaire_Treeview, RS_InclureDansRacine, u"Inclure à la racine")
QL_RESSOURCE(Glossaire_Treeview, RS_Deplacer, u"Déplacer")
} // namespace rs_module_treeview

namespace rs_module_fenetre_espace {
// The two letters after RS_Deplacer give the corner: H or B for top or bottom, then D or G for
// right or left. RS_DeplacerBG is thus bottom left.
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_Deplacer, u"Déplacer")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_DeplacerHD, u"Déplacer en haut à droite")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_DeplacerHG, u"Déplacer en haut à gauche")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_DeplacerBD, u"Déplacer en bas à droite")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_DeplacerBG, u"Déplacer en bas à gauche")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_DeplacerCentrer, u"Centrer")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_Transformer, u"Transformer")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_Agrandir, u"Agrandir")
QL_RESSOURCE(Glossaire_ObjetFenetre_Espace, RS_Reduire, u"Réduire")
} // namespace rs_module_fenetre_espace

namespace rs_module_parametres_email {
// Some texts already hold a <br> tag, as RS_MessageAucunCompte does, while
// RS_InformationComptePersonnel holds a \r\n pair. The first can be added as it is, the second
// must be converted when the module is built.
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_Titre, u"Paramètres e-mail")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_AdresseExpediteur, u"Adresse de l'expéditeur")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_NomExpediteur, u"Nom de l'expéditeur")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_InformationComptePartage, u"J'écris au nom de l'établissement avec une adresse e-mail partagée par plusieurs utilisateurs.")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_InformationComptePersonnel, u"J'écris en mon nom propre en lien avec une adresse e-mail à laquelle je suis le seul à avoir accès.\r\nLes e-mails envoyés ne seront visibles que par moi.")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_ComptePartage, u"Compte établissement")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_ComptePersonnel, u"Compte personnel")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_HintPartage, u"Partager le compte")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_HintPoubelle, u"Supprimer le compte")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_HintNouveau, u"Nouveau compte")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_HintAvance, u"Options avancées")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_VoulezVousPartagerVotreCompte_S, u"La transformation du compte %0:s en \"compte établissement\" permet aux administrateurs d'y ajouter d'autres utilisateurs. Ces derniers pourront envoyer des e-mails et consulter les e-mails déjà envoyés au travers de ce compte.")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_ConfirmationPartage_S, u"Je confirme la transformation du compte %0:s")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_MessageAucunCompte, u"Aucun compte e-mail n'existe.<br>Souhaitez-vous continuer?")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_EditionImpossibleEnModeExclusif, u"Modification impossible en mode exclusif")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_ProblemeCompteMail_S, u"Un problème est survenu sur votre compte %s.")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_EMailAvance_Titre_S, u"$R§Options avancées du compte %0:s")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_EMailAvance_AdresseReponse, u"Adresse de réponse")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_EMailAvance_CopieCachee, u"M'envoyer une copie cachée")
QL_RESSOURCE(Glossaire_ParametresEMailCP, RS_EMailAvance_AdresseReponseIdentique, u"Identique à l'adresse de l'expéditeur")
} // namespace rs_module_parametres_email

namespace rs_module_creation_compte_bee {
// RS_CreationEmail_InformationsPerso contains its own HTML list, so a translation has to keep the
// UL and LI tags balanced. RS_CreationEmail_QuestionSecrete_S and RS_EMailRecup_Question_S have
// the same wording but are two resources, one for each dialogue.
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_Titre, u"Création du compte e-mail")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_InformationsPerso, u"Seul le détenteur du compte peut:<UL><LI>envoyer des e-mails avec cette adresse;</LI><LI>consulter les e-mails envoyés.</LI></UL>")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_NomExpediteur, u"Nom de l'expéditeur")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_AdresseExpediteur, u"Adresse de l'expéditeur")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_BoutonSuivant, u"Suivant")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_TitreEtapeMail, u"Adresse e-mail du compte")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_UtiliserIdentiteConnectee, u"Utiliser mon identité")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_UtiliserInformationsSuivantes, u"Utiliser les informations suivantes")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_TitreSaisieCode, u"Saisie du code de vérification")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_Informations_S, u"Un e-mail vient d'être envoyé à l'adresse %0:s,\r\nmerci de saisir ci-dessous le code reçu :")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_BoutonPasDeCode, u"Je n'ai pas reçu de code")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_BoutonPrecedent, u"Précédent")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_CodeVerification, u"Code de vérification")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_MessageMailVerification, u"Un e-mail contenant un code de vérification va vous être envoyé.")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_TitreMailVerification_S, u"Un nouvel e-mail a été envoyé à l'adresse %0:s")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_InformationsQuestionSecrete, u"Tous les e-mails envoyés depuis ce compte seront chiffrés avec une clé dont vous êtes le seul dépositaire. %0:s vous offre deux possibilités de la récupérer.")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_QuestionSecrete_S, u"Question secrète de %0:s")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_Question, u"Question")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_Reponse, u"Réponse")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_BoutonValider, u"Valider")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_CreationEmail_TitreQuestionSecrete, u"Question secrète")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_TitreRecuperation, u"Récupération du compte e-mail")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_Informations1, u"Vous pouvez récupérer l'accès au compte :")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_Informations2, u"Avec le fichier de la clé de récupération")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_Informations3, u"Répondant à la question secrète de %0:s")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_FichierCle, u"Fichier de la clé de récupération")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_Question_S, u"Question secrète de %0:s")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_BoutonAucuneInfo, u"Je n'ai aucune de ces informations")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_ChoixFichier, u"Choisir le fichier")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_TitreReinitialisation, u"Réinitialisation du compte e-mail")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_Informations, u"Vous pouvez demander la réinitialisation du compte par l'envoi d'une nouvelle clé de récupération.\r\n\r\nATTENTION, il ne vous sera plus possible d'accéder aux e-mails envoyés précédemment depuis ce compte.")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationCompteBEE, RS_EMailRecup_Reinitialisation, u"Réinitialiser le compte")
} // namespace rs_module_creation_compte_bee

namespace rs_module_creation_notif_app {
// RS_NombreCaractereHorsBalise takes two whole numbers: with 12 and 100 it reads "(hors variables
// insérées) 12/100".
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_TitreFenetre, u"Création d'une notification")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_Description, u"Description")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_TitreNotification, u"Titre de la notification")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_InsertionRubrique, u"Insérer une rubrique")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_Envoyer, u"Envoyer")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_Apercu, u"Aperçu")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_NombreCaractereHorsBalise, u"(hors variables insérées) %d/%d")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_BaliseNonRemplacee, u"Certaines variables ne pourront pas être remplacées")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_NotifTitreListe, u"Notifications")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_SelectNotifTitreListe, u"Sélectionnez une notification")
QL_RESSOURCE(Glossaire_ObjetFenetre_CreationNotifApp, RS_Contenu, u"Contenu")
} // namespace rs_module_creation_notif_app

namespace rs_module_centrale_notifications {
// The count is written with %s, not %d, so it is passed as text. Zero has a sentence without any
// placeholder, RS_AucuneNotification.
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_AucuneNotification, u"Aucune notification")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_Notification_S, u"%s notification")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_Notifications_S, u"%s notifications")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_TitreNotifications, u"Notifications")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_AucuneNouvelleNotification, u"Aucune nouvelle notification")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_HistoSectionTitre, u"Historique de la section \"%s\"")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_HistoNotifLueLe, u"Lue le %s")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_HistoNotifSuppr, u"Expire le %s")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_MarquerLu, u"Marquer comme lu")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_Lues_S, u"%s lues")
QL_RESSOURCE(Glossaire_ObjetCentraleNotifications, RS_HintToutVoir, u"Tout voir")
} // namespace rs_module_centrale_notifications

namespace rs_module_appli_mobile {
// The three MethodeConfig texts are successive steps: install the application, choose to add an
// account, then scan the code. Only the first names the application, through its %s.
QL_RESSOURCE(Glossaire_AppliMobile, RS_titreFiche, u"Application mobile")
QL_RESSOURCE(Glossaire_AppliMobile, RS_ModeOpQrCode, u"Pour générer le QR code, permettant l'ajout de votre compte sur l'application mobile %s, vous devez définir un code de vérification")
QL_RESSOURCE(Glossaire_AppliMobile, RS_AccesSiteMobile, u"Accéder au site mobile")
QL_RESSOURCE(Glossaire_AppliMobile, RS_ErreurRequete, u"La demande a échoué")
QL_RESSOURCE(Glossaire_AppliMobile, RS_CodeVerification, u"Code de vérification")
QL_RESSOURCE(Glossaire_AppliMobile, RS_MethodeConfig, u"Depuis un téléphone, installez l'application %s (disponible sur tous les stores).")
QL_RESSOURCE(Glossaire_AppliMobile, RS_MethodeConfigSuite, u"Dans l'application, choisissez d'ajouter un compte par QR code.")
QL_RESSOURCE(Glossaire_AppliMobile, RS_MethodeConfigFin, u"Flashez le QR code puis saisissez le code de vérification.")
QL_RESSOURCE(Glossaire_AppliMobile, RS_GenererQRCode, u"Générer le QR code")
QL_RESSOURCE(Glossaire_AppliMobile, RS_ChangerCompte, u"Changer de compte")
QL_RESSOURCE(Glossaire_AppliMobile, RS_QRCodeAppliMobile, u"QR code de l'application mobile")
} // namespace rs_module_appli_mobile

// Gives the base a list of pairs, each a key for the script and the address of a resource. Nothing
// is formatted here, as none of these texts has a placeholder.
void TModuleTraductionHttpCP::ConstruireTraductions() {
  using namespace rs_module_cp;
  // Each key is the resource's identifier without its RS_ prefix. The scripts look texts up by
  // key, so renaming a key here also means changing the scripts that use it, while a wording can
  // change freely.
  AjouterTraductions({
      {u"PiecesJointes", &RS_PiecesJointes},
      {u"ConsulterLesPiecesJointes", &RS_ConsulterLesPiecesJointes},
      {u"PageConnexion", &RS_PageConnexion},
      {u"PageDeconnexion", &RS_PageDeconnexion},
      {u"PageCommune", &RS_PageCommune},
      {u"Aucun", &RS_Aucun},
      {u"Aucune", &RS_Aucune},
      {u"Precedent", &RS_Precedent},
      {u"Suivant", &RS_Suivant},
      {u"Agrandir", &RS_Agrandir},
      {u"Reduire", &RS_Reduire},
      {u"Ajouter", &RS_Ajouter},
      {u"Modifier", &RS_Modifier},
      {u"Supprimer", &RS_Supprimer},
  });
}

// The arrays take strings, not addresses of resources, so each text is resolved through Res at the
// moment this method runs.
void TModuleTraductionHttpDate::ConstruireTraductions() {
  using namespace rs_module_date;
  // The order of the list is its meaning: no key names the month, so swapping two entries would
  // show the wrong month without any error. The eighth entry, for example, must be "août".
  AjouterTableau(u"Mois", {Res(RS_Mois_1), Res(RS_Mois_2), Res(RS_Mois_3), Res(RS_Mois_4), Res(RS_Mois_5),
                           Res(RS_Mois_6), Res(RS_Mois_7), Res(RS_Mois_8), Res(RS_Mois_9), Res(RS_Mois_10),
                           Res(RS_Mois_11), Res(RS_Mois_12)});
  // Must keep the same length and order as the array above, so that one index gives both forms of
  // a month: the second entries are "février" and "févr.".
  AjouterTableau(u"MoisCourt", {Res(RS_MoisCourt_1), Res(RS_MoisCourt_2), Res(RS_MoisCourt_3), Res(RS_MoisCourt_4),
                                Res(RS_MoisCourt_5), Res(RS_MoisCourt_6), Res(RS_MoisCourt_7), Res(RS_MoisCourt_8),
                                Res(RS_MoisCourt_9), Res(RS_MoisCourt_10), Res(RS_MoisCourt_11),
                                Res(RS_MoisCourt_12)});
}

// The two length texts leave with their placeholders unfilled, because the limits are not known
// here.
void TModuleTraductionHttpValidationMDP::ConstruireTraductions() {
  using namespace rs_module_validation_mdp;
  // longueurMDPMinMax takes the lower limit first, then the upper: with 8 and 20 it reads
  // "contenir entre 8 et 20 caractères". longueurMDPMin takes the lower limit alone, for a policy
  // without an upper one. The keys mix cases, as in "titre" and "MajMin", and must be copied
  // exactly, since JavaScript property names are case-sensitive.
  AjouterTraductions({
      {u"titre", &RS_titre},
      {u"longueurMDPMinMax", &RS_longueurMDPMinMax},
      {u"longueurMDPMin", &RS_longueurMDPMin},
      {u"chiffre", &RS_chiffre},
      {u"lettre", &RS_lettre},
      {u"special", &RS_special},
      {u"MajMin", &RS_MajMin},
      {u"login", &RS_login},
      {u"mdpDifferent", &RS_mdpDifferent},
      {u"RegleValide", &RS_RegleValide},
      {u"RegleInvalide", &RS_RegleInvalide},
  });
}

// Introduces dotted keys, which the other modules with grouped texts use in the same way.
void TModuleTraductionHttpCalendrier::ConstruireTraductions() {
  using namespace rs_module_calendrier;
  // The part before the dot names the group and the part after it the text. The resource has an
  // underscore in that place, since a C++ identifier cannot contain a dot: "WAI.Navigation" goes
  // with RS_WAI_Navigation.
  AjouterTraductions({
      {u"ferieAbr", &RS_ferieAbr},
      {u"WAI.SelecPeriode", &RS_WAI_SelecPeriode},
      {u"WAI.MultiSelec", &RS_WAI_MultiSelec},
      {u"WAI.Navigation", &RS_WAI_Navigation},
  });
}

// Both series use the same word after the dot, so a script can go from a letter to its wording by
// changing only the group: "CaractereAnnotation.Absent" is "A" and "Annotation.Absent" is
// "Absent".
void TModuleTraductionHttpNote::ConstruireTraductions() {
  using namespace rs_module_note;
  // AbsentZero and NonRenduZero appear only under "CaractereAnnotation."; a script looking for
  // them under "Annotation." finds no entry. InputNote.MinMax keeps its two placeholders: with 0
  // and 20 it reads "La valeur doit être comprise entre 0 et 20".
  AjouterTraductions({
      {u"Annotation.Absent", &RS_Annotation_Absent},
      {u"Annotation.Dispense", &RS_Annotation_Dispense},
      {u"Annotation.NonNote", &RS_Annotation_NonNote},
      {u"Annotation.Inapte", &RS_Annotation_Inapte},
      {u"Annotation.NonRendu", &RS_Annotation_NonRendu},
      {u"Annotation.Felicitations", &RS_Annotation_Felicitations},
      {u"CaractereAnnotation.Absent", &RS_CaractereAnnotation_Absent},
      {u"CaractereAnnotation.Dispense", &RS_CaractereAnnotation_Dispense},
      {u"CaractereAnnotation.NonNote", &RS_CaractereAnnotation_NonNote},
      {u"CaractereAnnotation.Inapte", &RS_CaractereAnnotation_Inapte},
      {u"CaractereAnnotation.NonRendu", &RS_CaractereAnnotation_NonRendu},
      {u"CaractereAnnotation.AbsentZero", &RS_CaractereAnnotation_AbsentZero},
      {u"CaractereAnnotation.NonRenduZero", &RS_CaractereAnnotation_NonRenduZero},
      {u"CaractereAnnotation.Felicitations", &RS_CaractereAnnotation_Felicitations},
      {u"InputNote.LabelChamps", &RS_InputNote_LabelChamps},
      {u"InputNote.MinMax", &RS_InputNote_MinMax},
  });
}

// Builds finished sentences instead of passing addresses of resources, since the application's
// name and the HTML tags have to be put in. Keys ending in _S still contain one %s for the script
// to fill with the time or the minutes; the other keys are complete.
void TModuleTraductionHttpUtilitaireMAJServeur::ConstruireTraductions() {
  using namespace rs_module_maj_serveur;
  using detail_modules_traduction_http_1::NomApplicationEnregistree;
  // Read once so that all the messages show the same name. Without a registered application it is
  // empty, and the title becomes "Mise à jour de " with nothing after it.
  const String nom = NomApplicationEnregistree();
  // Resolved once because the reassuring sentence goes into three of the messages below.
  const String poursuivre = Res(RS_MAJ_PoursuivreTravail);
  // The second argument is the text "%s" itself, which puts a fresh placeholder where the minutes
  // belong. With a name of "Demo" the result is "Le serveur Demo de votre établissement sera mis à
  // jour dans %s minutes." It must not go through Format again in this method, or that placeholder
  // would be consumed.
  const String imminente = Format(Res(RS_MAJ_Imminente), {nom, u"%s"});
  // The title has a single placeholder, filled here, so its key has no _S ending.
  AjouterTraduction(u"MAJ_Titre", Format(Res(RS_MAJ_Titre), {nom}));
  // The same substitution keeps a %s for the hour: "... sera mis à jour à %s ce qui entrainera
  // votre déconnexion." The announcement and the reminder to save are in bold, with the reassuring
  // sentence in normal type between them.
  AjouterTraduction(u"MAJ_Prevue_S", u"<b>" + Format(Res(RS_MAJ_Prevue), {nom, u"%s"}) + u"</b><br>" + poursuivre +
                                         u"<br><b>" + Res(RS_MAJ_PensezEnregistrer) + u"</b><br>");
  // The variant for pupils tells them they will be disconnected; the general one after it asks the
  // user to save recent entries instead. Both start from the same announcement and end with the
  // same sentence, so a change to the shared parts reaches both.
  AjouterTraduction(u"MAJ_Imminente_Eleve_S", u"<b>" + imminente + u"</b><br><b>" + Res(RS_MAJ_VousAllezEtreDeconnecte) +
                                                  u"</b><br>" + poursuivre);
  // Three lines joined by <br>, the first two in bold. The %s carried by the announcement is the
  // only placeholder left in the whole text.
  AjouterTraduction(u"MAJ_Imminente_S",
                    u"<b>" + imminente + u"</b><br><b>" + Res(RS_MAJ_EnregistrezSaisies) + u"</b><br>" + poursuivre);
  // The postponement message needs only the name, so nothing remains for the script to fill.
  AjouterTraduction(u"MAJ_Annulee", Format(Res(RS_MAJ_Annulee), {nom}));
  AjouterTraduction(u"MAJ_Attente", Format(Res(RS_MAJ_Attente), {nom}));
  // The resource writes its placeholder as %0:s, which takes argument 0, the name, exactly as a
  // plain %s would with a single argument.
  AjouterTraduction(u"MAJ_Effectue", Format(Res(RS_MAJ_Effectue), {nom}));
}

// The character limit depends on the field, so the first text keeps its %d and the script supplies
// the number.
void TModuleTraductionHttpTextareaMax::ConstruireTraductions() {
  using namespace rs_module_textarea_max;
  // The words after "SaisieVocale." are the browser's error codes in another notation: "no-speech"
  // becomes NoSpeech and "service-not-allowed" becomes ServiceNotAllowed. An unchanged spelling
  // matters to any script that derives the key from the code. XCaracteresMax_D with 500 reads "500
  // caractères maximum".
  AjouterTraductions({
      {u"XCaracteresMax_D", &RS_XCaracteresMax_D},
      {u"SaisieVocale.NoSpeech", &RS_SaisieVocale_NoSpeech},
      {u"SaisieVocale.Aborted", &RS_SaisieVocale_Aborted},
      {u"SaisieVocale.AudioCapture", &RS_SaisieVocale_AudioCapture},
      {u"SaisieVocale.Network", &RS_SaisieVocale_Network},
      {u"SaisieVocale.NotAllowed", &RS_SaisieVocale_NotAllowed},
      {u"SaisieVocale.ServiceNotAllowed", &RS_SaisieVocale_ServiceNotAllowed},
      {u"SaisieVocale.BadGrammar", &RS_SaisieVocale_BadGrammar},
      {u"SaisieVocale.LanguageNotSupported", &RS_SaisieVocale_LanguageNotSupported},
      {u"SaisieVocale.CaptureAudio", &RS_SaisieVocale_CaptureAudio},
  });
}

// Placeholders stay open throughout, as the values are counts, names and search words known only
// when the list is displayed.
void TModuleTraductionHttpListe::ConstruireTraductions() {
  using namespace rs_module_liste;
  // Singular and plural are separate keys, so the reader of the texts picks one from the count:
  // ElementSelectionne_D with 1 gives "1 élément sélectionné", ElementsSelectionnes_D with 4 gives
  // "4 éléments sélectionnés". For searches, the _DDS texts take the matches, the total, then the
  // word: 3, 40 and "math" give "3 sur 40 lignes trouvées pour "math"". The keys wai.treegrid,
  // wai.tree and wai.toolbar bear the names of ARIA roles and should keep that exact spelling.
  AjouterTraductions({
      {u"doublon", &RS_doublon},
      {u"doublonNom", &RS_doublonNom},
      {u"creationImpossible", &RS_creationImpossible},
      {u"editionImpossible", &RS_editionImpossible},
      {u"suppressionImpossible", &RS_suppressionImpossible},
      {u"suppressionMotifImpossible", &RS_suppressionMotifImpossible},
      {u"suppressionSelection", &RS_suppressionSelection},
      {u"erreurDate", &RS_erreurDate},
      {u"erreurHeureMinute", &RS_erreurHeureMinute},
      {u"tailleMaxSaisie", &RS_tailleMaxSaisie},
      {u"creer", &RS_creer},
      {u"modifier", &RS_modifier},
      {u"supprimer", &RS_supprimer},
      {u"nouveau", &RS_nouveau},
      {u"tri", &RS_tri},
      {u"toutCocher", &RS_toutCocher},
      {u"toutDecocher", &RS_toutDecocher},
      {u"total", &RS_total},
      {u"DossierObligatoire", &RS_DossierObligatoire},
      {u"HintBoutonDeploiement", &RS_HintBoutonDeploiement},
      {u"HintBoutonMonter", &RS_HintBoutonMonter},
      {u"HintBoutonDescendre", &RS_HintBoutonDescendre},
      {u"HintCopier", &RS_HintCopier},
      {u"HintBoutonParametre", &RS_HintBoutonParametre},
      {u"TitreExportCSV", &RS_TitreExportCSV},
      {u"PersonnaliserListe", &RS_PersonnaliserListe},
      {u"ChangerRang", &RS_ChangerRang},
      {u"EchangerRang", &RS_EchangerRang},
      {u"Rechercher", &RS_Rechercher},
      {u"Filtrer", &RS_Filtrer},
      {u"FiltrerActif", &RS_FiltrerActif},
      {u"BtnAction", &RS_BtnAction},
      {u"ElementSelectionne_D", &RS_ElementSelectionne_D},
      {u"ElementsSelectionnes_D", &RS_ElementsSelectionnes_D},
      {u"ReinitialiserFiltre", &RS_ReinitialiserFiltre},
      {u"wai.ModifierCoche", &RS_wai_ModifierCoche},
      {u"wai.WAI_Tri_D", &RS_wai_WAI_Tri_D},
      {u"wai.TrierColonne", &RS_wai_TrierColonne},
      {u"wai.Lu", &RS_wai_Lu},
      {u"wai.Edition", &RS_wai_Edition},
      {u"wai.NouvelElement", &RS_wai_NouvelElement},
      {u"wai.MsgRechercheNonTrouve", &RS_wai_MsgRechercheNonTrouve},
      {u"wai.MsgRechercheNonTrouvePour_S", &RS_wai_MsgRechercheNonTrouvePour_S},
      {u"wai.MsgRechercheXTrouveesPour_DDS", &RS_wai_MsgRechercheXTrouveesPour_DDS},
      {u"wai.MsgRechercheXTrouveePour_DDS", &RS_wai_MsgRechercheXTrouveePour_DDS},
      {u"wai.CocherLigne", &RS_wai_CocherLigne},
      {u"wai.DecocherLigne", &RS_wai_DecocherLigne},
      {u"wai.treegrid", &RS_wai_treegrid},
      {u"wai.tree", &RS_wai_tree},
      {u"wai.toolbar", &RS_wai_toolbar},
  });
}

// None of these texts has a placeholder, so the script can show them without filling anything in.
void TModuleTraductionHttpTreeView::ConstruireTraductions() {
  using namespace rs_module_treeview;
  // "supprimer" begins with a lower-case letter here, as in the list module, whereas the general
  // glossary has "Supprimer"; the keys are not interchangeable.
  AjouterTraductions({
      {u"interdit", &RS_interdit},
      {u"supprimer", &RS_supprimer},
      {u"InclureDans", &RS_InclureDans},
      {u"InclureDansRacine", &RS_InclureDansRacine},
      {u"Deplacer", &RS_Deplacer},
  });
}

// The general glossary also offers "Agrandir" and "Reduire"; this module has its own copies, so
// the script reads all its window commands from one object.
void TModuleTraductionHttpObjetFenetre_Espace::ConstruireTraductions() {
  using namespace rs_module_fenetre_espace;
  // The four corner keys keep the letter code of their resources: DeplacerHD is top right,
  // DeplacerBG bottom left.
  AjouterTraductions({
      {u"Deplacer", &RS_Deplacer},
      {u"DeplacerHD", &RS_DeplacerHD},
      {u"DeplacerHG", &RS_DeplacerHG},
      {u"DeplacerBD", &RS_DeplacerBD},
      {u"DeplacerBG", &RS_DeplacerBG},
      {u"DeplacerCentrer", &RS_DeplacerCentrer},
      {u"Transformer", &RS_Transformer},
      {u"Agrandir", &RS_Agrandir},
      {u"Reduire", &RS_Reduire},
  });
}

// Adds its texts in three steps because one of them must be converted to HTML first. The steps
// follow the order in which the resources are declared, which makes the two lists easy to compare.
void TModuleTraductionHttpTraductionsParametresEMailCP::ConstruireTraductions() {
  using namespace rs_module_parametres_email;
  using detail_modules_traduction_http_1::LignesEnHtml;
  // These texts contain no line break, so the addresses of their resources are enough.
  AjouterTraductions({
      {u"Titre", &RS_Titre},
      {u"AdresseExpediteur", &RS_AdresseExpediteur},
      {u"NomExpediteur", &RS_NomExpediteur},
      {u"InformationComptePartage", &RS_InformationComptePartage},
  });
  // Resolved and converted here: "... avoir accès.\r\nLes e-mails ..." becomes "... avoir
  // accès.<br>Les e-mails ...". HTML shows a raw line break as a mere space, so the two sentences
  // would otherwise run together. The search is for the \r\n pair, and a translation with a lone
  // \n would not be converted.
  AjouterTraduction(u"InformationComptePersonnel", LignesEnHtml(Res(RS_InformationComptePersonnel)));
  // The keys ending in _S each keep one placeholder for the account, written %0:s or %s.
  // MessageAucunCompte needs no conversion, since its <br> is already part of the text. If a text
  // in this list is given a \r\n pair, it has to move to a separate call like the one above.
  AjouterTraductions({
      {u"ComptePartage", &RS_ComptePartage},
      {u"ComptePersonnel", &RS_ComptePersonnel},
      {u"HintPartage", &RS_HintPartage},
      {u"HintPoubelle", &RS_HintPoubelle},
      {u"HintNouveau", &RS_HintNouveau},
      {u"HintAvance", &RS_HintAvance},
      {u"VoulezVousPartagerVotreCompte_S", &RS_VoulezVousPartagerVotreCompte_S},
      {u"ConfirmationPartage_S", &RS_ConfirmationPartage_S},
      {u"MessageAucunCompte", &RS_MessageAucunCompte},
      {u"EditionImpossibleEnModeExclusif", &RS_EditionImpossibleEnModeExclusif},
      {u"ProblemeCompteMail_S", &RS_ProblemeCompteMail_S},
      {u"EMailAvance.Titre_S", &RS_EMailAvance_Titre_S},
      {u"EMailAvance.AdresseReponse", &RS_EMailAvance_AdresseReponse},
      {u"EMailAvance.CopieCachee", &RS_EMailAvance_CopieCachee},
      {u"EMailAvance.AdresseReponseIdentique", &RS_EMailAvance_AdresseReponseIdentique},
  });
}

// Alternates lists of plain resources with single texts that need work first: a line break to
// convert or the application's name to insert. A text with either need must not be put in one of
// the lists, which only pass the resource along.
void TModuleTraductionHttpObjetFenetre_CreationCompteBEE::ConstruireTraductions() {
  using namespace rs_module_creation_compte_bee;
  using detail_modules_traduction_http_1::LignesEnHtml;
  // InformationsPerso brings its own UL and LI tags and so goes through unchanged.
  AjouterTraductions({
      {u"CreationEmail.Titre", &RS_CreationEmail_Titre},
      {u"CreationEmail.InformationsPerso", &RS_CreationEmail_InformationsPerso},
      {u"CreationEmail.NomExpediteur", &RS_CreationEmail_NomExpediteur},
      {u"CreationEmail.AdresseExpediteur", &RS_CreationEmail_AdresseExpediteur},
      {u"CreationEmail.BoutonSuivant", &RS_CreationEmail_BoutonSuivant},
      {u"CreationEmail.TitreEtapeMail", &RS_CreationEmail_TitreEtapeMail},
      {u"CreationEmail.UtiliserIdentiteConnectee", &RS_CreationEmail_UtiliserIdentiteConnectee},
      {u"CreationEmail.UtiliserInformationsSuivantes", &RS_CreationEmail_UtiliserInformationsSuivantes},
      {u"CreationEmail.TitreSaisieCode", &RS_CreationEmail_TitreSaisieCode},
  });
  // Only the line break is dealt with: "%0:s,\r\nmerci" becomes "%0:s,<br>merci". The placeholder
  // is left for the script, which knows the address the code was sent to, hence the _S in the key.
  AjouterTraduction(u"CreationEmail.Informations_S", LignesEnHtml(Res(RS_CreationEmail_Informations_S)));
  // TitreMailVerification_S likewise waits for the address; the four other texts of this step are
  // complete.
  AjouterTraductions({
      {u"CreationEmail.BoutonPasDeCode", &RS_CreationEmail_BoutonPasDeCode},
      {u"CreationEmail.BoutonPrecedent", &RS_CreationEmail_BoutonPrecedent},
      {u"CreationEmail.CodeVerification", &RS_CreationEmail_CodeVerification},
      {u"CreationEmail.MessageMailVerification", &RS_CreationEmail_MessageMailVerification},
      {u"CreationEmail.TitreMailVerification_S", &RS_CreationEmail_TitreMailVerification_S},
  });
  // The line breaks are converted before the name goes in, so the replacement works on the
  // resource's own text and never on the inserted name. The French text has no \r\n and comes out
  // of the conversion unchanged; a translation that has one is covered. The key lacks _S because
  // Format has used the only placeholder.
  AjouterTraduction(u"CreationEmail.InformationsQuestionSecrete",
                    Format(LignesEnHtml(Res(RS_CreationEmail_InformationsQuestionSecrete)), {NomApplication()}));
  // Finishes the creation texts and starts those of the recovery dialogue. Both QuestionSecrete_S
  // and Question_S are passed with their placeholder open, as the person they refer to is not
  // known here.
  AjouterTraductions({
      {u"CreationEmail.QuestionSecrete_S", &RS_CreationEmail_QuestionSecrete_S},
      {u"CreationEmail.Question", &RS_CreationEmail_Question},
      {u"CreationEmail.Reponse", &RS_CreationEmail_Reponse},
      {u"CreationEmail.BoutonValider", &RS_CreationEmail_BoutonValider},
      {u"CreationEmail.TitreQuestionSecrete", &RS_CreationEmail_TitreQuestionSecrete},
      {u"EMailRecup.TitreRecuperation", &RS_EMailRecup_TitreRecuperation},
      {u"EMailRecup.Informations1", &RS_EMailRecup_Informations1},
      {u"EMailRecup.Informations2", &RS_EMailRecup_Informations2},
      {u"EMailRecup.Informations3", &RS_EMailRecup_Informations3},
      {u"EMailRecup.FichierCle", &RS_EMailRecup_FichierCle},
      {u"EMailRecup.Question_S", &RS_EMailRecup_Question_S},
      {u"EMailRecup.BoutonAucuneInfo", &RS_EMailRecup_BoutonAucuneInfo},
      {u"EMailRecup.ChoixFichier", &RS_EMailRecup_ChoixFichier},
      {u"EMailRecup.TitreReinitialisation", &RS_EMailRecup_TitreReinitialisation},
  });
  // The text has two \r\n pairs in a row before the warning, which become "<br><br>" and so leave
  // an empty line in front of "ATTENTION".
  AjouterTraduction(u"EMailRecup.Informations", LignesEnHtml(Res(RS_EMailRecup_Informations)));
  // A list of one pair is enough here; it lets the last text be added by the address of its
  // resource, like the other plain ones.
  AjouterTraductions({
      {u"EMailRecup.Reinitialisation", &RS_EMailRecup_Reinitialisation},
  });
}

// A single list suffices, since no text needs the application's name or a line break converted.
void TModuleTraductionHttpFenetre_CreationNotifApp::ConstruireTraductions() {
  using namespace rs_module_creation_notif_app;
  // NombreCaractereHorsBalise expects the current count first and the limit second, and has no _D
  // ending to announce them. TitreFenetre is the heading of the window and TitreNotification the
  // label for the notification's own title; their similar names are easy to mix up.
  AjouterTraductions({
      {u"TitreFenetre", &RS_TitreFenetre},
      {u"Description", &RS_Description},
      {u"TitreNotification", &RS_TitreNotification},
      {u"InsertionRubrique", &RS_InsertionRubrique},
      {u"Envoyer", &RS_Envoyer},
      {u"Apercu", &RS_Apercu},
      {u"NombreCaractereHorsBalise", &RS_NombreCaractereHorsBalise},
      {u"BaliseNonRemplacee", &RS_BaliseNonRemplacee},
      {u"NotifTitreListe", &RS_NotifTitreListe},
      {u"SelectNotifTitreListe", &RS_SelectNotifTitreListe},
      {u"Contenu", &RS_Contenu},
  });
}

// The counts, dates and section names are filled in by the reader of the texts, so the
// placeholders pass through untouched.
void TModuleTraductionHttpObjetCentraleNotifications::ConstruireTraductions() {
  using namespace rs_module_centrale_notifications;
  // Three keys cover the count: AucuneNotification for 0, Notification_S for "1 notification" and
  // Notifications_S for "5 notifications". HistoSectionTitre, HistoNotifLueLe and HistoNotifSuppr
  // also take one value each, although their keys have no _S.
  AjouterTraductions({
      {u"AucuneNotification", &RS_AucuneNotification},
      {u"Notification_S", &RS_Notification_S},
      {u"Notifications_S", &RS_Notifications_S},
      {u"TitreNotifications", &RS_TitreNotifications},
      {u"AucuneNouvelleNotification", &RS_AucuneNouvelleNotification},
      {u"HistoSectionTitre", &RS_HistoSectionTitre},
      {u"HistoNotifLueLe", &RS_HistoNotifLueLe},
      {u"HistoNotifSuppr", &RS_HistoNotifSuppr},
      {u"MarquerLu", &RS_MarquerLu},
      {u"Lues_S", &RS_Lues_S},
      {u"HintToutVoir", &RS_HintToutVoir},
  });
}

// Only two texts mention the application, and they are formatted here; the rest are passed by
// address in between, in the order of their declarations.
void TModuleTraductionHttpAppliMobile::ConstruireTraductions() {
  using namespace rs_module_appli_mobile;
  // The title stands in a list of its own so that the formatted text below can follow it directly.
  AjouterTraductions({
      {u"titreFiche", &RS_titreFiche},
  });
  // The %s is replaced while the module is built, so the script gets a finished sentence and must
  // not format it again.
  AjouterTraduction(u"ModeOpQrCode", Format(Res(RS_ModeOpQrCode), {NomApplication()}));
  // Plain texts without placeholders, added between the two formatted ones.
  AjouterTraductions({
      {u"AccesSiteMobile", &RS_AccesSiteMobile},
      {u"ErreurRequete", &RS_ErreurRequete},
      {u"CodeVerification", &RS_CodeVerification},
  });
  // Same treatment for the first step of the instructions: with a name of "Demo" it begins "Depuis
  // un téléphone, installez l'application Demo".
  AjouterTraduction(u"MethodeConfig", Format(Res(RS_MethodeConfig), {NomApplication()}));
  // MethodeConfigSuite and MethodeConfigFin continue MethodeConfig and make sense only when shown
  // after it, in that order.
  AjouterTraductions({
      {u"MethodeConfigSuite", &RS_MethodeConfigSuite},
      {u"MethodeConfigFin", &RS_MethodeConfigFin},
      {u"GenererQRCode", &RS_GenererQRCode},
      {u"ChangerCompte", &RS_ChangerCompte},
      {u"QRCodeAppliMobile", &RS_QRCodeAppliMobile},
  });
}

} // namespace Quorlin
