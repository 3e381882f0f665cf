// The preview under an import's source settings: one column per source
// column, the target field each one feeds in its title, every cell coloured
// by what a simulated import would do with it.  A click in a title opens the
// menu of the target table's fields (grouped by category) to map or unmap
// the column; the count of required fields still missing shows under the
// list.  For sources whose columns are chosen (a directory, a database), a
// column can be removed and the field-selection dialog opened from the
// list's key button.  The import logic is the framework's: the frame only
// runs the simulation and shows its verdicts.
#pragma once

#include "console/import/ImportExportSimulation.h"
#include "foundation/FabriqueProgression.h"
#include "platform/ihm/Control.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/listvalues/TypesListeQuorlin.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace Quorlin {

class TMenuItem;
class TQLLabel;
class TQLPopupMenu;
class TQLSkinListe;
class TQLSkinPanel;
class TGraphic;
class TSourceImportAvecSelection;

QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ImportErreurChampCorrige,
             u"Ce champ sera modifié !")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ImportErreurChampIgnore,
             u"Ce champ ne sera pas importé !")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ImportErreurLigneIgnoree,
             u"Cette ligne ne sera pas importée !")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ImportErreurImportImpossible,
             u"Import impossible")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ImportErreurLigneNonTraitee,
             u"Cette ligne ne sera pas traitée.")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ImportErreurConseilChamp, u"Attention :")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ChampsManquants_D,
             u"%d champ(s) manquant(s).")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_AuMoinsUnChampObligatoire,
             u"* Au moins un de ces champs est obligatoire")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_AAssocier, u"À associer")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_ChampNonImporte, u"Champ non importé")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_Ajouter_S, u"Ajouter %s")
QL_RESSOURCE(FrameImportSelectionChamps, FrameImportSelectionChamps_RS_Vide, u"<vide>")

// How an import window embeds the preview.
struct IImportSelectionChamps : IInterface {
  QL_INTERFACE(IImportSelectionChamps, IInterface, "{7D27F9D2-526B-4F2F-BC86-16EEA9F5D4C9}")
  // Keeps the four objects (borrowed) and makes AViewTable the view's
  // table.  With AReinitialiser the source becomes the view's source
  // (FViewSource->FSource) and the frame builds its own mapping from it
  // (one unmapped entry per column), the reference mapping's choices
  // applied by column name.  Then the preview is built again.
  virtual void Initialiser(TViewImportSimulation* AView, TViewImportExportTable* AViewTable, TImport* AImport,
                           TCorrespondanceImport* ACorrespondanceReference, bool AReinitialiser) = 0;
  // The frame fills its parent's client area.
  virtual void PlacerDans(TWinControl* AParent) = 0;
  // The list emptied and hidden, the message panel hidden.
  virtual void Masquer() = 0;
  // Called after every change of the mapping made in the frame.
  virtual void SetSurModification(TNotifyEvent ASurModification) = 0;
  // The mapping shown, nil while the list is hidden.
  virtual TCorrespondanceImport* GetCorrespondance() = 0;
};

class TFrameImportSelectionChamps : public TImplemente<TQLSkinFrame, IImportSelectionChamps> {
  using THerite = TImplemente<TQLSkinFrame, IImportSelectionChamps>;
  QL_CLASSE(TFrameImportSelectionChamps, TQLSkinFrame)
public:
  // Menu tags that are not field positions.
  static constexpr int32_t KTagAAssocier = -2;
  static constexpr int32_t KTagSeparateur = -1;
  static constexpr int32_t KTagSousMenu = -3;

  explicit TFrameImportSelectionChamps(TComponent* AOwner);
  ~TFrameImportSelectionChamps() override;

