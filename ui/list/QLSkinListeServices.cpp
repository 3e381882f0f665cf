// The grid's remaining services: its context menu for the selection, what
// it tells its owner when its rows change, the spreadsheet references of
// its cells, the end of the type-ahead, the move after an in-place edit,
// the widget lists of each region and the alternate-row state.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/Menus.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLDrawControls.h"

#include <algorithm>

namespace Quorlin {

// --- Context menu ---------------------------------------------------------------------------

void TQuorlinListe::WMContextMenu(TPoint APositionEcran, int32_t& AResultat) {
  // AResultat above 0 means handled. It becomes 1 even when AfficherMenuContextuel decides to open
  // nothing, which keeps DoContextPopup from going on to the inherited handling.
  if (ComponentState().Contient(csDesigning) || !PopupMenu || AResultat > 0) return;
  AfficherMenuContextuel(APositionEcran, PopupMenu);
  AResultat = 1;
}

void TQuorlinListe::AfficherMenuContextuel(TPoint APositionEcran, TPopupMenu* AMenu) {
  if (!AMenu) return;
  const bool parCellules = FOptions.Contient(TListOption::goCellSelect);
  // The position (-1, -1) stands for the keyboard and is no real point.
  const bool clavier = APositionEcran.X == -1 && APositionEcran.Y == -1;
  const TPoint client = ScreenToClient(APositionEcran);
  TPoint p = APositionEcran;
  if (clavier || !ClientRect().Contains(client)) {
    // The menu opens at the bottom-right corner of the selection's first cell.
    TListCoord ancre{-1, -1};
    if (parCellules && !CellulesSelectionnees.empty())
      ancre = CellulesSelectionnees.front();
    else if (!parCellules && LignesSelectionnees.Nombre() > 0)
      ancre = {0, int32_t(GetLignesSelectionnees().front()) + FFixedRows - 1};
    // With nothing selected there is no corner to open at, so no menu appears.
    if (ancre.X < 0) return;
    const TRect r = CellRect(ancre.X, ancre.Y);
    p = ClientToScreen({r.Right, r.Bottom});
  } else {
    TListOrvikDrawInfo info;
    CalculerDrawInfo(info);
    const TListCoord c = CoordDepuisPoint(client.X, client.Y, info);
    // Under the pointer the menu opens only on a selected cell or row; elsewhere the call ends
    // before OnContextPopup.
    if (parCellules) {
      if (std::none_of(CellulesSelectionnees.begin(), CellulesSelectionnees.end(),
                       [c](const TListCoord& ACellule) { return ACellule.X == c.X && ACellule.Y == c.Y; }))
        return;
    } else if (c.Y < FFixedRows || !LigneSelectionnee(uint32_t(c.Y - FFixedRows + 1))) {
      return;
    }
  }
  bool traite = false;
  // The handler may show something of its own and set traite, which stops the menu, as does
  // AutoPopup being off.
  if (OnContextPopup) OnContextPopup(this, p, traite);
  if (traite || !AMenu->AutoPopup) return;
  // Set before Popup, so the handlers of the menu's items can tell which grid it was opened for.
  AMenu->SetPopupComponent(this);
  AMenu->Popup(p.X, p.Y);
}

// The inherited handling runs only when WMContextMenu left the result at 0, for instance with no
// PopupMenu set.
void TQuorlinListe::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  if (AHandled) return;
  int32_t resultat = 0;
  // The menu key asks for the selection's menu, wherever the pointer is.
  WMContextMenu(MenuContextuelAuClavier() ? TPoint{-1, -1} : ClientToScreen(AMousePos), resultat);
  if (resultat > 0) AHandled = true;
  else THerite::DoContextPopup(AMousePos, AHandled);
}

// --- What the owner hears ----------------------------------------------------------------------

void TQuorlinListe::AvantChangementNombreLignes() { Externe().NombreLignesVaChanger(); }

// The outer list is told first, and the interfaceur restores its selection afterwards.
void TQuorlinListe::NombreLignesChange() {
  Externe().NombreLignesChange();
  // The selection kept by the records' keys goes onto the new rows.
  if (FInterfaceurListe && FInterfaceurListe->AvecSelectionParReferences()) FInterfaceurListe->RestaurerSelection();
}

void TQuorlinListe::HauteursLignesChangees() { Externe().HauteursLignesChangees(); }

// --- References -----------------------------------------------------------------------------------

String TQuorlinListe::LettresColonne(int32_t ACol) {
  // A negative column has no letters.
  if (ACol < 0) return String();
  // A .. Z, then AA .. ZZ as a spreadsheet counts.
  String lettres;
  // The - 1 is there because this notation has no zero digit. Column 27: 27 % 26 = 1 gives B, n
  // becomes 27 / 26 - 1 = 0 and gives A in front, then -1 stops the loop: AB. Column 25 gives Z
  // and 26 gives AA.
  int32_t n = ACol;
  do {
    lettres.insert(lettres.begin(), char16_t(u'A' + n % 26));
    n = n / 26 - 1;
  } while (n >= 0);
  return lettres;
}

// The first row below the fixed ones is 1. Digits are ASCII, so copying them character by
// character is a valid conversion.
String TQuorlinListe::NumeroLigneReference(int32_t ARow) const {
  const std::string t = std::to_string(ARow - FFixedRows + 1);
  return String(t.begin(), t.end());
}

// With 2 fixed rows, column 1 and grid row 4 give B3.
String TQuorlinListe::ReferenceCellule(TListCoord ACellule) const {
  return LettresColonne(ACellule.X) + NumeroLigneReference(ACellule.Y);
}

