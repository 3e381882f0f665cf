// The texts of the modules of double authentication, sent mails,
// enumerations, accessibility and small windows.
#include "web/translations/ModulesTraductionHttp.h"

#include "userbase/FormatNomIndividu.h"

namespace Quorlin {

namespace rs_module_double_auth {
// Declares French user-interface texts as RS_ resources and registers them, module by module,
// under string keys. A module with texts of its own has a namespace of QL_RESSOURCE entries, and
// its ConstruireTraductions hands AjouterTraductions a table that pairs each key with the address
// of one resource. The key is the resource identifier without its RS_ prefix. The TypeSexe module
// works differently: it declares no resource and builds two arrays from helper functions. A new
// text therefore takes two edits, one entry in the namespace and one row in the table.
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Retour, u"Retour")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_TitreValiderCodePIN, u"Validation du code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_RenforcerSecurite, u"Renforcer la sécurité")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnSavoirPlus, u"En savoir plus")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnSavoirPlusTitle, u"En savoir plus sur la sécurisation du compte")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LegendeStrategie, u"Choisissez comment protéger votre compte")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LegendeStrategieCompte, u"Protection de votre compte")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_StrategieFort, u"Protection forte")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_StrategieMoyen, u"Protection moyenne")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_StrategieAucun, u"Aucune protection")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LegendeChoixStratTitre, u"Quand vous connectez un appareil inconnu :")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LegendeChoixStratPIN, u"Demander mon code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LegendeChoixStratNotif, u"M'avertir de la connexion")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_MonCodePIN, u"Mon code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PremierPIN, u"Choisissez votre code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_ConfirmPIN, u"Confirmez votre code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_CodeRecuPIN, u"Code de réinitialisation reçu")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_NouveauCodePIN, u"Nouveau code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_MessageCreationCodePIN, u"Ce code vous sera demandé à chaque connexion depuis un appareil inconnu.")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerSousNom, u"Enregistrer sous le nom")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_NbCaracteresMax_D, u"%d caractères maximum")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_SaisiePINEtValider_D, u"Vous devez saisir au moins %d caractères à l'aide des boutons, puis valider")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_SaisiePIN_D, u"Vous devez saisir %d caractères à l'aide des boutons")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_ConfirmPINEtValider, u"Confirmez le code à l'aide des boutons, puis validez")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_ConfirmPIN, u"Confirmez le code à l'aide des boutons")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_CodeReinitValide, u"Le code de réinitialisation est valide")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_MonCodeValide, u"Votre code est valide")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Effacer, u"Effacer")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_InfoSaisiePIN, u"Saisissez votre code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Annuler, u"Annuler")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PersonnesConfiance, u"Personnes de confiance")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_NouvelAppareilRenseignerPIN, u"Vous vous connectez depuis un nouvel appareil : renseignez votre code PIN.")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_ProcedureReInitialisationCodePIN_S, u"Ne fermez pas cette fenêtre et renseignez le code de réinitialisation reçu à l'adresse %s, puis définissez un nouveau code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_ProcedureReInitialisationCodePIN_DS, u"Vous devez saisir le code de réinitialisation de %d caractères reçu à l'adresse %s à l'aide des boutons")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_ControleCodePINCourant, u"Saisissez votre code PIN actuel à l'aide des boutons")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_WAI_ControleCodePINCourantFixe, u"Saisissez votre code PIN actuel")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_TitreReInitialisationCodePIN, u"Réinitialisation du code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_ReinitialiserMonCodePIN, u"Réinitialiser mon code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_HintReinitialiserMonCodePIN, u"Un code de réinitialisation vous sera envoyé par e-mail")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EMailReinitialisationPIN_S, u"Un code de réinitialisation a été envoyé à l'adresse %s.\r\nSaisissez-le dans la fenêtre prévue à cet effet")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_NouvelAppareilOubliPIN, u"J'ai oublié mon code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_NouvelAppareilTentatives, u"Il vous reste %d tentatives")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_ValiderTitreInconnu, u"Appareil inconnu")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_ValiderInfoPIN, u"Saisissez votre code PIN pour continuer.")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_ValiderCodeValide, u"Code valide")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_ValiderCodePinInvalide, u"Code PIN invalide")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Details, u"Détails")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Client, u"Client")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Mobile, u"Mobile")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Navigateur, u"Navigateur")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilTitre, u"Enregistrer cet appareil")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilInfoIdentification, u"Cet appareil n'est pas encore identifié.")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilRappelNotif, u"Vous serez averti de chaque connexion depuis un appareil inconnu.")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilSuggestions, u"Exemples : ordinateur du bureau, téléphone personnel")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilNommerAppareil, u"Nommer cet appareil")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilResterInconnu, u"Ne pas enregistrer cet appareil")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilNomDejaUtilise, u"Ce nom est déjà utilisé par un autre appareil")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LibelleAppareilDejaUtilise, u"Nom déjà utilisé")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_EnregistrerAppareilNomInvalide, u"Ce nom n'est pas valide")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Message_SourceConnexion_1, u"Ce nom est celui d'un appareil déjà enregistré. Si")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Message_SourceConnexion_2, u"il s'agit effectivement du <b>même appareil</b>, avec le même navigateur, cliquez sur <b>Valider</b> pour conserver ce nom")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Message_SourceConnexion_3_S, u"Son enregistrement a pu disparaitre à cause de l'effacement des cookies, consultez notre %s pour savoir comment y remédier")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_Message_SourceConnexion_4, u"il s'agit d'un <b>autre appareil</b>, cliquez sur <b>Annuler</b> pour saisir un nom qui lui est propre")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_FAQEnregistrement, u"FAQ")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LienFAQPIN, u"Questions fréquentes sur le code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_LienFAQEnregistrement, u"Questions fréquentes sur l'enregistrement des appareils")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_TitreFiche, u"Sécurisation du compte")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PinInsuffisant, u"Le code PIN doit contenir au moins %d chiffres")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PinNonConfirme, u"La confirmation ne correspond pas au code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PrefListeLibelle, u"Nom")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PrefListeAppareil, u"Appareil")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PrefListeDate, u"Dernière connexion")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PrefListeIcone, u"Type")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PrefChoisirDEnregistrer, u"Choisissez d'enregistrer les appareils que vous utilisez")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PrefPensezASupprimer, u"Pensez à supprimer les appareils que vous n'utilisez plus")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_PrefConfirmerSupprimer, u"Confirmez-vous la suppression de cet appareil ?")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_AucunAppareilEnregistre, u"Aucun appareil enregistré")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_RenforcerSecuTitre, u"Renforcer la sécurité de votre compte")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_RenforcerSecuDefinirPIN, u"Définir un code PIN")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_RenforcerButtonModifier, u"Modifier")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_AppareilsIdentifies, u"Appareils identifiés")
QL_RESSOURCE(Glossaire_DoubleAuth, RS_SecuriteRenforcee, u"Sécurité renforcée")
} // namespace rs_module_double_auth

