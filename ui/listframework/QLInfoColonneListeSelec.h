// The columns of a selection list, and how its content describes what a
// cell, a title and a cell's picture show: the records the content fills in
// its display hooks (GetOptionsCellule, GetOptionsTitre, GetImageCellule...),
// which the columns read when they paint.  A column asks the content
// everything; the "Check" column (content column -1) draws the checks.
#pragma once

#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/Type_ListeSelec.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <utility>
#include <vector>

namespace Quorlin {

class TQuorlinListe;
class TPopupMenu;
class TQLPngImage;
class TListeSelec;
class THtmlDocument;

// How one cell (or one total cell) is shown.  Create clears it for a row;
// the content's hook then fills what it wants.
struct TypeOptionsAffichageCellule {
  int32_t FRang = 0; // element, or total row
  TQuorlinListe* FListe = nullptr;
  bool FFixedCell = false;
  TypeAffichageCellule FTypeCellule = TypeAffichageCellule::caa_Standard;
  bool FAfficherEnHtml = false;
  bool FConserverFondCelluleHtml = true;
  TColor FCouleur = 0; // of a caa_Couleur swatch
  bool FEstSelectionne = false;
  TypeTotalStyle FTotalStyle = TypeTotalStyle::tsDarkTotal;
  std::vector<TypeBoutonCellule> FBoutonsCellule;
  bool AlternerCouleurs = false;
  bool EstEditable = false; // set by the column before it asks the content
  bool FusionLigneEntiere = false;
  std::vector<int32_t> ColsContenuAFusionner;
  std::pair<int32_t, int32_t> RowsViewAFusionner{0, 0}; // first and last element merged
  TAlignment HAlign = taLeftJustify;
  TVerticalAlignment VAlign = taAlignTop;
  TFontStyles FontStyles;
  TColor FontColor = 0; // clNone: the state's colour
  bool FontColorMemeSurSelection = false;
  TBrushStyle BrushStyle = bsSolid;
  int32_t Indentation = 0; // tree level of the text, as total rows' levels
  int32_t MargeGauche = 0;
  int32_t MargeDroite = 0;
  int32_t DecalageDroiteTexte = -1; // -1: none
  bool AppliquerHauteurLigneDefaut = false; // left out of row-height fitting
  TypeInfoCumul InfosCumul;
  TypeInfosCell SpecialiserCell;

  static TypeOptionsAffichageCellule Create(TQuorlinListe* AListe, int32_t ARang, bool AFixedCell);
  void InitStandard();
  void InitTotal(TypeTotalStyle ATotalStyle);
  void InitCumul(int32_t ALvl, bool AEditable);
  void InitShade() { FTypeCellule = TypeAffichageCellule::caa_Shade; }
  void InitDeactivated() { FTypeCellule = TypeAffichageCellule::caa_Deactivated; }
  void InitCouleur(TColor AColor) {
    FTypeCellule = TypeAffichageCellule::caa_Couleur;
    FCouleur = AColor;
  }
  void AfficherHtml(bool AConserverFondCellule);
  // The grid's draw state of the cell.
  TListOrvikDrawState GetState() const;

  void AjouterBouton(const String& ANom, const String& AImage5Etats, const String& AHint, const TNotifyEvent& AOnClick,
                     TPicTextPosition APos);
  void AjouterBouton(const String& ANom, TypeCodeChar AQuorFont, const String& AHint, const TNotifyEvent& AOnClick,
                     TPicTextPosition APos);
  void AjouterBouton3Pts(const String& ANom, const String& AHint, const TNotifyEvent& AOnClick, TPicTextPosition APos);
  void AjouterBoutonAction(const TypeInfoChar& AInfoChar, const String& AHint, const TNotifyEvent& AOnClick,
                           const String& ATexte);
  void AjouterBoutonParametres(const String& AHint, const TNotifyEvent& AOnClick);
  void AjouterBoutonPopup(TPopupMenu* APopupMenu, const String& AHint, const TNotifyEvent& AOnClick);
};

// How a title cell is shown.
struct TypeOptionsAffichageTitre {
  bool FCelluleFusionnee = false;
  std::vector<int32_t> FColsContenuFusion;
  TypeLigneTitre FBottomRowFusion = 0;
  TypeLigneTitre FTopRowFusion = 0;
  std::vector<TypeBoutonCellule> FBoutonsCellule;
  bool FAfficherCoche = false;
  TypeCocheSelec FEtatCocheSelec = TypeCocheSelec::csPasDeCoche;
  String FTitreColBtnCle; // the column's title in the column chooser
  TBrushStyle BrushStyle = bsSolid;