  // --- IImportSelectionChamps ---------------------------------------------------------
  void Initialiser(TViewImportSimulation* AView, TViewImportExportTable* AViewTable, TImport* AImport,
                   TCorrespondanceImport* ACorrespondanceReference, bool AReinitialiser) override;
  void PlacerDans(TWinControl* AParent) override;
  void Masquer() override;
  void SetSurModification(TNotifyEvent ASurModification) override;
  TCorrespondanceImport* GetCorrespondance() override;

  // --- Sources whose columns are chosen -------------------------------------------------
  // Columns may be removed (Delete key, the list's deletion), two title
  // rows (source name, then mapped field), the key button opens the
  // field-selection dialog.
  void ConfigurerPourSelection();
  // As Initialiser, with the caller's source and the caller's mapping
  // (never freed here).  For a directory or database view whose option
  // "MASQUERIGNORE" holds, unmapped columns are not shown.  With a source,
  // the source fills ACorrespondance with its columns and the preview is
  // rebuilt as by a reset.
  void InitialiserAvecSource(TViewImportSimulation* AView, TViewImportExportTable* AViewTable,
                             TSourceImport* ASource, TImport* AImport, TCorrespondanceImport* ACorrespondance,
                             TCorrespondanceImport* ACorrespondanceReference);

  // --- The preview --------------------------------------------------------------------
  void Actualiser(bool AReinitialiser);
  // Runs the simulation of the source's preview lines over the current
  // mapping, then the missing-field count; then tells the owner.
  void Simuler();
  // The mandatory fields no column gives, as the last simulation counted.
  int32_t ChampsManquants() const;
  // Called after every simulation, once its count is known.
  void SetSurSimulation(std::function<void()> ASurSimulation) { FSurSimulation = std::move(ASurSimulation); }
  // What a title cell reads (ARowTitre: 0 for the first title row).
  // A star to explain: a shown title starred (its field required, alone or
  // in a group), or a required field not given yet (starred in the menus).
  // Once every requirement is met by unstarred columns, no note on stars.
  bool AUnChampRequis() const;
  String LibelleTitre(const String& AColonne, int32_t ARowTitre) const;
  // A data cell as the view gives it (ALigne from 1).
  struct TypeCelluleApercu {
    String Texte;  // "<vide>" for an empty value
    TypeSolutionErreurImportation Solution = TypeSolutionErreurImportation::SEI_OK;
    String Message;
    TFontStyles Style;
    TColor Couleur = clNone;  // clNone: the list's own
    TListOrvikDrawState Etat;
  };
  TypeCelluleApercu CelluleApercu(const String& AColonne, int32_t ALigne) const;
  // The hint of a data cell: a headline by verdict, a line break, the message.
  String HintCellule(const String& AColonne, int32_t ALigne) const;
  static String TitreVerdict(TypeSolutionErreurImportation ASolution);
  // Source column names in list order.
  std::vector<String> ColonnesAffichees() const;

  // --- The field menu ---------------------------------------------------------------------
  void ConstruireMenuChamps();
  // Maps the popup column to the item's field (or unmaps it) in both
  // mappings, simulates, tells the owner.
  void ChoisirChamp(TMenuItem* AItem);
  // What an owner-drawn item shows: its caption without "&", red for a
  // required field missing, bold for a mapped one (a submenu takes each
  // look from the fields inside it), "*" for a required one.
  struct TypeAspectMenu {
    String Texte;
    bool Rouge = false;
    bool Gras = false;
    bool Etoile = false;
  };
  TypeAspectMenu AspectMenuItem(TMenuItem* AItem) const;
  // Opens the field menu for that column (its source name).
  void OuvrirMenuColonne(const String& AColonne);

  // --- Columns ----------------------------------------------------------------------------
  // The current column (list position), -1 for none.
  int32_t ColonneCourante() const { return FColonneCourante; }
  void SetColonneCourante(int32_t AColonne);
  // Removes the current column from the source's chosen fields.
  void SupprimerColonne();
  // Opens the field-selection dialog over the source.
  void ButtonChoixColonnesClick();
  // The width remembered for a column name, -1 when none.
  int32_t LargeurMemorisee(const String& AColonne) const;

