// The texts of the modules of small widgets, colours, document signature,
// files and the controller's consoles.
#include "web/translations/ModulesTraductionHttp.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

namespace rs_module_app_banner {
// Holds the French wording of a set of web modules and registers it under text keys. Each module
// has its own namespace of resource definitions, and a ConstruireTraductions method further down
// that opens that namespace and passes pairs of key and resource address to AjouterTraductions.
// Wording is therefore changed in the definitions, while the name a text is looked up by is
// changed in the methods. Texts are registered with their placeholders unfilled, except for one
// signature sentence that is formatted with the application name before it is added.
QL_RESSOURCE(Glossaire_ObjetMessageAppBanner, RS_titre, u"Nouvelle version disponible")
QL_RESSOURCE(Glossaire_ObjetMessageAppBanner, RS_infosVersion, u"Vous utilisez la version %s.")
QL_RESSOURCE(Glossaire_ObjetMessageAppBanner, RS_versionStore, u"La dernière version (%s) est disponible sur le store.")
} // namespace rs_module_app_banner

namespace rs_module_devoir_periode {
// The u prefix makes these literals UTF-16, so accented letters come out right only if the
// compiler reads the source in the encoding it was saved in. Re-saving in another encoding would
// damage the wording without necessarily stopping the build.
QL_RESSOURCE(Glossaire_DonneesListe_DevoirPeriode, RS_labelListe, u"Liste des devoirs de la période")
} // namespace rs_module_devoir_periode

namespace rs_module_img_viewer {
// The alternative text is a fixed word with no placeholder, so it says that there is an image but
// cannot say what the image shows.
QL_RESSOURCE(Glossaire_ImgViewer, RS_altImage, u"Image")
QL_RESSOURCE(Glossaire_ImgViewer, RS_ouvrirVisionneuse, u"Ouvrir dans la visionneuse")
} // namespace rs_module_img_viewer

namespace rs_module_selecteur_couleur {
// The colour names are words meant to be read in place of a colour value, 48 of them after the
// title and the group label. Near shades keep distinct wording, for example "Bleu ciel" and "Bleu
// ciel clair", because two colours with the same text could not be told apart by name.
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_titre, u"Choix d'une couleur")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_radiogroup, u"Couleurs disponibles")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_Noir, u"Noir")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_RougeTresFonce, u"Rouge très foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_Bordeaux, u"Bordeaux")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BrunRougeatre, u"Brun rougeâtre")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_RougeVif, u"Rouge vif")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_RoseClair, u"Rose clair")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_OliveFonce, u"Olive foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BrunFonce, u"Brun foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_OrangeVif, u"Orange vif")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_OrangeClair, u"Orange clair")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_JauneVif, u"Jaune vif")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_JaunePale, u"Jaune pâle")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertOlive, u"Vert olive")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertSapin, u"Vert sapin")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertFonce, u"Vert foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertVif, u"Vert vif")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertAnis, u"Vert anis")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertClair, u"Vert clair")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_GrisMoyen, u"Gris moyen")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertCanard, u"Vert canard")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertForet, u"Vert forêt")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_TurquoiseFonce, u"Turquoise foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertFluo, u"Vert fluo")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VertMenthe, u"Vert menthe")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuVertGrise, u"Bleu-vert grisé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuMarine, u"Bleu marine")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuVif, u"Bleu vif")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuFonce, u"Bleu foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_Cyan, u"Cyan")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuCielClair, u"Bleu ciel clair")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_GrisClair, u"Gris clair")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuNuit, u"Bleu nuit")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuRoi, u"Bleu roi")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuLavande, u"Bleu lavande")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuTurquoise, u"Bleu turquoise")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuCiel, u"Bleu ciel")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VioletTresFonce, u"Violet très foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_TerreCuite, u"Terre cuite")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VioletFonce, u"Violet foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_RoseFonce, u"Rose foncé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_BleuLavandeGris, u"Bleu lavande grisé")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_RoseBonbon, u"Rose bonbon")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_Blanc, u"Blanc")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VioletProfond, u"Violet profond")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_VioletVif, u"Violet vif")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_Fuchsia, u"Fuchsia")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_Magenta, u"Magenta")
QL_RESSOURCE(Glossaire_ObjetFenetre_SelecteurCouleur, RS_couleurWAI_RosePale, u"Rose pâle")
} // namespace rs_module_selecteur_couleur

