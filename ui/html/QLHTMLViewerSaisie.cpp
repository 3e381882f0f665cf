// Pointer input, in-place editing, selection and plain-text export of the
// HTML viewer.  The zone's press, move and release become document
// behaviour: node handlers, hover, links, buttons, check boxes and radio
// buttons, the three in-place editors and the text selection.
#include "common/foundation/UtilitairesHote.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Saisies.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/QLHTMLViewerPointeur.h"
#include "ui/html/QLHTMLViewerTexte.h"

#include <cstdlib>
#include <type_traits>

namespace Quorlin {

namespace {

// Delay of tvSurvol, started when a hover leaves something to undo once the pointer is out of the
// viewer: see FinSurvol.
constexpr uint32_t DelaiSurvolMs = 200;
// Delay of tvEditeur, started at the end of OuvrirEditeur and stopped when a visible editor is
// closed.
constexpr uint32_t DelaiEditeurMs = 50;

// True for hiInput whatever its input type, so buttons, check boxes and radio buttons pass too.
// Callers that care must still look at InputType.
bool EstSaisie(THtmlContent* ANoeud) {
  return THtmlDocument::TestInLineType(ANoeud,
                                       {TypeHtmlInLine::hiInput, TypeHtmlInLine::hiSelect, TypeHtmlInLine::hiTextArea});
}

// The same three types lead to OnButtonClick in ZoneMouseUp. A type added to one place needs the
// other, or it would look pressed without acting, or act without looking pressed.
bool EstBoutonPoussoir(THtmlInLine* AInput) {
  const TypeInputAttribute t = AInput->InputType();
  return t == TypeInputAttribute::iaSubmit || t == TypeInputAttribute::iaButton || t == TypeInputAttribute::iaFlat;
}

// Same rectangles, in the same order: the shown selection needs no redraw.
bool MemesRectangles(const TListTxtInfo& A, const TListTxtInfo& B) {
  if (A.Count() != B.Count()) return false;
  // The count was compared first, so index i is valid in both lists.
  for (int32_t i = 0; i < A.Count(); ++i)
    if (!(A[i].FTxtRect == B[i].FTxtRect)) return false;
  return true;
}

void AppliquerPolice(TWinControl* AEditeur, const TPoliceEditeur& APolice) {
  TFont* f = AEditeur->Font();
  f->SetName(APolice.Nom);
  f->SetSize(APolice.Taille);
  f->SetStyle(APolice.Style);
}

// What the editor does with its text once filled; the memo is also
// scrolled down to its caret.
template <class T> void AppliquerPreparation(TypePrepareEdit APreparation, T& AEditeur) {
  switch (APreparation) {
    case TypePrepareEdit::peEraseAll: AEditeur.SetText(String()); break;
    case TypePrepareEdit::peSelectAll: AEditeur.SelectAll(); break;
    case TypePrepareEdit::peSelectEnd:
      // The caret goes after the last character and the selection length is then set to zero, so
      // typing adds to the text instead of replacing it.
      AEditeur.SetSelStart(int32_t(AEditeur.Text().size()));
      AEditeur.SetSelLength(0);
      // Compiled for TCustomMemo alone, so the single-line editor type needs neither DefilerLignes
      // nor LineCount.
      if constexpr (std::is_same_v<T, TCustomMemo>) AEditeur.DefilerLignes(AEditeur.LineCount());
      break;
  }
}

// The editor of that kind, made on first use: an invisible child of the
// viewer with its key and exit handlers.
template <class T> T* EditeurEnPlace(TControl*& AEditeur, TWinControl* AViewer, TKeyEvent ATouches, TNotifyEvent AFin) {
  // Later calls return the existing control and ignore ATouches and AFin, so the handlers must not
  // depend on the input being edited. A slot must also be used with one T only, because the cast
  // at the end checks nothing.
  if (AEditeur == nullptr) {
    auto* e = new T(AViewer);
    e->SetVisible(false);
    e->SetParent(AViewer);
    e->OnKeyDown = std::move(ATouches);
    e->OnExit = std::move(AFin);
    AEditeur = e;
  }
  return static_cast<T*>(AEditeur);
}

} // namespace

// --- Selection and plain text ------------------------------------------------------------

String TQLCustomHTMLViewer::GetTexteSelection() { return TexteSelection(FSelection); }

// Selects from the top left to the bottom right corner of the document's first rectangle, or over
// an empty rectangle when it has none. EffacerSelection runs first, so a drag anchor or a hovered
// link does not survive the new selection.
void TQLCustomHTMLViewer::SelectionnerTout() {
  if (!FDocument->DocumentReady()) return;
  EffacerSelection();
  const TRect r = FDocument->Rects().empty() ? TRect() : FDocument->Rects()[0];
  CalculerSelection(*FDocument, r.TopLeft(), r.BottomRight(), Width(), FSelection);
  DessinerSurcouches();
}

// Nothing redrawn: the callers draw the overlays when they are done.
void TQLCustomHTMLViewer::EffacerSelection() {
  // A zero point means that no selection is being dragged; ZoneMouseMove and ZoneMouseUp both test
  // for it.
  FAncreSelection = TPoint();
  FSelection.Effacer();
  FLienSurvole = nullptr;
  FSaisieSurvolee = nullptr;
}

String TQLCustomHTMLViewer::GetTexteBrut() { return TexteBrutDocument(*FDocument); }

// --- Hover and node handlers ------------------------------------------------------------------

void TQLCustomHTMLViewer::DesurvolerSaisie() {
  THtmlInLine* saisie = FSaisieSurvolee;
  if (saisie == nullptr) return;
  // The field is emptied before the redraw, so the overlays are drawn with no hovered input, and a
  // second call returns at once.
  FSaisieSurvolee = nullptr;
  saisie->Over = false;
  FDocument->ReDrawNode(saisie);
  DessinerSurcouches();
}

void TQLCustomHTMLViewer::EffacerLienSurvole() {
  // Without a hovered link nothing is redrawn, which lets ZoneMouseMove call this on each move
  // over an empty place.
  if (FLienSurvole == nullptr) return;
  FLienSurvole = nullptr;
  DessinerSurcouches();
}

// Asks for the cursor's present position instead of relying on the last move event, since
// FinSurvol runs from a timer after the pointer may have gone elsewhere.
bool TQLCustomHTMLViewer::PointeurDansViewer() {
  return ClientRect().Contains(ScreenToClient(GetCursorPos()));
}

void TQLCustomHTMLViewer::DeclencherEvenementNoeud(TShiftState AShift, THtmlContent* ANode,
                                                   TypeEvenementNoeud AGenre) {
  if (ANode == nullptr) return;
  const String& texte = TexteEvenementNoeud(ANode, AGenre);
  switch (AGenre) {
    case TypeEvenementNoeud::enClic:
      if (NodeOnMouseClick && !texte.empty()) NodeOnMouseClick(this, AShift, texte, ANode);
      break;
    case TypeEvenementNoeud::enSurvol: {
      if (!NodeOnMouseOver || texte.empty()) break;
      // The handler starts from an empty set and states its effects in it; what it leaves there
      // decides the drawing and the timer below.
      FEffetSurvol = {};
      NodeOnMouseOver(this, AShift, texte, ANode, FEffetSurvol);
      if (FEffetSurvol.Contient(TypeNodeOverEffectElement::noeSelection) || FEffetSurvol.Contient(TypeNodeOverEffectElement::noeSelectionSkin)) {
        TRect r = ANode->ZoneRect();
        // When both selection effects are asked for, the highlight colour wins over the colour
        // scheme's.
        const TColor fond =
            FEffetSurvol.Contient(TypeNodeOverEffectElement::noeSelection) ? GetCouleurSurlignage() : FDocument->JeuCouleur().CouleurFoncee;
        TColor cadre = clNone;
        if (FEffetSurvol.Contient(TypeNodeOverEffectElement::noeEncadre)) {
          // The frame goes slightly outside the node: a zone of 10, 10, 50, 20 becomes 7, 7, 52,
          // 22. Without noeEncadre the zone keeps its size and the frame colour stays clNone.
          r = Rect(r.Left - 3, r.Top - 3, r.Right + 2, r.Bottom + 2);
          cadre = fond;
        }
        RemplirRectTransparent(*GetCanvasDessin(), 30, r, cadre, fond);
      }
      // A handler that asked for no effect leaves nothing to clear, so it starts no timer.
      if (!FEffetSurvol.EstVide()) DemarrerTimer(tvSurvol, DelaiSurvolMs);
      break;
    }
    case TypeEvenementNoeud::enSortie:
      if (!NodeOnMouseOut || texte.empty()) break;
      NodeOnMouseOut(this, AShift, texte, ANode);
      DemarrerTimer(tvSurvol, DelaiSurvolMs);
      break;
  }
}

void TQLCustomHTMLViewer::AppliquerCurseur(TCursor ACurseur, int32_t X, int32_t Y) {
  // The handler receives the proposed cursor with the blocks and inlines under the point, and its
  // answer replaces the proposal, even for the default cursor.
  if (NodeOnCustomCursor) {
    std::vector<THtmlBlock*> blocs;
    std::vector<THtmlInLine*> inlines;
    FDocument->GetContentsAt(Point(X, Y), blocs, inlines);
    ACurseur = NodeOnCustomCursor(this, ACurseur, blocs, inlines);
  }
  FZone->SetCursor(ACurseur);
}

void TQLCustomHTMLViewer::DeclencherHitTest(TShiftState AShift, int32_t X, int32_t Y,
                                            const TQLHTMLViewerHitTestEvent& AEvent) {
  // Leaves before the search of the document, so an event nobody listens to costs nothing on each
  // move.
  if (!AEvent) return;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  FDocument->GetContentsAt(Point(X, Y), blocs, inlines);
  AEvent(this, AShift, blocs, inlines);
}

// Timer 5: once the pointer has left the viewer, its hover effects go.
void TQLCustomHTMLViewer::FinSurvol() {
  // Returning before ArreterTimer matters: the timer is stopped only when the pointer is really
  // outside.
  if (PointeurDansViewer()) return;
  ArreterTimer(tvSurvol);
  FDernierNoeudSurvole = nullptr;
  FNoeudMouseOver = nullptr;
  FEffetSurvol = {};
  // The field is emptied before the handler runs, so the same exit is not announced twice. Firing
  // enSortie may start tvSurvol again after the stop above; the next pass then finds no node to
  // notify and stops it.
  if (THtmlContent* sortie = FNoeudMouseOut) {
    FNoeudMouseOut = nullptr;
    DeclencherEvenementNoeud({}, sortie, TypeEvenementNoeud::enSortie);
  }
  // The first two branches redraw the overlays themselves. The last one redraws too, because the
  // effect of a node handler may still be on screen.
  if (FLienSurvole != nullptr)
    EffacerLienSurvole();
  else if (FSaisieSurvolee != nullptr)
    DesurvolerSaisie();
  else
    DessinerSurcouches();
}

// --- The zone's pointer events ------------------------------------------------------------------

void TQLCustomHTMLViewer::ZoneMouseDown(TObjet*, TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // Ending the edit comes before anything else: it writes the text back and may reload the
  // document, so the hit test below must work on the result.
  TerminerEdition();
  try {
    SetFocus();
  } catch (...) {
    // A viewer that cannot take the focus still takes the press.
  }
  FInlineEnfonce = nullptr;
  if (AButton == mbLeft) {
    if (FAncreSelection != TPoint()) FZone->AfficherTampon();
    // Both points start equal but live differently. FAncreSelection is reset by EffacerSelection
    // and by a move without the left button, while FPointAppui stays for ZoneMouseUp to measure
    // the distance from the press.
    FAncreSelection = FPointAppui = Point(X, Y);
    FEditeurActif = nullptr;
    FSaisieSurvolee = nullptr;
    THtmlInLine* input = nullptr;
    // Any input hit is remembered, even a disabled one or a check box, but only an enabled push
    // button is shown pressed.
    if (FDocument->HitTestInline(X, Y, {TypeHtmlInLine::hiInput}, input)) FInlineEnfonce = input;
    if (input != nullptr && !input->Disabled() && EstBoutonPoussoir(input)) {
      input->SetDown(true);
      FDocument->ReDrawNode(input);
      DessinerSurcouches();
    }
  }
  // The handlers run last, once the pressed state is complete, as they may change the document.
  if (OnMouseDown) OnMouseDown(this, AButton, AShift, X, Y);
  DeclencherHitTest(AShift, X, Y, OnHitTestMouseDown);
}

void TQLCustomHTMLViewer::ZoneMouseMove(TObjet*, TShiftState AShift, int32_t X, int32_t Y) {
  // While an editor is shown, moves are dropped entirely: no hover, no selection, and neither
  // OnMouseMove nor its hit-test event.
  if (FEditeurActif != nullptr && FEditeurActif->Visible()) return;
  const TPoint p = Point(X, Y);
  // Every path ends here.
  auto fin = [&] {
    DeclencherHitTest(AShift, X, Y, OnHitTestMove);
    if (OnMouseMove) OnMouseMove(this, AShift, X, Y);
  };
  // With the left button held only the selection is followed; links, inputs and node handlers wait
  // for a move without it.
  if (AShift.Contient(ssLeft)) {
    THtmlInLine* texte = nullptr;
    if (FDocument->HitTestInline(X, Y, {TypeHtmlInLine::hiText}, texte) && texte != nullptr) {
      for (const TRect& r : texte->Rects()) {
        if (!r.Contains(p)) continue;
        // Still in the same piece of text: the selection cannot have changed.
        if (r == FDernierRectGlisse) return fin();
        FDernierRectGlisse = r;
        break;
      }
    }
    if (SelectText && FAncreSelection != TPoint() && FAncreSelection != p) {
      TListTxtInfo nouvelle = TListTxtInfo::CreateSort();
      CalculerSelection(*FDocument, FAncreSelection, p, Width(), nouvelle);
      // The new selection is built aside and compared first, so moves that change no rectangle
      // cause no redraw.
      if (!MemesRectangles(nouvelle, FSelection)) {
        FSelection = std::move(nouvelle);
        DessinerSurcouches();
      }
    }
    return fin();
  }

  // No left button means that no drag is going on. Forgetting the last rectangle as well keeps the
  // next drag from being cut short by a rectangle of this one.
  FAncreSelection = TPoint();
  FDernierRectGlisse = TRect();
  THtmlContent* n = nullptr;
  // Nothing lies under the pointer, so every hover state is undone here: input or link, node
  // handlers and effects, then the pending onmouseout, and last the cursor.
  if (!FDocument->HitTest(X, Y, n) || n == nullptr) {
    if (FSaisieSurvolee != nullptr)
      DesurvolerSaisie();
    else
      EffacerLienSurvole();
    FDernierNoeudSurvole = FNoeudMouseOver = nullptr;
    if (!FEffetSurvol.EstVide()) {
      FEffetSurvol = {};
      DessinerSurcouches();
    }
    if (THtmlContent* sortie = FNoeudMouseOut) {
      FNoeudMouseOut = nullptr;
      DeclencherEvenementNoeud({}, sortie, TypeEvenementNoeud::enSortie);
    }
    AppliquerCurseur(crDefault, X, Y);
    return fin();
  }
  // Still over the same input: its hover look and cursor are already in place, so only the timer
  // is started again.
  if (n == FSaisieSurvolee) {
    DemarrerTimer(tvSurvol, DelaiSurvolMs);
    return fin();
  }
  // Reached only when the node is not the hovered input. A link is dropped when the pointer goes
  // to another link or to a node without a URL; staying on the same link redraws nothing.
  if (FSaisieSurvolee != nullptr)
    DesurvolerSaisie();
  else if ((!n->URL().empty() && n != FLienSurvole) || (n->URL().empty() && FLienSurvole != nullptr))
    EffacerLienSurvole();
  if (!n->URL().empty()) {
    if (n != FLienSurvole) {
      FLienSurvole = n->AsInLine();
      DessinerSurcouches();
    }
    AppliquerCurseur(CursorEdit, X, Y);
    // Links return here and editable inputs a little further on, so neither reaches the search for
    // onmouseover and onmouseout handlers.
    return fin();
  }
  const bool estTexte = THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText});
  if (estTexte) {
    if (SelectText) AppliquerCurseur(crIBeam, X, Y);
  } else if (FEditable && EstSaisie(n) && !n->AsInLine()->Disabled() && !n->AsInLine()->IsReadOnly()) {
    AppliquerCurseur(CursorEdit, X, Y);
    // Also taken for buttons, check boxes and radio buttons, since EstSaisie accepts them.
    // DesurvolerSaisie undoes both the field and the Over flag.
    FSaisieSurvolee = n->AsInLine();
    FSaisieSurvolee->Over = true;
    FDocument->ReDrawNode(FSaisieSurvolee);
    DessinerSurcouches();
    DemarrerTimer(tvSurvol, DelaiSurvolMs);
    return fin();
  } else {
    AppliquerCurseur(crDefault, X, Y);
  }
  if (FDebugger) {
    // The overlays are drawn first to remove the outline of the previous node, then the new
    // outline goes on top.
    DessinerSurcouches();
    DessinerContourNoeud(n);
    if (FMenuContextuel && MenuItem(mvNavigationAuto).Checked()) FDebugger->Naviguer(n);
  }
  // From here a piece of text counts as its parent, so passing between the text and the rest of an
  // element is not a change of node.
  if (estTexte && n->Parent() != nullptr) n = n->Parent();
  if (n != FDernierNoeudSurvole) {
    FDernierNoeudSurvole = n;
    THtmlContent* survol = ChercherNoeudAvecEvenement(n, TypeEvenementNoeud::enSurvol);
    // The nodes that carry the handlers are compared, not the nodes under the pointer. Moving
    // between two children of an element with onmouseover gives the same survol, and nothing fires
    // again.
    if (survol != FNoeudMouseOver) {
      FNoeudMouseOver = survol;
      if (!FEffetSurvol.EstVide()) {
        // The overlay pass draws the new node's effect again.
        FEffetSurvol = {};
        DessinerSurcouches();
      } else if (survol != nullptr) {
        DeclencherEvenementNoeud({}, survol, TypeEvenementNoeud::enSurvol);
      }
    }
    // FNoeudMouseOut holds the node to notify later. Going from one child to another of the same
    // element with onmouseout finds the same sortie, so the handler waits until the pointer leaves
    // that element.
    THtmlContent* sortie = ChercherNoeudAvecEvenement(n, TypeEvenementNoeud::enSortie);
    if (FNoeudMouseOut != nullptr && FNoeudMouseOut != sortie)
      DeclencherEvenementNoeud({}, FNoeudMouseOut, TypeEvenementNoeud::enSortie);
    FNoeudMouseOut = sortie;
  }
  fin();
}

