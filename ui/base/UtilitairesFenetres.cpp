/*
 * Helpers for windows and their layout: giving focus, choosing the form a dialog belongs to,
 * scrolling a control into view, measuring and stacking aligned children, and drawing a control's
 * details. They keep no state of their own and read the live control tree, Screen and Application
 * at each call. The two size functions call each other to go down through nested containers.
 */
#include "ui/base/UtilitairesFenetres.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_ClientRectAtypique.h"
#include "ui/base/I_QLForm.h"

#include <algorithm>

namespace Quorlin {

// The result is the real focus state read at the end, so a refused focus gives false and a control
// already focused gives true without a new SetFocus.
bool DonnerFocusSiPossible(TWinControl* AControle) {
  if (!AControle) return false;
  const TComponentState etat = AControle->ComponentState();
  // The order counts: the handle is read only once it is known to be allocated.
  if (!AControle->Focused() && AControle->HandleAllocated() && !etat.Contient(csDestroying) &&
      !etat.Contient(csDesigning) && IsWindowVisible(AControle->Handle()) && IsWindowEnabled(AControle->Handle()) &&
      AControle->CanFocus()) {
    try {
      AControle->SetFocus();
    } catch (const EInvalidOperation&) {
      // The window manager refused the focus.
    }
  }
  return AControle->Focused();
}

namespace {

// A form that implements IQLForm answers for itself; the platform's state serves only for the
// others.
bool EstFormeModale(TCustomForm* AForme) {
  if (TRef<IQLForm> q = Supports<IQLForm>(static_cast<TComponent*>(AForme))) return q->EstModale();
  return AForme->FormState().Contient(fsModal);
}

// Compares pointers only, without reading the form.
bool EstFormeDeLEcran(TCustomForm* AForme) {
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i)
    if (Screen->CustomForms(i) == AForme) return true;
  return false;
}

} // namespace

TCustomForm* GetFicheParentePourDialogue(TCustomForm* AExclue) {
  if (!Screen) return nullptr;
  TCustomForm* principale = Application ? Application->MainForm() : nullptr;
  if (principale && principale->HandleAllocated()) {
    TCustomForm* resultat = principale;
    // Climbs the window order from the main form to the top, so the last match kept is the highest
    // modal form. With A above the main form and B above A, both modal and visible, B is returned.
    for (HWND h = GetWindow(principale->Handle(), GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV)) {
      auto* f = dynamic_cast<TCustomForm*>(FindControl(h));
      if (f && EstFormeDeLEcran(f) && f != AExclue && f->Visible() && EstFormeModale(f)) resultat = f;
    }
    return resultat;
  }
  // Reached only when there is no main form or its window is not created yet.
  TCustomForm* active = Screen->ActiveCustomForm();
  if (active && active != AExclue && active->Visible() && active->FormState().Contient(fsModal)) return active;
  if (principale && principale->Visible()) return principale;
  return nullptr;
}

TComponent* GetProprietairePourDialogue() {
  if (TCustomForm* f = GetFicheParentePourDialogue(nullptr)) return f;
  return Application;
}

void RendreVisibleParDefilement(TControl* AControle) {
  if (!AControle) return;
  TControl* aMontrer = AControle;
  for (TWinControl* p = AControle->Parent(); p && p->Visible(); p = p->Parent()) {
    if (auto* s = dynamic_cast<TScrollingWinControl*>(p)) {
      s->ScrollInView(aMontrer);
      // Boxes further out must then show this box, inside which the control has just been brought
      // into view.
      aMontrer = s;
    }
  }
}

