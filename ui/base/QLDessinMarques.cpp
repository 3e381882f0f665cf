/*
 * Draws small interface marks: check boxes, radio buttons, switches, labels, capsules, dots, a
 * circled plus, and text inside a shape. The three state marks share CouleursEtatCase for their
 * colours, then derive their proportions from the rectangle they are given. GDI canvas calls and
 * GDI+ calls are mixed on the same surface, so several functions save the device context around
 * the GDI+ part. DessinerTexteDansForme first sizes the text, then the shape, and can stop there
 * to return only the measures.
 */
#include "ui/base/QLDessinMarques.h"

#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <cmath>
#include <numbers>

namespace Quorlin {

namespace {

// Halves to even, as the drawing rules of these marks are written.
int32_t ArrondiMarque(double A) { return int32_t(std::nearbyint(A)); }

constexpr TColor G2 = EchelleGris[2];
constexpr TColor G5 = EchelleGris[5];
constexpr TColor G7 = EchelleGris[7];

} // namespace

// Chooses colours only: Coche is not read here, so Marque is filled even for an unchecked mark and
// the drawing functions decide whether to use it. An inactive mark ignores hover, black outline
// and roundness.
TypeCouleursEtatCase CouleursEtatCase(const TypeEtatDessinCase& AEtat) {
  TypeCouleursEtatCase c;
  if (AEtat.Actif) {
    c.Marque = AEtat.Indetermine ? TColor(0x999999) : clBlack;
    c.Fond = clWhite;
    // The order sets the priority: a black outline wins over hover, and hover over the resting
    // colour, which alone depends on roundness.
    c.Bordure = AEtat.ContourNoir ? clBlack : AEtat.Survol ? TColor(0xE47501) : AEtat.Rond ? G7 : TColor(0xB0B0B0);
  } else {
    c.Marque = AEtat.Indetermine ? G5 : G7;
    c.Bordure = G5;
    c.Fond = G2;
  }
  return c;
}

void DessinerCaseACocher(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TypeEtatDessinCase AEtat) {
  // AEtat is a copy, so forcing the square form does not reach the caller.
  AEtat.Rond = false;
  const TypeCouleursEtatCase c = CouleursEtatCase(AEtat);
  const TColor crayon = ACanvas.Pen()->Color(), pinceau = ACanvas.Brush()->Color();
  TRect r = ARect;
  // The box is a square as high as ARect, set against its left edge; any extra width stays unused.
  r.SetWidth(r.Height());
  ACanvas.Brush()->SetColor(c.Fond);
  ACanvas.Pen()->SetColor(c.Bordure);
  ACanvas.Rectangle(r);
  // Stroke and margin grow with the box but never go below 2. A box 20 wide gets a stroke of 2 and
  // a margin of 4.
  const int32_t t = std::max(2, ArrondiMarque(r.Width() * 0.1));
  const int32_t p = std::max(2, ArrondiMarque(r.Width() * 0.19));
  // Tested before Coche, so a box that is both shows the hatching and no tick.
  if (AEtat.Indetermine) {
    r.Inflate(-t, -t);
    r.Right -= 1;
    r.Bottom -= 1;
    ACanvas.Pen()->SetStyle(psClear);
    RectangleGDIPlus(AGraphics, ACanvas, r, 0, HatchStyleDarkUpwardDiagonal);
    ACanvas.Pen()->SetStyle(psSolid);
  } else if (AEtat.Coche) {
    // For a box of 20 at the origin with a margin of 4, the tick runs from (4, 10) down to (8,
    // 15), then up to (16, 4).
    const TGPPoint points[] = {{r.Left + p, r.Bottom - r.Height() / 2},
                               {r.Left + int32_t(2.0 * r.Width() / 5), r.Bottom - p - 1},
                               {r.Right - p, r.Top + p}};
    const int32_t etat = SauverEtatDC(ACanvas);
    AGraphics.DrawLines(TGPPen(CouleurVersARGB(c.Marque, 0), float(t)), points);
    RestaurerEtatDC(ACanvas, etat);
  }
  ACanvas.Brush()->SetColor(pinceau);
  ACanvas.Pen()->SetColor(crayon);
}

void DessinerBoutonRadio(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TypeEtatDessinCase AEtat) {
  AEtat.Rond = true;
  const TypeCouleursEtatCase c = CouleursEtatCase(AEtat);
  const int32_t etat = SauverEtatDC(ACanvas);
  // The canvas pen must have its width and colour before CreerGPPen is given it for the outline
  // below.
  ACanvas.Pen()->SetWidth(ArrondiMarque(ARect.Width() * 0.1));
  ACanvas.Pen()->SetColor(c.Bordure);
  AGraphics.FillEllipse(TGPBrush::Uni(CouleurVersARGB(c.Fond, 0)), RectVersGPRect(ARect));
  const TGPRect interieur = RectGPInterieur(ACanvas, ARect);
  AGraphics.DrawEllipse(CreerGPPen(*ACanvas.Pen()), interieur);
  if (AEtat.Coche) {
    // The dot is inset equally on four sides: with ARect 20 wide the inset is 4, and an interior
    // of 18 leaves a dot of 10.
    const int32_t d = std::max(2, ArrondiMarque(ARect.Width() * 0.19));
    AGraphics.FillEllipse(TGPBrush::Uni(CouleurVersARGB(c.Marque, 0)),
                          {interieur.X + d, interieur.Y + d, interieur.Width - 2 * d, interieur.Height - 2 * d});
  }
  RestaurerEtatDC(ACanvas, etat);
}

void DessinerInterrupteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TypeEtatDessinCase AEtat,
                          int32_t AEpaisseur) {
  const TGPRect g = RectGPInterieur(ACanvas, ARect);
  const int32_t h = g.Height;
  TGPGraphicsPath chemin;
  // Two half circles of diameter h form the ends: the left arc goes from top to bottom, the right
  // one from bottom to top. GDI+ joins them along the bottom, and closing the figure adds the top
  // edge.
  chemin.AddArc(g.X, g.Y, h, h, -90, -180);
  chemin.AddArc(g.X + g.Width - h, g.Y, h, h, 90, -180);
  chemin.CloseFigure();
  AEtat.Rond = true;
  const TypeCouleursEtatCase c = CouleursEtatCase(AEtat);
  const int32_t etat = SauverEtatDC(ACanvas);
  AGraphics.FillPath(TGPBrush::Uni(CouleurVersARGB(c.Fond, 0)), chemin);
  AGraphics.DrawPath(TGPPen(CouleurVersARGB(c.Bordure, 0), float(ValeurAuDPI(AEpaisseur))), chemin);
  RestaurerEtatDC(ACanvas, etat);
  // The knob is two thirds of the height, with the same gap around it. For a height of 18 and a
  // width of 36, it measures 12 and sits 3 from the left edge when off, 21 when on, which leaves 3
  // on the right.
  const int32_t f = int32_t(2.0 * h / 3);
  const int32_t o = (h - f) / 2;
  const int32_t x = AEtat.Coche ? g.X + g.Width - h + o : g.X + o;
  AGraphics.FillEllipse(TGPBrush::Uni(CouleurVersARGB(c.Marque, 0)), {x, g.Y + o, f, f});
}