namespace rs_module_emails_envoyes {
// The glossary name in the first argument is repeated on each entry and cannot be derived from the
// namespace name, so copy it from a neighbouring entry when adding a text. RS_entreDatesDebut and
// RS_entreDatesFin are two halves of one phrase, "Entre le" and "et le", each to be followed by a
// date; reword them together or the sentence no longer reads.
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_dateEnvoi, u"Date d'envoi")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_expediteur, u"Expéditeur")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_sujet, u"Sujet")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_destinataire, u"Destinataire")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_etat, u"État")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_avecPiecesJointes, u"Avec pièces jointes")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_suiviDesEmailsDe, u"Suivi des e-mails de")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_entreDatesDebut, u"Entre le")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_entreDatesFin, u"et le")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_visualisationEMail, u"Visualisation de l'e-mail")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_selectionEMail, u"Sélectionnez un e-mail")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_destA, u"À")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_destCC, u"Cc")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_destCCi, u"Cci")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_sansCompteEMail, u"Sans compte e-mail")
QL_RESSOURCE(Glossaire_DonneesListe_EmailsEnvoyes, RS_ConsulterBEEAnterieure, u"Consulter les e-mails de l'année précédente")
} // namespace rs_module_emails_envoyes

namespace rs_module_type_arrondi {
// The entries run from no rounding to the coarsest step: none, 0.1, 0.25, 0.5 and 1 point. They
// hold wording only; no rounding is computed here, so editing a text changes what the user reads
// and not how a mark is rounded.
QL_RESSOURCE(Glossaire_TypeArrondi, RS_Sans, u"Sans arrondi")
QL_RESSOURCE(Glossaire_TypeArrondi, RS_Dixieme, u"Au dixième de point")
QL_RESSOURCE(Glossaire_TypeArrondi, RS_Quart, u"Au quart de point")
QL_RESSOURCE(Glossaire_TypeArrondi, RS_Demi, u"Au demi-point")
QL_RESSOURCE(Glossaire_TypeArrondi, RS_Point, u"Au point")
} // namespace rs_module_type_arrondi