namespace rs_module_document_signature {
// Placeholders here differ in type from one text to the next, and a translation must keep their
// type and order. With 2 and 5, RS_infosSignatures reads "À ce jour 2/5 signatures.", so the first
// number is the signatures obtained and the second the total. RS_xDocASigner also speaks of a
// count but takes it as %s, so it needs a string where RS_enAttenteSignatures needs an integer.
// The escaped quotes in RS_aSignerEnTantQue are part of the displayed text and surround the
// inserted value.
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_aSigner, u"À signer")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_aSignerEnTantQue, u"À signer en tant que \"%s\"")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_documentsASigner, u"Documents à signer")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_aSignerWai, u"Document à signer")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_aucunDocumentASigner, u"Aucun document à signer")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_redirectionPourSignaturer, u"Vous allez être redirigé vers la plateforme de signature.")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_redirectionSignatureInfoSupp, u"Une fois le processus terminé, vous pouvez quitter la plateforme et revenir sur %s")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_infoPriseEnCompteSignature, u"La prise en compte de votre signature peut prendre quelques minutes.")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_infosSignatures, u"À ce jour %d/%d signatures.")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_versLienSignature, u"Accéder à la signature")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_documentSigne, u"Document signé")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_documentSigneLe, u"Vous avez signé ce document le %s")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_versionDefinitiveSignatures, u"Version définitive avec les signatures")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_enCoursDeSignature, u"En cours de signature")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_enAttenteSignatures, u"En attente des autres signatures (%d)")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_enAttenteFinalisation, u"En attente de finalisation")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_filtreNonSignes, u"Uniquement les documents non signés")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_envoyePar, u"Envoyé par %s")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_signeLe, u"Signé le %s")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_diffuseLe, u"Diffusé le %s")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_xDocASigner, u"Vous avez %s document(s) à signer")
QL_RESSOURCE(Glossaire_GlossaireCPDocumentSignature, RS_acceder, u"Accéder")
} // namespace rs_module_document_signature

namespace rs_module_adresse_ip {
// The range text takes the start of the range first and the end second. Both are %s, so swapping
// the arguments would raise no type mismatch and would simply show the range backwards.
QL_RESSOURCE(Glossaire_UtilitaireAdresseIP, RS_UniquementLAdresseX, u"Uniquement l'adresse IP %s")
QL_RESSOURCE(Glossaire_UtilitaireAdresseIP, RS_AdressesDeXaX, u"Adresses IP de %s à %s")
} // namespace rs_module_adresse_ip

namespace rs_module_impression {
// The alert mentions a new tab and pop-up windows because a browser may block a window opened by
// script. The four format labels run from largest to smallest and give no dimensions, so the real
// sizes have to come from elsewhere.
QL_RESSOURCE(Glossaire_ObjetFenetre_Impression, RS_MessageAlerteImpression, u"L'impression va s'ouvrir dans un nouvel onglet ; autorisez les fenêtres surgissantes si besoin.")
QL_RESSOURCE(Glossaire_ObjetFenetre_Impression, RS_FormatDImpression, u"Format d'impression")
QL_RESSOURCE(Glossaire_ObjetFenetre_Impression, RS_GrandFormat, u"Grand format")
QL_RESSOURCE(Glossaire_ObjetFenetre_Impression, RS_MoyenFormat, u"Format moyen")
QL_RESSOURCE(Glossaire_ObjetFenetre_Impression, RS_PetitFormat, u"Petit format")
QL_RESSOURCE(Glossaire_ObjetFenetre_Impression, RS_TresPetitFormat, u"Très petit format")
QL_RESSOURCE(Glossaire_ObjetFenetre_Impression, RS_ZoneDImpression, u"Zone d'impression")
} // namespace rs_module_impression

