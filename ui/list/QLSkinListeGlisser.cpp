// The grid's marks of a drop under way: drawn on the window over the last
// picture, taken away by copying the picture back.
#include "ui/base/QLDraw6Etats.h"
#include "ui/list/I_ListeExterne.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

#include <algorithm>

namespace Quorlin {

// Puts back the last picture before tinting, because the fill is see-through and a second one over
// the first would darken the mark. The flag is raised after that copy and tells EffacerMarqueDepot
// there is something to take away.
void TQuorlinListe::DessinerMarqueDepot(const TRect& ARect, bool AAccepte) {
  TCanvas* c = GetCanvasControle();
  if (!c || !c->Handle() || ARect.IsEmpty()) return;
  if (DessinTemporaireAffiche) AfficherBitmap();
  DessinTemporaireAffiche = true;
  RemplirRectTransparent(*c, 80, ARect, clNone, AAccepte ? CouleurDepotAccepte : CouleurDepotRefuse);
}

void TQuorlinListe::EffacerMarqueDepot() {
  EffacerSurvol();
  if (DessinTemporaireAffiche) AfficherBitmap();
}

namespace {

using TLigne = TDragControlQuorlin::TDropLinePosition;

// The origin and target cells of RectDepot.
TListCoord OrigineDepot(const TRect& R) { return {R.Right, R.Bottom}; }
// RectDepot is no area on screen but two cells in one record: Left and Top hold the target, Right
// and Bottom the origin. A drag from column 2, row 5 that is over column 3, row 8 reads {3, 8, 2,
// 5}.
TListCoord CibleDepot(const TRect& R) { return {R.Left, R.Top}; }

} // namespace

// Reads the origin from RectDepot, so SuivreGlisser must fill it first. A -1 in either coordinate
// refuses the drag before the scroll timer starts, which leaves the caller no timer to stop.
bool TQuorlinListe::DebutGlisser() {
  const TListCoord origine = OrigineDepot(RectDepot);
  if (origine.X == -1 || origine.Y == -1) return false;
  SetTimer(cTimerDefilement, 250);
  GlisserActif = false;
  return true;
}

// Moves the pointer's cell into the scrolling part. Past the list's edge it takes the last cell at
// least partly shown; on a fixed title or column it takes the first scrolling one. With FFixedCols
// at 1, a pointer on column 0 gives column 1.
TListCoord TQuorlinListe::CelluleCibleGlisser(int32_t X, int32_t Y) {
  const TListOrvikDrawInfo& info = DrawInfo();
  TListCoord c = MouseCoord(X, Y);
  const int32_t derniereCol = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  const int32_t derniereLigne = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle);
  if (X >= info.ListBoundaryX && derniereCol >= FFixedCols) c.X = derniereCol;
  else if (c.X < FFixedCols) c.X = FFixedCols;
  if (Y >= info.ListBoundaryY && derniereLigne >= FFixedRows) c.Y = derniereLigne;
  else if (c.Y < FFixedRows) c.Y = FFixedRows;
  return c;
}