namespace rs_module_wai {
// The first three texts are in lower case because they are single words to be set inside a longer
// phrase, while the others stand as labels of their own. RS_Coche, RS_Decoche and RS_CochePartiel
// cover the three states of a box that can also be partly ticked, so keep their wordings clearly
// distinct from one another.
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_heures, u"heures")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_colonne, u"colonne")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_ligne, u"ligne")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_Coche, u"Coché")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_Decoche, u"Non coché")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_CochePartiel, u"Partiellement coché")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_PeriodeCloturee, u"Période clôturée")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_ContenusExcluRGAA, u"Contenu exclu du référentiel d'accessibilité")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_DetailsCours, u"Détails du cours")
QL_RESSOURCE(Glossaire_GlossaireWAI, RS_MAJDe_S, u"Mise à jour de %s")
} // namespace rs_module_wai

namespace rs_module_moyenne_tableau {
// A namespace for a single text keeps the same pattern as the larger modules, so that a generic
// identifier such as RS_OuvrirFenetre cannot collide with one declared for another window.
QL_RESSOURCE(Glossaire_ObjetFenetre_MoyenneTableauResultats, RS_OuvrirFenetre, u"Ouvrir le détail des moyennes")
} // namespace rs_module_moyenne_tableau

namespace rs_module_btn_image {
// The text names no particular subject, so it has to make sense wherever the key is used.
QL_RESSOURCE(Glossaire_BtnImage, RS_InformationsComplementaires, u"Informations complémentaires")
} // namespace rs_module_btn_image

namespace rs_module_adresse {
// The digit at the end is part of the identifier and of the key, and each number has its own
// wording: 1 is the street number and street, 2 the additional details, 3 the building, 4 the
// locality or post box. Swapping two texts would therefore put a hint under the wrong number
// without any compile error.
QL_RESSOURCE(Glossaire_GlossaireAdresse, RS_PlaceholderAdresse1, u"Numéro et voie")
QL_RESSOURCE(Glossaire_GlossaireAdresse, RS_PlaceholderAdresse2, u"Complément d'adresse")
QL_RESSOURCE(Glossaire_GlossaireAdresse, RS_PlaceholderAdresse3, u"Bâtiment, résidence")
QL_RESSOURCE(Glossaire_GlossaireAdresse, RS_PlaceholderAdresse4, u"Lieu-dit, boîte postale")
} // namespace rs_module_adresse

