#include "platform/ihm/Canvas.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Interne.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace Quorlin {

namespace {

QColor CouleurQtCanvas(TColor ACouleur) {
  const TColor c = ColorToRGB(ACouleur);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QString ChaineQt(StringView ATexte) { return QString::fromUtf16(ATexte.data(), qsizetype(ATexte.size())); }

QBrush PinceauQt(const TBrush& APinceau) {
  const QColor c = CouleurQtCanvas(APinceau.Color());
  switch (APinceau.Style()) {
    case bsSolid: return QBrush(c);
    case bsClear: return QBrush(Qt::NoBrush);
    case bsHorizontal: return QBrush(c, Qt::HorPattern);
    case bsVertical: return QBrush(c, Qt::VerPattern);
    case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case bsCross: return QBrush(c, Qt::CrossPattern);
    case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
  }
  return QBrush(c);
}

// Styled pens exist only one pixel wide; wider ones are solid with round
// ends, as on the original platform.
QPen StyloQt(const TPen& ACrayon) {
  if (ACrayon.Style() == psClear) return QPen(Qt::NoPen);
  QPen q(CouleurQtCanvas(ACrayon.Color()));
  if (ACrayon.Width() <= 1) {
    q.setWidth(0);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    switch (ACrayon.Style()) {
      case psDash: q.setDashPattern({18, 6}); break;
      case psDot: q.setDashPattern({3, 3}); break;
      case psDashDot: q.setDashPattern({9, 6, 3, 6}); break;
      case psDashDotDot: q.setDashPattern({9, 3, 3, 3, 3, 3}); break;
      case psAlternate: q.setDashPattern({1, 1}); break;
      default: break;
    }
  } else {
    q.setWidth(ACrayon.Width());
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  return q;
}

bool CrayonPlein(const TPen& ACrayon) {
  return ACrayon.Width() > 1 || ACrayon.Style() == psSolid || ACrayon.Style() == psInsideFrame;
}

// One line of DrawText: the text shown, the position of the character the
// prefix underlines (-1: none) and its width.
struct TLigneTexte {
  QString Texte;
  qsizetype Souligne = -1;
  int Largeur = 0;
};

// The faces the interface names, drawn with the metric-compatible fonts of
// the distribution.
QString FamilleReelle(const String& ANom) {
  static const std::pair<StringView, const char*> KAlias[] = {
      {u"Arial", "Liberation Sans"}, {u"Courier New", "Liberation Mono"}, {u"Calibri", "Carlito"},
      {u"Tahoma", "DejaVu Sans"},    {u"Segoe UI", "DejaVu Sans"}, {u"Segoe UI Emoji", "DejaVu Sans"},
      {u"Small Fonts", "DejaVu Sans"}};
  for (const auto& [nom, famille] : KAlias)
    if (SameText(nom, ANom)) return QString::fromLatin1(famille);
  return ChaineQt(ANom);
}

} // namespace

namespace {
// Grows with every font the program registers: what was measured before
// may have been measured in another family.
std::atomic<uint32_t> GGenerationPolices{0};
} // namespace

void PolicesChangees() { ++GGenerationPolices; }

QFont PoliceQt(const TFont& APolice) {
  QFont q(FamilleReelle(APolice.Name()));
  int hauteur = APolice.Height();
  if (hauteur == 0) hauteur = -MulDiv(8, APolice.PixelsPerInch(), 72);
  int pixels = hauteur < 0 ? -hauteur : hauteur;
  if (hauteur > 0) {
    // A positive height is the whole cell: scale the em to fit it.
    q.setPixelSize(std::max(1, hauteur));
    const QFontMetrics m(q);
    const int cellule = m.ascent() + m.descent();
    if (cellule > 0) pixels = std::max(1, int(double(hauteur) * hauteur / cellule + 0.5));
  }
  q.setPixelSize(std::max(1, pixels));
  const TFontStyles s = APolice.Style();
  q.setBold(s.Contient(fsBold));
  q.setItalic(s.Contient(fsItalic));
  q.setUnderline(s.Contient(fsUnderline));
  q.setStrikeOut(s.Contient(fsStrikeOut));
  // The original platform placed glyphs by their advances alone: texts
  // measured in pieces add up to the text measured whole.
  q.setKerning(false);
  // Whole-pixel advances, as the original platform's hinted text had.
  q.setHintingPreference(QFont::PreferFullHinting);
  return q;
}

struct TCanvas::TEtat {
  TFont Police;
  TPen Crayon;
  TBrush Pinceau;
  QPainter* Peintre = nullptr;
  std::unique_ptr<QPainter> PeintrePropre;
  TPoint Position;
  // TextOut moves the pen position past its text: measured only when read.
  std::optional<QString> TexteEnAttente;
  TPoint DebutTexteEnAttente;

  int32_t ModeFond = OPAQUE;
  uint32_t VersionPinceauMode = ~0u;
  // One entry per SaveDC still open: whether the painter's state was saved
  // for it.  A state is saved only once something is about to change it,
  // so that the bracket around a primitive that changes nothing costs
  // nothing.
  std::vector<bool> Sauvegardes;

  // What the painter holds.
  enum class TStylo { Aucun, Crayon, Texte };
  TStylo Stylo = TStylo::Aucun;
  uint32_t VersionCrayon = ~0u;
  TColor CouleurTexte = clNone;
  uint32_t VersionPinceau = ~0u;
  uint32_t VersionPolicePeintre = ~0u;
  // The Qt pen and brush last made, by what they were made of: a pen that
  // goes back to an earlier colour is not made again.
  QPen StyloQ;
  std::tuple<TColor, int32_t, TPenStyle> CleStylo{clNone, -1, psClear};
  QBrush PinceauQ;
  std::tuple<TColor, TBrushStyle> ClePinceau{clNone, bsClear};
  bool PinceauQValide = false;

  // Metrics of the current font.
  uint32_t VersionMetriques = ~0u;
  QFont PoliceQ;
  std::optional<QFontMetrics> Metriques;
  int Ascent = 0;
  int Hauteur = 0;
  int Interligne = 0;
  int LargeurMoyenne = 0;
  // How far an accented capital's ink rises above the ascent (a row at
  // some sizes): a text clipped to its line's box keeps it.
  int Depassement = 0;

  void Oublier() {
    Stylo = TStylo::Aucun;
    VersionPinceau = ~0u;
    VersionPolicePeintre = ~0u;
  }

  // What the Qt font was made of: a change of colour alone keeps it.
  String NomMesure;
  int32_t HauteurMesure = 0;
  int32_t PppMesure = 0;
  TFontStyles StyleMesure;

  // The advances of the texts measured on this canvas, by font: a word is
  // shaped once per font, however often a layout measures it again.
  struct THachage {
    using is_transparent = void;
    size_t operator()(StringView A) const { return std::hash<StringView>{}(A); }
  };
  using TAvances = std::unordered_map<String, int32_t, THachage, std::equal_to<>>;
  using TClePolice = std::tuple<String, int32_t, int32_t, bool, bool>;
  // Per font: the texts TextExtent measured, and the lines DrawText laid
  // out, which a paint measures and then draws; the lines are kept for a
  // paint or so, not for every text the canvas ever showed.
  struct TMesuresPolice {
    TAvances Textes;
    TAvances Lignes;
  };
  std::map<TClePolice, TMesuresPolice> Avances;
  TMesuresPolice* AvancesCourantes = nullptr;
  uint32_t GenerationAvances = 0;

  // Bounded: a canvas that measures endless new texts starts again.
  int32_t AvanceDans(TAvances& ACache, size_t ABorne, StringView ATexte, const QString* AQt) {
    auto it = ACache.find(ATexte);
    if (it != ACache.end()) return it->second;
    if (ACache.size() >= ABorne) ACache.clear();
    const int32_t a = Metriques->horizontalAdvance(AQt ? *AQt : ChaineQt(ATexte));
    ACache.emplace(String(ATexte), a);
    return a;
  }
  int32_t Avance(StringView ATexte) { return AvanceDans(AvancesCourantes->Textes, 65536, ATexte, nullptr); }
  int32_t AvanceLigne(const QString& ATexte) {
    const StringView v(reinterpret_cast<const char16_t*>(ATexte.utf16()), size_t(ATexte.size()));
    return AvanceDans(AvancesCourantes->Lignes, 4096, v, &ATexte);
  }

  void Mesures() {
    if (Metriques && VersionMetriques == Police.Version() && GenerationAvances == GGenerationPolices) return;
    if (GenerationAvances != GGenerationPolices) {
      Avances.clear();
      Metriques.reset();
      GenerationAvances = GGenerationPolices;
    }
    if (Metriques && Police.Name() == NomMesure && Police.Height() == HauteurMesure &&
        Police.PixelsPerInch() == PppMesure && Police.Style() == StyleMesure) {
      VersionMetriques = Police.Version();
      return;
    }
    NomMesure = Police.Name();
    HauteurMesure = Police.Height();
    PppMesure = Police.PixelsPerInch();
    StyleMesure = Police.Style();
    if (Avances.size() >= 64) Avances.clear();
    // Underline and strike-out change no advance.
    AvancesCourantes = &Avances[TClePolice{NomMesure, HauteurMesure, PppMesure, StyleMesure.Contient(fsBold),
                                           StyleMesure.Contient(fsItalic)}];
    PoliceQ = PoliceQt(Police);
    Metriques.emplace(PoliceQ);
    Ascent = Metriques->ascent();
    Hauteur = Metriques->ascent() + Metriques->descent();
    Interligne = Metriques->leading();
    LargeurMoyenne = Metriques->averageCharWidth();
    Depassement = std::max(0, -Metriques->tightBoundingRect(QStringLiteral(u"\u00C9\u00C8\u00CA\u00C0\u00D4")).top() - Ascent);
    VersionMetriques = Police.Version();
  }

  int32_t ModeFondEffectif() {
    // A new brush sets the mode again: opaque for a solid brush.
    if (VersionPinceauMode != Pinceau.Version()) {
      ModeFond = Pinceau.Style() == bsSolid ? OPAQUE : TRANSPARENT;
      VersionPinceauMode = Pinceau.Version();
    }
    return ModeFond;
  }

  // The painter's state is about to change: an open SaveDC gets it saved.
  void Materialiser(QPainter* p) {
    if (Sauvegardes.empty() || Sauvegardes.back()) return;
    p->save();
    Sauvegardes.back() = true;
  }

  void AppliquerCrayon(QPainter* p) {
    if (Stylo == TStylo::Crayon && VersionCrayon == Crayon.Version()) return;
    const std::tuple<TColor, int32_t, TPenStyle> cle{Crayon.Color(), Crayon.Width(), Crayon.Style()};
    if (cle != CleStylo) {
      StyloQ = StyloQt(Crayon);
      CleStylo = cle;
    }
    Materialiser(p);
    p->setPen(StyloQ);
    Stylo = TStylo::Crayon;
    VersionCrayon = Crayon.Version();
  }

  void AppliquerPinceau(QPainter* p) {
    if (VersionPinceau == Pinceau.Version()) return;
    const std::tuple<TColor, TBrushStyle> cle{Pinceau.Color(), Pinceau.Style()};
    if (!PinceauQValide || cle != ClePinceau) {
      PinceauQ = PinceauQt(Pinceau);
      ClePinceau = cle;
      PinceauQValide = true;
    }
    Materialiser(p);
    p->setBrush(PinceauQ);
    VersionPinceau = Pinceau.Version();
  }

  void AppliquerTexte(QPainter* p) {
    Mesures();
    if (VersionPolicePeintre != Police.Version()) {
      Materialiser(p);
      p->setFont(PoliceQ);
      VersionPolicePeintre = Police.Version();
    }
    // A solid pen of the font's colour in place writes the text as well:
    // glyphs take the pen's colour alone, and the painter draws underlines
    // with a pen of their own.  Kept, it spares a change of pen between
    // every text and rule, which a PDF page writes each time.
    if (Stylo == TStylo::Crayon && VersionCrayon == Crayon.Version() && Crayon.Style() == psSolid &&
        ColorToRGB(Crayon.Color()) == ColorToRGB(Police.Color()))
      return;
    if (Stylo != TStylo::Texte || CouleurTexte != Police.Color()) {
      Materialiser(p);
      p->setPen(CouleurQtCanvas(Police.Color()));
      Stylo = TStylo::Texte;
      CouleurTexte = Police.Color();
    }
  }

  void ResoudrePosition() {
    if (!TexteEnAttente) return;
    Mesures();
    Position = {DebutTexteEnAttente.X + Metriques->horizontalAdvance(*TexteEnAttente), DebutTexteEnAttente.Y};
    TexteEnAttente.reset();
  }

  // Width of a line; with expanded tabs, a tab goes to the next stop of
  // eight average characters.
  int LargeurLigne(const QString& ALigne, bool ATabulations) {
    if (!ATabulations || !ALigne.contains(QChar(u'\t'))) return AvanceLigne(ALigne);
    const int pas = std::max(1, 8 * LargeurMoyenne);
    const qsizetype dernier = ALigne.lastIndexOf(QChar(u'\t'));
    return AvantDernierArret(ALigne, pas) + Metriques->horizontalAdvance(ALigne.mid(dernier + 1));
  }

  // Where the text after the last tab starts.
  int AvantDernierArret(const QString& ALigne, int APas) {
    int x = 0;
    const QStringList morceaux = ALigne.split(QChar(u'\t'));
    for (qsizetype i = 0; i + 1 < morceaux.size(); ++i) {
      x += Metriques->horizontalAdvance(morceaux[i]);
      x = (x / APas + 1) * APas;
    }
    return x;
  }
};

// ---------------------------------------------------------------------------

void TAccesCanvas::Lier(TCanvas& ACanvas, QPainter* APeintre) {
  TCanvas::TEtat& e = *ACanvas.F;
  e.PeintrePropre.reset();
  e.Peintre = APeintre;
  e.Sauvegardes.clear();
  e.Oublier();
}

QPainter* TAccesCanvas::PeintreCanvas(TCanvas& ACanvas) {
  if (!ACanvas.F->Peintre) ACanvas.OuvrirPeripherique();
  return ACanvas.F->Peintre;
}

QPainter* TAccesCanvas::Peintre(TCanvas& ACanvas) {
  QPainter* p = PeintreCanvas(ACanvas);
  // Whoever takes the painter may change anything in it.
  if (p) ACanvas.F->Materialiser(p);
  return p;
}

QPainter* TAccesCanvas::PeintreTrace(TCanvas& ACanvas) {
  QPainter* p = PeintreCanvas(ACanvas);
  TCanvas::TEtat& e = *ACanvas.F;
  e.Stylo = TCanvas::TEtat::TStylo::Aucun;
  e.VersionPinceau = ~0u;
  return p;
}

void TAccesCanvas::OuvrirSur(TCanvas& ACanvas, QImage& AImage) {
  TCanvas::TEtat& e = *ACanvas.F;
  if (e.Peintre || AImage.isNull()) return;
  e.PeintrePropre = std::make_unique<QPainter>(&AImage);
  e.Peintre = e.PeintrePropre.get();
  e.Peintre->setRenderHint(QPainter::Antialiasing, false);
  e.Peintre->setRenderHint(QPainter::TextAntialiasing, true);
  e.Sauvegardes.clear();
  e.Oublier();
}

void TAccesCanvas::Fermer(TCanvas& ACanvas) {
  TCanvas::TEtat& e = *ACanvas.F;
  if (!e.PeintrePropre) return;
  e.PeintrePropre->end();
  e.PeintrePropre.reset();
  e.Peintre = nullptr;
  e.Sauvegardes.clear();
  e.Oublier();
}

// ---------------------------------------------------------------------------

TCanvas::TCanvas() : F(std::make_unique<TEtat>()) {}

TCanvas::~TCanvas() = default;

TFont* TCanvas::Font() const { return &F->Police; }
TPen* TCanvas::Pen() const { return &F->Crayon; }
TBrush* TCanvas::Brush() const { return &F->Pinceau; }

uintptr_t TCanvas::Handle() const { return F->Peintre ? reinterpret_cast<uintptr_t>(this) : 0; }

bool TCanvas::OuvrirPeripherique() { return false; }

TPoint TCanvas::PenPos() const {
  F->ResoudrePosition();
  return F->Position;
}

void TCanvas::SetPenPos(TPoint A) {
  F->TexteEnAttente.reset();
  F->Position = A;
}

void TCanvas::MoveTo(int32_t X, int32_t Y) { SetPenPos({X, Y}); }

void TCanvas::LineTo(int32_t X, int32_t Y) {
  F->ResoudrePosition();
  const TPoint de = F->Position;
  F->Position = {X, Y};
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || F->Crayon.Style() == psClear) return;
  F->AppliquerCrayon(p);
  // A one-pixel pen with flat ends leaves the end point out.
  p->drawLine(de.X, de.Y, X, Y);
}

void TCanvas::Rectangle(int32_t L, int32_t T, int32_t R, int32_t B) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return;
  if (L > R) std::swap(L, R);
  if (T > B) std::swap(T, B);
  const TPen& c = F->Crayon;
  const bool remplir = F->Pinceau.Style() != bsClear;
  if (c.Style() == psClear) {
    if (remplir && R - L > 1 && B - T > 1) p->fillRect(QRect(L, T, R - L - 1, B - T - 1), PinceauQt(F->Pinceau));
    return;
  }
  if (R <= L || B <= T) return;
  const int w = std::max(1, c.Width());
  const int l = R - L;
  const int h = B - T;
  if (remplir && l > 2 * w && h > 2 * w) p->fillRect(QRect(L + w, T + w, l - 2 * w, h - 2 * w), PinceauQt(F->Pinceau));
  if (CrayonPlein(c)) {
    // The pen inside the rectangle, drawn as four bands.
    const QColor cc = CouleurQtCanvas(c.Color());
    if (2 * w >= l || 2 * w >= h) {
      p->fillRect(QRect(L, T, l, h), cc);
      return;
    }
    p->fillRect(QRect(L, T, l, w), cc);
    p->fillRect(QRect(L, B - w, l, w), cc);
    p->fillRect(QRect(L, T + w, w, h - 2 * w), cc);
    p->fillRect(QRect(R - w, T + w, w, h - 2 * w), cc);
    return;
  }
  F->AppliquerCrayon(p);
  p->save();
  p->setBrush(Qt::NoBrush);
  p->drawRect(QRect(L, T, l - 1, h - 1));
  p->restore();
  F->Oublier();
}