void TQLCustomHTMLViewer::ZoneMouseUp(TObjet*, TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // A handler of the press may have loaded another document since: the
  // pressed input is then gone with the old one.
  THtmlInLine* enfonce = FInlineEnfonce;
  FInlineEnfonce = nullptr;
  // The pointer is only compared with the nodes of the current document, and is followed only once
  // it has been found there.
  if (enfonce != nullptr && FDocument->FlatChildNodes().IndexOf(enfonce) >= 0) {
    enfonce->SetDown(false);
    FDocument->ReDrawNode(enfonce);
    DessinerSurcouches();
  }
  if (AButton == mbLeft) {
    const int32_t cx = GetSystemMetricsForDpi(SM_CXDOUBLECLK, CurrentPPI());
    const int32_t cy = GetSystemMetricsForDpi(SM_CYDOUBLECLK, CurrentPPI());
    // The system's double-click distances serve as tolerance around the press. This test includes
    // the limit and clicStrict does not: with cx at 4, a release 4 pixels away still opens a link
    // but does not fire OnHitTestClick.
    const bool clic = std::abs(X - FPointAppui.X) <= cx && std::abs(Y - FPointAppui.Y) <= cy;
    // Copied because EffacerSelection below resets the field, and clicStrict and the test after it
    // need the anchor as it was before.
    const TPoint a = FAncreSelection;
    const bool clicStrict = std::abs(a.X - X) < cx && std::abs(a.Y - Y) < cy;
    // The paths that end the release here fire neither OnMouseUp nor its
    // hit-test event.
    auto finir = [&] {
      if (clicStrict) DeclencherHitTest(AShift, X, Y, OnHitTestClick);
    };
    if (a != TPoint() && std::abs(a.X - X) <= cx && std::abs(a.Y - Y) <= cy) {
      // A click clears the selection.
      EffacerSelection();
      DessinerSurcouches();
    }
    // A click has just reset the anchor, so one still set here means a drag: its selection stays
    // and nothing is activated. The second test stops a release too far from the press when the
    // anchor was already zero.
    if (FAncreSelection != TPoint() || !clic) return finir();
    THtmlContent* n = nullptr;
    if (FDocument->HitTest(X, Y, n) && n != nullptr) {
      if (EstSaisie(n)) {
        THtmlInLine* input = n->AsInLine();
        FEditeurActif = nullptr;
        if (input->Disabled() || !FEditable) return finir();
        switch (input->InLineType()) {
          // Opening an editor leaves the switch instead of returning, so the onclick search and
          // OnMouseUp below still follow. Buttons, accepted check changes and links end the
          // release through finir.
          case TypeHtmlInLine::hiSelect: OuvrirEditeur(TypeEditeurEnPlace::eeListe, input); break;
          case TypeHtmlInLine::hiTextArea: OuvrirEditeur(TypeEditeurEnPlace::eeMemo, input); break;
          default:
            switch (input->InputType()) {
              case TypeInputAttribute::iaSubmit:
              case TypeInputAttribute::iaButton:
              case TypeInputAttribute::iaFlat:
                DessinerSurcouches();
                if (OnButtonClick) OnButtonClick(this, input);
                return finir();
              case TypeInputAttribute::iaCheckbox:
              case TypeInputAttribute::iaRadio:
              case TypeInputAttribute::iaToggleSwitch: {
                const bool radio = input->InputType() == TypeInputAttribute::iaRadio;
                // A radio button can only be turned on by a click, while a check box or switch
                // takes the opposite of its present state.
                const bool etat = radio || !input->Checked();
                bool accepte = true;
                if (OnCanCheck) OnCanCheck(this, input, accepte, etat);
                // A refused change leaves every input as it was, and the release goes on to the
                // onclick handlers.
                if (!accepte) break;
                if (radio) {
                  std::vector<THtmlInLine*> decoches;
                  // Must come before SetChecked below: the clicked button has the same name and is
                  // unchecked with the others, so the reverse order would leave none checked.
                  DecocherMemeNom(*FDocument, input->Name(), decoches);
                  for (THtmlInLine* d : decoches) FDocument->ReDrawNode(d);
                }
                input->SetChecked(etat);
                FDocument->ReDrawNode(input);
                DessinerSurcouches();
                if (OnInlineChanged) OnInlineChanged(this, input);
                return finir();
              }
              case TypeInputAttribute::iaText: OuvrirEditeur(TypeEditeurEnPlace::eeLigne, input); break;
              default: break;
            }
        }
      } else if (!n->URL().empty()) {
        bool executer = true;
        if (OnBeforeBrowse) {
          // The handler gets the enclosing link element when there is one, otherwise the node that
          // was hit, and can stop the opening through executer.
          THtmlContent* lien = THtmlDocument::GetAHrefParent(n);
          OnBeforeBrowse(this, lien != nullptr ? lien : n, executer);
        }
        // The opener refuses what is not a web or mail address.
        if (executer) OuvrirUrl(n->URL());
        return finir();
      }
      // The handler may sit on an ancestor, so a click on a piece of text reaches the element
      // around it.
      if (THtmlContent* cible = ChercherNoeudAvecEvenement(n, TypeEvenementNoeud::enClic))
        DeclencherEvenementNoeud(AShift, cible, TypeEvenementNoeud::enClic);
    }
    if (clicStrict) DeclencherHitTest(AShift, X, Y, OnHitTestClick);
  }
  // Releases of the other buttons come straight here, with none of the click handling above.
  if (OnMouseUp) OnMouseUp(this, AButton, AShift, X, Y);
  DeclencherHitTest(AShift, X, Y, OnHitTestMouseUp);
}

