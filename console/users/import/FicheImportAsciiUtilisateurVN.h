// The window of a text import of users, from a file or the clipboard: the
// data type, the saved format (open, save), the source file, the field
// separator, the lines to skip, the preview of what the import would do
// with each cell (the columns mapped to fields there), and the import with
// its report.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "console/import/FormatsImport.h"
#include "console/import/ImportBaseUtilisateurs.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/base/CrochetsObjets.h"

#include <memory>

namespace Quorlin {

struct IActualisable;
struct IGUIChoixFichier;
struct ILienImport;
class TFrameImportSelectionChamps;
class TMemoryStream;
class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLGroupBox;
class TQLLabel;
class TQLPanelEdit;
class TQLRadioButton;
class TQLSkinPanel;

QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_TitreImport, u"Import de données")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_ChoixFichier, u"Choix du fichier à importer :")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, FicheImportAsciiUtilisateurVN_RS_Parcourir, u"Parcourir...")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_TypeDonnees, u"Type de données à importer :")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_FormatImport, u"Format d'import :")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_Ouvrir, u"Ouvrir")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_Enregistrer, u"Enregistrer")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_SeparateurChamps, u"Séparateur de champs :")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_Tabulation, u"Tabulation")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_Espace, u"Espace")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_Virgule, u"Virgule")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_PointVirgule, u"Point-virgule")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_Autre, u"Autre")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_DefinitionsRubriques, u"Définitions des rubriques à importer :")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, FicheImportAsciiUtilisateurVN_RS_Options, u"Options")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_NePasImporter, u"Ne pas importer les")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_PremieresLignes, u"premières lignes")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_FermerApresImport,
             u"Fermer automatiquement cette fenêtre une fois l'import terminé")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, FicheImportAsciiUtilisateurVN_RS_Fermer, u"Fermer")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_Importer, u"Importer")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_ImporterChampsManquants_D,
             u"Import impossible : %d champ(s) obligatoire(s) manquant(s). Cliquez sur le titre «\u00A0À associer\u00A0» "
             u"d'une colonne et choisissez son champ parmi ceux marqués d'un astérisque (*).")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_ToutVisualiser, u"Visualiser toutes les données")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_ChoisirFichierImport, u"Choisissez le fichier à importer")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_EnregistrerFormatAvantQuitter,
             u"Avant de quitter, voulez-vous enregistrer ce format d'import ?")
QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_RapportImport, u"Rapport d'import")

// The per-user setting that remembers the last format file, and the format
// used when none can be read.
inline constexpr char16_t KParametreFormatImportUtilisateur[] = u"Format Import user";
inline constexpr char16_t KFormatImportParDefaut[] = u"DefautImport";

class TFicheImportAsciiUtilisateurVN : public TQLSkinForm {
  QL_CLASSE(TFicheImportAsciiUtilisateurVN, TQLSkinForm)
public:
  // No source chooser: the clipboard is imported.  ALien: the link of the
  // import's calls, whose loss stops an import.
  TFicheImportAsciiUtilisateurVN(TComponent* AOwner, IActualisable* AAppelant, IGestionBaseUtilisateurs* AGestionBase,
                                 IGestionDroitsFonctionnelsAdmin* ADroits, IInterface* AInfosPublication,
                                 IGUIChoixFichier* AChoixFichierFormats, IGUIChoixFichier* AChoixFichierSource,
                                 TLecteurPressePapiers ALecteurPressePapiers = nullptr, ILienImport* ALien = nullptr);
  ~TFicheImportAsciiUtilisateurVN() override;

  // --- handlers ----------------------------------------------------------------------------
  // The format read (or the default one), the controls set from it, the
  // preview built.
  void FormShow();
  // Offers to save a changed format unless the window was cancelled.
  void FormHide();
  void ChoixTypeDonneesChange();
  void ChoixSeparateurClick(TQLRadioButton* ABouton);
  void EditAutreClick();
  void EditAutreChange();
  void ComboLignesIgnoreesChange();
  void ChampsPremiereLigneClick();
  void CBToutVisualiserClick();
  void CheckBoxFermerImportClick();
  // False when no file was chosen or it could not be read.
  bool BtnChangerSourceClick();
  void BtnSaveFormatClick();
  void BtnLoadFormatClick();
  void BtnImporterClick();

  // The option controls set from the views.
  void ActualiserControles();
  // The preview built again, on a new source when asked.
  void ReconstruireApercu(bool ANouvelleSource);
  // "Importer" greyed, with why in its hint, while a mandatory field is
  // missing.
  void ActualiserBoutonImporter();
  // The lowest size the window may take.
  TSize TailleMinimale() const;

