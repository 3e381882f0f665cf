/*
 * Computes where a control stands on screen and draws that into a bitmap, which the overlay window
 * then copies out when it paints. DessinerControle runs in two passes over the drawing type: the
 * first settles the screen rectangle the overlay takes, the second draws frames and labels in
 * coordinates relative to that rectangle. The find types branch off between the two, with
 * rectangles gathered from the spy's tree by TrouverControlesIdentiques. Window bounds must be set
 * before the second pass, which reads them back to place what it draws.
 */
#include "console/support/SurimpressionControle.h"

#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/DebugImagesControles.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The tint of a control that is not on screen.
constexpr TColor KTeinteMasque = 0x008CFF;

// The window's rectangle on screen, from our own control tree: a window
// that is not made yet stands where it will be.
TRect RectFenetreEcran(TControl* AControl) {
  const TPoint origine = AControl->ClientOrigin();
  return Bounds(origine.X, origine.Y, AControl->Width(), AControl->Height());
}

// Black outside, white one pixel inside, so that the frame shows on a light or a dark ground.
// ARect is a copy: shrinking it leaves the caller's rectangle alone.
void EncadrerDeuxFois(TCanvas& ACanvas, TRect ARect) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(clBlack);
  ACanvas.FrameRect(ARect);
  ARect.Inflate(-1, -1);
  ACanvas.Brush()->SetColor(clWhite);
  ACanvas.FrameRect(ARect);
}

// A coloured rectangle under a white dotted line.
void DessinerCadre(TCanvas& ACanvas, TColor ACouleur, const TRect& ARect) {
  // A clear brush keeps Rectangle from filling the inside, which would hide the tint and the
  // frames drawn before. The dotted pass leaves the colour showing in its gaps, and the pen goes
  // back to solid for whatever is drawn next.
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Pen()->SetStyle(psSolid);
  ACanvas.Pen()->SetColor(ACouleur);
  ACanvas.Rectangle(ARect);
  ACanvas.Pen()->SetStyle(psDot);
  ACanvas.Pen()->SetColor(clWhite);
  ACanvas.Rectangle(ARect);
  ACanvas.Pen()->SetStyle(psSolid);
}

// The solid brush paints the ground behind the text. It stays solid and maroon afterwards, so
// later drawing has to set its own brush, as DessinerCadre does.
void EcrireEtiquette(TCanvas& ACanvas, int32_t X, int32_t Y, const String& ATexte) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(clMaroon);
  ACanvas.Font()->SetColor(clWhite);
  ACanvas.TextOut(X, Y, ATexte);
}

} // namespace

TRect RectReferenceControle(TControl* AControl) {
  TRect r;
  const TPoint origine = AControl->ClientOrigin();
  const TRect client = AControl->ClientRect();
  if (dynamic_cast<TWinControl*>(AControl)) {
    r = RectFenetreEcran(AControl);
    // Width and height are judged apart: borders on one axis change that axis alone. With an
    // origin at 50, a width of 100 and a client width of 96, the rectangle runs from 50 to 146
    // instead of 150.
    if (AControl->ClientWidth() != AControl->Width()) {
      r.Left = origine.X + client.Left;
      r.Right = r.Left + AControl->ClientWidth();
    }
    if (AControl->ClientHeight() != AControl->Height()) {
      r.Top = origine.Y + client.Top;
      r.Bottom = r.Top + AControl->ClientHeight();
    }
  } else {
    r = client;
    r.Offset(origine.X, origine.Y);
  }
  // An empty control still gets one pixel each way, so the bitmap sized from this rectangle is
  // never empty.
  r.Right = std::max(r.Right, r.Left + 1);
  r.Bottom = std::max(r.Bottom, r.Top + 1);
  return r;
}

TWCtrlFrameRect::TWCtrlFrameRect(TComponent* AOwner) : TForm(AOwner), FBitmap(std::make_unique<TBitmap>()) {
  SetAlphaBlendValue(150);
  SetBorderStyle(bsNone);
  SetPosition(poDefault);
  SetEnabled(false);
  SetTransparentALaSaisie(true);
}

TWCtrlFrameRect::~TWCtrlFrameRect() = default;

// Copies the finished bitmap without looking at the control again, which may have changed or gone
// since DessinerControle ran.
void TWCtrlFrameRect::PaintWindow(TCanvas& ACanvas) { ACanvas.Draw(0, 0, *FBitmap); }