// APoint is the tip of the label: direction 0 points left and extends to the right of it, any
// other value mirrors this. The returned rectangle is the inner one the outline was built on, not
// the one first computed from the text.
TRect DessinerEtiquette(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint, int32_t ALargeurMax,
                        const String& ATexte, int32_t ADirection, TColor AFond, TColor ABordure) {
  const TSize taille = ACanvas.TextExtent(ATexte);
  const int32_t h = AjusterParite(int32_t(taille.cy * 1.2), true);
  const int32_t d = h - 1;
  // A width of d is kept on each side for the point and the rounded end. With h at 19 and a text
  // of 50, the label is 50 + 36 = 86 wide, unless a positive maximum is smaller.
  int32_t largeur = taille.cx + 2 * d;
  if (ALargeurMax > 0) largeur = std::min(ALargeurMax, largeur);
  TRect r;
  r.Left = ADirection == 0 ? APoint.X : APoint.X - largeur;
  r.Top = APoint.Y - h / 2;
  r.Right = r.Left + largeur;
  r.Bottom = r.Top + h;
  const TGPRect g = RectGPInterieur(ACanvas, r);
  const int32_t e = d / 2;
  TGPGraphicsPath chemin;
  if (ADirection == 0) {
    // Two slanted lines meet at half height to make the tip, and the half circle closes the
    // opposite end. The other branch follows the same outline mirrored.
    chemin.AddLine(g.X + e, g.Y - 1, g.X, g.Y + e);
    chemin.AddLine(g.X, g.Y + e, g.X + e, g.Y + g.Height);
    chemin.AddArc(g.X + g.Width - d, g.Y - 1, d, d, 90, -180);
  } else {
    chemin.AddArc(g.X, g.Y - 1, d, d, -90, -180);
    chemin.AddLine(g.X + g.Width - e, g.Y + g.Height, g.X + g.Width, g.Y + e);
    chemin.AddLine(g.X + g.Width, g.Y + e, g.X + g.Width - e, g.Y - 1);
  }
  chemin.CloseFigure();
  const int32_t etat = SauverEtatDC(ACanvas);
  AGraphics.FillPath(TGPBrush::Uni(CouleurVersARGB(AFond, 0)), chemin);
  AGraphics.DrawPath(TGPPen(CouleurVersARGB(ABordure, 0), 1), chemin);
  RestaurerEtatDC(ACanvas, etat);
  const TRect resultat = GPRectVersRect(g);
  const TColor pinceau = ACanvas.Brush()->Color();
  // Without a clear brush, the text's background would cover the fill just drawn.
  ACanvas.Brush()->SetStyle(bsClear);
  DessinerTexteAjuste(ACanvas, Rect(resultat.Left, resultat.Top - 1, resultat.Right, resultat.Bottom - 1), ATexte,
                      taCenter, {}, clNone);
  ACanvas.Brush()->SetColor(pinceau);
  return resultat;
}