namespace rs_module_selec_file {
// A suffix such as _S or _SDDDDDD spells out the placeholders in order, S for %s and D for %d.
// RS_reductionTailleImage_SDDDDDD thus takes the file name, then width, height and size in ko
// before the reduction, then the same three after it: "a.png", 4000, 3000, 900, 800, 600, 120
// gives "Le fichier a.png a été réduit : 4000x3000 (900 ko) -> 800x600 (120 ko)". Names without a
// suffix can hold placeholders too: RS_msgEchecTailleFichier takes a number and then its unit, as
// in 5 and "Mo".
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_echecSelection, u"Le fichier sélectionné n'est pas valide. Il doit avoir l'extension %s")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_msgEchecTailleFichier, u"La taille des documents joints est limitée à %d %s")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_msgDocJointVide, u"Le fichier \"%s\" est refusé car il a une taille de 0 ko")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_msgEchecLibelleFichier, u"Le nom du fichier n'est pas valide")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_msgEchecLibelleFichierAvecInfo, u"Le nom du fichier n'est pas valide : %s")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_EchecAjoutFichier, u"L'ajout du fichier a échoué")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_echecEnvoi, u"L'envoi du fichier a échoué")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_AnnulerLEnvoi, u"Annuler l'envoi")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_msgEnvoiFichierAnnule, u"L'envoi du fichier a été annulé")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_msgPreparationFichier, u"Préparation du fichier en cours")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_reductionTailleImage_SDDDDDD, u"Le fichier %s a été réduit : %dx%d (%d ko) -> %dx%d (%d ko)")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_echecImagePDF_S, u"L'image %s est incompatible")
QL_RESSOURCE(Glossaire_GlossaireSelecFile, RS_echecImagesPDF_S, u"Les images %s sont incompatibles")
} // namespace rs_module_selec_file

namespace rs_module_casier {
// "Toutes" is feminine plural and agrees with "natures"; beside a masculine noun it would be wrong
// French. The longer "Toutes les natures" stands on its own where no label gives the context.
QL_RESSOURCE(Glossaire_GlossaireCasierCP, RS_marquerLu, u"Marquer comme lu")
QL_RESSOURCE(Glossaire_GlossaireCasierCP, RS_marquerNonLu, u"Marquer comme non lu")
QL_RESSOURCE(Glossaire_GlossaireCasierCP, RS_toutes, u"Toutes")
QL_RESSOURCE(Glossaire_GlossaireCasierCP, RS_toutesLesNatures, u"Toutes les natures")
QL_RESSOURCE(Glossaire_GlossaireCasierCP, RS_filtreNonLus, u"Uniquement les non lus")
QL_RESSOURCE(Glossaire_GlossaireCasierCP, RS_natures, u"Natures")
QL_RESSOURCE(Glossaire_GlossaireCasierCP, RS_nature, u"Nature")
} // namespace rs_module_casier

namespace rs_module_document_cp {
// These are labels for kinds of file, not for extensions or programs. RS_FichierExcel, for
// instance, displays the neutral "Fichier tableur", so the identifier must not be taken for the
// visible wording. RS_Fichier is the one that names no particular kind.
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierTexte, u"Fichier texte")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierPDF, u"Fichier PDF")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierExcel, u"Fichier tableur")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierArchive, u"Archive")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierImage, u"Image")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierSon, u"Fichier audio")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierVideo, u"Vidéo")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_FichierDiaporama, u"Diaporama")
QL_RESSOURCE(Glossaire_UtilitaireDocumentCP, RS_Fichier, u"Fichier")
} // namespace rs_module_document_cp

namespace rs_module_cookie_annonce {
// The third text is worded to fill the %s of the second: it starts in lower case and has no full
// stop, giving "Pour plus d'informations, voir notre politique de confidentialité." Capitalising
// it or adding punctuation would spoil the joined sentence.
QL_RESSOURCE(Glossaire_CookieAnnonce, RS_CookieInfo_Message_1, u"Ce site utilise uniquement les cookies nécessaires à son fonctionnement.")
QL_RESSOURCE(Glossaire_CookieAnnonce, RS_CookieInfo_Message_2_S, u"Pour plus d'informations, voir notre %s.")
QL_RESSOURCE(Glossaire_CookieAnnonce, RS_PolitiqueConfidentialite, u"politique de confidentialité")
} // namespace rs_module_cookie_annonce