void TCanvas::Ellipse(int32_t L, int32_t T, int32_t R, int32_t B) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return;
  if (L > R) std::swap(L, R);
  if (T > B) std::swap(T, B);
  if (R - L < 1 || B - T < 1) return;
  F->AppliquerCrayon(p);
  F->AppliquerPinceau(p);
  const int w = F->Crayon.Width();
  if (F->Crayon.Style() == psClear || w <= 1) {
    p->drawEllipse(QRect(L, T, R - L - 1, B - T - 1));
  } else {
    // A wide pen stays inside the bounds.
    p->drawEllipse(QRectF(L + w / 2.0, T + w / 2.0, R - L - w, B - T - w));
  }
}

void TCanvas::RoundRect(const TRect& ARect, int32_t AX, int32_t AY) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || ARect.Width() < 1 || ARect.Height() < 1) return;
  F->AppliquerCrayon(p);
  F->AppliquerPinceau(p);
  const int w = F->Crayon.Width();
  const QRectF r = F->Crayon.Style() == psClear || w <= 1
                       ? QRectF(ARect.Left, ARect.Top, ARect.Width() - 1, ARect.Height() - 1)
                       : QRectF(ARect.Left + w / 2.0, ARect.Top + w / 2.0, ARect.Width() - w, ARect.Height() - w);
  p->drawRoundedRect(r, AX / 2.0, AY / 2.0);
}