void DessinerBoutonCapsule(TCanvas& ACanvas, const TRect& ARect, const String& ATexte, const TQLPngImage* AImage,
                           TAlignment APosition) {
  // The image needs a side to stand on, so a centred position draws nothing at all, even without
  // an image.
  if (APosition == taCenter) return;
  const TPenStyle styleCrayon = ACanvas.Pen()->Style();
  const TBrushStyle stylePinceau = ACanvas.Brush()->Style();
  ACanvas.Pen()->SetStyle(psClear);
  ACanvas.Brush()->SetStyle(bsSolid);
  // The fill takes the caller's current brush colour; the pen is cleared so that the outline can
  // wait until the text and image are drawn.
  CapsuleGDIPlus(ACanvas, ARect, 0);
  const int32_t m2 = ValeurAuDPI(2), m3 = ValeurAuDPI(3);
  TRect texte = ARect;
  // Half the height is removed at each end to keep the content off the rounded parts: a capsule 20
  // high loses 10 on each side.
  texte.Inflate(-(ARect.Height() / 2), 0);
  ACanvas.Brush()->SetStyle(bsClear);
  if (AImage) {
    TRect zone = texte;
    zone.Top += m2;
    zone.Bottom -= m2;
    TRect image;
    if (RectImageAjustee(zone, AImage, APosition, taVerticalCenter, image) && !zone.IsEmpty()) {
      // The text gives up the image's side plus a gap, and is then centred in what remains.
      if (APosition == taLeftJustify)
        texte.Left = image.Right + m3;
      else
        texte.Right = image.Left - m3;
      DessinerImageAlignee(ACanvas, Rect(image.Left, texte.Top + m2, image.Right, texte.Bottom - m2), AImage,
                           APosition, taVerticalCenter);
    }
  }
  DessinerTexteAjuste(ACanvas, texte, ATexte, taCenter, {}, clNone);
  // A caller's clear pen means no outline. Otherwise it is drawn with a clear brush, which leaves
  // the content visible.
  if (styleCrayon != psClear) {
    ACanvas.Pen()->SetStyle(psSolid);
    ACanvas.Brush()->SetStyle(bsClear);
    CapsuleGDIPlus(ACanvas, ARect, 0);
  }
  ACanvas.Brush()->SetStyle(stylePinceau);
  ACanvas.Pen()->SetStyle(styleCrayon);
}