// The walk of the find types: up the spy's tree to the nearest scrolling
// container, whose direct children of AControl's class are framed.  False
// when the walk finds nothing to draw over.
bool TWCtrlFrameRect::TrouverControlesIdentiques(TControl* AControl, TDrawingType ADrawingType, TRect& ABornes,
                                                 std::vector<TRect>& ARects) {
  if (!FTVControls) return false;
  // Node 0 means no node and ends the walk. One find type starts at the tree's first node, the
  // other at AControl's own, which is itself tested as a container before its parents are.
  uint32_t noeud = ADrawingType == dtFindTVControls ? FTVControls->GetPremierNoeud()
                                                    : FTVControls->GetNumeroDeData(AControl);
  while (noeud != 0) {
    auto* conteneur = dynamic_cast<TScrollingWinControl*>(FTVControls->LireNoeud(noeud).Data);
    if (!conteneur) {
      noeud = FTVControls->GetNumeroPere(noeud);
      continue;
    }
    if (!conteneur->HandleAllocated()) return false;
    ABornes = RectFenetreEcran(conteneur);
    // Names are compared for equality, so a control of a derived class does not count as a match.
    const StringView classe = AControl->ClasseDe().ClassName();
    for (uint32_t fils : FTVControls->GetNumerosFils(noeud)) {
      auto* controle = dynamic_cast<TControl*>(FTVControls->LireNoeud(fils).Data);
      if (!controle || controle->ClasseDe().ClassName() != classe) continue;
      TRect d = controle->ClientRect();
      d.Offset(controle->ClientOrigin().X, controle->ClientOrigin().Y);
      ABornes = UnionRect(ABornes, d);
      d.Offset(-ABornes.Left, -ABornes.Top);
      ARects.push_back(d);
    }
    return true;
  }
  return false;
}

