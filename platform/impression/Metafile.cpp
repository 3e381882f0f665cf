/*
 * Records painting by standing in for a Qt paint device, then plays it back on another painter. A
 * TMetafileCanvas opens a painter on a recording device, whose engine appends state changes and
 * drawings, in call order, to the command list owned by the TMetafile. Destroying the canvas
 * closes the page, and Empty() then turns false. RejouerMetafile visits the list with a TLecture,
 * which repeats the commands under the target's own transformation. DessinerMetafile fits the
 * result into a rectangle. The metafile must outlive its canvas, because the engine writes
 * straight into its list.
 */
#include "platform/impression/Metafile.h"

#include "platform/ihm/Interne.h"
#include "platform/impression/Interne.h"

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>

#include <climits>
#include <optional>
#include <variant>
#include <vector>

namespace Quorlin {

namespace {

// A recorded page is the list of what its painter asked of the device, in
// order, with the objects it named kept as they were (Qt shares them): no
// stream to write and read back, and each text is shaped once more only,
// when the page is played.
struct TEtatEnregistre {
  // Tells which of the fields below were filled. The others hold defaults that must not be
  // applied: an Opacite left at 1 would undo an opacity set earlier in the page.
  QPaintEngine::DirtyFlags Champs;
  QPen Stylo;
  QBrush Brosse;
  QPointF OrigineBrosse;
  Qt::BGMode ModeFond = Qt::TransparentMode;
  QBrush Fond;
  QTransform Transformation;
  bool Decoupage = false;
  QRegion RegionDecoupage;
  QPainterPath CheminDecoupage;
  // Serves the region and the path alike: how the new clip combines with the one in force.
  Qt::ClipOperation Operation = Qt::NoClip;
  QPainter::RenderHints Rendu;
  QPainter::CompositionMode Composition = QPainter::CompositionMode_SourceOver;
  qreal Opacite = 1;
};
// Whole and real coordinates have separate types, so that the replay calls the same kind of
// overload as the one recorded and nothing is rounded on the way.
struct TRectsEntiers { std::vector<QRect> R; };
struct TRects { std::vector<QRectF> R; };
struct TLignesEntieres { std::vector<QLine> L; };
struct TLignes { std::vector<QLineF> L; };
struct TPointsEntiers { std::vector<QPoint> P; };
struct TPoints { std::vector<QPointF> P; };
struct TEllipseEntiere { QRect R; };
struct TEllipse { QRectF R; };
struct TChemin { QPainterPath C; };
struct TPolygoneEntier { QPolygon P; QPaintEngine::PolygonDrawMode Mode; };
struct TPolygone { QPolygonF P; QPaintEngine::PolygonDrawMode Mode; };
struct TPixmap { QRectF R; QPixmap Pm; QRectF Source; };
struct TPixmapPave { QRectF R; QPixmap Pm; QPointF Debut; };
struct TImageDessinee { QRectF R; QImage Im; QRectF Source; Qt::ImageConversionFlags Conversion; };
struct TTexte { QPointF P; QString Texte; QFont Police; };

using TCommande = std::variant<TEtatEnregistre, TRectsEntiers, TRects, TLignesEntieres, TLignes, TPointsEntiers,
                               TPoints, TEllipseEntiere, TEllipse, TChemin, TPolygoneEntier, TPolygone, TPixmap,
                               TPixmapPave, TImageDessinee, TTexte>;

// The engine the recording painter talks to. The painter reports its pending state changes before
// the drawing that depends on them, so appending both to one list is enough to keep each drawing
// under its right state.
class TMoteurEnregistrement : public QPaintEngine {
public:
  // AllFeatures makes the painter hand over gradients, transformations, clips and opacity as they
  // are. With fewer features declared it would emulate the rest itself, and the list would hold
  // broken-down shapes or images.
  explicit TMoteurEnregistrement(std::vector<TCommande>& ACommandes)
      : QPaintEngine(QPaintEngine::AllFeatures), FCommandes(ACommandes) {}
  // There is nothing to open, but false would make the painter's begin fail.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Copies the fields flagged as changed, so one entry is a difference from the entries before it
  // and has a meaning only when the list is played from its start.
  void updateState(const QPaintEngineState& AEtat) override {
    TEtatEnregistre e;
    e.Champs = AEtat.state();
    if (e.Champs & DirtyPen) e.Stylo = AEtat.pen();
    if (e.Champs & DirtyBrush) e.Brosse = AEtat.brush();
    if (e.Champs & DirtyBrushOrigin) e.OrigineBrosse = AEtat.brushOrigin();
    if (e.Champs & DirtyBackgroundMode) e.ModeFond = AEtat.backgroundMode();
    if (e.Champs & DirtyBackground) e.Fond = AEtat.backgroundBrush();
    if (e.Champs & DirtyTransform) e.Transformation = AEtat.transform();
    if (e.Champs & DirtyClipEnabled) e.Decoupage = AEtat.isClipEnabled();
    if (e.Champs & (DirtyClipRegion | DirtyClipPath)) e.Operation = AEtat.clipOperation();
    if (e.Champs & DirtyClipRegion) e.RegionDecoupage = AEtat.clipRegion();
    if (e.Champs & DirtyClipPath) e.CheminDecoupage = AEtat.clipPath();
    if (e.Champs & DirtyHints) e.Rendu = AEtat.renderHints();
    if (e.Champs & DirtyCompositionMode) e.Composition = AEtat.compositionMode();
    if (e.Champs & DirtyOpacity) e.Opacite = AEtat.opacity();
    FCommandes.emplace_back(std::move(e));
  }