namespace rs_module_consoles_cp {
// RS_messageEchecChargement ends with a space written as \x20, which keeps it visible in the
// source and separates the colon from whatever is appended. A hex escape takes in every hex digit
// that follows it, so text added straight after it that began with a digit or a letter from a to f
// would change the character. RS_msgErreurSOAP instead places its failure detail inside the
// sentence, through %s between the brackets.
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_chargement, u"Chargement en cours...")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_transfertFichier, u"Transfert du fichier en cours...")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_messageEchecChargement, u"La commande de chargement de la base a échoué :\x20")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_msgErreurSOAP, u"Une erreur de communication s'est produite (impossible de contacter le serveur). Veuillez prévenir les services d'assistance d'QUORLIN. [Détail de l'échec : %s]")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_msgErreurConfigRepXcfg, u"Le dossier de configuration n'est pas accessible.")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_btnDeploquerIPs, u"Débloquer les adresses IP")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_btnPublier, u"Mettre en service")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_btnPublierInactif, u"Mise en service impossible")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_btnArreterPublication, u"Arrêter la mise en service")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_controleKO_plusieurs, u"Plusieurs éléments ne sont pas valides.")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_controleKO_autreUne, u"Un autre élément n'est pas valide.")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_controleKO_nonVide, u"Ce champ ne peut pas être vide.")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_cmdNouvelleImpossible, u"Impossible de créer un nouvel élément.")
QL_RESSOURCE(Glossaire_GlossaireConsolesCP, RS_cmdRemplacerImpossible, u"Impossible de remplacer cet élément.")
} // namespace rs_module_consoles_cp

// The using directive stays inside the body because RS_titre is defined both here and in the
// colour picker's namespace. If both namespaces were opened at file level, the unqualified name
// would be ambiguous and would not compile.
void TModuleTraductionHttpMessageBanner::ConstruireTraductions() {
  using namespace rs_module_app_banner;
  // Keys are the resource names without their RS_ prefix. The compiler checks the resource name on
  // the right but not the key string on the left, so a misspelt key builds normally and only shows
  // when the text is looked up.
  AjouterTraductions({
      {u"titre", &RS_titre},
      {u"infosVersion", &RS_infosVersion},
      {u"versionStore", &RS_versionStore},
  });
}

// Nothing ties this class to its resources except the namespace opened in the body. The glossary
// name given to QL_RESSOURCE plays no part in this method.
void TModuleTraductionHttpDonneesListe_DevoirPeriode::ConstruireTraductions() {
  using namespace rs_module_devoir_periode;
  // A list with a single pair still needs both levels of braces, the outer for the list and the
  // inner for the pair.
  AjouterTraductions({
      {u"labelListe", &RS_labelListe},
  });
}

// Defining a resource does not register it. A text added to the viewer's namespace must also be
// given a pair here, and nothing in the build reports the omission.
void TModuleTraductionHttpImgViewer::ConstruireTraductions() {
  using namespace rs_module_img_viewer;
  // The address of each resource is passed rather than its text, so these pairs do not spell out
  // any wording and need no edit when a sentence is reworded.
  AjouterTraductions({
      {u"altImage", &RS_altImage},
      {u"ouvrirVisionneuse", &RS_ouvrirVisionneuse},
  });
}

