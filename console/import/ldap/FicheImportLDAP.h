// The dialog that imports records of a target base from an LDAP directory:
// the server's address, the search root, a login and password or an
// anonymous connection; then the object classes and an optional filter; the
// preview of the entries with the column-to-field mapping; the import; and
// all of these settings kept as a named import format.  The dialog is
// abstract: a subclass gives the target base's import view, the saved
// formats' manager and the last checks.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "console/import/FormatsImport.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TCustomPanel;
class TFrameImportSelectionChamps;
class TImportExportSauvegardeFormat;
class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLEdit;
class TQLEditPassword;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLSkinPanel;
class TSourceImportLDAP;
class TViewImportBase;
class TViewImportSimulationLDAP;
class TViewSourceImportLDAP;
struct IProgression;

// The help card the dialog's help button opens.
inline constexpr char16_t KFicheAideImportLDAP[] = u"MFicheImport";

QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Titre, u"Import de données depuis un LDAP")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_TypeDonnees, u"Type de données à importer :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_FormatImport, u"Format d'import :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Ouvrir, u"Ouvrir")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Enregistrer, u"Enregistrer")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_TitreConnexion, u"Connexion au serveur LDAP :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_URL, u"URL du serveur LDAP :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Racine, u"Racine :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Login, u"Identifiant :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_MotDePasse, u"Mot de passe :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Anonyme, u"Connexion anonyme")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_SeConnecter, u"Se connecter")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_MemoriserMdp, u"Mémoriser le mot de passe")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_TitreVisualisation, u"Définition des rubriques à importer")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Objet, u"Objet :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_SelectionMultiple, u"-- Sélection multiple --")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Filtre, u"Filtre (facultatif) :")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Appliquer, u"Appliquer")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_ToutVisualiser, u"Visualiser toutes les données")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Importer, u"Importer")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_Fermer, u"Fermer")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_FermerApresImport,
             u"Fermer automatiquement cette fenêtre une fois l'import terminé")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_ConnexionEnCours, u"Connexion au LDAP...")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_LectureEnCours, u"Lecture des données du LDAP...")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_SelectionClasses, u"Sélection des Classes")
QL_RESSOURCE(FicheImportLDAP, FicheImportLDAP_RS_RapportImport, u"Rapport d'import")

class TFicheImportLDAP : public TQLSkinForm {
  QL_CLASSE(TFicheImportLDAP, TQLSkinForm)
public:
  // The form and its controls, the mapping frame in its panel.
  explicit TFicheImportLDAP(TComponent* AOwner);
  ~TFicheImportLDAP() override;

  // After the subclass has its interfaces: the view base, the directory
  // simulation view, the reference mapping and the format saver.
  void CreerObjets();

  // --- What a subclass gives --------------------------------------------------------------
  // Creates FViewBase and fills the data types (RemplirTypesDonnees).
  virtual void CreerVueBase() = 0;
  // Releases what CreerVueBase took (FViewBase itself is freed here).
  virtual void LibererVueBase() = 0;
  virtual TRef<IGestionFormatImportExport> CreerGestionFormats(const String& ACheminFormat) = 0;
  virtual int32_t GetTableInitiale() { return 0; }
  virtual bool ConfirmerEnregistrementFormat() { return true; }
  virtual void ApresImport() {}
  // Imports the source into the current table and shows the report.
  virtual bool Importer();
  virtual void ApresResultatImport(bool) {}
  virtual bool PeutImporter() { return true; }
  // The format folder (the special folders' service given by the creator)
  // and the default format's name, with the format files' extension.
  virtual String GetCheminFormatParDefaut();
  virtual String GetNomFormatParDefaut() { return u"Defaut_ImportLDAP"; }
  // The session value that remembers the format in use.
  virtual String GetCleFormat() { return u"Format Import LDAP"; }
  virtual bool PeutImporterTable(const String&) { return true; }