// Works out the target cell, lets the owner answer through GlisserAuDessus, then redraws the marks
// from that answer. A drag object of another class leaves AAccept as the caller set it.
void TQuorlinListe::DragOver(TDragObject* ASource, int32_t X, int32_t Y, TDragState AState, bool& AAccept) {
  auto* drag = dynamic_cast<TDragControlQuorlin*>(ASource);
  if (!drag) return;
  if (drag->Control() != this) {
    // Rows of another control come only between lists that both take them.
    auto* source = dynamic_cast<TQuorlinListe*>(drag->Control());
    if (!FOrvikOptions.Contient(TOrvikOption::AvecDragDrop) ||
        (source && !source->FOrvikOptions.Contient(TOrvikOption::AvecDragDrop))) {
      AAccept = false;
      return;
    }
  }
  if (AState == dsDragLeave && drag->Cancelling()) {
    // Given up: the marks go, the answer stays what it was.
    AAccept = drag->AcceptDrag();
    EffacerMarqueDepot();
    if (TControl* autre = drag->DragTarget(); autre && autre != this) autre->Invalidate();
    return;
  }
  const TListCoord cellule = drag->DragTarget() == this ? CelluleCibleGlisser(X, Y) : TListCoord{-1, -1};
  // A move within the same cell keeps the last answer and the marks already drawn, so the owner is
  // not asked again at each pixel. Entering and leaving always go on, as do the two flags that
  // force a full pass.
  if (AState == dsDragMove && cellule == CibleDepot(RectDepot) && !GlisserInterne && !GlisserToujoursSuivi) {
    AAccept = drag->AcceptDrag();
    return;
  }
  RectDepot.Left = cellule.X;
  RectDepot.Top = cellule.Y;
  // Everything the owner may set is reset before it is asked. An owner that leaves the drag
  // untouched therefore refuses the drop, and no line or rectangle remains from the previous cell.
  drag->SetLookDragAction(drag->OnOrigin() ? TDragAction::dlaAucun : drag->DefaultAction());
  drag->OverlayRect = {};
  drag->OverlayLine = TLigne::dlpNone;
  drag->SetAcceptDrag(false);
  Externe().GlisserAuDessus(*drag, AState, OrigineDepot(RectDepot), cellule);
  AAccept = drag->AcceptDrag();
  EffacerMarqueDepot();
  const TDragAction action = drag->LookDragAction();
  // A change of position is marked even when refused, in the refusal colour; a move or an
  // insertion is marked only when accepted.
  const bool marque = action == TDragAction::dlaChangerPosition ||
                      (AAccept && (action == TDragAction::dlaDeplacement || action == TDragAction::dlaInsererDedans));
  if (AState != dsDragLeave && marque && cellule.X >= 0) DessinerMarquesGlisser(*drag, cellule);
  drag->RecreateImgDrag(this, AState);
}

// The owner's OverlayRect wins. Without one, a move marks the whole client area, and other actions
// mark the target cell, or its full row when single cells can't be selected.
void TQuorlinListe::DessinerMarquesGlisser(TDragControlQuorlin& ADrag, TListCoord ACellule) {
  TCanvas* c = GetCanvasControle();
  if (!c || !c->Handle()) return;
  TRect r = ADrag.OverlayRect;
  if (r.IsEmpty()) {
    if (ADrag.LookDragAction() == TDragAction::dlaDeplacement) {
      r = ClientRect();
    } else {
      r = CellRect(ACellule.X, ACellule.Y, true);
      if (!FOptions.Contient(TListOption::goCellSelect)) r = Rect(0, r.Top, ClientWidth(), r.Bottom);
    }
  }
  const TColor couleur = ADrag.AcceptDrag() ? CouleurDepotAccepte : CouleurDepotRefuse;
  // The tint comes before the arrows and the line, since DessinerMarqueDepot may first copy the
  // picture back and would wipe them out.
  DessinerMarqueDepot(r, ADrag.AcceptDrag());
  const int32_t marge = ZoomerAuDPI(3);
  switch (ADrag.OverlayLine) {
    case TLigne::dlpInside:
      DessinerFleche(*c, r.Left, r.Top + marge, std::max(0, r.Height() - 2 * marge), FlecheDroite, couleur, couleur);
      break;
    case TLigne::dlpBottom:
    case TLigne::dlpTop: {
      // The line is two pixels thick and stays inside the rectangle: with Bottom at 60 it fills 58
      // to 60.
      const int32_t y = ADrag.OverlayLine == TLigne::dlpBottom ? r.Bottom - 2 : r.Top;
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(couleur);
      c->FillRect(Rect(r.Left, y, r.Right, y + 2));
      const int32_t t = std::max(1, ZoomerAuDPI(7));
      DessinerFleche(*c, r.Left, y + 1 - t / 2, t, FlecheDroite, couleur, couleur);
      DessinerFleche(*c, r.Right - t, y + 1 - t / 2, t, FlecheGauche, couleur, couleur);
      break;
    }
    case TLigne::dlpNone:
      break;
  }
}