// Registers the window's title and group label, then the colour names under a common key prefix. A
// new colour needs both a definition above and a pair here.
void TModuleTraductionHttpFenetre_SelecteurCouleur::ConstruireTraductions() {
  using namespace rs_module_selecteur_couleur;
  // In the colour keys a dot replaces the underscore that follows couleurWAI: RS_couleurWAI_Noir
  // is registered as "couleurWAI.Noir". Copying the identifier with its underscore would create a
  // different key. The pairs follow the order of the definitions, which makes a missing colour
  // easy to spot when the two are compared.
  AjouterTraductions({
      {u"titre", &RS_titre},
      {u"radiogroup", &RS_radiogroup},
      {u"couleurWAI.Noir", &RS_couleurWAI_Noir},
      {u"couleurWAI.RougeTresFonce", &RS_couleurWAI_RougeTresFonce},
      {u"couleurWAI.Bordeaux", &RS_couleurWAI_Bordeaux},
      {u"couleurWAI.BrunRougeatre", &RS_couleurWAI_BrunRougeatre},
      {u"couleurWAI.RougeVif", &RS_couleurWAI_RougeVif},
      {u"couleurWAI.RoseClair", &RS_couleurWAI_RoseClair},
      {u"couleurWAI.OliveFonce", &RS_couleurWAI_OliveFonce},
      {u"couleurWAI.BrunFonce", &RS_couleurWAI_BrunFonce},
      {u"couleurWAI.OrangeVif", &RS_couleurWAI_OrangeVif},
      {u"couleurWAI.OrangeClair", &RS_couleurWAI_OrangeClair},
      {u"couleurWAI.JauneVif", &RS_couleurWAI_JauneVif},
      {u"couleurWAI.JaunePale", &RS_couleurWAI_JaunePale},
      {u"couleurWAI.VertOlive", &RS_couleurWAI_VertOlive},
      {u"couleurWAI.VertSapin", &RS_couleurWAI_VertSapin},
      {u"couleurWAI.VertFonce", &RS_couleurWAI_VertFonce},
      {u"couleurWAI.VertVif", &RS_couleurWAI_VertVif},
      {u"couleurWAI.VertAnis", &RS_couleurWAI_VertAnis},
      {u"couleurWAI.VertClair", &RS_couleurWAI_VertClair},
      {u"couleurWAI.GrisMoyen", &RS_couleurWAI_GrisMoyen},
      {u"couleurWAI.VertCanard", &RS_couleurWAI_VertCanard},
      {u"couleurWAI.VertForet", &RS_couleurWAI_VertForet},
      {u"couleurWAI.TurquoiseFonce", &RS_couleurWAI_TurquoiseFonce},
      {u"couleurWAI.VertFluo", &RS_couleurWAI_VertFluo},
      {u"couleurWAI.VertMenthe", &RS_couleurWAI_VertMenthe},
      {u"couleurWAI.BleuVertGrise", &RS_couleurWAI_BleuVertGrise},
      {u"couleurWAI.BleuMarine", &RS_couleurWAI_BleuMarine},
      {u"couleurWAI.BleuVif", &RS_couleurWAI_BleuVif},
      {u"couleurWAI.BleuFonce", &RS_couleurWAI_BleuFonce},
      {u"couleurWAI.Cyan", &RS_couleurWAI_Cyan},
      {u"couleurWAI.BleuCielClair", &RS_couleurWAI_BleuCielClair},
      {u"couleurWAI.GrisClair", &RS_couleurWAI_GrisClair},
      {u"couleurWAI.BleuNuit", &RS_couleurWAI_BleuNuit},
      {u"couleurWAI.BleuRoi", &RS_couleurWAI_BleuRoi},
      {u"couleurWAI.BleuLavande", &RS_couleurWAI_BleuLavande},
      {u"couleurWAI.BleuTurquoise", &RS_couleurWAI_BleuTurquoise},
      {u"couleurWAI.BleuCiel", &RS_couleurWAI_BleuCiel},
      {u"couleurWAI.VioletTresFonce", &RS_couleurWAI_VioletTresFonce},
      {u"couleurWAI.TerreCuite", &RS_couleurWAI_TerreCuite},
      {u"couleurWAI.VioletFonce", &RS_couleurWAI_VioletFonce},
      {u"couleurWAI.RoseFonce", &RS_couleurWAI_RoseFonce},
      {u"couleurWAI.BleuLavandeGris", &RS_couleurWAI_BleuLavandeGris},
      {u"couleurWAI.RoseBonbon", &RS_couleurWAI_RoseBonbon},
      {u"couleurWAI.Blanc", &RS_couleurWAI_Blanc},
      {u"couleurWAI.VioletProfond", &RS_couleurWAI_VioletProfond},
      {u"couleurWAI.VioletVif", &RS_couleurWAI_VioletVif},
      {u"couleurWAI.Fuchsia", &RS_couleurWAI_Fuchsia},
      {u"couleurWAI.Magenta", &RS_couleurWAI_Magenta},
      {u"couleurWAI.RosePale", &RS_couleurWAI_RosePale},
  });
}