namespace {

// The angle, in degrees counter-clockwise from three o'clock, of the point of
// the ellipse inscribed in R that lies on the ray from its centre through P;
// measured as Qt measures arcs (on the circle the ellipse is stretched from).
double AngleArc(const QRectF& R, TPoint P) {
  const double dx = P.X - R.center().x();
  const double dy = R.center().y() - P.Y;
  const double a = R.width() / 2.0, b = R.height() / 2.0;
  if ((dx == 0 && dy == 0) || a <= 0 || b <= 0) return 0;
  return std::atan2(dy / b, dx / a) * 180.0 / std::numbers::pi;
}

// The arc from the ray through AP1 to the ray through AP2, counter-clockwise,
// in Qt's terms (sixteenths of a degree); the whole ellipse when the rays
// are one.
struct TArcQt {
  QRectF R;
  int Debut = 0;
  int Balayage = 0;
};
TArcQt ArcQt(const TRect& ARect, TPoint AP1, TPoint AP2) {
  TArcQt r;
  r.R = QRectF(ARect.Left, ARect.Top, ARect.Width() - 1, ARect.Height() - 1);
  const double debut = AngleArc(r.R, AP1);
  double balayage = AngleArc(r.R, AP2) - debut;
  if (balayage <= 0) balayage += 360;
  r.Debut = int(std::lround(debut * 16));
  r.Balayage = int(std::lround(balayage * 16));
  return r;
}

} // namespace