namespace rs_module_aide_contextuelle {
// The count is worded in three ways: RS_AucuneAide for zero, RS_UneAide for one and RS_XAide_D for
// several. The singular needs its own text because the %d form is fixed in the plural: 3 gives "3
// aides disponibles", but 1 would give "1 aides disponibles". RS_Titre is also declared for the
// upload window, and only the separate namespaces let both exist.
QL_RESSOURCE(Glossaire_ObjetAideContextuelle, RS_Titre, u"Aide")
QL_RESSOURCE(Glossaire_ObjetAideContextuelle, RS_AucuneAide, u"Aucune aide disponible")
QL_RESSOURCE(Glossaire_ObjetAideContextuelle, RS_VoirPlus, u"Voir plus")
QL_RESSOURCE(Glossaire_ObjetAideContextuelle, RS_UneAide, u"1 aide disponible")
QL_RESSOURCE(Glossaire_ObjetAideContextuelle, RS_XAide_D, u"%d aides disponibles")
} // namespace rs_module_aide_contextuelle

namespace rs_module_selection_matiere {
// The text is an instruction in the infinitive, like the title of the upload window, and carries
// no placeholder, so it can be shown as it stands.
QL_RESSOURCE(Glossaire_ObjetFenetre_SelectionMatiere, RS_SelectionnerMatiere, u"Sélectionner une matière")
} // namespace rs_module_selection_matiere

namespace rs_module_upload_fichiers {
// This RS_Titre is a different object from the one of the contextual help. RS_ou is a bare linking
// word in lower case, meant to stand between two choices and not to open a sentence. The single
// and plural image texts are separate entries because nothing here derives one form from the
// other.
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_Titre, u"Déposer des fichiers")
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_ChoisissezNatureFichier, u"Choisissez la nature du fichier")
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_BoutonUnSeulFichier, u"Un seul fichier")
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_ou, u"ou")
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_BoutonPlusieursImages, u"Plusieurs images")
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_SelectionUneParUne, u"Sélectionnez les images une par une")
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_BoutonUneImage, u"Une image")
QL_RESSOURCE(Glossaire_ObjetFenetre_UploadFichiers, RS_EnvoyerImages, u"Envoyer les images")
} // namespace rs_module_upload_fichiers

namespace rs_module_boite_message {
// The two French words are spelled like their English counterparts, but they are still texts to
// display; the keys registered further down are separate literals and do not follow if the wording
// changes.
QL_RESSOURCE(Glossaire_Enumere_BoiteMessage, RS_Information, u"Information")
QL_RESSOURCE(Glossaire_Enumere_BoiteMessage, RS_Confirmation, u"Confirmation")
} // namespace rs_module_boite_message