// --- Type-ahead and in-place editing ------------------------------------------------------------------

void TQuorlinListe::AnnulerRechercheClavier() {
  ResultatRecherche = {};
  if (!TexteRecherche.empty()) {
    TexteRecherche.clear();
    // The timer and the repaint matter only if a search was showing. The timer belongs to the
    // window, so it is killed only while a handle exists.
    if (EtatRecherche != 0) {
      if (HandleAllocated()) KillTimer(cTimerRecherche);
      AfficherBitmap();
    }
  }
  EtatRecherche = 0;
}

TListCoord TQuorlinListe::OffsetSuivantParDefaut(TypeToucheDeValidation AToucheFinale) const {
  // Among titles Return and the forward tab move on; the other keys stay put.
  if (EditionTitre) {
    // A column title being renamed moves on to the next title.
    return AToucheFinale == tvRetour || AToucheFinale == tvTabulationAvant ? TListCoord{1, 0} : TListCoord{0, 0};
  }
  // The offset is in columns, then rows. Page and Home or End keys move by a single step like the
  // arrows. An offset of {0, 0} is what ends the chain in EditerCelluleDepuis.
  switch (AToucheFinale) {
    case tvRetour:
    case tvFlecheBas:
    case tvPageBas:
      return {0, 1};
    case tvTabulationAvant:
    case tvFin:
    case tvFlecheDroite:
      return {1, 0};
    case tvFlecheHaut:
    case tvPageHaut:
      return {0, -1};
    case tvTabulationArriere:
    case tvDebut:
    case tvFlecheGauche:
      return {-1, 0};
    default:
      return {0, 0};
  }
}

// --- Widgets by region -------------------------------------------------------------------------------

TListeDrawControls* TQuorlinListe::ListeControlesRegion(TypeCadran ARegion, uint8_t AMode,
                                                        TEnsemble<TypeDrawCtrlKind>& AGenres) const {
  // Emptied first, so a region without widgets returns null together with an empty set.
  AGenres = {};
  TypeDrawCtrlKind base, superpose;
  int32_t liste;
  switch (ARegion) {
    case TypeCadran::cCentral:
      base = TypeDrawCtrlKind::dckInnerCells;
      superpose = TypeDrawCtrlKind::dckInnerCellsOverlay;
      liste = 0;
      break;
    case TypeCadran::cBottom:
      base = TypeDrawCtrlKind::dckFixedBottomCells;
      superpose = TypeDrawCtrlKind::dckFixedCellsOverlay;
      liste = 2;
      break;
    case TypeCadran::cRight:
    case TypeCadran::cFooter:
      base = TypeDrawCtrlKind::dckFixedRightCells;
      superpose = TypeDrawCtrlKind::dckFixedCellsOverlay;
      liste = 1;
      break;
    default:
      return nullptr;
  }
  // Mode 2 asks for the overlay alone, 1 for both kinds, any other value for the base kind alone.
  if (AMode != 2) AGenres.Inclure(base);
  if (AMode == 1 || AMode == 2) AGenres.Inclure(superpose);
  // The grid keeps ownership, and the pointer may be null when the list was not created.
  return FControlesDessines[size_t(liste)].get();
}

int32_t TQuorlinListe::IndiceListeControles(TypeDrawCtrlKind AGenre) {
  switch (AGenre) {
    case TypeDrawCtrlKind::dckFixedRightCells:
      return 1;
    case TypeDrawCtrlKind::dckFixedBottomCells:
    case TypeDrawCtrlKind::dckFixedCellsOverlay:
      return 2;
    default:
      return 0;
  }
}

// Lists 1 and 2 share one overlay kind, so this is no exact inverse of IndiceListeControles, which
// answers 2 for that kind.
TypeDrawCtrlKind TQuorlinListe::GenreControle(int32_t AIndiceListe, bool AOverlay) {
  if (AIndiceListe == 0) return AOverlay ? TypeDrawCtrlKind::dckInnerCellsOverlay : TypeDrawCtrlKind::dckInnerCells;
  if (AOverlay) return TypeDrawCtrlKind::dckFixedCellsOverlay;
  return AIndiceListe == 1 ? TypeDrawCtrlKind::dckFixedRightCells : TypeDrawCtrlKind::dckFixedBottomCells;
}

// One list holds both base and overlay widgets, so the kind of each is worked out before its hover
// is turned off. An index out of range or a list not created is ignored.
void TQuorlinListe::EteindreSurvolControles(TypeDrawCtrlKind AGenre, int32_t AIndice) {
  if (AIndice < 0 || AIndice > 2 || !FControlesDessines[size_t(AIndice)]) return;
  for (TDrawControl* w : *FControlesDessines[size_t(AIndice)])
    if (w->GetVisible() && GenreControle(AIndice, ControlesSuperposes.contains(w)) == AGenre)
      w->SetSurvol(false, w->TailleCar);
}

// The first data row gets gdAlternate1, the next gdAlternate2, and so on. AEtat is a copy, so the
// caller's state does not change.
TListOrvikDrawState TQuorlinListe::AjouterEtatAlternance(int32_t ARow, TListOrvikDrawState AEtat) const {
  AEtat.Inclure((ARow - FFixedRows) % 2 == 0 ? TOrvikDrawState::gdAlternate1 : TOrvikDrawState::gdAlternate2);
  return AEtat;
}

} // namespace Quorlin