  static TypeOptionsAffichageTitre Create() { return {}; }
  void FusionnerCellules(const std::vector<int32_t>& AColonnes, TypeLigneTitre ATopRow, TypeLigneTitre ABottomRow);
  void AfficherCoche(TypeCocheSelec AEtatCoche) {
    FAfficherCoche = true;
    FEtatCocheSelec = AEtatCoche;
  }
};

// How a cell's picture or glyph is placed.
struct TypeOptionsAffichageImageCellule {
  TAlignment HAlign = taCenter;
  TVerticalAlignment VAlign = taVerticalCenter;
  // The cell's text goes to exports only: the screen shows the picture.
  bool TextePourExportCSVUniquement = false;
  TColor FontColor = 0;
  String Hint;

  static TypeOptionsAffichageImageCellule Create() { return {}; }
};

// One column of a selection list in its outer list.
class TInfoColonneListeSelec : public TAbstractInfoColonne {
  QL_CLASSE(TInfoColonneListeSelec, TAbstractInfoColonne)
public:
  TInfoColonneListeSelec(TListeSelec* AListeSelec, const String& ANom, int32_t AColContenu, int32_t ALargeur,
                         const String& ADefaultHintCelluleTitre, bool AEditable);

  int32_t ColContenu() const { return FColContenu; }
  // Extra width a picture needs in the column (its width and 8 pixels).
  int32_t MargeLargeurMaxCol() const { return FMargeLargeurMaxCol; }

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void DessinerCelluleCreation(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;
  // Group rows (the outer list's cumul rows): what the content says of
  // the row's element, and its cells drawn as the list's.
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell) override;
  void DessinerCumulPersonnalise(uint32_t ANumero, TRect& ACellRect, TRect& ALineRect, TListOrvikDrawState AState,
                                 TypeInfoCumul& AInfosCumul) override;
  void DessinerCelluleOverlay(int32_t ACol, int32_t ARow, TRect& ARect, TCanvas* ACanvasOverlay, bool ASurLigneCreation,
                              bool& ARefresh) override;
  // Total rows: the content's texts and pictures, its caption left of the
  // first total column, its hints and double clicks.
  void DessinerFixedBottomRow(int32_t ACol, int32_t ARow, TRect& ACellRect, TListOrvikDrawState AState) override;
  bool GetFixedBottomTitleInfosCell(int32_t AIndex, TListOrvikDrawState AState, TypeInfosCell& AInfosCell) override;
  void DoubleClickFixedBottomRow(int32_t ACol, int32_t ARow) override;
  String HintFixedBottomRow(int32_t ARow) override;

  // The check of an element, or below 0 of the title.
  void DessinerCoche(int32_t AElement, const TRect& ARect);

  // The cell's buttons placed in ARect, which shrinks by them; ACol and
  // ARow name the cell's own widgets.
  void DessinerBoutonsCellule(const std::vector<TypeBoutonCellule>& ABoutons, TRect& ARect, int32_t ACol, int32_t ARow);
  // The invisible zone of the cell that carries AHint (none for no hint).
  void DessinerZoneClic(const TRect& ARect, const String& AHint, int32_t ACol, int32_t ARow);

private:
  // AOptionsGlyphe: the glyph's alignment and hint, as the content gave them
  // with it.
  void DessinerContenu(const TypeOptionsAffichageCellule& AOptions, const TypeOptionsAffichageImageCellule& AImage,
                       const String& ATexte, const TQLPngImage* APicture, const TypeInfoChar& AGlyphe,
                       const TypeOptionsAffichageImageCellule& AOptionsGlyphe, const TRect& ARect, int32_t ACol = -1,
                       int32_t ARow = -1, THtmlDocument* ADocument = nullptr);

  TListeSelec* FListeSelec;
  int32_t FColContenu;
  int32_t FMargeLargeurMaxCol = 0;
};

} // namespace Quorlin