  // --- Behaviour (public for the tests) ---------------------------------------------------
  // -1 keeps the current table.
  void ChoisirTable(int32_t APosition);
  void RemplirTypesDonnees();
  // The address as typed, with a final "/" and, when it has none of the
  // schemes "ldap://", "ldaps://" or "ldapi://" (in any case), "ldap://"
  // before it; EditURL keeps what was typed.
  String NormaliserURL();
  static String NormaliserTexteURL(const String& AURL);
  // A kept address as the field shows it, without its final "/".
  static String TexteURLAffiche(const String& AURL);
  String ConstruireFiltre() const;
  void AfficherParametresSource();
  void BtnConnexionClick();
  void ConnecterAvecAttente();
  void Connecter();
  void LireDonnees();
  void SelectionnerObjet();
  void CBObjectClassChange();
  // True when at least one class was picked.
  bool ChoisirClasses();
  void AppliquerFiltre();
  void BtnApplyClick();
  void ActualiserVisualisation();
  void SurModificationCorrespondance();
  void CBAnonymeClick();
  void CBMemoriserMdpClick();
  void CheckBoxFermerImportClick();
  void CBToutVisualiserClick();
  void CBChoixDonneesChange();
  void BtnImporterClick();
  void BtnSaveFormatClick();
  void BtnLoadFormatClick();
  void EnregistrerFormatSiModifie();

  // --- Parts ------------------------------------------------------------------------------
  TQLComboBox* CBChoixDonnees() const { return FCBChoixDonnees; }
  TQLLabel* LabelNomFormat() const { return FLabelNomFormat; }
  TQLButton* BtnLoadFormat() const { return FBtnLoadFormat; }
  TQLButton* BtnSaveFormat() const { return FBtnSaveFormat; }
  TQLEdit* EditURL() const { return FEditURL; }
  TQLEdit* EditRacine() const { return FEditRacine; }
  TQLEdit* EditLogin() const { return FEditLogin; }
  TQLEditPassword* EditPwd() const { return FEditPwd; }
  TQLCheckBox* CBAnonyme() const { return FCBAnonyme; }
  TQLButton* BtnConnexion() const { return FBtnConnexion; }
  TQLCheckBox* CBMemoriserMdp() const { return FCBMemoriserMdp; }
  TQLComboBox* CBObjectClass() const { return FCBObjectClass; }
  TQLEdit* EditFiltre() const { return FEditFiltre; }
  TQLButton* BtnApply() const { return FBtnApply; }
  TQLCheckBox* CBToutVisualiser() const { return FCBToutVisualiser; }
  TQLSkinPanel* PanelVisualisation() const { return FPanelVisualisation; }
  TQLButton* BtnImporter() const { return FBtnImporter; }
  TQLButton* BtnFermer() const { return FBtnFermer; }
  TQLCheckBox* CheckBoxFermerImport() const { return FCheckBoxFermerImport; }
  TQLFlatBoutonImage* BtnFicheAide() const { return FBtnFicheAide; }
  TFrameImportSelectionChamps* Frame() const { return FFrame; }

  // --- State ------------------------------------------------------------------------------
  TCorrespondanceImport* CorrespondanceReference() const { return FCorrespondanceReference.get(); }
  TCorrespondanceImport* CorrespondanceCourante() const { return FCorrespondanceCourante.get(); }
  TViewImportSimulationLDAP* View() const { return FView.get(); }
  TViewSourceImportLDAP* ViewSource() const;
  TSourceImportLDAP* Source() const { return FSource.get(); }
  TViewImportBase* ViewBase() const { return FViewBase.get(); }
  const std::vector<String>& Classes() const { return FClasses; }
  const std::vector<String>& ClassesChoisies() const { return FClassesChoisies; }
  const String& NomFormat() const { return FNomFormat; }
  TProprietes* ContenuFormat() const { return FContenuFormat.get(); }
  bool Modifie() const { return FModifie; }
  // The waiting windows; a test may give its own.
  std::function<TRef<IProgression>(bool AInfinie, const String& ATexte)> FabriquePatience;
  // The class picker (the selection dialog at the combo); a test may give
  // its own.  True with the classes picked.
  std::function<bool(const std::vector<String>& AClasses, std::vector<String>& AChoisies)> ChoixClasses;
  // The special folders, for the default format's folder.
  TRef<IDossierSpecial> FDossierSpecial;

protected:
  void DoShow() override;
  void DoHide() override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  // Saves the placement and lets the subclass release its view base while
  // it still exists.
  void Destroying() override;

