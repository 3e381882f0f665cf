/*
 * Turns pens, brushes, shapes and recorded paths into their Qt equivalents and draws them with a
 * canvas's painter. Each drawing call opens a TAppel, which fetches the painter and sets smoothing
 * and offset for as long as it lives; without a painter the call ends there. Pens and brushes go
 * through the TEtat cache that the calls of one TGPGraphics share, so one is converted again only
 * when it differs from the last of its kind. Arc angles change sign wherever an arc is handed to
 * Qt.
 */
#include "platform/ihm/GPGraphics.h"

#include "platform/ihm/Interne.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <optional>

namespace Quorlin {

namespace {

// fromRgba keeps the alpha byte; QColor's constructor from a QRgb would drop it and make the
// colour opaque.
QColor CouleurARGB(TGPARGB A) { return QColor::fromRgba(A); }

// Remainder in 0..n-1 for negative v too, where % alone keeps the sign: for x - y = -3 and n = 8,
// -3 + 8 gives 5.
int Modulo(int v, int n) { return ((v % n) + n) % n; }

// Ordered dither thresholds of the percentage hatches.
constexpr int KBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                              {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                              {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                              {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
// Percentages of styles 6 to 17, indexed by style - 6.
constexpr int KPourcentages[12] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};

// Whether the 8 x 8 tile of a hatch style has its foreground at (x, y).
bool PixelHachure(int AStyle, int x, int y) {
  // Constant along a diagonal, so testing one value gives a line and testing a range gives a band.
  // 4 and 8 divide the tile's side, so the lines go on unbroken into the next tile.
  const int d = Modulo(x - y, 8);  // "\" lines
  const int m = Modulo(x + y, 8);  // "/" lines
  switch (AStyle) {
    case 0: return y == 0;
    case 1: return x == 0;
    case 2: return d == 0;
    case 3: return m == 7;
    case 4: return x == 0 || y == 0;
    case 5: return d == 0 || m == 7;
    case 18: return d % 4 == 0;
    case 19: return m % 4 == 3;
    case 20: return d % 4 < 2;
    case 21: return m % 4 >= 2;
    case 22: return d < 3;
    case 23: return m >= 5;
    case 24: return x % 4 == 0;
    case 25: return y % 4 == 0;
    case 26: return x % 2 == 0;
    case 27: return y % 2 == 0;
    case 28: return x % 4 < 2;
    case 29: return y % 4 < 2;
    case 30: return d % 4 == 0 && y < 4;
    case 31: return m % 4 == 3 && y < 4;
    case 32: return y % 4 == 0 && x < 4;
    case 33: return x % 4 == 0 && y < 4;
    case 43: return (x == 0 && y % 2 == 0) || (y == 0 && x % 2 == 0);
    case 48: return x % 4 == 0 || y % 4 == 0;
    case 49: return ((x / 2) + (y / 2)) % 2 == 0;
    case 50: return ((x / 4) + (y / 4)) % 2 == 0;
    default: break;
  }
  // Each threshold 0..63 occurs once in the table, so the limit is the number of foreground pixels
  // in the tile. Style 6: 5 * 64 / 100 = 3, the cells holding 0, 1 and 2; style 12 (50) gives 32,
  // half of them. x and y must be within 0..7.
  if (AStyle >= 6 && AStyle <= 17) return KBayer[y][x] < KPourcentages[AStyle - 6] * 64 / 100;
  // A style with no case of its own gets a checkerboard of single pixels.
  return (x + y) % 2 == 0;
}

QBrush PinceauQtGP(const TGPBrush& ABrush) {
  if (!ABrush.EstHachure()) return QBrush(CouleurARGB(ABrush.CouleurFond()));
  // The image starts uninitialised, so the loops must write all 64 pixels. The format is not
  // premultiplied: colours with alpha go in as they are.
  QImage tuile(8, 8, QImage::Format_ARGB32);
  const QRgb avant = CouleurARGB(ABrush.CouleurAvant()).rgba();
  const QRgb fond = CouleurARGB(ABrush.CouleurFond()).rgba();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tuile.setPixel(x, y, PixelHachure(ABrush.StyleHachure(), x, y) ? avant : fond);
  return QBrush(tuile);
}

QPen StyloQtGP(const TGPPen& APen) {
  QPen q(CouleurARGB(APen.Couleur));
  q.setWidthF(APen.Largeur);
  // Qt's default square cap lengthens each dash by half a width at both ends, which would close
  // the one-width gaps of the dotted pattern.
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  switch (APen.StyleTirets) {
    case DashStyleDash: q.setDashPattern({3, 1}); break;
    case DashStyleDot: q.setDashPattern({1, 1}); break;
    case DashStyleDashDot: q.setDashPattern({3, 1, 1, 1}); break;
    case DashStyleDashDotDot: q.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    case DashStyleCustom:
      // With fewer than two lengths there is no dash and gap pair, and the pen stays solid.
      if (APen.Tirets.size() >= 2) {
        QList<qreal> t;
        for (float v : APen.Tirets) t.push_back(v);
        q.setDashPattern(t);
      }
      break;
    default: break;
  }
  return q;
}

QRectF RectQt(const TGPRect& R) { return QRectF(R.X, R.Y, R.Width, R.Height); }

// A pie: from the centre along the arc and back.
QPainterPath CheminPart(const TGPRect& ARect, float ADebut, float ABalayage) {
  QPainterPath q;
  q.moveTo(RectQt(ARect).center());
  // arcTo first draws a line from the centre to the start of the arc, the first radius; closing
  // the figure adds the second. Start 0 and sweep 90 run from the right to the bottom, which in Qt
  // is 0 and -90.
  q.arcTo(RectQt(ARect), -ADebut, -ABalayage);
  q.closeSubpath();
  return q;
}

QPainterPath CheminQt(const TGPGraphicsPath& APath) {
  QPainterPath q;
  q.setFillRule(APath.ModeRemplissage() == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  bool figureOuverte = false;
  for (const TGPGraphicsPath::TElement& e : APath.Elements()) {
    switch (e.Genre) {
      case TGPGraphicsPath::TElement::Arc: {
        const QRectF r(e.A, e.B, e.C, e.D);
        // Angles grow clockwise on screen here, counter-clockwise in Qt.
        if (!figureOuverte) q.arcMoveTo(r, -e.E);
        // Inside an open figure, arcTo joins the current point to the start of the arc with a
        // line, so four corner arcs alone make a rounded rectangle.
        q.arcTo(r, -e.E, -e.F);
        figureOuverte = true;
        break;
      }
      case TGPGraphicsPath::TElement::Ligne:
        // The first line of a figure moves to its start; a later one is joined to what came
        // before, even where the points differ.
        if (!figureOuverte) q.moveTo(e.A, e.B);
        else q.lineTo(e.A, e.B);
        q.lineTo(e.C, e.D);
        figureOuverte = true;
        break;
      case TGPGraphicsPath::TElement::Fermer:
        if (figureOuverte) q.closeSubpath();
        // The next arc or line then starts a figure of its own, not tied to this one.
        figureOuverte = false;
        break;
    }
  }
  return q;
}

} // namespace

struct TGPGraphics::TEtat {
  // The Qt pen and brush last made, kept while the next call asks the same:
  // a chart draws thousands of segments with one pen.
  std::optional<TGPPen> Crayon;
  QPen CrayonQ;
  std::optional<TGPBrush> Pinceau;
  QBrush PinceauQ;

  // The reference is to the cached pen, which the next call with a different pen overwrites.
  const QPen& Stylo(const TGPPen& APen) {
    if (!Crayon || !MemeCrayon(*Crayon, APen)) {
      CrayonQ = StyloQtGP(APen);
      Crayon = APen;
    }
    return CrayonQ;
  }
  const QBrush& Brosse(const TGPBrush& ABrush) {
    if (!Pinceau || !MemePinceau(*Pinceau, ABrush)) {
      PinceauQ = PinceauQtGP(ABrush);
      Pinceau = ABrush;
    }
    return PinceauQ;
  }
  // Must compare whatever StyloQtGP reads, or a changed pen would draw with the old one. The
  // custom lengths count only in the custom style, the one that uses them.
  static bool MemeCrayon(const TGPPen& A, const TGPPen& B) {
    return A.Couleur == B.Couleur && A.Largeur == B.Largeur && A.StyleTirets == B.StyleTirets &&
           (A.StyleTirets != DashStyleCustom || A.Tirets == B.Tirets);
  }
  static bool MemePinceau(const TGPBrush& A, const TGPBrush& B) {
    return A.StyleHachure() == B.StyleHachure() && A.CouleurFond() == B.CouleurFond() &&
           (!A.EstHachure() || A.CouleurAvant() == B.CouleurAvant());
  }

  // One call on the device: smoothing and the pixel offset set for it and
  // given back after, also when it raises.  Only what differs is changed:
  // a saved and restored painter state costs more than many segments.  The
  // pen and brush the call sets stay; the canvas sets its own again.
  struct TAppel {
    // Null when the canvas gives no painter; nothing is then set or given back, and callers must
    // test it before drawing.
    QPainter* P;
    bool LisseAvant = false;
    bool Lisse = false;
    std::optional<QTransform> TransformationAvant;
    // The offset the caller adds to its points itself (ADecalerPoints),
    // in place of the painter's translation: no transform set and given
    // back around a single segment.
    double Decalage = 0;
    TAppel(TCanvas& ACanvas, const TGPGraphics& AGraphique, bool ADecalerPoints = false)
        : P(TAccesCanvas::PeintreTrace(ACanvas)) {
      if (!P) return;
      Lisse = AGraphique.FLissage == SmoothingModeAntiAlias || AGraphique.FLissage == SmoothingModeAntiAlias8x8 ||
              AGraphique.FLissage == SmoothingModeHighQuality;
      LisseAvant = P->testRenderHint(QPainter::Antialiasing);
      if (Lisse != LisseAvant) P->setRenderHint(QPainter::Antialiasing, Lisse);
      // Pixel centres at whole coordinates unless the offset is Half.
      // Without smoothing, a hair less than half a pixel: Qt rounds edges
      // that fall on pixel centres up, the original platform down.
      if (AGraphique.FDecalage != PixelOffsetModeHalf && AGraphique.FDecalage != PixelOffsetModeHighQuality) {
        // A point at 10 lands on 10.5 with smoothing, on 10.484375 without.
        const double d = Lisse ? 0.5 : 0.5 - 1.0 / 64;
        if (ADecalerPoints) {
          Decalage = d;
          return;
        }
        // Kept whole and set back as it was, so no rounding builds up as an opposite translation
        // could cause.
        TransformationAvant = P->worldTransform();
        P->translate(d, d);
      }
    }
    ~TAppel() {
      if (!P) return;
      if (TransformationAvant) P->setWorldTransform(*TransformationAvant);
      if (Lisse != LisseAvant) P->setRenderHint(QPainter::Antialiasing, LisseAvant);
    }
    TAppel(const TAppel&) = delete;
    TAppel& operator=(const TAppel&) = delete;
  };
};

TGPGraphics::TGPGraphics(TCanvas& ACanvas) : F(std::make_unique<TEtat>()), FCanvas(ACanvas) {}

// Defined here because unique_ptr needs the complete TEtat to delete it.
TGPGraphics::~TGPGraphics() = default;

void TGPGraphics::DrawLines(const TGPPen& APen, std::span<const TGPPoint> APoints) {
  if (APoints.size() < 2) return;
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  QPolygonF q;
  for (const TGPPoint& p : APoints) q << QPointF(p.X, p.Y);
  a.P->setPen(F->Stylo(APen));
  a.P->setBrush(Qt::NoBrush);
  // One polyline, so corners are mitred and dashes run on through them, unlike separate DrawLine
  // calls.
  a.P->drawPolyline(q);
}

void TGPGraphics::DrawLine(const TGPPen& APen, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  TEtat::TAppel a(FCanvas, *this, true);
  if (!a.P) return;
  a.P->setPen(F->Stylo(APen));
  // Stays 0 with the Half and HighQuality offsets.
  const double d = a.Decalage;
  a.P->drawLine(QPointF(X1 + d, Y1 + d), QPointF(X2 + d, Y2 + d));
}

void TGPGraphics::FillPolygon(const TGPBrush& ABrush, std::span<const TGPPoint> APoints, int32_t AModeRemplissage) {
  if (APoints.size() < 3) return;
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  QPolygonF q;
  for (const TGPPoint& p : APoints) q << QPointF(p.X, p.Y);
  // Otherwise the pen left by an earlier call would outline the polygon.
  a.P->setPen(Qt::NoPen);
  a.P->setBrush(F->Brosse(ABrush));
  // Matters where the outline crosses itself: the middle of a five-pointed star is filled with
  // winding, left empty with alternate.
  a.P->drawPolygon(q, AModeRemplissage == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TGPGraphics::FillPie(const TGPBrush& ABrush, const TGPRect& ARect, float ADebut, float ABalayage) {
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  a.P->fillPath(CheminPart(ARect, ADebut, ABalayage), F->Brosse(ABrush));
}

void TGPGraphics::DrawPie(const TGPPen& APen, const TGPRect& ARect, float ADebut, float ABalayage) {
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  a.P->strokePath(CheminPart(ARect, ADebut, ABalayage), F->Stylo(APen));
}

void TGPGraphics::DrawArc(const TGPPen& APen, const TGPRect& ARect, float ADebut, float ABalayage) {
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  QPainterPath q;
  // Without this move, arcTo would draw a line from (0, 0), where a new path starts.
  q.arcMoveTo(RectQt(ARect), -ADebut);
  q.arcTo(RectQt(ARect), -ADebut, -ABalayage);
  a.P->strokePath(q, F->Stylo(APen));
}

void TGPGraphics::FillEllipse(const TGPBrush& ABrush, const TGPRect& ARect) {
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  a.P->setPen(Qt::NoPen);
  a.P->setBrush(F->Brosse(ABrush));
  a.P->drawEllipse(RectQt(ARect));
}

void TGPGraphics::DrawEllipse(const TGPPen& APen, const TGPRect& ARect) {
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  a.P->setPen(F->Stylo(APen));
  a.P->setBrush(Qt::NoBrush);
  a.P->drawEllipse(RectQt(ARect));
}

void TGPGraphics::FillRectangle(const TGPBrush& ABrush, const TGPRect& ARect) {
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  a.P->fillRect(RectQt(ARect), F->Brosse(ABrush));
}

void TGPGraphics::DrawRectangle(const TGPPen& APen, const TGPRect& ARect) {
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  a.P->setPen(F->Stylo(APen));
  a.P->setBrush(Qt::NoBrush);
  // The outline is centred on the edges: a Width of 10 with a pen of 1 spans 11 pixels, from X to
  // X + 10.
  a.P->drawRect(RectQt(ARect));
}

void TGPGraphics::FillPath(const TGPBrush& ABrush, const TGPGraphicsPath& APath) {
  if (APath.EstVide()) return;
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  // Figures left open are filled as if closed; DrawPath strokes them open.
  a.P->fillPath(CheminQt(APath), F->Brosse(ABrush));
}

void TGPGraphics::DrawPath(const TGPPen& APen, const TGPGraphicsPath& APath) {
  if (APath.EstVide()) return;
  TEtat::TAppel a(FCanvas, *this);
  if (!a.P) return;
  a.P->strokePath(CheminQt(APath), F->Stylo(APen));
}

} // namespace Quorlin