// Takes in rows from other controls only; a drop of the grid's own rows is handled by DoEndDrag.
void TQuorlinListe::DragDrop(TDragObject* ASource, int32_t, int32_t) {
  auto* drag = dynamic_cast<TDragControlQuorlin*>(ASource);
  if (drag && drag->DragTarget() && drag->AcceptDrag() && drag->Control() != this &&
      drag->LookDragAction() != TDragAction::dlaSuppression)
    DragOverListe(drag, TDropTargetInfo::dtiReceiveDrop);
}

void TQuorlinListe::DoEndDrag(TControl* ATarget, int32_t X, int32_t Y) {
  if (ATarget && ATarget != this) ATarget->Invalidate();
  // The destructor of this local does the clean-up on every way out, early return and exception
  // included. It runs after the drop calls below, which still need RectDepot.
  struct TFin {
    TQuorlinListe& G;
    ~TFin() {
      G.KillTimer(cTimerDefilement);
      G.RectDepot = {-1, -1, -1, -1};
      G.ContexteGlisser = nullptr;
      G.ModeEdition = 0;
      G.ReinitialiserControlesDessines();
      G.EffacerMarqueDepot();
    }
  } fin{*this};
  // Clearing ContexteGlisser doesn't free the drag: TerminerGlisserSouris keeps its own pointer
  // and deletes the object.
  TDragControlQuorlin* drag = ContexteGlisser;
  // A drag given up drops nothing and deletes nothing, wherever the
  // pointer is.
  if (!drag || drag->Cancelling()) return;
  // Under the delete action the rows go only when released outside the client area; released
  // inside, nothing happens.
  if (drag->LookDragAction() == TDragAction::dlaSuppression) {
    if (!ClientRect().Contains(TPoint{X, Y})) SupprimerSelection();
  } else if (drag->AcceptDrag() && ATarget) {
    const TDragAction action = drag->LookDragAction();
    if (ATarget == this) {
      if (action == TDragAction::dlaChangerPosition || action == TDragAction::dlaInsererDedans)
        DragOverListe(drag, TDropTargetInfo::dtiExchangePos);
    } else {
      DragOverListe(drag, TDropTargetInfo::dtiOuterDrop);
    }
  }
}

// Climbs to the topmost parent, then goes down one child at a time to the deepest control under
// the point. The result is null outside the topmost client area.
TControl* TQuorlinListe::ControleSousEcran(TPoint AEcran) const {
  const TControl* haut = this;
  while (haut->Parent()) haut = haut->Parent();
  auto* w = dynamic_cast<const TWinControl*>(haut);
  if (!w || !w->ClientRect().Contains(w->ScreenToClient(AEcran))) return nullptr;
  TControl* trouve = const_cast<TWinControl*>(w);
  while (w) {
    TControl* c = w->ControlAtPos(w->ScreenToClient(AEcran), true);
    if (!c) break;
    trouve = c;
    w = dynamic_cast<const TWinControl*>(c);
  }
  return trouve;
}

