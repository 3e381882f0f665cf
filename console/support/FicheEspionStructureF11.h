// The structure spy: released over a window of the console with the spy's
// option on, F11 opens the tree of that window's controls on the control
// under the mouse, frames the chosen control on screen, shows and edits its
// layout (every selected control at once) with a table of checks, and
// reports what the control says of itself for the developer.
#pragma once

#include "console/support/SurimpressionControle.h"
#include "platform/rtl/Exception.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/html/I_InfoDebug.h"

#include <array>
#include <memory>
#include <vector>

namespace Quorlin {

class TCheckBox;
class TCustomEdit;
class TFicheEspionStructureF11;
class TInstanciateurF11;
class TMenuItem;
class TPopupMenu;
class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLFlowPanel;
class TQLHTMLViewer;
class TQLLabel;
class TQLNumericEdit;
class TQLPopupMenu;
class TQLSkinPanel;
class TQLTreeviewListe;
struct TypeTreeNode;

// A name the platform refuses for a component: no identifier, or one its
// owner already has.
QL_EXCEPTION(EComponentError, Exception)

// The spy's choices, kept by the console from one F11 to the next of the
// same process.
struct TypeParametresF11 {
  std::array<bool, 6> CheckBoxDebugState{};  // by TypeDebugGenerique
  bool ShowEfficiency = true;
  bool ShowPictures = true;
  bool ShowInvisibles = true;
  TWCtrlFrameRect::TDrawingType DrawingType = TWCtrlFrameRect::dtControls;
  // Errors, advice and information shown; efficiency, pictures and hidden
  // controls too; the control with its children on screen.
  void Reset();
};

// The control under a point of the screen among the console's own visible
// windows, the deepest, disabled ones included; nil outside them.
TControl* ControleSousPoint(TPoint APoint);

// What the spy's parts share.
bool EstConteneurDeFiche(const TControl* AControle);
// In a title panel without having been placed through it.
bool PlaceSansPanneauTitre(const TControl* AControle);
// The name of the file of the control's class.
String NomUniteClasse(const TControl* AControle);
// The efficiency table of what a control holds; empty without children.
String EfficienceHtml(TWinControl* AControle);
// The context menu a control opens (the lists', the flat buttons'); nil
// for none.
TPopupMenu* MenuContextuelDe(TControl* AControle);

// ACaption's item with one leaf per entry that is no comment, grouped
// under the comment lines before them ("// Pas de commentaires" before the
// first), every group and the item counting their leaves.
void AjouterMenuUses(TMenuItem* AMenu, const String& ACaption, const std::vector<String>& AEntrees,
                     const TNotifyEvent& AOnClick);
// Whether a source line defines AClasse's constructor.
bool LigneConstructeur(const String& ALigne, const String& AClasse);

// One F11: finds the controls, shows the spy modally, keeps the choices.
class TInstanciateurF11 {
public:
  // The control under the mouse (else the active form) and the focused one.
  explicit TInstanciateurF11(const TypeParametresF11& AParams);
  ~TInstanciateurF11();
  TInstanciateurF11(const TInstanciateurF11&) = delete;
  TInstanciateurF11& operator=(const TInstanciateurF11&) = delete;

  // Nothing without a control; otherwise the spy, modal, with its overlay.
  void ShowInfos();

  TypeParametresF11 FParams;
  TControl* CtrlCurseur() const { return FCtrlCurseur; }
  TWinControl* CtrlFocused() const { return FCtrlFocused; }
  TFicheEspionStructureF11* Fiche() const { return FFiche; }

private:
  TControl* FCtrlCurseur = nullptr;     // not owned
  TWinControl* FCtrlFocused = nullptr;  // not owned
  TFicheEspionStructureF11* FFiche = nullptr;
};

// F11 released opens the spy when the library option asks for it and none
// is open; the choices are kept in AParametres, which must outlive the
// hook.  Installing again replaces the hook.
void InstallerEspionStructure(TypeParametresF11& AParametres);
void DesinstallerEspionStructure();
bool EspionStructureOuvert();

class TFicheEspionStructureF11 : public TQLSkinForm {
  using THerite = TQLSkinForm;
  QL_CLASSE(TFicheEspionStructureF11, TQLSkinForm)
public:
  TFicheEspionStructureF11(TComponent* AOwner, TInstanciateurF11* AInstanciateur);
  ~TFicheEspionStructureF11() override;

  // --- The tree ------------------------------------------------------------------
  void RafraichirArbre();
  // The tree's current control (its last selected node).
  bool GetControleCourant(TControl*& AControle) const;
  std::vector<TControl*> GetControlesSelectionnes() const;
  static bool ContientSeulFilsAlClient(TWinControl* AControle);
  void SelectionnerAnomalies();
  void AfficherNoeudLePlusProfond();
  void BasculerInvisibles();
  // The lines the export writes: the current node and its branch, indented
  // by four spaces a level.
  std::vector<String> LignesExport() const;
  // Those lines in the file the user chooses (nothing when cancelled).
  void ExporterBranche();
  // The name checked before it is given; raises EComponentError.
  static void RenommerControle(TControl* AControle, const String& ANom);
  String HintNoeud(const TypeTreeNode& ANoeud) const;

  // --- The property panel ----------------------------------------------------------------
  void RafraichirInfosControle();
  const std::vector<std::pair<String, bool>>& Infos() const { return FInfos; }
  // The information table as HTML, two lines a row, warnings in red.
  String TableInfos() const;