// The space needed by the visible children: the first pass reads their present sizes, the second,
// if recursive, raises these by what nested containers need. Null gives a zero size.
TSize GetTailleMinimaleContenu(TWinControl* AConteneur, bool ARecursif) {
  if (!AConteneur) return {};
  AConteneur->HandleNeeded();
  int32_t T = 0, B = 0, L = 0, R = 0;
  int32_t lMin = 0, hMin = 0, cw = 0, ch = 0;
  int32_t fx = 0, fy = 0;
  for (int32_t i = 0; i < AConteneur->ControlCount(); ++i) {
    TControl* c = AConteneur->Controls(i);
    if (!c->Visible()) continue;
    const int32_t w = c->Margins().ControlWidth();
    const int32_t h = c->Margins().ControlHeight();
    switch (c->Align()) {
      case alTop:
        T += h;
        lMin = w;
        break;
      case alBottom:
        B += h;
        lMin = w;
        break;
      case alLeft:
        L += w;
        hMin = h;
        break;
      case alRight:
        R += w;
        hMin = h;
        break;
      case alClient:
        cw = w;
        ch = h;
        break;
      case alNone:
        // Unaligned children count by their furthest right and bottom edges, not by a sum.
        fx = std::max(fx, c->Left() + c->Width());
        fy = std::max(fy, c->Top() + c->Height());
        break;
      default: break;
    }
  }
  if (ARecursif) {
    for (int32_t i = 0; i < AConteneur->ControlCount(); ++i) {
      auto* w = dynamic_cast<TWinControl*>(AConteneur->Controls(i));
      // A control without children has no content to measure; its own size was counted above.
      if (!w || !w->Visible() || w->ControlCount() == 0) continue;
      const TSize s = GetTailleMinimale(w, true);
      switch (w->Align()) {
        case alTop:
        case alBottom: lMin = std::max(lMin, s.cx); break;
        case alLeft:
        case alRight: hMin = std::max(hMin, s.cy); break;
        case alClient:
          cw = std::max(cw, s.cx);
          ch = std::max(ch, s.cy);
          break;
        default: break;
      }
    }
  }
  int32_t W = std::max(lMin, L + cw + R);
  int32_t H;
  // With bands both at the sides and at the top or bottom, the side ones share the middle height
  // with the client. For T = 30, L = 100, hMin = 150 and a client of 200 by 140, W is 300 and H is
  // 30 + 150 = 180.
  if ((L > 0 || R > 0) && (T > 0 || B > 0)) H = T + std::max(hMin, ch) + B;
  else H = std::max(hMin, T + ch + B);
  if (fx != 0 || fy != 0) {
    if (TRef<IClientRectAtypique> a = Supports<IClientRectAtypique>(static_cast<TComponent*>(AConteneur))) {
      const TRect r = a->GetClientRectAtypique();
      // Edges are counted from where the client area starts: a right edge at 210 with r.Left at 10
      // needs 200.
      W = std::max(W, std::max(lMin, fx - r.Left));
      H = std::max(H, std::max(hMin, fy - r.Top));
    } else {
      W = std::max(W, std::max(lMin, fx));
      H = std::max(H, std::max(hMin, fy));
    }
  }
  return {W, H};
}

// Adds the control's padding, and its margins when it uses them, to the size of its content.
TSize GetTailleMinimale(TWinControl* AControle, bool ARecursif) {
  TSize s = GetTailleMinimaleContenu(AControle, ARecursif);
  if (!AControle) return s;
  if (AControle->AlignWithMargins()) {
    s.cx += AControle->Margins().Left() + AControle->Margins().Right();
    s.cy += AControle->Margins().Top() + AControle->Margins().Bottom();
  }
  s.cx += AControle->Padding().Left() + AControle->Padding().Right();
  s.cy += AControle->Padding().Top() + AControle->Padding().Bottom();
  return s;
}