void TCanvas::Arc(const TRect& ARect, TPoint AP1, TPoint AP2) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || ARect.Width() < 1 || ARect.Height() < 1 || F->Crayon.Style() == psClear) return;
  F->AppliquerCrayon(p);
  const TArcQt a = ArcQt(ARect, AP1, AP2);
  p->drawArc(a.R, a.Debut, a.Balayage);
}

void TCanvas::Pie(const TRect& ARect, TPoint AP1, TPoint AP2) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || ARect.Width() < 1 || ARect.Height() < 1) return;
  F->AppliquerCrayon(p);
  F->AppliquerPinceau(p);
  const TArcQt a = ArcQt(ARect, AP1, AP2);
  p->drawPie(a.R, a.Debut, a.Balayage);
}

void TCanvas::Polygon(std::span<const TPoint> APoints) {
  if (APoints.size() < 2) return;
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return;
  F->AppliquerCrayon(p);
  F->AppliquerPinceau(p);
  QPolygon q(qsizetype(APoints.size()));
  for (size_t i = 0; i < APoints.size(); ++i) q.setPoint(qsizetype(i), APoints[i].X, APoints[i].Y);
  p->drawPolygon(q, Qt::OddEvenFill);
}

void TCanvas::Polyline(std::span<const TPoint> APoints) {
  if (APoints.empty()) return;
  F->TexteEnAttente.reset();
  F->Position = APoints.back();
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || APoints.size() < 2 || F->Crayon.Style() == psClear) return;
  F->AppliquerCrayon(p);
  QPolygon q(qsizetype(APoints.size()));
  for (size_t i = 0; i < APoints.size(); ++i) q.setPoint(qsizetype(i), APoints[i].X, APoints[i].Y);
  p->drawPolyline(q);
}