void TQLCustomHTMLViewer::ZoneClick(TObjet*) {
  if (OnClick) OnClick(this);
}

// The title of the innermost element under the point that has one; OnHint
// sees every element there, innermost first, and may change it.
void TQLCustomHTMLViewer::ZoneGetHint(TObjet*, int32_t X, int32_t Y, String& AHint) {
  std::vector<THtmlContent*> noeuds;
  AHint = HintSousPoint(*FDocument, Point(X, Y), noeuds);
  if (OnHint) OnHint(this, noeuds, AHint);
}

// --- In-place editors ----------------------------------------------------------------------------

void TQLCustomHTMLViewer::OuvrirEditeur(TypeEditeurEnPlace AGenre, THtmlInLine* AInput) {
  const TPoliceEditeur police = PoliceEditeur(AInput, *Font(), FDocument->ZoomFactor());
  // Only the first opening of each kind installs these handlers. They capture the viewer alone and
  // find the current input through FInlineEdite, so they stay valid for later inputs.
  const TKeyEvent touches = [this](TObjet* S, uint16_t& K, TShiftState) { EditeurKeyPress(S, K); };
  const TNotifyEvent fin = [this](TObjet*) { TerminerEdition(); };
  TWinControl* editeur = nullptr;
  switch (AGenre) {
    case TypeEditeurEnPlace::eeLigne: {
      auto* edit = EditeurEnPlace<TEdit>(FEditeurLigne, this, touches, fin);
      edit->SetMaxLength(AInput->MaxLength());
      edit->SetText(AInput->Value());
      edit->SetSelStart(int32_t(edit->Text().size()));
      edit->SetReadOnly(AInput->IsReadOnly());
      AppliquerPolice(edit, police);
      // The caret at the end is the default. OnPrepareEdit may choose otherwise, which is why the
      // preparation is applied after it.
      TypePrepareEdit preparation = TypePrepareEdit::peSelectEnd;
      if (OnPrepareEdit) OnPrepareEdit(this, AInput, edit->Text(), preparation);
      AppliquerPreparation(preparation, *edit);
      editeur = edit;
      break;
    }
    case TypeEditeurEnPlace::eeListe: {
      auto* liste = EditeurEnPlace<TCustomListBox>(FEditeurListe, this, touches, fin);
      liste->OnClick = [this](TObjet* S) { ListeChoixClick(S); };
      AppliquerPolice(liste, police);
      // A one-pixel bitmap gives a canvas on which to measure the texts in the list's own font.
      // The width starts at three spaces, so a list without options still has some.
      TBitmap mesure(1, 1);
      TCanvas* c = mesure.Canvas();
      c->Font()->Assign(*liste->Font());
      int32_t largeur = c->TextWidth(u"   ");
      std::vector<String> choix;
      for (THtmlContent* enfant : AInput->ChildNodes()) {
        if (!THtmlDocument::TestInLineType(enfant, {TypeHtmlInLine::hiOption})) continue;
        const String texte = enfant->AsInLine()->ClearText();
        largeur = std::max(largeur, c->TextWidth(texte));
        choix.push_back(texte);
      }
      liste->SetItems(std::move(choix));
      // Opens with no row selected; ListeChoixClick ignores a negative index.
      liste->SetItemIndex(-1);
      // Room for one row more than the options: 5 options at 18 pixels give a height of 108.
      // PlacerEditeur reads this size back, so it must be set before the call below.
      liste->SetBounds(0, 0, largeur, liste->ItemHeight() * (liste->Count() + 1));
      editeur = liste;
      break;
    }
    case TypeEditeurEnPlace::eeMemo: {
      auto* memo = EditeurEnPlace<TCustomMemo>(FEditeurMemo, this, touches, fin);
      memo->SetBarreVerticale(true);
      memo->SetMaxLength(AInput->MaxLength());
      memo->SetText(AInput->ClearText());
      // A maximum length of zero makes the memo read-only.
      memo->SetReadOnly(AInput->IsReadOnly() || AInput->MaxLength() == 0);
      memo->SetWantTabs(false);
      memo->SetWordWrap(true);
      AppliquerPolice(memo, police);
      TypePrepareEdit preparation = TypePrepareEdit::peSelectEnd;
      if (OnPrepareEdit) OnPrepareEdit(this, AInput, memo->Text(), preparation);
      // Placed before the preparation, unlike the line editor: with word wrap the number of lines
      // depends on the width, and peSelectEnd scrolls by that number.
      PlacerEditeur(AGenre, AInput, memo);
      AppliquerPreparation(preparation, *memo);
      // Left null so that the common call below does not place the memo a second time.
      editeur = nullptr;
      break;
    }
  }
  if (editeur != nullptr) PlacerEditeur(AGenre, AInput, editeur);
  // Read from the field set by PlacerEditeur, because editeur is null for the memo.
  TWinControl* montre = static_cast<TWinControl*>(FEditeurActif);
  try {
    if (montre != nullptr && montre->CanFocus()) montre->SetFocus();
  } catch (...) {
    // The timer below ends the edit when the editor never gets the focus.
  }
  DemarrerTimer(tvEditeur, DelaiEditeurMs);
}