void DessinerTroisPoints(TCanvas& ACanvas, const TRect& ARect, int32_t ATaille, TColor ACouleur) {
  TRect r = RectAligne(ATaille, ATaille, ARect, taLeftJustify, taVerticalCenter);
  const int32_t ecart = std::max(1, r.Width() / 3);
  // Centres the group from the left-aligned first dot. In a width of 40, dots of 6 with gaps of 2
  // take 22, so the first one moves by 9.
  r.Offset((ARect.Width() - 3 * r.Width() - 2 * ecart) / 2, 0);
  if (ACouleur == clNone) ACouleur = GetCouleurTexte(true);
  ACanvas.Brush()->SetColor(ACouleur);
  const auto graphics = CreerGPGraphics(ACanvas);
  for (int i = 0; i < 3; ++i) {
    FillEllipseGDIPlus(*graphics, ACanvas, r, 0, HachureUnie);
    r.Offset(r.Width() + ecart, 0);
  }
}

void DessinerPlusCercle(TGPGraphics& AGraphics, TCanvas& ACanvas, TColor ACouleur, const TRect& ARect) {
  const int32_t s = AjusterPair(std::min(ARect.Width(), ARect.Height()), false);
  // The circle's square starts at the top left corner of ARect and is not centred in a longer
  // rectangle.
  TRect r = ARect;
  r.SetWidth(s);
  r.SetHeight(s);
  const int32_t c = ValeurAuDPI(1);
  ACanvas.Pen()->SetColor(ACouleur);
  ACanvas.Pen()->SetWidth(c);
  EllipseGDIPlus(AGraphics, ACanvas, r);
  ACanvas.Pen()->SetWidth(1);
  ACanvas.Brush()->SetColor(ACouleur);
  TRect i = r;
  i.Inflate(-3 * c, -3 * c);
  const int32_t k = AjusterPair(c, true);
  // Centres the horizontal bar, and the vertical one below does the same across. An inner height
  // of 10 with a bar of 2 leaves 4 above and below; a difference of parity would push it off by a
  // pixel.
  const int32_t y = i.Top + (i.Height() - k) / 2;
  ACanvas.FillRect(Rect(i.Left, y, i.Right, y + k));
  const int32_t x = i.Left + (i.Width() - k) / 2;
  ACanvas.FillRect(Rect(x, i.Top, x + k, i.Bottom));
}

std::vector<TPoint> PointsPolygoneRegulier(const TRect& ARect, int32_t ANombre, double AAngleDepart) {
  // Half the width serves as radius on both axes, so ARect is expected to be square; its height is
  // not read.
  const int32_t r = ARect.Width() / 2;
  std::vector<TPoint> points;
  for (int32_t i = 0; i < ANombre; ++i) {
    // The vertical axis points down, so growing angles turn clockwise. With a rectangle of 20 at
    // the origin, 4 points and angle 0, this gives (20, 10), (10, 20), (0, 10) and (10, 0).
    const double a = AAngleDepart + i * 2 * std::numbers::pi / ANombre;
    points.push_back(Point(ArrondiMarque(r * std::cos(a)) + ARect.Left + r, ArrondiMarque(r * std::sin(a)) + ARect.Top + r));
  }
  // The first point is repeated to close the outline, giving ANombre + 1 points; a count of zero
  // or less gives an empty list.
  if (!points.empty()) points.push_back(points.front());
  return points;
}