void TCanvas::FillRect(const TRect& ARect) {
  if (ARect.IsEmpty() || F->Pinceau.Style() == bsClear) return;
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return;
  if (F->Pinceau.Style() == bsSolid)
    p->fillRect(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), CouleurQtCanvas(F->Pinceau.Color()));
  else
    p->fillRect(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), PinceauQt(F->Pinceau));
}

void TCanvas::FrameRect(const TRect& ARect) {
  if (ARect.IsEmpty() || F->Pinceau.Style() == bsClear) return;
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return;
  const QBrush b = PinceauQt(F->Pinceau);
  const int l = ARect.Width();
  const int h = ARect.Height();
  p->fillRect(QRect(ARect.Left, ARect.Top, l, 1), b);
  if (h > 1) p->fillRect(QRect(ARect.Left, ARect.Bottom - 1, l, 1), b);
  if (h > 2) {
    p->fillRect(QRect(ARect.Left, ARect.Top + 1, 1, h - 2), b);
    if (l > 1) p->fillRect(QRect(ARect.Right - 1, ARect.Top + 1, 1, h - 2), b);
  }
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor ACouleur) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (p) p->fillRect(QRect(X, Y, 1, 1), CouleurQtCanvas(ACouleur));
}

void TCanvas::TextOut(int32_t X, int32_t Y, const String& ATexte) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  const QString s = ChaineQt(ATexte);
  F->TexteEnAttente = s;
  F->DebutTexteEnAttente = {X, Y};
  if (!p || s.isEmpty()) return;
  F->AppliquerTexte(p);
  const int32_t orientation = F->Police.Orientation();
  if (orientation != 0) {
    p->save();
    p->translate(X, Y);
    p->rotate(-orientation / 10.0);
    // Turned text is smoothed whatever the device's setting.
    p->setRenderHint(QPainter::Antialiasing, true);
    X = 0;
    Y = 0;
  }
  if (F->ModeFondEffectif() == OPAQUE)
    p->fillRect(QRect(X, Y, F->Metriques->horizontalAdvance(s), F->Hauteur), CouleurQtCanvas(F->Pinceau.Color()));
  p->drawText(X, Y + F->Ascent, s);
  if (orientation != 0) {
    p->restore();
    F->Oublier();
  }
}