  // --- Handlers of the list (public for the list's columns and the tests) ------------------
  void DessinerCellule(const String& AColonne, int32_t ACol, int32_t ARow, const TRect& ARect,
                       TListOrvikDrawState AState);
  void DessinerCelluleTitre(const String& AColonne, int32_t ACol, int32_t ARow, const TRect& ARect,
                            TListOrvikDrawState AState);
  void AffListeMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  void AffListeKeyDown(uint16_t& AKey, TShiftState AShift);
  void AffListeMouseMove(TShiftState AShift, int32_t X, int32_t Y);
  void DessinerMenuItem(TCanvas& ACanvas, TMenuItem* AItem, const TRect& ARect, bool ASelectionne);

  // --- Parts ------------------------------------------------------------------------------
  TQLSkinListe* AffListe() const { return FAffListe; }
  TQLSkinPanel* PanelMessage() const { return FPanelMessage; }
  TQLLabel* LabelChampsObligatoires() const { return FLabelChampsObligatoires; }
  TQLLabel* LabelMessageErreur() const { return FLabelMessageErreur; }
  TQLPopupMenu* PopupChoixColonne() const { return FPopupChoixColonne; }
  const String& ColonnePopup() const { return FColonnePopup; }
  TViewImportSimulation* View() const { return FView; }
  TSourceImport* Source() const { return FSource; }
  TCorrespondanceImport* CorrespondanceReference() const { return FCorrespondanceReference; }
  bool SeulementColonnesAssociees() const { return FSeulementColonnesAssociees; }
  // The waiting window of a simulation; a test may give its own.
  std::function<TRef<IProgression>()> FabriquePatience;
  TCrochetsObjet FCrochetsObjet{"TFrameImportSelectionChamps", {QL_CROCHET_OBJET(FabriquePatience)}};

private:
  void Construire();
  void OublierCorrespondance();
  void ReconstruireCorrespondance();
  void AppliquerReference();
  // The columns left without a field whose header names one (its name,
  // its caption or another name of it, case and accents aside) take it,
  // when no other column has it.
  void AssocierParEnTetes();
  void CalculerLargeursColonnes();
  int32_t NombreLignesTitre() const;
  TChampImportExport* ChampDeColonne(const String& AColonne) const;
  TChampImportExport* ChampDuMenu(const TMenuItem* AItem) const;
  void Notifier();
  void DeplacerColonneCourante(int32_t ADelta);
  // The item's field, or one of its submenu's, passes the test.
  bool ChampDansMenu(const TMenuItem* AItem, bool (TCorrespondanceImport::*ATest)(TChampImportExport*) const) const;
  void AjouterItemsDuplication(TMenuItem* AMenu);

  TQLSkinListe* FAffListe = nullptr;
  TQLSkinPanel* FPanelMessage = nullptr;
  TQLLabel* FLabelChampsObligatoires = nullptr;
  TQLLabel* FLabelMessageErreur = nullptr;
  TQLPopupMenu* FPopupChoixColonne = nullptr;
  TGraphic* FImageTitre = nullptr;  // the image cache's

  TViewImportSimulation* FView = nullptr;
  TImport* FImport = nullptr;
  TViewImportExportTable* FViewTable = nullptr;
  TSourceImport* FSource = nullptr;
  TCorrespondanceImport* FCorrespondance = nullptr;
  bool FProprietaireCorrespondance = false;
  TCorrespondanceImport* FCorrespondanceReference = nullptr;
  std::unordered_map<String, int32_t> FLargeursColonnes;
  int32_t FColonneCourante = -1;
  String FColonnePopup;
  TNotifyEvent FSurModification;
  std::function<void()> FSurSimulation;
  bool FSeulementColonnesAssociees = false;
};

} // namespace Quorlin