// Fits a bold text to the rectangle, shrinking the font, widening the shape or cutting the text
// according to the shape, then draws both. AMesureSeulement returns the rectangles and colours
// before anything is painted.
TypeFormeDessinee DessinerTexteDansForme(TCanvas& ACanvas, TypeCharShape AForme, const TRect& ARect,
                                         const TCtrlColors& ACouleurs, const String& ATexte, TypePerimetre APerimetre,
                                         bool AMesureSeulement, bool AAntiAlias) {
  using enum TypeCharShape;
  TFont* police = ACanvas.Font();
  const TFont policeAvant = *police;
  const TBrushStyle stylePinceau = ACanvas.Brush()->Style();
  const TColor couleurPinceau = ACanvas.Brush()->Color();
  const TColor couleurCrayon = ACanvas.Pen()->Color();
  // Run on each way out, including the exception path, because even measuring changes the canvas
  // font, pen and brush.
  auto restaurer = [&] {
    police->SetColor(policeAvant.Color());
    ACanvas.Pen()->SetColor(couleurCrayon);
    ACanvas.Brush()->SetColor(couleurPinceau);
    ACanvas.Brush()->SetStyle(stylePinceau);
    police->SetHeight(policeAvant.Height());
    police->SetName(policeAvant.Name());
    police->SetStyle(policeAvant.Style());
    ACanvas.Pen()->SetWidth(1);
  };
  TypeFormeDessinee resultat;
  TRect s = ARect;
  try {
    police->SetStyle({fsBold});
    // Diamonds and triangles have less room at text level, hence two thirds of the height instead
    // of three quarters: 16 against 18 for a height of 24.
    int32_t hauteur = AForme == csLosange || AForme == csTriangle ? ArrondiMarque(2.0 * s.Height() / 3)
                                                                   : ArrondiMarque(3.0 * s.Height() / 4);
    police->SetHeight(hauteur);
    int32_t tw = ACanvas.TextWidth(ATexte);
    const int32_t marge = ValeurPourDPI(2, police->PixelsPerInch());
    const int32_t disponible = s.Width() - 2 * marge;
    // Plain and rounded rectangles are left out because they widen to their text further down. For
    // the others, a single character is not shrunk except in a fixed rectangle. A height of 18
    // with 30 measured for 20 available becomes 12.
    if ((AForme == csFixedRect || (ATexte.size() >= 2 && AForme != csRect && AForme != csRoundRect)) &&
        tw > disponible && tw > 0) {
      hauteur = int32_t(double(hauteur) * disponible / tw);
      police->SetHeight(hauteur);
      tw = ACanvas.TextWidth(ATexte);
    }
    if (hauteur < 11) police->SetName(u"Small Fonts");
    // Whatever still overflows loses characters from its end, but one is kept even if it does not
    // fit.
    String texte = ATexte;
    while (texte.size() > 1 && ACanvas.TextWidth(texte) > ARect.Width() - 2 * marge) texte.pop_back();
    TSize encre;
    TPoint origine;
    // Centring uses the measured ink and its origin rather than the text's advance width, which is
    // why origine is subtracted below.
    MesurerEncreTexte(ACanvas, texte, encre, origine);
    const int32_t epaisseur = APerimetre == TypePerimetre::pEpais ? 2 : 1;
    ACanvas.Pen()->SetWidth(epaisseur);
    ACanvas.Brush()->SetColor(ACouleurs.FClientColor);
    // Without a perimeter the pen takes the fill colour, so GDI shapes drawn with it show no
    // separate edge.
    ACanvas.Pen()->SetColor(APerimetre == TypePerimetre::pSans ? ACouleurs.FClientColor : ACouleurs.FBorderColor);
    police->SetColor(ACouleurs.FFontColor);
    resultat.CouleurPinceau = ACanvas.Brush()->Color();
    resultat.CouleurCrayon = ACanvas.Pen()->Color();
    // These shapes follow the text but stay at least square. With a height of 24 and a margin of
    // 2, an ink width of 20 gives 28, while 5 gives 24.
    if (AForme == csRect || AForme == csRoundRect) s.SetWidth(std::max(encre.cx + 4 * marge, s.Height()));
    if (AForme == csCircle) s.SetHeight(s.Width());
    int32_t x = s.Left + (s.Width() - encre.cx) / 2 - origine.X;
    // An odd remainder is rounded up: 11 spare pixels put 6 before the ink and 5 after.
    if ((s.Width() - encre.cx) % 2 != 0) ++x;
    int32_t y = s.Top + (s.Height() - encre.cy) / 2 - origine.Y;
    if ((s.Height() - encre.cy) % 2 != 0) ++y;
    resultat.RectTexte = Rect(x, y, x + encre.cx, y + encre.cy);
    // Recorded before the size is limited to ARect, so the caller receives the size the text calls
    // for even where the drawing is smaller.
    resultat.RectForme = s;
    if (AMesureSeulement) {
      restaurer();
      return resultat;
    }
    s.SetWidth(std::min(s.Width(), ARect.Width()));
    s.SetHeight(std::min(s.Height(), ARect.Height()));
    const int32_t m = epaisseur / 2;
    std::vector<TPoint> points;
    // A thick outline straddles its path, so the polygon is drawn one pixel inside the shape on
    // each side.
    auto reduit = [&] {
      TRect r = s;
      if (APerimetre == TypePerimetre::pEpais) r.Inflate(-m, -m);
      return r;
    };
    switch (AForme) {
      case csRect:
      case csFixedRect:
      case csRoundRect: {
        TRect r = s;
        if (APerimetre == TypePerimetre::pEpais) r.Offset(m, m);
        if (AForme == csRoundRect && AAntiAlias) {
          RoundRectangleGDIPlus(ACanvas, r, 0, 10);
        } else if (AForme == csRoundRect) {
          // The corner is a quarter of the shorter side up to a scaled limit, and below that limit
          // the pen goes back to 1. With a limit of 10, a side of 24 gives 6, and one of 60 is cut
          // from 15 to 10.
          int32_t coin = std::min(r.Height(), r.Width()) / 4;
          if (coin < ValeurAuDPI(10))
            ACanvas.Pen()->SetWidth(1);
          else
            coin = ValeurAuDPI(10);
          ACanvas.RoundRect(r, coin, coin);
        } else {
          ACanvas.Rectangle(r);
        }
        break;
      }
      case csCircle:
        if (AAntiAlias) {
          const auto graphics = CreerGPGraphics(ACanvas);
          FillEllipseGDIPlus(*graphics, ACanvas, s, 0, HachureUnie);
          // The GDI+ path fills and outlines in two calls, so a missing perimeter simply skips the
          // second.
          if (APerimetre != TypePerimetre::pSans) EllipseGDIPlus(*graphics, ACanvas, s);
        } else {
          ACanvas.Ellipse(s);
        }
        break;
      case csTriangle: {
        // The text sits near the base, where the triangle is widest, so the centred position
        // computed earlier is replaced.
        y = s.Bottom - police->Height();
        resultat.RectTexte = Rect(x, y, x + encre.cx, y + encre.cy);
        const TRect r = reduit();
        const int32_t milieu = s.Left + s.Width() / 2;
        points = {Point(milieu, r.Top), Point(r.Right, r.Bottom), Point(r.Left, r.Bottom), Point(milieu, r.Top)};
        break;
      }
      case csFicheT: {
        // The bar of the T takes the top quarter, and the stem is inset by a fifth of the height
        // on each side: a height of 40 gives a bar of 10 and insets of 8.
        const int32_t a = s.Left + s.Height() / 5, b = s.Right - s.Height() / 5, c = s.Top + s.Height() / 4;
        const TRect r = reduit();
        points = {Point(r.Left, r.Top), Point(r.Right, r.Top), Point(r.Right, c), Point(b, c), Point(b, r.Bottom),
                  Point(a, r.Bottom), Point(a, c),           Point(r.Left, c), Point(r.Left, r.Top),
                  Point(r.Right, r.Top)};
        break;
      }
      case csLosange: points = PointsPolygoneRegulier(reduit(), 4, 0); break;
      // The start angle sets the orientation: minus 18 degrees puts a corner of the pentagon at
      // the top, and the octagon's 22.5 degrees gives it flat sides on top and at the sides.
      case csPentagon: points = PointsPolygoneRegulier(reduit(), 5, -std::numbers::pi / 10); break;
      case csHexagon: points = PointsPolygoneRegulier(reduit(), 6, 0); break;
      case csOctogon: points = PointsPolygoneRegulier(reduit(), 8, std::numbers::pi / 8); break;
      default:
        // A shape not listed above gets neither outline nor text, but its measures are still
        // returned.
        restaurer();
        return resultat;
    }
    if (!points.empty()) {
      if (AAntiAlias) {
        const auto graphics = CreerGPGraphics(ACanvas);
        // This is the index of the last point, which the lists above use to repeat an earlier one
        // and close the figure.
        const int32_t haut = int32_t(points.size()) - 1;
        FillPolygonGDIPlus(*graphics, ACanvas, points, haut, 0, HachureUnie);
        if (APerimetre != TypePerimetre::pSans) PolylineGDIPlus(*graphics, ACanvas, points, haut);
      } else {
        ACanvas.Polygon(points);
      }
    }
    // The text is written over the finished shape, so its background must stay clear to keep the
    // fill visible.
    ACanvas.Brush()->SetStyle(bsClear);
    ACanvas.TextOut(x, y, texte);
  } catch (...) {
    restaurer();
    throw;
  }
  restaurer();
  return resultat;
}

} // namespace Quorlin