void TCanvas::TextRect(const TRect& ARect, int32_t X, int32_t Y, const String& ATexte) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return;
  if (F->Pinceau.Style() != bsClear && !ARect.IsEmpty())
    p->fillRect(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), CouleurQtCanvas(F->Pinceau.Color()));
  if (ATexte.empty() || ARect.IsEmpty()) return;
  F->AppliquerTexte(p);
  p->save();
  F->Mesures();
  const int haut = Y >= ARect.Top ? std::min(ARect.Top, Y - F->Depassement) : ARect.Top;
  p->setClipRect(QRect(ARect.Left, haut, ARect.Width(), ARect.Bottom - haut), Qt::IntersectClip);
  p->drawText(X, Y + F->Ascent, ChaineQt(ATexte));
  p->restore();
  F->Oublier();
}

void TCanvas::TextRect(TRect& ARect, const String& ATexte, uint32_t AFormat) { DrawText(ATexte, ARect, AFormat); }

TSize TCanvas::TextExtent(StringView ATexte) const {
  F->Mesures();
  return {F->Avance(ATexte), F->Hauteur};
}

TTextMetric TCanvas::GetTextMetrics() const {
  F->Mesures();
  const QFontMetrics& m = *F->Metriques;
  TTextMetric t;
  t.Height = F->Hauteur;
  t.Ascent = m.ascent();
  t.Descent = m.descent();
  // The em is the font's pixel size; what the cell holds above it is room
  // for accents.
  t.InternalLeading = std::max(0, F->Hauteur - F->PoliceQ.pixelSize());
  t.ExternalLeading = std::max(0, F->Interligne);
  t.AveCharWidth = F->LargeurMoyenne;
  t.MaxCharWidth = m.maxWidth();
  return t;
}

TSize TCanvas::TextExtentEx(StringView ATexte, int32_t AMaxLargeur, int32_t& ANombre,
                            std::vector<int32_t>* AExtents) const {
  F->Mesures();
  const QFontMetrics& m = *F->Metriques;
  if (AExtents) AExtents->assign(ATexte.size(), 0);
  ANombre = 0;
  // Advances add up: kerning is off and advances are whole pixels.
  int32_t x = 0;
  for (size_t i = 0; i < ATexte.size();) {
    const bool paire = i + 1 < ATexte.size() && QChar::isHighSurrogate(ATexte[i]) && QChar::isLowSurrogate(ATexte[i + 1]);
    const size_t n = paire ? 2 : 1;
    x += m.horizontalAdvance(ChaineQt(ATexte.substr(i, n)));
    if (x <= AMaxLargeur && size_t(ANombre) == i) ANombre = int32_t(i + n);
    if (AExtents)
      for (size_t k = i; k < i + n; ++k) (*AExtents)[k] = x;
    i += n;
  }
  return {x, F->Hauteur};
}

std::vector<TPointChemin> TCanvas::CheminTexte(int32_t X, int32_t Y, StringView ATexte) const {
  F->Mesures();
  QPainterPath chemin;
  chemin.addText(QPointF(X, Y + F->Ascent), F->PoliceQ, ChaineQt(ATexte));
  std::vector<TPointChemin> points;
  for (const QPolygonF& figure : chemin.toSubpathPolygons()) {
    bool debut = true;
    for (const QPointF& q : figure) {
      points.push_back({{int32_t(std::lround(q.x())), int32_t(std::lround(q.y()))}, debut});
      debut = false;
    }
  }
  return points;
}

int32_t TCanvas::GetBkMode() const { return F->ModeFondEffectif(); }

int32_t TCanvas::SetBkMode(int32_t AMode) {
  const int32_t avant = F->ModeFondEffectif();
  if (AMode == TRANSPARENT || AMode == OPAQUE) F->ModeFond = AMode;
  return avant;
}

void TCanvas::IntersectClipRect(const TRect& ARect) {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return;
  F->Materialiser(p);
  p->setClipRect(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), Qt::IntersectClip);
}

TRect TCanvas::ClipRect() const {
  QPainter* p = TAccesCanvas::PeintreCanvas(const_cast<TCanvas&>(*this));
  if (!p || !p->device()) return {};
  QRect r(0, 0, p->device()->width(), p->device()->height());
  if (p->hasClipping()) r &= p->clipBoundingRect().toAlignedRect();
  return r.isEmpty() ? TRect{} : Bounds(r.x(), r.y(), r.width(), r.height());
}

int32_t TCanvas::SaveDC() {
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return 0;
  F->Sauvegardes.push_back(false);
  return int32_t(F->Sauvegardes.size());
}

void TCanvas::RestoreDC(int32_t AEtat) {
  QPainter* p = F->Peintre;
  if (!p || AEtat <= 0) return;
  bool restaure = false;
  while (int32_t(F->Sauvegardes.size()) >= AEtat) {
    if (F->Sauvegardes.back()) {
      p->restore();
      restaure = true;
    }
    F->Sauvegardes.pop_back();
  }
  if (restaure) F->Oublier();
}

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& ABitmap) {
  const QImage& image = TAccesCanvas::Image(ABitmap);
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || image.isNull()) return;
  if (ABitmap.Transparent() && ABitmap.PixelFormat() != pf32bit) {
    // The colour of the bottom-left pixel is transparent.
    QImage masque = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb fond = masque.pixel(0, masque.height() - 1);
    for (int y = 0; y < masque.height(); ++y) {
      QRgb* ligne = reinterpret_cast<QRgb*>(masque.scanLine(y));
      for (int x = 0; x < masque.width(); ++x)
        if ((ligne[x] | 0xFF000000u) == (fond | 0xFF000000u)) ligne[x] = 0;
    }
    p->drawImage(X, Y, masque);
    return;
  }
  p->drawImage(X, Y, image);
}