// Lays the controls against their common edge in list order, the first one nearest to it, and
// returns where the next would go. An empty list, mixed parents or alignments, or another
// alignment gives 0 and moves nothing.
int32_t OrdonnerControlesAlignes(const std::vector<TControl*>& AControles) {
  std::vector<TControl*> liste;
  for (TControl* c : AControles)
    if (c && c->Parent()) liste.push_back(c);
  if (liste.empty()) return 0;
  TWinControl* parent = liste.front()->Parent();
  const TAlign align = liste.front()->Align();
  if (align != alTop && align != alBottom && align != alLeft && align != alRight) return 0;
  for (TControl* c : liste)
    if (c->Parent() != parent || c->Align() != align) return 0;
  parent->HandleNeeded();
  int32_t p;
  if (TRef<IClientRectAtypique> a = Supports<IClientRectAtypique>(static_cast<TComponent*>(parent))) {
    const TRect r = a->GetClientRectAtypique();
    p = align == alTop ? r.Top : align == alBottom ? r.Bottom : align == alLeft ? r.Left : r.Right;
  } else {
    p = align == alTop      ? parent->Padding().Top()
        : align == alBottom ? parent->ClientHeight() - parent->Padding().Bottom()
        : align == alLeft   ? parent->Padding().Left()
                            : parent->ClientWidth() - parent->Padding().Right();
  }
  // The lowest tab order among the visible windowed controls; they are renumbered from it in list
  // order, so 7, 3, 5 becomes 3, 4, 5.
  int32_t ordre = -1;
  for (TControl* c : liste)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible())
      ordre = ordre < 0 ? w->TabOrder() : std::min(ordre, w->TabOrder());
  for (TControl* c : liste) {
    // A hidden control takes no room and keeps its position and tab order.
    if (!c->Visible()) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->SetTabOrder(ordre++);
    const bool m = c->AlignWithMargins();
    const TMargins& g = c->Margins();
    switch (align) {
      case alTop:
        // From p = 4, two controls 20 high without margins go to 4 and 24, and p ends at 44.
        c->SetTop(p + (m ? g.Top() : 0));
        p = c->Top() + c->Height() + (m ? g.Bottom() : 0);
        break;
      case alBottom:
        // From the bottom or right edge p decreases, so the size is taken off before placing.
        c->SetTop(p - c->Height() - (m ? g.Bottom() : 0));
        p = c->Top() - (m ? g.Top() : 0);
        break;
      case alLeft:
        c->SetLeft(p + (m ? g.Left() : 0));
        p = c->Left() + c->Width() + (m ? g.Right() : 0);
        break;
      default:
        c->SetLeft(p - c->Width() - (m ? g.Right() : 0));
        p = c->Left() - (m ? g.Left() : 0);
        break;
    }
  }
  return p;
}

void DessinerInfosControle(TCanvas& ACanvas, TControl* AControle, TypeOptionsInfosControle AOptions,
                           TAlignment AAlignH, TVerticalAlignment AAlignV) {
  if (!AControle) return;
  const TRect client = AControle->ClientRect();
  ACanvas.Pen()->SetColor(clGrayText);
  ACanvas.Pen()->SetStyle(psDot);
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Rectangle(client);
  ACanvas.Font()->SetColor(clGrayText);
  ACanvas.Font()->SetStyle({fsBold, fsUnderline});
  // The frame is already drawn here; under this option a control with children gets no text.
  if (AOptions.Contient(TypeOptionInfosControle::oicCadreSeulementSiEnfants))
    if (auto* w = dynamic_cast<TWinControl*>(AControle); w && w->ControlCount() > 0) return;
  TRect zone = client;
  zone.Inflate(-2, -2);
  String texte;
  if (AOptions.Contient(TypeOptionInfosControle::oicNomEtClasse))
    texte = Format(u"%s: %s", {AControle->Name(), String(AControle->ClassName())});
  if (AOptions.Contient(TypeOptionInfosControle::oicBornes))
    texte += Format(u", Left: %d, Top: %d, Width: %d, Height: %d",
                    {AControle->Left(), AControle->Top(), AControle->Width(), AControle->Height()});
  if (texte.empty()) return;
  const uint32_t horizontal = AAlignH == taRightJustify ? DT_RIGHT : AAlignH == taCenter ? DT_CENTER : DT_LEFT;
  const uint32_t format = DT_WORDBREAK | horizontal;
  if (AAlignV != taAlignTop) {
    TRect mesure = zone;
    // DT_CALCRECT only fits the rectangle to the text, without drawing. In a zone 100 high, a text
    // of 30 moves the top down by 70 for the bottom and by 35 for the centre.
    ACanvas.TextRect(mesure, texte, format | DT_CALCRECT);
    if (AAlignV == taAlignBottom) zone.Top = zone.Bottom - mesure.Height();
    else zone.Top += (zone.Height() - mesure.Height()) / 2;
  }
  ACanvas.TextRect(zone, texte, format);
}

} // namespace Quorlin