  std::unique_ptr<TViewImportBase> FViewBase;

private:
  void FormShow();
  void Liberer();
  void Deconnecter();
  void ActiverVisualisation();
  void DesactiverVisualisation();
  // The connection settings of the edits into the source view.
  void CollecterParametresSource();
  void ActualiserBoutonImporter();
  TImport* TableCourante() const;
  String NomDepuisChemin(const String& AChemin) const;
  // AAction under a waiting window; the errors it reports show once that
  // window is gone, so that none stays behind a message.
  template <class F> void SousPatience(bool AInfinie, const String& ATexte, F&& AAction);
  void SignalerErreur(const String& AMessage);
  int FProfondeurPatience = 0;
  std::vector<String> FErreursDifferees;

  TQLSkinPanel* FPanelHaut = nullptr;
  TQLSkinPanel* FPanelConnexion = nullptr;
  TQLSkinPanel* FPanelRequete = nullptr;
  TQLSkinPanel* FPanelVisualisation = nullptr;
  TQLSkinPanel* FPanelBas = nullptr;
  TCustomPanel* FPanelH2Trait = nullptr;
  TCustomPanel* FPanelHBTrait = nullptr;
  TCustomPanel* FPanelLigneHaut1 = nullptr;
  TQLLabel* FLabelTypeDonnees = nullptr;
  TQLComboBox* FCBChoixDonnees = nullptr;
  TQLLabel* FLabelLibelleNomFormat = nullptr;
  TQLLabel* FLabelNomFormat = nullptr;
  TQLButton* FBtnLoadFormat = nullptr;
  TQLButton* FBtnSaveFormat = nullptr;
  TQLLabel* FLabelTitreConnexion = nullptr;
  TQLLabel* FLabelURL = nullptr;
  TQLEdit* FEditURL = nullptr;
  TQLLabel* FLabelRacine = nullptr;
  TQLEdit* FEditRacine = nullptr;
  TQLLabel* FLabelLogin = nullptr;
  TQLEdit* FEditLogin = nullptr;
  TQLLabel* FLabelPwd = nullptr;
  TQLEditPassword* FEditPwd = nullptr;
  TQLCheckBox* FCBAnonyme = nullptr;
  TQLButton* FBtnConnexion = nullptr;
  TQLCheckBox* FCBMemoriserMdp = nullptr;
  TQLLabel* FLabelTitreVisualisation = nullptr;
  TQLLabel* FLabelObjet = nullptr;
  TQLComboBox* FCBObjectClass = nullptr;
  TQLLabel* FLabelFiltre = nullptr;
  TQLEdit* FEditFiltre = nullptr;
  TQLButton* FBtnApply = nullptr;
  TQLCheckBox* FCBToutVisualiser = nullptr;
  TQLButton* FBtnImporter = nullptr;
  TQLButton* FBtnFermer = nullptr;
  TQLCheckBox* FCheckBoxFermerImport = nullptr;
  TQLFlatBoutonImage* FBtnFicheAide = nullptr;
  TFrameImportSelectionChamps* FFrame = nullptr;

  std::unique_ptr<TCorrespondanceImport> FCorrespondanceReference;
  std::unique_ptr<TCorrespondanceImport> FCorrespondanceCourante;
  bool FObjetsModifies = false;
  String FTexteFiltre;
  std::vector<String> FClasses;  // sorted
  std::vector<String> FClassesChoisies;
  TRef<IGestionFormatImportExport> FGestionFormats;
  std::unique_ptr<TProprietes> FContenuFormat;
  String FNomFormat;
  bool FModifie = false;
  std::unique_ptr<TSourceImportLDAP> FSource;
  std::unique_ptr<TViewImportSimulationLDAP> FView;
  std::unique_ptr<TImportExportSauvegardeFormat> FSauvegardeFormat;
  // The data types' table positions, in the combo's order.
  std::vector<int32_t> FPositionsTypes;
};

} // namespace Quorlin