void TCanvas::StretchDraw(const TRect& ARect, const TBitmap& ABitmap) {
  if (ARect.IsEmpty()) return;
  const QImage& image = TAccesCanvas::Image(ABitmap);
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || image.isNull()) return;
  p->drawImage(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), image);
}

void TCanvas::AlphaBlend(int32_t X, int32_t Y, const TBitmap& ABitmap, uint8_t AOpacite) {
  const QImage& image = TAccesCanvas::Image(ABitmap);
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p || image.isNull()) return;
  p->save();
  p->setOpacity(AOpacite / 255.0);
  p->drawImage(X, Y, image.convertToFormat(QImage::Format_RGB32));
  p->restore();
  F->Oublier();
}

// ---------------------------------------------------------------------------
// DrawText

namespace {

// Removes the prefix marks of a line: "&&" shows "&", "&x" underlines x
// (the first one), a last lone "&" disappears.
TLigneTexte PrefixesRetires(const QString& ALigne, bool ASouligner) {
  TLigneTexte l;
  l.Texte.reserve(ALigne.size());
  for (qsizetype i = 0; i < ALigne.size(); ++i) {
    if (ALigne[i] != QChar(u'&')) {
      l.Texte += ALigne[i];
      continue;
    }
    if (i + 1 >= ALigne.size()) break;
    ++i;
    if (ALigne[i] != QChar(u'&') && ASouligner && l.Souligne < 0) l.Souligne = l.Texte.size();
    l.Texte += ALigne[i];
  }
  return l;
}

} // namespace