// Records the input and its editor together, which FinirEdition relies on, then shows the control.
// For an input without rectangles the bounds stay as they were. The size passed to RectEditeur
// counts only for the drop-down list.
void TQLCustomHTMLViewer::PlacerEditeur(TypeEditeurEnPlace AGenre, THtmlInLine* AInput, TWinControl* AEditeur) {
  FSaisieSurvolee = AInput;
  FEditeurActif = AEditeur;
  FInlineEdite = AInput;
  TRect r;
  if (RectEditeur(AGenre, AInput, PositionDefilement(), TSize{AEditeur->Width(), AEditeur->Height()}, ClientWidth(),
                  FDocument->RealDPISize(1), r))
    AEditeur->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  AEditeur->Show();
}

// Enter ends the single-line editor (the memo takes it as a line break);
// Escape ends any editor and leaves the input as it was.
void TQLCustomHTMLViewer::EditeurKeyPress(TObjet* ASender, uint16_t& AKey) {
  // Setting the key to zero marks it as handled. Enter in the list or the memo is left untouched.
  if (AKey == VK_RETURN && ASender == FEditeurLigne) {
    AKey = 0;
    TerminerEdition();
  } else if (AKey == VK_ESCAPE) {
    AKey = 0;
    FinirEdition(false);
  }
}