// Every text of the double authentication namespace has its row here, in the same order as the
// declarations, which makes a gap easy to spot by reading both lists side by side. A row naming an
// undeclared resource fails to compile, but a declared resource without a row compiles silently
// and is simply not registered by this method.
void TModuleTraductionHttpDoubleAuthentification::ConstruireTraductions() {
  using namespace rs_module_double_auth;
  // A suffix announces placeholders in order: _D for %d, _S for %s, _DS for a number and then an
  // address. It is no complete guide, since NouvelAppareilTentatives and PinInsuffisant also hold
  // a %d, so read the text before formatting it. Message_SourceConnexion_1 ends with "Si", which
  // both _2 (same device) and _4 (another device) complete, so those pieces must be reworded
  // together. Parts 2 and 4 also contain <b> tags and need a display that interprets markup,
  // whereas EMailReinitialisationPIN_S breaks its line with a carriage return and line feed.
  AjouterTraductions({
      {u"Retour", &RS_Retour},
      {u"TitreValiderCodePIN", &RS_TitreValiderCodePIN},
      {u"RenforcerSecurite", &RS_RenforcerSecurite},
      {u"EnSavoirPlus", &RS_EnSavoirPlus},
      {u"EnSavoirPlusTitle", &RS_EnSavoirPlusTitle},
      {u"LegendeStrategie", &RS_LegendeStrategie},
      {u"LegendeStrategieCompte", &RS_LegendeStrategieCompte},
      {u"StrategieFort", &RS_StrategieFort},
      {u"StrategieMoyen", &RS_StrategieMoyen},
      {u"StrategieAucun", &RS_StrategieAucun},
      {u"LegendeChoixStratTitre", &RS_LegendeChoixStratTitre},
      {u"LegendeChoixStratPIN", &RS_LegendeChoixStratPIN},
      {u"LegendeChoixStratNotif", &RS_LegendeChoixStratNotif},
      {u"MonCodePIN", &RS_MonCodePIN},
      {u"PremierPIN", &RS_PremierPIN},
      {u"ConfirmPIN", &RS_ConfirmPIN},
      {u"CodeRecuPIN", &RS_CodeRecuPIN},
      {u"NouveauCodePIN", &RS_NouveauCodePIN},
      {u"MessageCreationCodePIN", &RS_MessageCreationCodePIN},
      {u"EnregistrerSousNom", &RS_EnregistrerSousNom},
      {u"NbCaracteresMax_D", &RS_NbCaracteresMax_D},
      {u"WAI_SaisiePINEtValider_D", &RS_WAI_SaisiePINEtValider_D},
      {u"WAI_SaisiePIN_D", &RS_WAI_SaisiePIN_D},
      {u"WAI_ConfirmPINEtValider", &RS_WAI_ConfirmPINEtValider},
      {u"WAI_ConfirmPIN", &RS_WAI_ConfirmPIN},
      {u"WAI_CodeReinitValide", &RS_WAI_CodeReinitValide},
      {u"WAI_MonCodeValide", &RS_WAI_MonCodeValide},
      {u"Effacer", &RS_Effacer},
      {u"InfoSaisiePIN", &RS_InfoSaisiePIN},
      {u"Annuler", &RS_Annuler},
      {u"PersonnesConfiance", &RS_PersonnesConfiance},
      {u"NouvelAppareilRenseignerPIN", &RS_NouvelAppareilRenseignerPIN},
      {u"ProcedureReInitialisationCodePIN_S", &RS_ProcedureReInitialisationCodePIN_S},
      {u"WAI_ProcedureReInitialisationCodePIN_DS", &RS_WAI_ProcedureReInitialisationCodePIN_DS},
      {u"WAI_ControleCodePINCourant", &RS_WAI_ControleCodePINCourant},
      {u"WAI_ControleCodePINCourantFixe", &RS_WAI_ControleCodePINCourantFixe},
      {u"TitreReInitialisationCodePIN", &RS_TitreReInitialisationCodePIN},
      {u"ReinitialiserMonCodePIN", &RS_ReinitialiserMonCodePIN},
      {u"HintReinitialiserMonCodePIN", &RS_HintReinitialiserMonCodePIN},
      {u"EMailReinitialisationPIN_S", &RS_EMailReinitialisationPIN_S},
      {u"NouvelAppareilOubliPIN", &RS_NouvelAppareilOubliPIN},
      {u"NouvelAppareilTentatives", &RS_NouvelAppareilTentatives},
      {u"ValiderTitreInconnu", &RS_ValiderTitreInconnu},
      {u"ValiderInfoPIN", &RS_ValiderInfoPIN},
      {u"ValiderCodeValide", &RS_ValiderCodeValide},
      {u"ValiderCodePinInvalide", &RS_ValiderCodePinInvalide},
      {u"Details", &RS_Details},
      {u"Client", &RS_Client},
      {u"Mobile", &RS_Mobile},
      {u"Navigateur", &RS_Navigateur},
      {u"EnregistrerAppareilTitre", &RS_EnregistrerAppareilTitre},
      {u"EnregistrerAppareilInfoIdentification", &RS_EnregistrerAppareilInfoIdentification},
      {u"EnregistrerAppareilRappelNotif", &RS_EnregistrerAppareilRappelNotif},
      {u"EnregistrerAppareilSuggestions", &RS_EnregistrerAppareilSuggestions},
      {u"EnregistrerAppareilNommerAppareil", &RS_EnregistrerAppareilNommerAppareil},
      {u"EnregistrerAppareilResterInconnu", &RS_EnregistrerAppareilResterInconnu},
      {u"EnregistrerAppareilNomDejaUtilise", &RS_EnregistrerAppareilNomDejaUtilise},
      {u"LibelleAppareilDejaUtilise", &RS_LibelleAppareilDejaUtilise},
      {u"EnregistrerAppareilNomInvalide", &RS_EnregistrerAppareilNomInvalide},
      {u"Message_SourceConnexion_1", &RS_Message_SourceConnexion_1},
      {u"Message_SourceConnexion_2", &RS_Message_SourceConnexion_2},
      {u"Message_SourceConnexion_3_S", &RS_Message_SourceConnexion_3_S},
      {u"Message_SourceConnexion_4", &RS_Message_SourceConnexion_4},
      {u"FAQEnregistrement", &RS_FAQEnregistrement},
      {u"LienFAQPIN", &RS_LienFAQPIN},
      {u"LienFAQEnregistrement", &RS_LienFAQEnregistrement},
      {u"TitreFiche", &RS_TitreFiche},
      {u"PinInsuffisant", &RS_PinInsuffisant},
      {u"PinNonConfirme", &RS_PinNonConfirme},
      {u"PrefListeLibelle", &RS_PrefListeLibelle},
      {u"PrefListeAppareil", &RS_PrefListeAppareil},
      {u"PrefListeDate", &RS_PrefListeDate},
      {u"PrefListeIcone", &RS_PrefListeIcone},
      {u"PrefChoisirDEnregistrer", &RS_PrefChoisirDEnregistrer},
      {u"PrefPensezASupprimer", &RS_PrefPensezASupprimer},
      {u"PrefConfirmerSupprimer", &RS_PrefConfirmerSupprimer},
      {u"AucunAppareilEnregistre", &RS_AucunAppareilEnregistre},
      {u"RenforcerSecuTitre", &RS_RenforcerSecuTitre},
      {u"RenforcerSecuDefinirPIN", &RS_RenforcerSecuDefinirPIN},
      {u"RenforcerButtonModifier", &RS_RenforcerButtonModifier},
      {u"AppareilsIdentifies", &RS_AppareilsIdentifies},
      {u"SecuriteRenforcee", &RS_SecuriteRenforcee},
  });
}