int32_t TCanvas::DrawText(StringView ATexte, TRect& ARect, uint32_t AFormat) {
  if (!Handle()) return 0;
  TEtat& e = *F;
  e.Mesures();
  const QFontMetrics& m = *e.Metriques;
  uint32_t f = AFormat;
  if (f & DT_SINGLELINE) f &= ~DT_WORDBREAK;
  const bool calcul = f & DT_CALCRECT;
  const bool tabulations = f & DT_EXPANDTABS;
  const int hl = e.Hauteur + ((f & DT_EXTERNALLEADING) ? e.Interligne : 0);
  const int largeur = ARect.Width();
  const bool ellipse = f & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);

  if (ATexte.empty()) {
    if (calcul) {
      ARect.Right = ARect.Left;
      ARect.Bottom = ARect.Top + ((f & DT_SINGLELINE) ? hl : 0);
    }
    return (f & DT_SINGLELINE) ? hl : 0;
  }

  auto mesurer = [&](const QString& s) { return e.LargeurLigne(s, tabulations); };
  const QString points = QStringLiteral("...");
  // The longest start of ATexte that fits with an ellipsis after it.
  auto ellipser = [&](TLigneTexte& l, bool AForcer) {
    if (!AForcer && l.Largeur <= largeur) return;
    // Widths grow with the length: the longest start that fits is found by
    // halving, so that a long line costs a few measures.
    qsizetype bas = 0;
    qsizetype haut = l.Texte.size();
    while (bas < haut) {
      const qsizetype milieu = (bas + haut + 1) / 2;
      if (mesurer(l.Texte.left(milieu) + points) <= largeur) bas = milieu;
      else haut = milieu - 1;
    }
    const QString s = l.Texte.left(bas);
    QString fin = points;
    while (!fin.isEmpty() && s.isEmpty() && mesurer(fin) > largeur) fin.chop(1);
    if (l.Souligne >= s.size()) l.Souligne = -1;
    l.Texte = s + fin;
    l.Largeur = mesurer(l.Texte);
  };

  const bool prefixes = !(f & DT_NOPREFIX);
  const bool souligner = prefixes && !(f & DT_HIDEPREFIX);
  QString tout = ChaineQt(ATexte);
  std::vector<QString> paragraphes;
  if (f & DT_SINGLELINE) {
    tout.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    tout.replace(QChar(u'\r'), QChar(u' '));
    tout.replace(QChar(u'\n'), QChar(u' '));
    paragraphes.push_back(tout);
  } else {
    tout.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tout.replace(QChar(u'\r'), QChar(u'\n'));
    for (const QString& p : tout.split(QChar(u'\n'))) paragraphes.push_back(p);
  }

  std::vector<TLigneTexte> lignes;
  for (const QString& brut : paragraphes) {
    TLigneTexte para = prefixes ? PrefixesRetires(brut, souligner) : TLigneTexte{brut, -1, 0};
    if (!(f & DT_WORDBREAK)) {
      para.Largeur = mesurer(para.Texte);
      lignes.push_back(std::move(para));
      continue;
    }
    // Greedy breaking at blanks; a blank that ends a line is dropped.
    const QString& t = para.Texte;
    qsizetype debut = 0;
    do {
      qsizetype fin = debut;
      qsizetype coupure = -1;
      qsizetype i = debut;
      while (i < t.size()) {
        qsizetype j = i;
        while (j < t.size() && t[j] != QChar(u' ') && t[j] != QChar(u'\t')) ++j;
        if (mesurer(t.mid(debut, j - debut)) > largeur && coupure >= 0) break;
        fin = j;
        coupure = j;
        if (j >= t.size()) break;
        i = j + 1;
        if (mesurer(t.mid(debut, i - debut)) > largeur) break;
      }
      if (coupure < 0) fin = t.size();
      TLigneTexte l;
      l.Texte = t.mid(debut, fin - debut);
      if (para.Souligne >= debut && para.Souligne < fin) l.Souligne = para.Souligne - debut;
      l.Largeur = mesurer(l.Texte);
      if (l.Largeur > largeur && !(f & DT_WORD_ELLIPSIS) && !ellipse && (f & DT_EDITCONTROL)) {
        // An edit control breaks a word too long for the line.
        qsizetype n = 1;
        qsizetype haut = l.Texte.size();
        while (n < haut) {
          const qsizetype milieu = (n + haut + 1) / 2;
          if (mesurer(l.Texte.left(milieu)) <= largeur) n = milieu;
          else haut = milieu - 1;
        }
        fin = debut + n;
        l.Texte = t.mid(debut, n);
        if (l.Souligne >= n) l.Souligne = -1;
        l.Largeur = mesurer(l.Texte);
      }
      lignes.push_back(std::move(l));
      debut = fin;
      while (debut < t.size() && t[debut] == QChar(u' ')) ++debut;
    } while (debut < t.size());
  }

  if (ellipse)
    for (TLigneTexte& l : lignes) ellipser(l, false);
  // Clipped at the bottom: the last whole line ends with an ellipsis when
  // text is left out below it.
  if (!calcul && !(f & DT_NOCLIP) && !(f & DT_SINGLELINE)) {
    const size_t visibles = size_t(std::max(1, ARect.Height() / std::max(1, hl)));
    if (lignes.size() > visibles) {
      lignes.resize(visibles);
      if (f & DT_END_ELLIPSIS) ellipser(lignes.back(), true);
    }
  }

  int largeurMax = 0;
  for (const TLigneTexte& l : lignes) largeurMax = std::max(largeurMax, l.Largeur);
  const int hauteur = int(lignes.size()) * hl;
  if (calcul) {
    ARect.Right = ARect.Left + largeurMax;
    ARect.Bottom = ARect.Top + hauteur;
    return hauteur;
  }

  int y = ARect.Top;
  if (f & DT_SINGLELINE) {
    if (f & DT_VCENTER) y = ARect.Top + (ARect.Height() - hl) / 2;
    else if (f & DT_BOTTOM) y = ARect.Bottom - hl;
  }
  QPainter* p = TAccesCanvas::PeintreCanvas(*this);
  if (!p) return 0;
  p->save();
  if (!(f & DT_NOCLIP)) {
    // The accents of a first line's capitals stay whole above the box
    // (not a line pushed up out of it).
    const int haut = y >= ARect.Top ? std::min(ARect.Top, y - e.Depassement) : ARect.Top;
    p->setClipRect(QRect(ARect.Left, haut, ARect.Width(), ARect.Bottom - haut), Qt::IntersectClip);
  }
  const bool opaque = e.ModeFondEffectif() == OPAQUE;
  const QColor fond = CouleurQtCanvas(e.Pinceau.Color());
  e.Oublier();
  e.AppliquerTexte(p);
  const int pas = std::max(1, 8 * e.LargeurMoyenne);
  const int y0 = y;
  for (const TLigneTexte& l : lignes) {
    int x = ARect.Left;
    if (f & DT_CENTER) x = ARect.Left + (largeur - l.Largeur) / 2;
    else if (f & DT_RIGHT) x = ARect.Right - l.Largeur;
    if (opaque) p->fillRect(QRect(x, y, l.Largeur, hl), fond);
    if (!(f & DT_PREFIXONLY)) {
      if (tabulations && l.Texte.contains(QChar(u'\t'))) {
        int xt = 0;
        const QStringList morceaux = l.Texte.split(QChar(u'\t'));
        for (qsizetype i = 0; i < morceaux.size(); ++i) {
          p->drawText(x + xt, y + e.Ascent, morceaux[i]);
          xt += m.horizontalAdvance(morceaux[i]);
          xt = (xt / pas + 1) * pas;
        }
      } else {
        p->drawText(x, y + e.Ascent, l.Texte);
      }
    }
    if (l.Souligne >= 0 && l.Souligne < l.Texte.size()) {
      const int xs = x + mesurer(l.Texte.left(l.Souligne));
      const int ls = m.horizontalAdvance(l.Texte.mid(l.Souligne, 1));
      const int epaisseur = std::max(1, m.lineWidth());
      p->fillRect(QRect(xs, y + e.Ascent + m.underlinePos(), ls, epaisseur), CouleurQtCanvas(e.Police.Color()));
    }
    y += hl;
  }
  p->restore();
  e.Oublier();
  return (y0 - ARect.Top) + hauteur;
}

// ---------------------------------------------------------------------------

} // namespace Quorlin