// A drop-down choice is written at once, without asking.
void TQLCustomHTMLViewer::ListeChoixClick(TObjet*) {
  auto* liste = static_cast<TCustomListBox*>(FEditeurListe);
  // Stops when no row is chosen or when the edit is already over.
  if (liste == nullptr || liste->ItemIndex() < 0 || FInlineEdite == nullptr) return;
  THtmlInLine* input = FInlineEdite;
  DesurvolerSaisie();
  input->SetClearText(liste->Items()[size_t(liste->ItemIndex())]);
  FDocument->ReDrawNode(input);
  // Cleared before the list hides: losing the focus then ends no edit.
  FInlineEdite = nullptr;
  FEditeurActif = nullptr;
  ArreterTimer(tvEditeur);
  liste->Hide();
  DessinerSurcouches();
}

void TQLCustomHTMLViewer::TerminerEdition() { FinirEdition(true); }

void TQLCustomHTMLViewer::FinirEdition(bool AValider) {
  DesurvolerSaisie();
  auto* editeur = static_cast<TWinControl*>(FEditeurActif);
  THtmlInLine* input = FInlineEdite;
  // Cleared first: hiding the editor takes its focus, whose exit handler
  // comes back here.
  FEditeurActif = nullptr;
  FInlineEdite = nullptr;
  bool recharger = false;
  // The call that comes back from the exit handler finds no editor and goes no further, so the
  // text is written once.
  if (editeur != nullptr && editeur->Visible()) {
    ArreterTimer(tvEditeur);
    if (input != nullptr && AValider) {
      const bool ligne = editeur == FEditeurLigne;
      const bool memo = editeur == FEditeurMemo;
      const String texte = editeur->Text();
      bool accepte = true;
      // OnCanEdit is asked only when the text really differs from what the input holds. Without a
      // handler the change is accepted.
      if (((ligne && texte != input->Value()) || (memo && texte != input->ClearText())) && OnCanEdit)
        OnCanEdit(this, input, accepte, texte);
      if (accepte) {
        // The zone is taken before the write and compared after the redraw. If the input has
        // changed size or place, the document around it no longer fits and must be reloaded.
        const TRect avant = input->ZoneRect();
        if (ligne) input->SetValue(texte);
        if (memo) input->SetClearText(texte);
        FDocument->ReDrawNode(input);
        recharger = !(input->ZoneRect() == avant);
        if (OnInlineChanged) OnInlineChanged(this, input);
      }
    }
    editeur->Hide();
    if (!recharger) DessinerSurcouches();
  }
  // Kept for the end, when the editor is hidden and input is no longer used. The reload takes the
  // place of the overlay redraw skipped above.
  if (recharger) Recharger();
}

} // namespace Quorlin