  TQLSkinPanel* PanelHaut = nullptr;
  TQLSkinPanel* PanelTypeEtFormat = nullptr;
  TQLLabel* LabelTitreTypeDonneesImport = nullptr;
  TQLComboBox* CBChoixDonnees = nullptr;
  TQLLabel* LabelLibelleNomFormat = nullptr;
  TQLLabel* LabelNomFormat = nullptr;
  TQLButton* BtnSaveFormat = nullptr;
  TQLButton* BtnLoadFormat = nullptr;
  TQLSkinPanel* PanelChoixSource = nullptr;
  TQLLabel* LabelTitreFichierAImporter = nullptr;
  TQLButton* BtnChangerSource = nullptr;
  TQLLabel* LabelNomFichier = nullptr;
  TQLSkinPanel* PanelSeparateurChamp = nullptr;
  TQLLabel* LabelSeparateurChamp = nullptr;
  TQLRadioButton* SelTab = nullptr;
  TQLRadioButton* SelPointVirgule = nullptr;
  TQLRadioButton* SelEspace = nullptr;
  TQLRadioButton* SelVirgule = nullptr;
  TQLRadioButton* SelAutre = nullptr;
  TQLPanelEdit* EditAutre = nullptr;
  TQLSkinPanel* PanelBas = nullptr;
  TQLGroupBox* GroupBoxOptionsImport = nullptr;
  TQLSkinPanel* PanelPremiereLigne = nullptr;
  TQLCheckBox* CBChampsPremiereLigne = nullptr;
  TQLComboBox* ComboLignesIgnorees = nullptr;
  TQLLabel* LabelFinLignesIgnorees = nullptr;
  TQLSkinPanel* PanelBoutons = nullptr;
  TQLButton* BtnFermer = nullptr;
  TQLButton* BtnImporter = nullptr;
  TQLCheckBox* CheckBoxFermerImport = nullptr;
  TQLSkinPanel* PanelVisualisation = nullptr;
  TQLSkinPanel* PanelEnteteVisualisation = nullptr;
  TQLLabel* LabelTitreVisualisation = nullptr;
  TQLCheckBox* CBToutVisualiser = nullptr;
  TFrameImportSelectionChamps* Selection = nullptr;

  std::unique_ptr<TViewImportBaseUtilisateurs> VueBase;
  std::unique_ptr<TViewImportSimulationUtilisateurs> VueSimulation;
  std::unique_ptr<TImportExportSauvegardeFormat> SauvegardeFormat;
  std::unique_ptr<TCorrespondanceImport> Correspondance;
  TRef<IGestionFormatImportExport> GestionFormat;
  std::unique_ptr<TProprietes> Proprietes;
  String NomFormat;
  String FichierSource;
  std::unique_ptr<TMemoryStream> FluxSource;
  std::unique_ptr<TSourceImport> SourceApercu;
  bool FormatModifie = false;
  bool DepuisPressePapiers = false;
  TRef<IActualisable> Appelant;
  TRef<IGUIChoixFichier> ChoixFichierFormats;
  TRef<IGUIChoixFichier> ChoixFichierSource;
  // The special folders, for the default format's folder (those of the
  // application unless replaced).
  TRef<IDossierSpecial> DossierSpecial;
  // No file picker for a clipboard's import.
  TCrochetsObjet FCrochetsObjet{"TFicheImportAsciiUtilisateurVN",
                               {QL_CROCHET_OBJET(Appelant), QL_CROCHET_OBJET(ChoixFichierFormats),
                                QL_CROCHET_OBJET_SAUF(ChoixFichierSource, DepuisPressePapiers),
                                QL_CROCHET_OBJET(GestionFormat), QL_CROCHET_OBJET(DossierSpecial)}};
  // The last report shown.
  String DernierRapport;

protected:
  void DoShow() override;
  void DoHide() override;

private:
  void CreerComposants();
  void ConstruireApresDonnees();
  TViewSourceImportTxt* Source() const;
  TImport* Table() const;
  // The format applied to the views and the mapping.
  void AppliquerFormat();
  // Saves under a chosen name; false when cancelled.
  bool EnregistrerFormat();
  void DisposerOptions();
  void Modifier(bool AReconstruire = true);
  void AfficherErreurFormat(const String& AMessage, const String& ATitre);
  String CheminFormatCourant() const;
  bool FApercuActif = false;
};

} // namespace Quorlin
