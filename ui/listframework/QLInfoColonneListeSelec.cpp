#include "ui/listframework/QLInfoColonneListeSelec.h"

#include "ui/list/QLSkinListe.h"

namespace Quorlin {

TypeOptionsAffichageCellule TypeOptionsAffichageCellule::Create(TQuorlinListe* AListe, int32_t ARang,
                                                                bool AFixedCell) {
  TypeOptionsAffichageCellule r;
  r.FListe = AListe;
  r.FRang = ARang;
  r.InitStandard();
  r.RowsViewAFusionner = {ARang, ARang};
  if (AFixedCell) {
    r.FFixedCell = true;
    r.FontColor = clNone;
  }
  return r;
}

void TypeOptionsAffichageCellule::InitStandard() {
  FTypeCellule = TypeAffichageCellule::caa_Standard;
  FAfficherEnHtml = false;
  FConserverFondCelluleHtml = true;
  HAlign = taLeftJustify;
  VAlign = taAlignTop;
  FontStyles = {};
  FontColor = 0;
  Indentation = 0;
  MargeGauche = 0;
  BrushStyle = bsSolid;
  FontColorMemeSurSelection = false;
  DecalageDroiteTexte = -1;
}

void TypeOptionsAffichageCellule::InitTotal(TypeTotalStyle ATotalStyle) {
  FTypeCellule = TypeAffichageCellule::caa_Total;
  HAlign = taRightJustify;
  FTotalStyle = ATotalStyle;
  FontStyles = TFontStyles{fsBold};
  FontColor = clNone;
}

void TypeOptionsAffichageCellule::InitCumul(int32_t ALvl, bool AEditable) {
  FTypeCellule = TypeAffichageCellule::caa_Cumul;
  EstEditable = EstEditable && AEditable;
  HAlign = taLeftJustify;
  FTotalStyle = TypeTotalStyle::tsDarkTotal;
  FontStyles = TFontStyles{fsBold};
  FontColor = 0;
  FusionLigneEntiere = true;
  if (InfosCumul.FLevel != ALvl)
    InfosCumul = TypeInfoCumul::CreateLevel(InfosCumul.FEstDeploye, ALvl, ALvl + 1, InfosCumul.DessinCumul);
  FFixedCell = false;
}

void TypeOptionsAffichageCellule::AfficherHtml(bool AConserverFondCellule) {
  FAfficherEnHtml = true;
  FConserverFondCelluleHtml = AConserverFondCellule;
  if (AConserverFondCellule) BrushStyle = bsClear;
}

TListOrvikDrawState TypeOptionsAffichageCellule::GetState() const {
  TListOrvikDrawState r;
  if (FEstSelectionne) r.Inclure(TOrvikDrawState::gdSelected);
  if (!EstEditable) r.Inclure(TOrvikDrawState::gdNotEditable);
  if (AlternerCouleurs && FListe) r = FListe->AjouterEtatAlternance(FRang + 1, r);
  if (FFixedCell) r.Inclure(TOrvikDrawState::gdFixed);
  return r;
}

void TypeOptionsAffichageCellule::AjouterBouton(const String& ANom, const String& AImage5Etats, const String& AHint,
                                               const TNotifyEvent& AOnClick, TPicTextPosition APos) {
  TypeBoutonCellule b;
  b.Nom = ANom;
  b.Image5Etats = AImage5Etats;
  b.GenreBouton = TypeGenreBoutonCellule::GB_Autre;
  b.Hint = AHint;
  b.OnClick = AOnClick;
  b.Pos = APos;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBouton(const String& ANom, TypeCodeChar AQuorFont, const String& AHint,
                                               const TNotifyEvent& AOnClick, TPicTextPosition APos) {
  TypeBoutonCellule b;
  b.Nom = ANom;
  b.QuorFont = AQuorFont;
  b.GenreBouton = TypeGenreBoutonCellule::GB_Autre;
  b.Hint = AHint;
  b.OnClick = AOnClick;
  b.Pos = APos;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBouton3Pts(const String& ANom, const String& AHint,
                                                   const TNotifyEvent& AOnClick, TPicTextPosition APos) {
  TypeBoutonCellule b;
  b.Nom = ANom;
  b.Btn3Pts = true;
  b.GenreBouton = TypeGenreBoutonCellule::GB_Autre;
  b.Hint = AHint;
  b.OnClick = AOnClick;
  b.Pos = APos;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBoutonAction(const TypeInfoChar& AInfoChar, const String& AHint,
                                                     const TNotifyEvent& AOnClick, const String& ATexte) {
  TypeBoutonCellule b;
  b.Nom = ATexte;
  b.InfoChar = AInfoChar;
  b.GenreBouton = TypeGenreBoutonCellule::GB_Action;
  b.Hint = AHint;
  b.OnClick = AOnClick;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBoutonParametres(const String& AHint, const TNotifyEvent& AOnClick) {
  TypeBoutonCellule b;
  b.GenreBouton = TypeGenreBoutonCellule::GB_Parametre;
  b.Hint = AHint;
  b.OnClick = AOnClick;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBoutonPopup(TPopupMenu* APopupMenu, const String& AHint,
                                                    const TNotifyEvent& AOnClick) {
  TypeBoutonCellule b;
  b.GenreBouton = TypeGenreBoutonCellule::GB_Popup;
  b.PopupMenu = APopupMenu;
  b.Hint = AHint;
  b.OnClick = AOnClick;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageTitre::FusionnerCellules(const std::vector<int32_t>& AColonnes, TypeLigneTitre ATopRow,
                                                  TypeLigneTitre ABottomRow) {
  FCelluleFusionnee = true;
  FColsContenuFusion = AColonnes;
  FTopRowFusion = ATopRow;
  FBottomRowFusion = ABottomRow;
}

} // namespace Quorlin