// The using directive is confined to this body, so the short RS_ names resolve to the sent mail
// texts here without becoming visible in the other methods.
void TModuleTraductionHttpEMailsEnvoyes::ConstruireTraductions() {
  using namespace rs_module_emails_envoyes;
  // Most of these keys start with a lower-case letter, unlike those of the double authentication
  // table. The key is a plain literal that the compiler does not compare with the resource name,
  // so a slip in case or spelling would build and register the text under another key.
  // ConsulterBEEAnterieure does not reveal its wording, which offers the mails of the previous
  // year.
  AjouterTraductions({
      {u"dateEnvoi", &RS_dateEnvoi},
      {u"expediteur", &RS_expediteur},
      {u"sujet", &RS_sujet},
      {u"destinataire", &RS_destinataire},
      {u"etat", &RS_etat},
      {u"avecPiecesJointes", &RS_avecPiecesJointes},
      {u"suiviDesEmailsDe", &RS_suiviDesEmailsDe},
      {u"entreDatesDebut", &RS_entreDatesDebut},
      {u"entreDatesFin", &RS_entreDatesFin},
      {u"visualisationEMail", &RS_visualisationEMail},
      {u"selectionEMail", &RS_selectionEMail},
      {u"destA", &RS_destA},
      {u"destCC", &RS_destCC},
      {u"destCCi", &RS_destCCi},
      {u"sansCompteEMail", &RS_sansCompteEMail},
      {u"ConsulterBEEAnterieure", &RS_ConsulterBEEAnterieure},
  });
}