// Registration takes three steps because one text needs a value known only at run time. The lists
// before and after it can hold only pairs of key and resource address, whereas that sentence has
// to be added as a string already built.
void TModuleTraductionHttpDocumentSignature::ConstruireTraductions() {
  using namespace rs_module_document_signature;
  // The placeholder in aSignerEnTantQue is left as it is, since the value it needs is not
  // available in this method. Whoever reads that key has to fill it in.
  AjouterTraductions({
      {u"aSigner", &RS_aSigner},
      {u"aSignerEnTantQue", &RS_aSignerEnTantQue},
      {u"documentsASigner", &RS_documentsASigner},
      {u"aSignerWai", &RS_aSignerWai},
      {u"aucunDocumentASigner", &RS_aucunDocumentASigner},
      {u"redirectionPourSignaturer", &RS_redirectionPourSignaturer},
  });
  // The %s is replaced here, so this key yields a finished sentence and its reader must not supply
  // an argument. If NomApplication() returned "Demo", the text would end with "revenir sur Demo".
  // The name is read when this method runs, so a later change of name does not reach the string
  // already built. The resource must keep exactly one %s to match the single argument.
  AjouterTraduction(u"redirectionSignatureInfoSupp", Format(Res(RS_redirectionSignatureInfoSupp), {NomApplication()}));
  // From here on, texts are registered by resource again, with %s and %d intact. Moving
  // redirectionSignatureInfoSupp into this list would expose its raw %s to readers that expect a
  // complete sentence.
  AjouterTraductions({
      {u"infoPriseEnCompteSignature", &RS_infoPriseEnCompteSignature},
      {u"infosSignatures", &RS_infosSignatures},
      {u"versLienSignature", &RS_versLienSignature},
      {u"documentSigne", &RS_documentSigne},
      {u"documentSigneLe", &RS_documentSigneLe},
      {u"versionDefinitiveSignatures", &RS_versionDefinitiveSignatures},
      {u"enCoursDeSignature", &RS_enCoursDeSignature},
      {u"enAttenteSignatures", &RS_enAttenteSignatures},
      {u"enAttenteFinalisation", &RS_enAttenteFinalisation},
      {u"filtreNonSignes", &RS_filtreNonSignes},
      {u"envoyePar", &RS_envoyePar},
      {u"signeLe", &RS_signeLe},
      {u"diffuseLe", &RS_diffuseLe},
      {u"xDocASigner", &RS_xDocASigner},
      {u"acceder", &RS_acceder},
  });
}

// Both texts keep their placeholders, because the addresses to show belong to the data being
// displayed and not to the module.
void TModuleTraductionHttpUtilitaireAdresseIP::ConstruireTraductions() {
  using namespace rs_module_adresse_ip;
  // The X in a key marks where a value goes: one in UniquementLAdresseX, two in AdressesDeXaX.
  // This is a different convention from the _S and _D suffixes used by other modules.
  AjouterTraductions({
      {u"UniquementLAdresseX", &RS_UniquementLAdresseX},
      {u"AdressesDeXaX", &RS_AdressesDeXaX},
  });
}

// None of these texts has a placeholder, so each can be displayed exactly as registered.
void TModuleTraductionHttpFenetreImpression::ConstruireTraductions() {
  using namespace rs_module_impression;
  // These keys begin with a capital, unlike those of several other modules. The casing is copied
  // from the resource names and should be kept, because a key that differs only in case is a
  // different string.
  AjouterTraductions({
      {u"MessageAlerteImpression", &RS_MessageAlerteImpression},
      {u"FormatDImpression", &RS_FormatDImpression},
      {u"GrandFormat", &RS_GrandFormat},
      {u"MoyenFormat", &RS_MoyenFormat},
      {u"PetitFormat", &RS_PetitFormat},
      {u"TresPetitFormat", &RS_TresPetitFormat},
      {u"ZoneDImpression", &RS_ZoneDImpression},
  });
}

// Covers the whole course of sending a file: rejection on selection, preparation, image reduction,
// cancellation and failure. The method only supplies the wording; the checks the messages refer
// to, such as the extension or the size limit, are not made here.
void TModuleTraductionHttpGlossaireSelecFile::ConstruireTraductions() {
  using namespace rs_module_selec_file;
  // Some messages come in pairs, and the reader of the keys has to pick one.
  // msgEchecLibelleFichierAvecInfo needs a detail to insert while msgEchecLibelleFichier takes
  // none, and echecImagePDF_S is the singular of echecImagesPDF_S, whose single %s must receive
  // all the image names already joined.
  AjouterTraductions({
      {u"echecSelection", &RS_echecSelection},
      {u"msgEchecTailleFichier", &RS_msgEchecTailleFichier},
      {u"msgDocJointVide", &RS_msgDocJointVide},
      {u"msgEchecLibelleFichier", &RS_msgEchecLibelleFichier},
      {u"msgEchecLibelleFichierAvecInfo", &RS_msgEchecLibelleFichierAvecInfo},
      {u"EchecAjoutFichier", &RS_EchecAjoutFichier},
      {u"echecEnvoi", &RS_echecEnvoi},
      {u"AnnulerLEnvoi", &RS_AnnulerLEnvoi},
      {u"msgEnvoiFichierAnnule", &RS_msgEnvoiFichierAnnule},
      {u"msgPreparationFichier", &RS_msgPreparationFichier},
      {u"reductionTailleImage_SDDDDDD", &RS_reductionTailleImage_SDDDDDD},
      {u"echecImagePDF_S", &RS_echecImagePDF_S},
      {u"echecImagesPDF_S", &RS_echecImagesPDF_S},
  });
}