  // --- The report ---------------------------------------------------------------------------
  void RefreshInfosDebug();
  String RapportHtml() const { return FRapport; }
  // With Alt, the sender's section alone.
  void CBInfosDebugClick(TObjet* ASender, bool AAvecAlt);
  void ExecuterCommandeDebug(int32_t AIndice);
  // A source file of the project, opened locally; the lookup's message when
  // it is not found.
  void OuvrirUnite(const String& AUnite);
  // The menu of the current unit's includes, grouped by their comments,
  // with the commands that name a class first.
  void BtnDropDownUsesClick(TMenuItem* AMenu);
  // Opens the first of the unit's files that defines that class's
  // constructor.
  void OuvrirUniteConstructeur(const String& AClasse);
  // The colour dialog from the current control's colour (or its font's);
  // the choice goes to every selected control.
  void ChoisirCouleur(bool APolice);
  TQLCheckBox* CaseDebug(TypeDebugGenerique A) const { return FCBInfosDebug[size_t(A)]; }

  TQLTreeviewListe* TVControls() const { return FTVControls; }
  TWCtrlFrameRect* FrameRect() const { return FFrameRect; }
  void SetFrameRect(TWCtrlFrameRect* A);
  TControl* FCtrlCurseur = nullptr;
  TWinControl* FCtrlFocused = nullptr;
  uint32_t NoeudCurseur() const { return FNoeudCurseur; }
  uint32_t NoeudFocused() const { return FNoeudFocused; }
  TQLFlatBoutonImage* BtnInvisibles() const { return FBtnInvisibles; }

  // The panel's fields, by their form's names.
  TQLEdit *EdName, *EdUnit, *EdClassUnit, *EdOwner, *EdClassName, *EdCaption, *EdColor, *EdFtClr;
  TQLComboBox *CBChangeString, *CBAlign, *CBCtrlInfos;
  TQLButton *BtnApplyString, *BtnOpenUnit, *BtnOpenClassUnit;
  TQLHTMLViewer *HVLog, *HTMLViewer;
  TQLLabel* LblInfos;
  TQLCheckBox *CBEnabled, *CBVisible, *CBShowHint, *CBAlignWithMargins, *CBseBorder, *CBseClient, *CBseFont,
      *CBAutosize, *CBDoubleBuffered, *CBHScroll, *CBVScroll, *CBPictures, *CBEfficiency;
  TQLNumericEdit *EdFontSize, *EdLeft, *EdTop, *EdWidth, *EdHeight, *EdMgLeft, *EdMgTop, *EdMgRight, *EdMgBottom,
      *EdPdLeft, *EdPdTop, *EdPdRight, *EdPdBottom;
  TQLSkinPanel *PColor, *PFtClr;
  // The bar of the report's check boxes.
  TQLSkinPanel* PanelTitreInfosDebug;

  // Editing handlers: each acts on every selected control, then refreshes.
  void CBAlignChange();
  void CBAlignWithMarginsClick();
  void CBAutosizeClick();
  void CBDoubleBufferedClick();
  void CBScrollClick();
  void CBShowHintClick();
  void CBEnabledClick();
  void CBVisibleClick();
  void EdFontSizeChange();
  void EdBoundsChanged(TQLNumericEdit* ASender);
  void CBCtrlInfosClick();
  void AppliquerCouleur(bool APolice, TColor ACouleur);
  void BtnApplyStringClick();
  void AfficherTexteModifiable(TControl* AControle);

protected:
  void Notification(TComponent* AComposant, TOperation AOperation) override;
  void DoShow() override;

private:
  void CreerComposants();
  void CreerPanneau(TWinControl* AParent);
  void LancerRafraichissement();
  void AfficherLigneMemoire();
  void DisposerCasesDebug();
  void MsgRafraichirArbre();
  uint32_t AjouterNoeudControle(TControl* AControle, uint32_t AParentNode);
  void AjouterBranche(TControl* AControle, uint32_t AParentNode);
  void StatistiquesBranche(uint32_t ANoeud);
  void TVControlsNodeChange();
  void AjouterInfoNommee(const String& ANom, const String& AValeur);
  void AjouterAvertissement(const String& ATexte);
  void AjouterSection(const String& ATitre, const String& AContenu);
  // Every selected control through AAction, then the panel again.
  void PourSelection(const std::function<void(TControl*)>& AAction);
  void ConstruireMenu();

  TInstanciateurF11* FInstanciateur;  // not owned
  TWCtrlFrameRect* FFrameRect = nullptr;  // not owned
  TWCtrlFrameRect::TDrawingType FDrawingType = TWCtrlFrameRect::dtControls;
  TControl* FCtrlAReselectionner = nullptr;
  uint32_t FNoeudCurseur = 0, FNoeudFocused = 0, FNoeudAReselectionner = 0;
  std::array<TQLCheckBox*, 6> FCBInfosDebug{};
  TQLFlatBoutonImage *FBtnFocused, *FBtnCurseur, *FBtnAnomalies, *FBtnPlusProfond, *FBtnInvisibles;
  TQLTreeviewListe* FTVControls;

  TQLPopupMenu* FMenu;
  TPopupMenu* FMenuUses = nullptr;
  TMenuItem* CmdDebug = nullptr;
  // The information table's lines; true for a warning.
  std::vector<std::pair<String, bool>> FInfos;
  String FRapport;
  bool FEnRafraichissement = false;
};

} // namespace Quorlin