// Nothing is declared as a resource for this type: the wording comes from LibelleSexe and
// AbreviationSexe, so a change of text belongs in those functions and not in this one. The result
// is two arrays registered under one key each, instead of one key per text.
void TModuleTraductionHttpTypeSexe::ConstruireTraductions() {
  // Filled in step with the abbreviations, so that one index means the same value in both arrays:
  // 0 for TS_Masculin, 1 for TS_Feminin, 2 for TS_Neutre.
  std::vector<String> libelles;
  std::vector<String> abreviations;
  // The values are listed by hand, so a value added to TypeSexe is not picked up until it is added
  // here. The order of the list fixes the positions in both arrays; putting TS_Neutre first, for
  // instance, would move its label from index 2 to index 0 and shift the other two. Append new
  // values at the end to keep existing positions.
  for (const TypeSexe sexe : {TypeSexe::TS_Masculin, TypeSexe::TS_Feminin, TypeSexe::TS_Neutre}) {
    // Both pushes must happen on every pass. Skipping one for some value, say an empty
    // abbreviation, would leave the arrays with different lengths and misalign everything after
    // it.
    libelles.push_back(LibelleSexe(sexe));
    abreviations.push_back(AbreviationSexe(sexe));
  }
  // Registered only after the loop, when each array holds its three entries. The dotted key keeps
  // the type name in front, which distinguishes this array from the abbreviations registered next.
  AjouterTableau(u"TypeSexe.Libelle", libelles);
  AjouterTableau(u"TypeSexe.Abreviation", abreviations);
}

// The rounding choices are registered as five separate keys and not as an array like the TypeSexe
// labels, so they are found by name and the order of the rows carries no index.
void TModuleTraductionHttpTypeArrondi::ConstruireTraductions() {
  using namespace rs_module_type_arrondi;
  // Keys such as Quart or Point say nothing about rounding on their own; they get their meaning
  // from the module that registers them. Keep that in mind before reusing one of these keys for a
  // text that is not a rounding step.
  AjouterTraductions({
      {u"Sans", &RS_Sans},
      {u"Dixieme", &RS_Dixieme},
      {u"Quart", &RS_Quart},
      {u"Demi", &RS_Demi},
      {u"Point", &RS_Point},
  });
}

// A using directive makes the names appear as if they belonged to the enclosing Quorlin namespace.
// An RS_ligne declared directly in Quorlin would thus make the row below ambiguous and stop the
// build, which is why the texts stay inside their module namespaces.
void TModuleTraductionHttpWAI::ConstruireTraductions() {
  using namespace rs_module_wai;
  // MAJDe_S is the one text here with a placeholder: its %s takes what was updated, so it must be
  // formatted before it is shown, while the other rows can be used directly.
  AjouterTraductions({
      {u"heures", &RS_heures},
      {u"colonne", &RS_colonne},
      {u"ligne", &RS_ligne},
      {u"Coche", &RS_Coche},
      {u"Decoche", &RS_Decoche},
      {u"CochePartiel", &RS_CochePartiel},
      {u"PeriodeCloturee", &RS_PeriodeCloturee},
      {u"ContenusExcluRGAA", &RS_ContenusExcluRGAA},
      {u"DetailsCours", &RS_DetailsCours},
      {u"MAJDe_S", &RS_MAJDe_S},
  });
}

// The class name and the namespace name are not built alike, so the using directive is the link to
// follow from this module to its texts.
void TModuleTraductionHttpFenetreMoyenneTableauResultats::ConstruireTraductions() {
  using namespace rs_module_moyenne_tableau;
  // The table has a single row but still uses the braced list form, and the trailing comma lets
  // another row be added without touching this one.
  AjouterTraductions({
      {u"OuvrirFenetre", &RS_OuvrirFenetre},
  });
}