  void drawRects(const QRect* ARects, int ANombre) override {
    // The array belongs to the caller and is valid during the call alone, hence the copy; the same
    // holds for the lines, points and polygons below.
    FCommandes.emplace_back(TRectsEntiers{{ARects, ARects + ANombre}});
  }
  void drawRects(const QRectF* ARects, int ANombre) override {
    FCommandes.emplace_back(TRects{{ARects, ARects + ANombre}});
  }
  void drawLines(const QLine* ALignes, int ANombre) override {
    FCommandes.emplace_back(TLignesEntieres{{ALignes, ALignes + ANombre}});
  }
  void drawLines(const QLineF* ALignes, int ANombre) override {
    FCommandes.emplace_back(TLignes{{ALignes, ALignes + ANombre}});
  }
  void drawPoints(const QPoint* APoints, int ANombre) override {
    FCommandes.emplace_back(TPointsEntiers{{APoints, APoints + ANombre}});
  }
  void drawPoints(const QPointF* APoints, int ANombre) override {
    FCommandes.emplace_back(TPoints{{APoints, APoints + ANombre}});
  }
  void drawEllipse(const QRect& ARect) override { FCommandes.emplace_back(TEllipseEntiere{ARect}); }
  void drawEllipse(const QRectF& ARect) override { FCommandes.emplace_back(TEllipse{ARect}); }
  void drawPath(const QPainterPath& AChemin) override { FCommandes.emplace_back(TChemin{AChemin}); }
  void drawPolygon(const QPoint* APoints, int ANombre, PolygonDrawMode AMode) override {
    FCommandes.emplace_back(TPolygoneEntier{QPolygon(QList<QPoint>(APoints, APoints + ANombre)), AMode});
  }
  void drawPolygon(const QPointF* APoints, int ANombre, PolygonDrawMode AMode) override {
    FCommandes.emplace_back(TPolygone{QPolygonF(QList<QPointF>(APoints, APoints + ANombre)), AMode});
  }
  void drawPixmap(const QRectF& ARect, const QPixmap& APixmap, const QRectF& ASource) override {
    FCommandes.emplace_back(TPixmap{ARect, APixmap, ASource});
  }
  void drawTiledPixmap(const QRectF& ARect, const QPixmap& APixmap, const QPointF& ADebut) override {
    FCommandes.emplace_back(TPixmapPave{ARect, APixmap, ADebut});
  }
  void drawImage(const QRectF& ARect, const QImage& AImage, const QRectF& ASource,
                 Qt::ImageConversionFlags AConversion) override {
    FCommandes.emplace_back(TImageDessinee{ARect, AImage, ASource, AConversion});
  }
  // Keeps the characters and the font rather than glyph positions. APosition is the start of the
  // baseline, which is also what drawText takes at replay.
  void drawTextItem(const QPointF& APosition, const QTextItem& ATexte) override {
    // Glyphs given without their characters can only be kept as outlines.
    if (ATexte.text().isEmpty()) {
      QPaintEngine::drawTextItem(APosition, ATexte);
      return;
    }
    FCommandes.emplace_back(TTexte{APosition, ATexte.text(), ATexte.font()});
  }

private:
  std::vector<TCommande>& FCommandes;
};

// The device a page is recorded on: the reference device's size and
// resolution, so that what is measured against it holds on the page.
class TPeripheriqueEnregistrement : public QPaintDevice {
public:
  TPeripheriqueEnregistrement(std::vector<TCommande>& ACommandes, QSize ATaille, QSize AResolution)
      : FMoteur(ACommandes), FTaille(ATaille), FResolution(AResolution) {}
  // Qt wants a modifiable engine from a const method; the engine is a member, so the pointer is
  // good for as long as the device.
  QPaintEngine* paintEngine() const override { return const_cast<TMoteurEnregistrement*>(&FMoteur); }

protected:
  int metric(PaintDeviceMetric AMesure) const override {
    switch (AMesure) {
      case PdmWidth: return FTaille.width();
      case PdmHeight: return FTaille.height();
      // Pixels to millimetres in whole numbers, 25.4 being written 254 / 10: 3000 pixels at 300
      // per inch give 762000 / 3000 = 254 mm. The fraction is dropped, and a zero resolution gives
      // 0 instead of a division by zero.
      case PdmWidthMM: return FResolution.width() > 0 ? FTaille.width() * 254 / (10 * FResolution.width()) : 0;
      case PdmHeightMM: return FResolution.height() > 0 ? FTaille.height() * 254 / (10 * FResolution.height()) : 0;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      // Logical and physical resolution agree, so a font given in points gets its size from the
      // reference device and not from the screen.
      case PdmDpiX:
      case PdmPhysicalDpiX: return FResolution.width();
      case PdmDpiY:
      case PdmPhysicalDpiY: return FResolution.height();
      // One device pixel per coordinate, even on a high-density screen. The scaled form is the
      // same ratio of 1 in Qt's fixed-point notation.
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

private:
  TMoteurEnregistrement FMoteur;
  QSize FTaille;
  QSize FResolution;
};

// The recorded commands played on a painter whose transformation places
// the page: the page's own transformations are made relative to it.
class TLecture {
public:
  // FBase is read here once, so the painter must already carry the page's placement and scale when
  // this object is built.
  explicit TLecture(QPainter& APeintre) : P(APeintre), FBase(APeintre.worldTransform()) {}

  void operator()(const TEtatEnregistre& E) {
    const QPaintEngine::DirtyFlags f = E.Champs;
    if (f & QPaintEngine::DirtyPen) P.setPen(E.Stylo);
    if (f & QPaintEngine::DirtyBrush) P.setBrush(E.Brosse);
    if (f & QPaintEngine::DirtyBrushOrigin) P.setBrushOrigin(E.OrigineBrosse);
    if (f & QPaintEngine::DirtyBackgroundMode) P.setBackgroundMode(E.ModeFond);
    if (f & QPaintEngine::DirtyBackground) P.setBackground(E.Fond);
    // The font matters to texts alone, which carry theirs.
    // The transformation first: a clip was given in the coordinates of its
    // time.
    if (f & QPaintEngine::DirtyTransform) P.setWorldTransform(E.Transformation * FBase);
    if (f & QPaintEngine::DirtyClipEnabled) P.setClipping(E.Decoupage);
    if (f & QPaintEngine::DirtyClipRegion) P.setClipRegion(E.RegionDecoupage, E.Operation);
    if (f & QPaintEngine::DirtyClipPath) P.setClipPath(E.CheminDecoupage, E.Operation);
    if (f & QPaintEngine::DirtyHints) {
      P.setRenderHints(E.Rendu, true);
      // The call above can only turn hints on. This one turns off those the page did not have,
      // such as an antialiasing left on by the target painter.
      P.setRenderHints(~E.Rendu, false);
    }
    if (f & QPaintEngine::DirtyCompositionMode) P.setCompositionMode(E.Composition);
    if (f & QPaintEngine::DirtyOpacity) P.setOpacity(E.Opacite);
  }
  // Qt takes the count as an int; it was recorded from an int, so the cast loses nothing.
  void operator()(const TRectsEntiers& C) { P.drawRects(C.R.data(), int(C.R.size())); }
  void operator()(const TRects& C) { P.drawRects(C.R.data(), int(C.R.size())); }
  void operator()(const TLignesEntieres& C) { P.drawLines(C.L.data(), int(C.L.size())); }
  void operator()(const TLignes& C) { P.drawLines(C.L.data(), int(C.L.size())); }
  void operator()(const TPointsEntiers& C) { P.drawPoints(C.P.data(), int(C.P.size())); }
  void operator()(const TPoints& C) { P.drawPoints(C.P.data(), int(C.P.size())); }
  void operator()(const TEllipseEntiere& C) { P.drawEllipse(C.R); }
  void operator()(const TEllipse& C) { P.drawEllipse(C.R); }
  void operator()(const TChemin& C) { P.drawPath(C.C); }
  void operator()(const TPolygoneEntier& C) { Polygone(C.P, C.Mode); }
  void operator()(const TPolygone& C) { Polygone(C.P, C.Mode); }
  void operator()(const TPixmap& C) { P.drawPixmap(C.R, C.Pm, C.Source); }
  void operator()(const TPixmapPave& C) { P.drawTiledPixmap(C.R, C.Pm, C.Debut); }
  void operator()(const TImageDessinee& C) { P.drawImage(C.R, C.Im, C.Source, C.Conversion); }
  void operator()(const TTexte& C) {
    // The painter drew the text's lines (underline, strike-out) apart, as
    // lines of the page: the font draws the glyphs alone.  Set only when it
    // changes: a painter's font is made again for its device each time.
    if (!FPolicePage || C.Police != *FPolicePage) {
      // The font is remembered as recorded, before its lines are removed. Remembering the stripped
      // copy would make an underlined font differ at each text and be set again every time.
      FPolicePage = C.Police;
      QFont f(C.Police);
      f.setUnderline(false);
      f.setOverline(false);
      f.setStrikeOut(false);
      P.setFont(f);
    }
    P.drawText(C.P, C.Texte);
  }

private:
  // The mode picks both the fill rule and the call; a polyline is neither closed nor filled.
  template <class TPoly> void Polygone(const TPoly& APoly, QPaintEngine::PolygonDrawMode AMode) {
    switch (AMode) {
      case QPaintEngine::OddEvenMode: P.drawPolygon(APoly, Qt::OddEvenFill); break;
      case QPaintEngine::WindingMode: P.drawPolygon(APoly, Qt::WindingFill); break;
      case QPaintEngine::ConvexMode: P.drawConvexPolygon(APoly); break;
      case QPaintEngine::PolylineMode: P.drawPolyline(APoly); break;
    }
  }
  QPainter& P;
  QTransform FBase;
  // Empty until the first text, which therefore sets its font whatever the target painter had.
  std::optional<QFont> FPolicePage;
};

} // namespace

// Enregistre stays true once a page has been closed; EnEnregistrement is true while a canvas is
// open on it.
struct TMetafile::TEtat {
  std::vector<TCommande> Commandes;
  bool EnEnregistrement = false;
  bool Enregistre = false;
};

TMetafile::TMetafile() : F(std::make_unique<TEtat>()) {}

TMetafile::~TMetafile() = default;

bool TMetafile::Empty() const { return !F->Enregistre || F->EnEnregistrement; }

struct TMetafileCanvas::TEnregistrement {
  // Declared before the painter, so destroyed after it: a painter must not outlive its device.
  // Optional because its size is known only in the canvas's constructor body.
  std::optional<TPeripheriqueEnregistrement> Peripherique;
  QPainter Peintre;
};

namespace {

// The page's size in pixels of a device of that resolution: from its size in
// hundredths of a millimetre when it has one.
TSize TaillePixels(const TMetafile& AMetafile, TSize AResolution) {
  // An inch is 2540 hundredths of a millimetre: 25400 at 300 pixels per inch give 3000 pixels.
  // Both sizes must be set, otherwise the pixel size is used as it stands.
  if (AMetafile.MMWidth() > 0 && AMetafile.MMHeight() > 0)
    return {MulDiv(AMetafile.MMWidth(), AResolution.cx, 2540), MulDiv(AMetafile.MMHeight(), AResolution.cy, 2540)};
  return {AMetafile.Width(), AMetafile.Height()};
}

} // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile& AMetafile, HDC AReference)
    : FEnregistrement(std::make_unique<TEnregistrement>()), FMetafile(AMetafile), FReference(AReference) {
  const TSize resolution = AReference ? AReference->Resolution() : TSize{PixelsParPouceEcran(), PixelsParPouceEcran()};
  const TSize taille = TaillePixels(AMetafile, resolution);
  AMetafile.FResolution = resolution;
  AMetafile.FLargeur = taille.cx;
  AMetafile.FHauteur = taille.cy;
  // Recording again on the same metafile replaces its former page.
  AMetafile.F->Commandes.clear();
  FEnregistrement->Peripherique.emplace(AMetafile.F->Commandes, QSize(taille.cx, taille.cy),
                                        QSize(resolution.cx, resolution.cy));
  // From here until the canvas is destroyed Empty() answers true, so DessinerMetafile skips a
  // half-drawn page.
  AMetafile.F->EnEnregistrement = true;
  QPainter& p = FEnregistrement->Peintre;
  p.begin(&*FEnregistrement->Peripherique);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  TAccesCanvas::Lier(*this, &p);
  // Points become pixels of the reference device.
  Font()->SetPixelsPerInch(resolution.cy);
}

TMetafileCanvas::~TMetafileCanvas() {
  // The canvas lets go of the painter before it ends, then the page is marked complete.
  TAccesCanvas::Lier(*this, nullptr);
  FEnregistrement->Peintre.end();
  FMetafile.F->EnEnregistrement = false;
  FMetafile.F->Enregistre = true;
}

void RejouerMetafile(QPainter& APeintre, const TMetafile& AMetafile, double AEchelleX, double AEchelleY) {
  APeintre.save();
  APeintre.scale(AEchelleX, AEchelleY);
  // The page starts from a painter as a new one would be on its device.
  APeintre.setPen(QPen());
  // The list holds changes alone, so a brush left by the caller would otherwise fill shapes drawn
  // before the page chose its own.
  APeintre.setBrush(QBrush());
  APeintre.setBackgroundMode(Qt::TransparentMode);
  // Built after the scaling, which it takes into its base, and kept for the whole loop because it
  // remembers the current font.
  TLecture lecture(APeintre);
  for (const TCommande& c : AMetafile.F->Commandes) std::visit(lecture, c);
  APeintre.restore();
}

void DessinerMetafile(TCanvas& ACanvas, const TRect& ARect, const TMetafile& AMetafile) {
  // The sizes are divisors below, so zero must stop here.
  if (AMetafile.Empty() || AMetafile.Width() <= 0 || AMetafile.Height() <= 0 || ARect.IsEmpty()) return;
  QPainter* p = TAccesCanvas::Peintre(ACanvas);
  if (!p) return;
  p->save();
  p->translate(ARect.Left, ARect.Top);
  // A page 2000 pixels wide in a rectangle 500 wide at Left 100 is scaled by 0.25: its x = 400
  // lands on 200. The two axes scale apart, so proportions follow the rectangle.
  RejouerMetafile(*p, AMetafile, double(ARect.Width()) / AMetafile.Width(),
                  double(ARect.Height()) / AMetafile.Height());
  p->restore();
}

} // namespace Quorlin