// The mailbox labels include both actions and filters, and marquerLu and marquerNonLu are separate
// keys, so the choice between them rests with the code that knows the item's state.
void TModuleTraductionHttpCasier::ConstruireTraductions() {
  using namespace rs_module_casier;
  // "nature" and "natures" differ by one letter and are both valid keys, so confusing them gives
  // the wrong number in the label and no error.
  AjouterTraductions({
      {u"marquerLu", &RS_marquerLu},
      {u"marquerNonLu", &RS_marquerNonLu},
      {u"toutes", &RS_toutes},
      {u"toutesLesNatures", &RS_toutesLesNatures},
      {u"filtreNonLus", &RS_filtreNonLus},
      {u"natures", &RS_natures},
      {u"nature", &RS_nature},
  });
}

// Supplies only the label of each kind of file. Deciding which kind a given file belongs to is not
// done here, so supporting a new kind takes more than a new pair.
void TModuleTraductionHttpUtilitaireDocumentCP::ConstruireTraductions() {
  using namespace rs_module_document_cp;
  // The key "Fichier" is also the beginning of all the others in this list, so a search for it in
  // the source must match the whole string to find its real uses.
  AjouterTraductions({
      {u"FichierTexte", &RS_FichierTexte},
      {u"FichierPDF", &RS_FichierPDF},
      {u"FichierExcel", &RS_FichierExcel},
      {u"FichierArchive", &RS_FichierArchive},
      {u"FichierImage", &RS_FichierImage},
      {u"FichierSon", &RS_FichierSon},
      {u"FichierVideo", &RS_FichierVideo},
      {u"FichierDiaporama", &RS_FichierDiaporama},
      {u"Fichier", &RS_Fichier},
  });
}

// The sentence and the words meant for its placeholder are registered separately, so joining them
// is left to the code that displays the notice.
void TModuleTraductionHttpCookieAnnonce::ConstruireTraductions() {
  using namespace rs_module_cookie_annonce;
  // The _1 and _2 in these keys number the sentences, whereas the final _S announces a %s, so only
  // the second message expects an argument.
  AjouterTraductions({
      {u"CookieInfo_Message_1", &RS_CookieInfo_Message_1},
      {u"CookieInfo_Message_2_S", &RS_CookieInfo_Message_2_S},
      {u"PolitiqueConfidentialite", &RS_PolitiqueConfidentialite},
  });
}

// Gathers progress messages, errors, button captions and validation messages for the consoles.
// Captions for opposite states, such as btnPublier and btnPublierInactif, are independent texts,
// and this method holds no state that selects between them.
void TModuleTraductionHttpConsolesCP::ConstruireTraductions() {
  using namespace rs_module_consoles_cp;
  // Key spellings such as btnDeploquerIPs are repeated from the resource names. Changing one means
  // changing every place that looks it up, while the displayed wording can be edited freely in the
  // definition.
  AjouterTraductions({
      {u"chargement", &RS_chargement},
      {u"transfertFichier", &RS_transfertFichier},
      {u"messageEchecChargement", &RS_messageEchecChargement},
      {u"msgErreurSOAP", &RS_msgErreurSOAP},
      {u"msgErreurConfigRepXcfg", &RS_msgErreurConfigRepXcfg},
      {u"btnDeploquerIPs", &RS_btnDeploquerIPs},
      {u"btnPublier", &RS_btnPublier},
      {u"btnPublierInactif", &RS_btnPublierInactif},
      {u"btnArreterPublication", &RS_btnArreterPublication},
      {u"controleKO_plusieurs", &RS_controleKO_plusieurs},
      {u"controleKO_autreUne", &RS_controleKO_autreUne},
      {u"controleKO_nonVide", &RS_controleKO_nonVide},
      {u"cmdNouvelleImpossible", &RS_cmdNouvelleImpossible},
      {u"cmdRemplacerImpossible", &RS_cmdRemplacerImpossible},
  });
}

} // namespace Quorlin