// What is registered is the text alone; no image or button is created here.
void TModuleTraductionHttpBtnImage::ConstruireTraductions() {
  using namespace rs_module_btn_image;
  // The row passes the address of the resource and not its characters, so the wording lives in one
  // place, the declaration, and is not repeated in the table.
  AjouterTraductions({
      {u"InformationsComplementaires", &RS_InformationsComplementaires},
  });
}

// The four hints are written out one by one and not generated from a counter, so adding a fifth
// means a new declaration and a new row, both with the digit 5.
void TModuleTraductionHttpAdresse::ConstruireTraductions() {
  using namespace rs_module_adresse;
  // Check that the digit in the key and the digit in the resource match on each row: a mismatch
  // still compiles, since both sides are valid, and would show the wrong hint.
  AjouterTraductions({
      {u"PlaceholderAdresse1", &RS_PlaceholderAdresse1},
      {u"PlaceholderAdresse2", &RS_PlaceholderAdresse2},
      {u"PlaceholderAdresse3", &RS_PlaceholderAdresse3},
      {u"PlaceholderAdresse4", &RS_PlaceholderAdresse4},
  });
}

// This method and the one for the upload window both refer to RS_Titre. Each sees only its own
// because the directive sits inside the body; moving both directives to file level would make the
// name ambiguous.
void TModuleTraductionHttpAideContextuelle::ConstruireTraductions() {
  using namespace rs_module_aide_contextuelle;
  // Choosing among AucuneAide, UneAide and XAide_D is left to the code that knows the count, as
  // nothing here looks at a number. Keep the three keys together if one is renamed.
  AjouterTraductions({
      {u"Titre", &RS_Titre},
      {u"AucuneAide", &RS_AucuneAide},
      {u"VoirPlus", &RS_VoirPlus},
      {u"UneAide", &RS_UneAide},
      {u"XAide_D", &RS_XAide_D},
  });
}

// The class speaks of Matiere while the namespace says selection_matiere; the directive below ties
// the two together.
void TModuleTraductionHttpFenetreMatiere::ConstruireTraductions() {
  using namespace rs_module_selection_matiere;
  // The key repeats the whole instruction, so a rewording that changes the action, and not just
  // the phrasing, calls for a new key.
  AjouterTraductions({
      {u"SelectionnerMatiere", &RS_SelectionnerMatiere},
  });
}

// The key Titre registered here is spelled exactly like that of the contextual help, so the key
// alone does not tell which text is meant; the registering module does.
void TModuleTraductionHttpFenetreUploadFichier::ConstruireTraductions() {
  using namespace rs_module_upload_fichiers;
  // BoutonUnSeulFichier, ou and BoutonPlusieursImages follow one another as they would be read:
  // one file, or, several images. The order of rows is only a help to the reader, because each
  // text is tied to its key and not to its position.
  AjouterTraductions({
      {u"Titre", &RS_Titre},
      {u"ChoisissezNatureFichier", &RS_ChoisissezNatureFichier},
      {u"BoutonUnSeulFichier", &RS_BoutonUnSeulFichier},
      {u"ou", &RS_ou},
      {u"BoutonPlusieursImages", &RS_BoutonPlusieursImages},
      {u"SelectionUneParUne", &RS_SelectionUneParUne},
      {u"BoutonUneImage", &RS_BoutonUneImage},
      {u"EnvoyerImages", &RS_EnvoyerImages},
  });
}

// Only the information and confirmation kinds have a text here, so a further kind of message box
// needs its own declaration and row before it can be labelled through this module.
void TModuleTraductionHttpGenreBoiteMessage::ConstruireTraductions() {
  using namespace rs_module_boite_message;
  // In these rows the key and the French wording happen to be identical. They remain independent:
  // translating or rewording the resource must leave the key untouched, or lookups by the old key
  // would no longer match.
  AjouterTraductions({
      {u"Information", &RS_Information},
      {u"Confirmation", &RS_Confirmation},
  });
}

} // namespace Quorlin