// A null control, dtNone or a failed search returns before anything is changed: the overlay keeps
// its place and its last drawing.
void TWCtrlFrameRect::DessinerControle(TControl* AControl, TDrawingType ADrawingType) {
  if (!AControl || ADrawingType == dtNone) return;
  const TRect r = RectReferenceControle(AControl);
  TRect b = r;
  std::vector<TRect> trouves;
  auto* fenetre = dynamic_cast<TWinControl*>(AControl);
  const bool recherche = ADrawingType == dtFindFormControls || ADrawingType == dtFindTVControls;
  // Shared by both passes: the one that widens the overlay by the margins and the one that frames
  // them have to agree.
  const bool avecMarges = AControl->AlignWithMargins() && AControl->Parent();
  switch (ADrawingType) {
    case dtControls:
      // Children are placed relative to their parent, hence the shift by r. A child at -10 in a
      // control at 100 moves the overlay's left edge to 90, leaving room to draw it whole.
      if (fenetre)
        for (int32_t i = 0; i < fenetre->ControlCount(); ++i) {
          const TRect c = fenetre->Controls(i)->BoundsRect();
          b.Left = std::min(b.Left, r.Left + c.Left);
          b.Top = std::min(b.Top, r.Top + c.Top);
          b.Right = std::max(b.Right, r.Left + c.Right);
          b.Bottom = std::max(b.Bottom, r.Top + c.Bottom);
        }
      break;
    case dtMargins:
      if (avecMarges) {
        b.Left -= AControl->Margins().Left();
        b.Top -= AControl->Margins().Top();
        b.Right += AControl->Margins().Right();
        b.Bottom += AControl->Margins().Bottom();
      }
      break;
    case dtFindFormControls:
    case dtFindTVControls:
      if (!TrouverControlesIdentiques(AControl, ADrawingType, b, trouves)) return;
      break;
    default: break;
  }

  SetColor(EstVisibleEcran(AControl) || recherche ? clSkyBlue : KTeinteMasque);
  // Moves the window before any drawing, since Width, Height, Left and Top are read from it
  // further down.
  SetBoundsRect(b);
  FBitmap->SetSize(b.Width(), b.Height());
  TCanvas& canvas = *FBitmap->Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(Rect(0, 0, Width(), Height()));

  if (recherche) {
    if (trouves.empty()) trouves.push_back(canvas.ClipRect());
    for (const TRect& d : trouves) EncadrerDeuxFois(canvas, d);
    canvas.Font()->SetSize(10);
    EcrireEtiquette(canvas, 0, 0,
                    Format(u"%d %s trouvé(s)", {int32_t(trouves.size()), String(AControl->ClasseDe().ClassName())}));
    Invalidate();
    return;
  }

  // The control's corner inside the overlay. With the control at 100 and the overlay stretched to
  // 90 by a child at -10, o.X is 10 and that child's frame starts at -10 + 10 = 0.
  const TPoint o{r.Left - b.Left, r.Top - b.Top};
  TRect q = Rect(0, 0, AControl->Width(), AControl->Height());
  q.Offset(o.X, o.Y);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Pen()->SetStyle(psSolid);
  canvas.Pen()->SetColor(clBlack);
  canvas.Rectangle(q);
  canvas.Font()->SetSize(8);
  canvas.Font()->SetStyle({fsBold});
  // Measured once the bold 8-point font is set; it places the tab order labels and gives the
  // arrows their size.
  const int32_t w = canvas.TextWidth(u"0");

  switch (ADrawingType) {
    case dtControls:
      if (fenetre)
        for (int32_t i = 0; i < fenetre->ControlCount(); ++i) {
          TControl* enfant = fenetre->Controls(i);
          TRect cadre = enfant->BoundsRect();
          cadre.Offset(o.X, o.Y);
          DessinerCadre(canvas, EstVisibleEcran(enfant) ? clGreen : GetCouleurRouge(false), cadre);
          if (auto* enfantFenetre = dynamic_cast<TWinControl*>(enfant))
            EcrireEtiquette(canvas, cadre.Right - w, cadre.Top, IntToStr(enfantFenetre->TabOrder()));
        }
      break;
    case dtMargins:
      // The frame takes the whole overlay, already widened by the margins: 3 on both sides of a
      // 100-wide control make it 106 wide.
      if (avecMarges && (AControl->Margins().ControlWidth() != AControl->Width() ||
                         AControl->Margins().ControlHeight() != AControl->Height()))
        DessinerCadre(canvas, GetCouleurRouge(false), Rect(0, 0, Width(), Height()));
      if (fenetre) {
        const TMargins& p = fenetre->Padding();
        if (p.Left() || p.Top() || p.Right() || p.Bottom())
          DessinerCadre(canvas, clGreen,
                        Rect(q.Left + p.Left(), q.Top + p.Top(), q.Right - p.Right(), q.Bottom - p.Bottom()));
      }
      break;
    case dtControl:
      if (fenetre) {
        TRect client = fenetre->ClientRect();
        // From screen to overlay coordinates, by taking off the window's own position.
        client.Offset(fenetre->ClientOrigin().X - Left(), fenetre->ClientOrigin().Y - Top());
        DessinerCadre(canvas, clGreen, client);
      }
      break;
    default: break;
  }

  // Arrows where the control sticks out of its parent's client area.
  if (TWinControl* parent = AControl->Parent()) {
    const TRect p = parent->ClientRect();
    // Left and Top are relative to the parent, so k compares directly with its client rectangle.
    const TRect k = Bounds(AControl->Left(), AControl->Top(), AControl->Width(), AControl->Height());
    if (k.Left < p.Left || k.Top < p.Top || k.Right > p.Right || k.Bottom > p.Bottom) {
      // One and a half digits, truncated: a digit 7 pixels wide gives 10.
      const int32_t s = int32_t(w * 1.5);
      const int32_t cx = (std::min(p.Width(), FBitmap->Width()) - s) / 2;
      const int32_t cy = (std::min(p.Height(), FBitmap->Height()) - s) / 2;
      const TColor rouge = GetCouleurRouge(false);
      if (k.Left < 0) DessinerFleche(canvas, p.Left, cy, s, 0, rouge, rouge);
      if (k.Right > p.Right) DessinerFleche(canvas, p.Right - s, cy, s, 1, rouge, rouge);
      if (k.Bottom > p.Bottom) DessinerFleche(canvas, cx, p.Bottom - s, s, 3, rouge, rouge);
      if (k.Top < p.Top) DessinerFleche(canvas, cx, p.Top, s, 2, rouge, rouge);
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(rouge);
      canvas.FrameRect(p);
    }
  }
  // The bitmap has changed but the window has not: a repaint is needed to bring it to the screen.
  Invalidate();
}

} // namespace Quorlin
