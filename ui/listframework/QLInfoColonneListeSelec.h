// How a selection list's content describes what a cell, a title and a
// cell's picture show: the records the content fills in its display hooks
// (GetOptionsCellule, GetOptionsTitre, GetImageCellule...), which the list's
// columns read when they paint.
#pragma once

#include "ui/list/Type_ListeSelec.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <utility>
#include <vector>

namespace Quorlin {

class TQuorlinListe;
class TPopupMenu;
class TQLPngImage;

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

} // namespace Quorlin