bool TQuorlinListe::SuivreGlisser(TShiftState AShift, int32_t X, int32_t Y) {
  if (!ContexteGlisser) {
    if (ModeEdition != 64 || !AShift.Contient(ssLeft) || !PointClicConnu() || ProcheDuPointClic(X, Y)) return false;
    // The rows leave the clicked cell: the drag starts there.
    const TListCoord origine = CoordDepuisPoint(PointClic.X, PointClic.Y, StructPaint.FDrawInfo);
    // The owner may keep this drag, replace it or set it to null. Whichever object isn't kept is
    // deleted here, so the owner must not delete the one it was offered.
    TDragControlQuorlin* drag = new TDragControlQuorlin(this, TDragAction::dlaChangerPosition);
    TDragControlQuorlin* propose = drag;
    if (!Externe().CreerGlisser(origine, propose) || !propose) {
      if (propose != drag) delete propose;
      delete drag;
      ModeEdition = 0;
      return false;
    }
    if (propose != drag) delete drag;
    // The target starts at -1, -1, and the origin has to be in place before DebutGlisser checks
    // it.
    RectDepot = {-1, -1, origine.X, origine.Y};
    ContexteGlisser = propose;
    if (!DebutGlisser()) {
      delete propose;
      ContexteGlisser = nullptr;
      ModeEdition = 0;
      return false;
    }
    // Set after DebutGlisser, which clears it.
    GlisserActif = true;
    CibleGlisser = nullptr;
    if (!ClientRect().Contains(TPoint{X, Y})) {
      // Already out of the grid: it hears at once that the drag left it.
      GlisserInterne = true;
      bool a = false;
      try {
        DragOver(ContexteGlisser, 0, 0, dsDragLeave, a);
      } catch (...) {
        GlisserInterne = false;
        throw;
      }
      GlisserInterne = false;
    }
  }
  TDragControlQuorlin& drag = *ContexteGlisser;
  const TPoint ecran = ClientToScreen({X, Y});
  TControl* cible = ControleSousEcran(ecran);
  // The grid being left hears of it before the new target hears the enter, so two grids don't show
  // marks at once.
  if (cible != CibleGlisser) {
    if (auto* ancienne = dynamic_cast<TQuorlinListe*>(CibleGlisser)) {
      bool a = false;
      ancienne->DragOver(&drag, 0, 0, dsDragLeave, a);
    }
  }
  const TDragState etat = cible != CibleGlisser ? dsDragEnter : dsDragMove;
  CibleGlisser = cible;
  drag.SetDragTarget(cible);
  drag.SetDragPos(ecran);
  bool accepte = false;
  if (cible) SurvolerCibleGlisser(drag, cible, ecran, etat, accepte);
  // Kept for the release: TerminerGlisserSouris drops only if the last move was accepted.
  GlisserAccepte = accepte;
  return true;
}

// The grid answers first and the relay second, on the same AAccepte, so the relay can overrule the
// grid.
void TQuorlinListe::SurvolerCibleGlisser(TDragControlQuorlin& ADrag, TControl* ACible, TPoint AEcran,
                                         TDragState AEtat, bool& AAccepte) {
  const TPoint p = ACible->ScreenToClient(AEcran);
  if (auto* grille = dynamic_cast<TQuorlinListe*>(ACible)) grille->DragOver(&ADrag, p.X, p.Y, AEtat, AAccepte);
  if (TQLCustomSkinListe* liste = TQLCustomSkinListe::ListeDe(ACible))
    liste->Externe().RelaisDragOver(ACible, this, p, AEtat, AAccepte);
}

// The target grid receives the rows first, then the source ends the drag, then the owner is told.
// The drag is deleted last because each of these steps may still use it.
bool TQuorlinListe::TerminerGlisserSouris(int32_t X, int32_t Y) {
  TDragControlQuorlin* drag = ContexteGlisser;
  if (!drag) return false;
  const TPoint ecran = ClientToScreen({X, Y});
  TControl* cible = ControleSousEcran(ecran);
  drag->SetDragTarget(cible);
  try {
    if (cible && GlisserAccepte) {
      const TPoint p = cible->ScreenToClient(ecran);
      if (auto* grille = dynamic_cast<TQuorlinListe*>(cible)) grille->DragDrop(drag, p.X, p.Y);
      if (TQLCustomSkinListe* liste = TQLCustomSkinListe::ListeDe(cible))
        liste->Externe().RelaisDragDrop(cible, this, p);
    }
    DoEndDrag(cible, X, Y);
    Externe().RelaisEndDrag(this, cible, {X, Y});
  } catch (...) {
    delete drag;
    CibleGlisser = nullptr;
    throw;
  }
  delete drag;
  CibleGlisser = nullptr;
  return true;
}

// Tells this grid's own owner, with this grid's own RectDepot; source and target thus each report
// their side of a drop between two lists.
void TQuorlinListe::DragOverListe(TDragControlQuorlin* ASource, TDropTargetInfo AMode) {
  if (ASource) Externe().DeposerLignes(*ASource, AMode, OrigineDepot(RectDepot), CibleDepot(RectDepot));
}

} // namespace Quorlin
