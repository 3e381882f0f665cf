/*
 * Draws a pie or ring of a series' values and, in a second control, its legend. Painting the pie
 * does the computing: DessinerTampon sizes the circle, groups small values into FAutres, walks the
 * series with a running sum and stores angles, points and label rectangles in the values
 * themselves. Mouse hits, hints, the hover pass and the legend then read those stored results, so
 * they follow the last paint. The two controls point to each other without owning, and either one
 * unlinks the other when destroyed. Slice angles are shares of FTotal, hence the checks for zero
 * before them.
 */
#include "ui/charts/QLPieGraph.h"

#include "foundation/Temps.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quorlin {

namespace {

// The colour of the selection and of the active mode button.
constexpr TColor KCouleurActive = 0xE47501;

// Numbers are written with the user's decimal separator.
String NombreFixe(double AValeur, int32_t ADecimales) {
  return AvecSeparateurDecimal(Format(u"%.*f", {ADecimales, AValeur}));
}

bool AvecFraction(double AValeur) { return std::abs(AValeur - std::trunc(AValeur)) > 0; }

// Two decimals when the number has a fraction, none otherwise (a negative
// number with a fraction keeps it too).
String NombreLegende(double AValeur) {
  // 12 stays 12 and 12.5 becomes 12.50; the cast below is reached when there is no fraction to
  // lose.
  if (AvecFraction(AValeur)) return NombreFixe(AValeur, 2);
  return Format(u"%d", {int64_t(AValeur)});
}

// Slice ends within one pixel of each other mean either a sliver or a whole circle; the points
// cannot tell which, so callers look at the value and the sweep.
bool PointsVoisins(TPoint A, TPoint B) { return std::abs(A.X - B.X) <= 1 && std::abs(A.Y - B.Y) <= 1; }

TRect Carre(TPoint ACentre, int32_t ADemiCote) {
  return Rect(ACentre.X - ADemiCote, ACentre.Y - ADemiCote, ACentre.X + ADemiCote, ACentre.Y + ADemiCote);
}

// Works on its own copy, so the stored rectangles stay as they are; a negative delta shrinks.
TRect Gonfle(TRect ARect, int32_t ADelta) {
  ARect.Inflate(ADelta, ADelta);
  return ARect;
}

bool SeChevauchent(const TRect& A, const TRect& B) {
  TRect r;
  return IntersectRect(r, A, B);
}

// Milliseconds for the double click: the manual clock while tests drive it.
int64_t InstantMs() { return THorlogeIhm::Manuelle() ? THorlogeIhm::Maintenant() : TickCountMs(); }

// What both controls copy of another: font, bounds, caption, colour, hints.
void CopierApparence(TControl& ACible, const TControl& ASource) {
  ACible.SetFont(*ASource.Font());
  ACible.SetBoundsRect(ASource.BoundsRect());
  ACible.SetCaption(ASource.Caption());
  ACible.SetColor(ASource.Color());
  ACible.SetShowHint(ASource.ShowHint());
}

// The label's rectangle around its text placed at A.
TRect RectEtiquette(TPoint A, int32_t ALargeur, int32_t AHauteur) {
  // One pixel of margin on each side keeps neighbouring labels apart when PlacerEtiquette tests
  // for overlap.
  return Rect(A.X - 1, A.Y - 1, A.X + ALargeur + 1, A.Y + AHauteur + 1);
}

} // namespace

// ===========================================================================
// TQLPieGraph

TQLPieGraph::TQLPieGraph(TComponent* AOwner) : TQLDoubleBufferedCtrl(AOwner) {
  InitialiserPoliceStandard(Font());
  SetColor(0xF8F8F8);
  FValeurs = Nouveau<TSerie>();
  // Additions and removals in the series reach ValeursModifiees, which renews the total and the
  // percentages and asks for a repaint.
  FValeurs->SerOnNotify = [this](TGraphValue* AValeur, TCollectionNotification AAction) {
    ValeursModifiees(AValeur, AAction);
  };
  // Stands for the sum of the grouped small slices. It belongs to the pie and is not in FValeurs,
  // so loops over the series miss it and callers treat it apart.
  FAutres = Nouveau<TGraphValue>();
  FAutres->ValName = Res(QLPieGraph_RS_GRAPH_OTHERS);
  FAutres->ValColor = FCouleurAutres;
}

TQLPieGraph::~TQLPieGraph() {
  // Unlinks the legend if Destroying has not already run. The call names the class, since a
  // destructor does not dispatch to a derived one.
  if (!ComponentState().Contient(csDestroying)) TQLPieGraph::Destroying();
  // The values go without telling a pie that is going too.
  FValeurs->SerOnNotify = nullptr;
  delete FValeurs;
  delete FAutres;
}

void TQLPieGraph::Destroying() {
  if (FLegend) {
    TQLPieLegend* legende = FLegend;
    // The pie's side is cleared first; Lier then finds nothing left to undo here and just drops
    // the legend's pointer.
    FLegend = nullptr;
    legende->Lier(nullptr);
  }
  TQLDoubleBufferedCtrl::Destroying();
}

void TQLPieGraph::ValeursModifiees(TGraphValue* AValeur, TCollectionNotification AAction) {
  // A value leaving the series must not stay hovered or selected.
  if (AAction != cnAdded) {
    if (AValeur == FValeurSurvolee) FValeurSurvolee = nullptr;
    if (AValeur == FValeurSelectionnee) FValeurSelectionnee = nullptr;
  }
  CalculerTotal();
  Invalidate();
}

void TQLPieGraph::CalculerTotal() {
  FTotal = 0;
  for (TGraphValue* v : *FValeurs) FTotal += v->ValDoubleNoNan();
  // With a zero total the percentages keep their last values, as there is nothing to divide by;
  // painting takes its own branch then. Otherwise 30, 50 and 120 give 200 and 15, 25 and 60
  // percent.
  if (FTotal == 0) return;
  for (TGraphValue* v : *FValeurs) v->ValPerCent = v->ValDoubleNoNan() * 100 / FTotal;
}

// ---------------------------------------------------------------------------
// Properties

void TQLPieGraph::SetLegend(TQLPieLegend* ALegende) {
  // Setting the same legend again is ignored; another one first sends away the legend in place,
  // then Lier takes the new one from whichever pie it followed. Both are repainted.
  if (ALegende == FLegend) return;
  if (FLegend) {
    TQLPieLegend* ancienne = FLegend;
    FLegend = nullptr;
    ancienne->Lier(nullptr);
    ancienne->Repaint();
  }
  FLegend = ALegende;
  if (FLegend) {
    FLegend->Lier(this);
    FLegend->Repaint();
  }
}

// A pie with neither labels nor values is a ring too, whatever FDonutMode says.
bool TQLPieGraph::DonutMode() const { return FDonutMode || (!FDrawLabels && !FDrawValues); }

void TQLPieGraph::SetDonutMode(bool A) {
  FDonutMode = A;
  // Leaving the ring turns the texts back on, since DonutMode would still answer true with both
  // off.
  if (!A) {
    FDrawLabels = true;
    FDrawLines = true;
    FDrawValues = true;
  }
  Repaint();
}

void TQLPieGraph::SetOrientation(TOrientation A) { Changer(FOrientation, A); }

void TQLPieGraph::SetDrawLabels(bool A) { Changer(FDrawLabels, A); }

void TQLPieGraph::SetDrawLines(bool A) { Changer(FDrawLines, A); }

void TQLPieGraph::SetDrawValues(bool A) { Changer(FDrawValues, A); }

void TQLPieGraph::SetContrastedText(bool A) { Changer(FContrastedText, A); }

void TQLPieGraph::SetTextStyle(TTextStyle A) { Changer(FTextStyle, A); }

void TQLPieGraph::SetValuesSpacePerCent(TPerCent A) {
  // At 100 the label anchor lies two radii from the centre, which is the edge of the circle's
  // room, as a labelled pie takes a quarter of FDiametre as its radius.
  FValuesSpacePerCent = std::min<TPerCent>(A, 100);
  Repaint();
}

void TQLPieGraph::SetRegroupAngleLessThan(double A) { Changer(FRegroupAngleLessThan, A); }

void TQLPieGraph::SetStartAtAngle(double A) {
  // Kept within 0 to 360: -90 becomes 270, and 400 is cut to 360 rather than turned into 40.
  A = std::clamp(A, -360.0, 360.0);
  if (A < 0) A += 360;
  FStartAtAngle = A;
  Repaint();
}

void TQLPieGraph::SetTitleFontSize(int32_t A) { Changer(FTitleFontSize, A); }

void TQLPieGraph::SetTitleLineCount(int32_t A) { Changer(FTitleLineCount, A); }

void TQLPieGraph::SetCouleurBordure(TColor A) { Changer(FCouleurBordure, A); }

void TQLPieGraph::SetCouleurAutres(TColor A) { Changer(FCouleurAutres, A); }

void TQLPieGraph::SetCouleurSelection(TColor A) { Changer(FCouleurSelection, A); }

void TQLPieGraph::SetCouleurFondTitre(TColor A) { Changer(FCouleurFondTitre, A); }

void TQLPieGraph::SetCouleurTexteTitre(TColor A) { Changer(FCouleurTexteTitre, A); }

bool TQLPieGraph::EnConception() const { return ComponentState().Contient(csDesigning); }

bool TQLPieGraph::AntiAliasingActif() { return FAntiAliasing; }

void TQLPieGraph::Assign(const TQLPieGraph& ASource) {
  BeginUpdate();
  CopierApparence(*this, ASource);
  FCouleurFondTitre = ASource.FCouleurFondTitre;
  FCouleurTexteTitre = ASource.FCouleurTexteTitre;
  FCouleurAutres = ASource.FCouleurAutres;
  FCouleurSelection = ASource.FCouleurSelection;
  FRegroupAngleLessThan = ASource.FRegroupAngleLessThan;
  FOrientation = ASource.FOrientation;
  // A source without a border colour draws its borders in its own background, so that colour is
  // copied as a fixed border here.
  FCouleurBordure = ASource.FCouleurBordure == clNone ? ASource.Color() : ASource.FCouleurBordure;
  FDrawLabels = ASource.FDrawLabels;
  FDrawLines = ASource.FDrawLines;
  FDrawValues = ASource.FDrawValues;
  FContrastedText = ASource.FContrastedText;
  FTextStyle = ASource.FTextStyle;
  FStartAtAngle = ASource.FStartAtAngle;
  FValuesSpacePerCent = ASource.FValuesSpacePerCent;
  FValeurs->Assign(ASource.FValeurs);
  EndUpdate();
}

// ---------------------------------------------------------------------------
// Selection and hover

void TQLPieGraph::SelectionnerValeur(TGraphValue* AValeur, bool ANotifier) {
  // Values marked earlier keep their ValSelected, so selecting alone adds to what is marked; call
  // DeselectionnerTout first for a single selection. A value not in the series, such as the
  // others, just empties FValeurSelectionnee.
  FValeurSelectionnee = nullptr;
  if (AValeur && FValeurs->IndexOf(AValeur) >= 0) {
    FValeurSelectionnee = AValeur;
    AValeur->ValSelected = true;
    // The centre stands for the click's position, as no mouse point exists.
    if (ANotifier && OnValueClick) OnValueClick(this, AValeur, FCentre.X, FCentre.Y);
  }
  Repaint();
}

void TQLPieGraph::DeselectionnerTout() {
  for (TGraphValue* v : *FValeurs) v->ValSelected = false;
  FValeurSelectionnee = nullptr;
  Repaint();
}

void TQLPieGraph::SelectionnerSuivante() {
  const int32_t n = FValeurs->Count();
  if (n == 0) return;
  // The index is read before DeselectionnerTout, which forgets the selected value. After the last
  // comes the first, and with nothing selected it starts at 0.
  int32_t i = FValeurSelectionnee ? FValeurs->IndexOf(FValeurSelectionnee) + 1 : 0;
  if (i >= n) i = 0;
  DeselectionnerTout();
  SelectionnerValeur(FValeurs->Items(i), true);
}

void TQLPieGraph::SelectionnerPrecedente() {
  const int32_t n = FValeurs->Count();
  if (n == 0) return;
  int32_t i = FValeurSelectionnee ? FValeurs->IndexOf(FValeurSelectionnee) - 1 : 0;
  if (i < 0) i = n - 1;
  DeselectionnerTout();
  SelectionnerValeur(FValeurs->Items(i), true);
}

void TQLPieGraph::SetValeurSurvolee(TGraphValue* AValeur) {
  // Both controls call this as the mouse moves: repainting only on a change keeps that cheap.
  if (AValeur == FValeurSurvolee) return;
  FValeurSurvolee = AValeur;
  Repaint();
}

// ---------------------------------------------------------------------------
// Geometry

double TQLPieGraph::AngleDebut(double ASomme) const {
  // ASomme is the sum of the values drawn before. Angles are in degrees from the right and grow
  // clockwise, as screen ordinates go down: 50 of 200 from a start of 0 ends at 90, the bottom, or
  // at -90, the top, the other way round. FTotal must not be zero.
  const double a = ASomme * 360 / FTotal;
  return FOrientation == ClockWise ? FStartAtAngle + a : -FStartAtAngle - a;
}

// AFacteur counts in radii: 1 is on the circle, 1.25 a quarter radius outside it, where a label is
// anchored with a space of 25.
TPoint TQLPieGraph::PointA(double ASomme, double AFacteur) const {
  const double d = AngleDebut(ASomme) * std::numbers::pi / 180;
  return Point(FCentre.X + int32_t(std::lround(FRayon * AFacteur * std::cos(d))),
               FCentre.Y + int32_t(std::lround(FRayon * AFacteur * std::sin(d))));
}

TGraphValue* TQLPieGraph::ValeurALAngle(double AAngle) const {
  double somme = 0;
  if (FOrientation == ClockWise) {
    // The angle is turned so that the first slice starts at 0, then the series is summed until it
    // reaches it. With 50 and 150 and a start of 90, -160 becomes 200, then 110: 50 covers 90, so
    // the second value answers.
    if (AAngle < 0) AAngle += 360;
    double b = AAngle - FStartAtAngle;
    if (b < 0) b += 360;
    for (TGraphValue* v : *FValeurs) {
      // Grouped values are skipped because their common slice is drawn last; an angle inside it
      // lies beyond the sums found here and gives nullptr.
      if (v->ValPieInfo.ValGrouped) continue;
      somme += v->ValDoubleNoNan();
      if (somme * 360 / FTotal >= b) return v;
    }
  } else {
    // The mirror case, with angles from -360 to 0 and sums compared with the sign reversed.
    if (AAngle > 0) AAngle -= 360;
    double b = AAngle + FStartAtAngle;
    if (b > 0) b -= 360;
    for (TGraphValue* v : *FValeurs) {
      if (v->ValPieInfo.ValGrouped) continue;
      somme += v->ValDoubleNoNan();
      if (-somme * 360 / FTotal <= b) return v;
    }
  }
  return nullptr;
}

TGraphValue* TQLPieGraph::ValeurAuPoint(int32_t X, int32_t Y) const {
  if (FTotal == 0) return nullptr;
  const int32_t dx = X - FCentre.X;
  const int32_t dy = Y - FCentre.Y;
  // Inside the circle, the ring's hole included, the angle decides; outside, the labels'
  // rectangles do. Squares are taken in 64 bits, as far coordinates would overflow 32.
  if (int64_t(dx) * dx + int64_t(dy) * dy <= int64_t(FRayon) * FRayon) {
    // No angle at the centre itself.
    if (dx == 0 && dy == 0) return nullptr;
    return ValeurALAngle(std::atan2(double(dy), double(dx)) * 180 / std::numbers::pi);
  }
  for (TGraphValue* v : *FValeurs)
    if (v->ValRect.Contains(Point(X, Y))) return v;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Texts

String TQLPieGraph::TexteEtiquette(TGraphValue* AValeur) {
  // The name alone, the name with a percentage such as 12.50 in brackets, or the percentage alone,
  // by what is drawn; with both off the name remains, for the ring's middle. A handler may replace
  // the text, which also changes the size measured from it.
  String texte;
  if (!FDrawValues)
    texte = AValeur->ValName;
  else if (FDrawLabels)
    texte = Format(u"%s - (%s%%)", {AValeur->ValName, NombreFixe(AValeur->ValPerCent, 2)});
  else
    texte = Format(u"(%s%%)", {NombreFixe(AValeur->ValPerCent, 2)});
  if (OnValueDrawTxtEvent) OnValueDrawTxtEvent(this, AValeur, texte);
  return texte;
}

String TQLPieGraph::TexteBulle(TGraphValue* AValeur) {
  // No value, no hint: both hint handlers pass the result of a hit test straight in.
  if (!AValeur) return String();
  // 30 of 200 reads 30/200 (15.0%), while a number such as 12.5 keeps one decimal.
  auto nombre = [](double x) { return NombreFixe(x, AvecFraction(x) ? 1 : 0); };
  String texte = Format(u"%s\r\n%s/%s (%s%%)", {AValeur->ValName, nombre(AValeur->ValDoubleNoNan()), nombre(FTotal),
                                                 NombreFixe(AValeur->ValPerCent, 1)});
  if (OnValueHint) {
    bool montrer = true;
    OnValueHint(this, AValeur, montrer, texte);
    if (!montrer) return String();
  }
  return texte;
}

// ---------------------------------------------------------------------------
// Drawing

// The plain platform arc runs counter-clockwise from its first point: a
// clockwise pie gives its points the other way round.
TPoint TQLPieGraph::DebutArc(const TGraphValue::TPieValueRec& AInfo) const {
  return FOrientation == ClockWise ? AInfo.ValANG2 : AInfo.ValANG1;
}

TPoint TQLPieGraph::FinArc(const TGraphValue::TPieValueRec& AInfo) const {
  return FOrientation == ClockWise ? AInfo.ValANG1 : AInfo.ValANG2;
}

void TQLPieGraph::CouleursPart(TCanvas& ACanvas, const TGraphValue* AValeur) const {
  if (AValeur->ValSelected) {
    ACanvas.Brush()->SetColor(FCouleurSelection);
    ACanvas.Pen()->SetColor(clHighlightText);
  } else {
    TColor fond = AValeur->ValColor;
    if (fond == clNone) fond = AValeur->ValSerie ? AValeur->ValSerie->SerColor : Color();
    ACanvas.Brush()->SetColor(fond);
    // The outline is a shade of the fill: lighter where the fill calls for white text, darker
    // otherwise, by 100 instead of 50 when the luminosity is above 150.
    if (GetCouleurTexteContrastee(fond) == clWhite)
      ACanvas.Pen()->SetColor(AugmenterLuminance(fond, 50));
    else
      ACanvas.Pen()->SetColor(AssombrirCouleur(fond, CouleurRGBVersHLS(fond).Luminosite <= 150 ? 50 : 100));
  }
  // After the colour: a colour makes a clear brush solid.
  ACanvas.Brush()->SetStyle(AValeur->ValBrushStyle);
}

void TQLPieGraph::DessinerPart(TCanvas& ACanvas, TGraphValue* AValeur) {
  const TGraphValue::TPieValueRec& p = AValeur->ValPieInfo;
  CouleursPart(ACanvas, AValeur);
  TRect r = FRectCamembert;
  // A selected slice stands out by half a line; in a ring it is drawn smaller instead, because the
  // ring already fills the room.
  if (AValeur->ValSelected) r = Gonfle(r, DonutMode() ? -(FHauteurLigne / 2) : FHauteurLigne / 2);
  // A slice of 0.1 percent sweeps 0.36 degrees, about 0.6 pixel at a radius of 100, and is drawn
  // as a line from the centre. The same near ends with a sweep over 350 are the whole circle.
  if (PointsVoisins(p.ValANG1, p.ValANG2)) {
    if (AValeur->ValDoubleNoNan() == FTotal || std::abs(p.ValSweepAngle) > 350) {
      Ellipse(r, 0, HachureUnie);
    } else {
      MoveTo(FCentre.X, FCentre.Y);
      LineTo(p.ValANG2.X, p.ValANG2.Y);
    }
    return;
  }
  Pie(r, DebutArc(p), FinArc(p), p.ValStartAngle, p.ValSweepAngle, 0, HachureUnie);
  // The ring's inner edge, drawn 2 pixels outside the hole so that painting the hole later does
  // not cover it.
  if (DonutMode()) Arc(Gonfle(FRectTrou, 2), DebutArc(p), FinArc(p), p.ValStartAngle, p.ValSweepAngle);
}

void TQLPieGraph::PlacerEtiquette(TCanvas&, TGraphValue* AValeur, int32_t AIndice, int32_t ALargeur,
                                  int32_t AHauteur) {
  // ValM2 comes in as the anchor beyond the slice and goes out as the text's top-left corner, and
  // ValRect is set around it. Later labels rely on that rectangle to keep clear.
  TGraphValue::TPieValueRec& p = AValeur->ValPieInfo;
  const bool gauche = p.ValM2.X < FCentre.X;
  // Near the vertical centre line, within a text height, the text is centred on its anchor and put
  // above or below; elsewhere it grows away from the pie.
  const bool dessusDessous = std::abs(p.ValM2.X - FCentre.X) <= AHauteur;
  TPoint depart = p.ValM2;
  if (dessusDessous) {
    depart.X -= ALargeur / 2;
    if (depart.Y < FCentre.Y) depart.Y -= AHauteur;
  } else if (gauche) {
    depart.X -= ALargeur;
  }
  if (AIndice < 0) {
    // The others' label has no place in the series: never moved.
    p.ValM2 = depart;
    AValeur->ValRect = RectEtiquette(depart, ALargeur, AHauteur);
    return;
  }
  // Away from the centre line, one pixel at a time, until the label covers
  // no label of a value before it and lies outside the circle.
  const int32_t dx = gauche ? -1 : 1;
  const bool haut = (gauche ? p.ValM1.Y + FHauteurLigne : p.ValM1.Y) < FCentre.Y;
  // Sideways steps go outward in both searches, so each one ends: sooner or later the label has
  // passed the circle and the earlier labels.
  auto chercher = [&](int32_t ADy) {
    TPoint a = depart;
    for (;;) {
      const TRect r = RectEtiquette(a, ALargeur, AHauteur);
      bool libre = true;
      // Labels are placed in series order; the rectangles of later values were emptied in this
      // paint and hold nothing to avoid yet.
      for (int32_t j = 0; j < AIndice && libre; ++j)
        if (SeChevauchent(r, FValeurs->Items(j)->ValRect)) libre = false;
      const int64_t ex = a.X - FCentre.X;
      const int64_t ey = a.Y - FCentre.Y;
      if (libre && ex * ex + ey * ey > int64_t(FRayon) * FRayon) return a;
      a.X += dx;
      a.Y += ADy;
    }
  };
  TPoint trouve = chercher(haut ? -1 : 1);
  if (!dessusDessous) {
    // Beside the pie, the other way may end nearer to its slice.
    const TPoint autre = chercher(haut ? 1 : -1);
    auto distance = [&](TPoint A) {
      const int64_t ex = A.X - p.ValM1.X;
      const int64_t ey = A.Y - p.ValM1.Y;
      return ex * ex + ey * ey;
    };
    if (distance(autre) <= distance(trouve)) trouve = autre;
  }
  p.ValM2 = trouve;
  AValeur->ValRect = RectEtiquette(trouve, ALargeur, AHauteur);
}

void TQLPieGraph::DessinerEtiquette(TCanvas& ACanvas, TGraphValue* AValeur, int32_t AIndice) {
  TGraphValue::TPieValueRec& p = AValeur->ValPieInfo;
  // Points left at the origin mark a value without a place in this paint, as when it is grouped.
  if (AValeur->ValDoubleNoNan() == 0 || p.ValGrouped || p.ValM1 == TPoint() || p.ValM2 == TPoint()) return;
  // Too thin to be worth a text: under 1 degree with ends that touch, the label is left out.
  if (PointsVoisins(p.ValANG1, p.ValANG2) && std::abs(p.ValSweepAngle) < 1) return;
  const String texte = TexteEtiquette(AValeur);
  const bool avecTexte = FDrawValues || FDrawLabels;
  const TPoint m1 = p.ValM1;
  ACanvas.Pen()->SetColor(FCouleurBordure == clNone ? Color() : FCouleurBordure);
  ACanvas.Pen()->SetWidth(1);
  ACanvas.Pen()->SetStyle(psSolid);

  if (FTextStyle == tsAngular) {
    const TPoint m2 = p.ValM2;
    if (avecTexte) {
      const TFont ancienne = *ACanvas.Font();
      TFont police = ancienne;
      police.SetStyle(police.Style() + TFontStyles{fsBold});
      // Font orientation counts tenths of a degree, counter-clockwise. A median of 25 in 200 gives
      // 450, or 45 degrees, negated for a clockwise pie. On the left 1800 is taken off so that the
      // text does not stand on its head.
      const double tours = p.ValMedianAngle * 3600 / FTotal + FStartAtAngle * 10;
      int32_t escapement = FOrientation == CounterClockWise ? int32_t(std::trunc(tours)) : int32_t(std::trunc(-tours));
      const bool gauche = m2.X < FCentre.X;
      if (gauche) escapement -= 1800;
      police.SetOrientation(escapement);
      ACanvas.SetFont(police);
      const TSize taille = ACanvas.TextExtent(texte);
      const int32_t th = taille.cy;
      const bool haut = m2.Y < FCentre.Y;
      TPoint position;
      if (gauche)
        position = haut ? Point(m2.X - th / 2, m2.Y) : Point(m2.X, m2.Y + th / 2);
      else
        position = haut ? Point(m2.X, m2.Y - th / 2) : Point(m2.X + th / 2, m2.Y);
      if (gauche) {
        // Aligned on its bottom-right corner: the text's top-left, turned.
        const double t = escapement * std::numbers::pi / 1800;
        // The text is placed by its top-left corner, so its turned width and height are taken off:
        // at an angle of 0 that is taille.cx to the left and th up.
        position.X -= int32_t(std::lround(taille.cx * std::cos(t) + th * std::sin(t)));
        position.Y -= int32_t(std::lround(-taille.cx * std::sin(t) + th * std::cos(t)));
      }
      ACanvas.Brush()->SetStyle(bsClear);
      if (FContrastedText)
        TextOutAvecHalo(ACanvas, position.X, position.Y, texte, clBlack, clWhite);
      else
        ACanvas.TextOut(position.X, position.Y, texte);
      ACanvas.SetFont(ancienne);
    }
    if (FDrawLines) {
      MoveTo(m1.X, m1.Y);
      LineTo(m2.X, m2.Y);
    }
    // Turned labels get no rectangle, so the mouse finds their values on the pie by the slice
    // alone.
    return;
  }

  const TSize taille = ACanvas.TextExtent(texte);
  // The side is read before PlacerEtiquette, which overwrites ValM2 with the text's corner.
  const bool gauche = p.ValM2.X < FCentre.X;
  const bool dessusDessous = std::abs(p.ValM2.X - FCentre.X) <= taille.cy;
  const bool haut = p.ValM2.Y < FCentre.Y;
  PlacerEtiquette(ACanvas, AValeur, AIndice, taille.cx, taille.cy);
  const TPoint m2 = p.ValM2;
  if (avecTexte) {
    if (AValeur->ValSelected) {
      const TColor ancienne = ACanvas.Font()->Color();
      ACanvas.Brush()->SetColor(FCouleurSelection);
      ACanvas.Brush()->SetStyle(bsSolid);
      ACanvas.Font()->SetColor(GetCouleurTexteContrastee(FCouleurSelection));
      ACanvas.TextOut(m2.X, m2.Y, texte);
      ACanvas.Font()->SetColor(ancienne);
    } else {
      ACanvas.Brush()->SetStyle(bsClear);
      if (FContrastedText)
        TextOutAvecHalo(ACanvas, m2.X, m2.Y, texte, clBlack, clWhite);
      else
        ACanvas.TextOut(m2.X, m2.Y, texte);
    }
  }
  if (FDrawLines) {
    // The line ends at the middle of the label's side facing the pie.
    const TRect& r = AValeur->ValRect;
    TPoint fin;
    if (dessusDessous)
      fin = haut ? Point(r.Left + r.Width() / 2, r.Bottom) : Point(r.Left + r.Width() / 2, r.Top);
    else
      fin = gauche ? Point(r.Right, r.Top + r.Height() / 2) : Point(r.Left, r.Top + r.Height() / 2);
    MoveTo(m1.X, m1.Y);
    LineTo(fin.X, fin.Y);
  }
}

void TQLPieGraph::DessinerTitre(TCanvas& ACanvas, int32_t AWidth) {
  const TFont ancienne = *ACanvas.Font();
  ACanvas.Font()->SetColor(FCouleurTexteTitre == clNone ? GetCouleurTexte(true) : FCouleurTexteTitre);
  ACanvas.Font()->SetStyle(ACanvas.Font()->Style() + TFontStyles{fsBold});
  ACanvas.Font()->SetSize(FTitleFontSize);
  const TSize taille = ACanvas.TextExtent(Caption());
  const int32_t tw = int32_t(taille.cx * 1.5);
  // The same height as the room DessinerTampon kept free: a text 20 high gives 30, or 60 for two
  // lines. Change both together.
  const int32_t th = int32_t(taille.cy * 1.5) * FTitleLineCount;
  const int32_t x = (AWidth - tw) / 2;
  const TColor fond = FCouleurFondTitre == clNone ? Color() : FCouleurFondTitre;
  ACanvas.Brush()->SetColor(fond);
  ACanvas.Pen()->SetColor(fond);
  ACanvas.Pen()->SetWidth(1);
  ACanvas.Pen()->SetStyle(psSolid);
  TRect r = Rect(x, 1, x + tw, th);
  ACanvas.Rectangle(r);
  ACanvas.Brush()->SetStyle(bsClear);
  // Vertical centring works for single-line text only, hence the two sets of flags; DT_NOPREFIX
  // shows an ampersand as it is.
  const uint32_t format = FTitleLineCount > 1 ? DT_CENTER | DT_WORDBREAK | DT_NOPREFIX
                                              : DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  ACanvas.DrawText(Caption(), r, format);
  ACanvas.SetFont(ancienne);
}

void TQLPieGraph::DessinerSurvol(TCanvas& ACanvas) {
  TGraphValue* survol = FValeurSurvolee;
  // DessinerTampon left this slice out, so it is drawn here over its neighbours: an eighth of the
  // radius larger, or a sixteenth smaller in a ring, which has no room to grow.
  if (survol && !survol->ValPieInfo.ValGrouped && FTotal != 0 && survol->ValDoubleNoNan() != 0) {
    const TGraphValue::TPieValueRec& p = survol->ValPieInfo;
    CouleursPart(ACanvas, survol);
    ACanvas.Pen()->SetWidth(2);
    const TRect r = DonutMode() ? Gonfle(FRectCamembert, -(FRayon / 16)) : Gonfle(FRectCamembert, FRayon / 8);
    if (PointsVoisins(p.ValANG1, p.ValANG2) &&
        (survol->ValDoubleNoNan() == FTotal || std::abs(p.ValSweepAngle) > 350))
      Ellipse(r, 0, HachureUnie);
    else
      Pie(r, DebutArc(p), FinArc(p), p.ValStartAngle, p.ValSweepAngle, 0, HachureUnie);
    ACanvas.Pen()->SetWidth(1);
  }
  if (!DonutMode()) return;

  // The middle of the ring shows the hovered value, or else the selected one when there is just
  // one.
  TGraphValue* montree = survol;
  if (!montree) {
    for (TGraphValue* v : *FValeurs) {
      if (!v->ValSelected) continue;
      if (montree) {
        // Several selected: none is shown.
        montree = nullptr;
        break;
      }
      montree = v;
    }
  }
  if (!montree || montree->ValPieInfo.ValGrouped) return;
  const TGraphValue::TPieValueRec& p = montree->ValPieInfo;
  // The hovered slice was drawn after the hole was painted, so the middle is cleared again before
  // its arc and texts.
  const TRect trou = Gonfle(FRectTrou, -(FRayon / 16));
  ACanvas.Brush()->SetColor(Color());
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Pen()->SetColor(Color());
  ACanvas.Pen()->SetWidth(1);
  Ellipse(trou, 0, HachureUnie);
  CouleursPart(ACanvas, montree);
  ACanvas.Pen()->SetWidth(2);
  if (!PointsVoisins(p.ValANG1, p.ValANG2))
    Arc(Gonfle(trou, 1), DebutArc(p), FinArc(p), p.ValStartAngle, p.ValSweepAngle);
  else if (montree->ValDoubleNoNan() == FTotal || std::abs(p.ValSweepAngle) > 350) {
    ACanvas.Brush()->SetStyle(bsClear);
    Ellipse(Gonfle(trou, 1), 0, HachureUnie);
  }
  ACanvas.Pen()->SetWidth(1);

  String valeur = NombreFixe(montree->ValDoubleNoNan(), 1);
  String description = TexteEtiquette(montree);
  // The handler may change both texts, or return false to have none drawn.
  if (OnValueDonut && !OnValueDonut(this, montree, valeur, description)) return;

  const TFont ancienne = *ACanvas.Font();
  TColor fond = montree->ValColor;
  if (fond == clNone) fond = montree->ValSerie ? montree->ValSerie->SerColor : Color();
  const TColor halo = GetCouleurTexteContrastee(fond) == clWhite ? clWhite : AssombrirCouleur(fond, 80);
  ACanvas.Font()->SetSize(24);
  ACanvas.Font()->SetStyle(TFontStyles{fsBold});
  const TSize tailleValeur = ACanvas.TextExtent(valeur);
  TFont policeDescription = ancienne;
  policeDescription.SetSize(12);
  policeDescription.SetStyle(TFontStyles());
  // Black on the usual light background; readable on a dark one.
  policeDescription.SetColor(GetCouleurTexteContrastee(Color()));
  ACanvas.SetFont(policeDescription);
  TRect rectDescription = Rect(FRectTrou.Left, 0, FRectTrou.Right, 0);
  if (!description.empty())
    ACanvas.DrawText(description, rectDescription, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  // DT_CALCRECT may narrow the rectangle to the text; the hole's full width is put back for the
  // centring.
  rectDescription.Left = FRectTrou.Left;
  rectDescription.Right = FRectTrou.Right;
  // Number and description are centred as one block: in a hole 100 high, 30 and 20 leave 50, so
  // the number starts 25 down.
  const int32_t hauteur = tailleValeur.cy + rectDescription.Height();
  const int32_t haut = FRectTrou.Top + (FRectTrou.Height() - hauteur) / 2;
  ACanvas.Brush()->SetStyle(bsClear);
  if (!description.empty()) {
    rectDescription.Offset(0, haut + tailleValeur.cy - rectDescription.Top);
    ACanvas.DrawText(description, rectDescription, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  }
  TFont policeValeur = ancienne;
  policeValeur.SetSize(24);
  policeValeur.SetStyle(TFontStyles{fsBold});
  ACanvas.SetFont(policeValeur);
  TextOutAvecHalo(ACanvas, FCentre.X - tailleValeur.cx / 2, haut, valeur, fond, halo);
  ACanvas.SetFont(ancienne);
}

void TQLPieGraph::DessinerBoutons(TCanvas& ACanvas, int32_t AWidth) {
  const int32_t taille = ValeurAuDPICanvas(16);
  const int32_t marge = ValeurAuDPICanvas(4);
  // These rectangles are what MouseMove, MouseDown and HintShow test. DessinerTampon empties them
  // first, so a paint without buttons leaves none to click.
  FRectBoutonBeignet = Bounds(AWidth - marge - taille, marge, taille, taille);
  FRectBoutonCamembert = Bounds(FRectBoutonBeignet.Left - marge - taille, marge, taille, taille);
  const bool beignet = DonutMode();
  auto bouton = [&](const TRect& R, bool AActif, bool AAnneau) {
    const TColor couleur = AActif ? KCouleurActive : clSilver;
    ACanvas.Pen()->SetColor(couleur);
    ACanvas.Pen()->SetWidth(1);
    ACanvas.Pen()->SetStyle(psSolid);
    ACanvas.Brush()->SetStyle(bsClear);
    Ellipse(R, 0, HachureUnie);
    ACanvas.Brush()->SetColor(couleur);
    const TPoint c = Point(R.Left + R.Width() / 2, R.Top + R.Height() / 2);
    auto point = [&](double ADegres) {
      const double d = ADegres * std::numbers::pi / 180;
      return Point(c.X + int32_t(std::lround(R.Width() / 2.0 * std::cos(d))),
                   c.Y + int32_t(std::lround(R.Height() / 2.0 * std::sin(d))));
    };
    // From 135, sweeping 70 to 205: a wedge on the left. The end point comes first, as DebutArc
    // does for a clockwise pie.
    Pie(R, point(205), point(135), 135, 70, 0, HachureUnie);
    if (AAnneau) {
      ACanvas.Brush()->SetColor(Color());
      ACanvas.Pen()->SetStyle(psClear);
      Ellipse(Gonfle(R, -marge), 0, HachureUnie);
      ACanvas.Pen()->SetStyle(psSolid);
    }
    if (AActif) DessinerContour(Gonfle(R, 2), KCouleurActive);
  };
  bouton(FRectBoutonBeignet, beignet, true);
  bouton(FRectBoutonCamembert, !beignet, false);
}

void TQLPieGraph::DessinerTampon(int32_t AWidth, int32_t AHeight) {
  TCanvas& canvas = *GetCanvas();
  // Buttons and hover belong to the screen: a metafile or an outside canvas gets neither.
  const bool ecran = !EstMetafile() && !CanvasExterne;
  FAntiAliasing = UtiliserGDIPlus() && !CanvasExterne;
  const bool beignet = DonutMode();

  // Title room.
  int32_t th = 0;
  if (Caption().empty()) {
    FHauteurLigne = canvas.TextHeight(u"0");
  } else {
    const TFont ancienne = *canvas.Font();
    canvas.Font()->SetSize(FTitleFontSize);
    canvas.Font()->SetStyle(canvas.Font()->Style() + TFontStyles{fsBold});
    const TSize taille = canvas.TextExtent(Caption());
    canvas.SetFont(ancienne);
    FHauteurLigne = taille.cy;
    th = int32_t(taille.cy * 1.5) * FTitleLineCount;
  }

  // The circle: the whole room in a ring, half of it with labels around.
  const int32_t a = beignet && FAntiAliasing ? ValeurAuDPICanvas(2) : 0;
  // The smaller of the width and the height less the title decides. 400 by 300 with a title of 30
  // gives 270 for a labelled pie: radius 67, centre at 200, 165.
  FDiametre = std::max(0, AWidth < AHeight - th ? AWidth - a : AHeight - a - th);
  FRayon = beignet ? FDiametre / 2 : FDiametre / 4;
  FCentre = Point(AWidth / 2, th + (AHeight - th) / 2);
  FRectCamembert = Carre(FCentre, FRayon);
  FRectTrou = beignet ? Carre(FCentre, FRayon / 2) : TRect();
  FRectBoutonCamembert = TRect();
  FRectBoutonBeignet = TRect();

  canvas.Pen()->SetColor(FCouleurBordure == clNone ? Color() : FCouleurBordure);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetStyle(psSolid);
  // The others start from zero at each paint, as the grouping below adds to them.
  FAutres->ValDouble = 0;
  FAutres->ValName = Res(QLPieGraph_RS_GRAPH_OTHERS);
  FAutres->ValColor = FCouleurAutres;
  FAutres->ValPerCent = 0;
  FAutres->ValSelected = false;
  CalculerTotal();

  if (FTotal == 0) {
    // Nothing to share out: old anchors and rectangles are emptied so that the mouse finds no
    // label of an earlier paint.
    for (TGraphValue* v : *FValeurs) {
      v->ValPieInfo.ValGrouped = false;
      v->ValPieInfo.ValM1 = TPoint();
      v->ValPieInfo.ValM2 = TPoint();
      v->ValRect = TRect();
    }
    canvas.Brush()->SetStyle(bsClear);
    Ellipse(FRectCamembert, 0, HachureUnie);
  } else {
    for (TGraphValue* v : *FValeurs) {
      // The threshold is compared with the percentage: 5 groups what is under 5 percent, or 18
      // degrees. With a threshold above 0, zero values are grouped too, adding nothing to the sum.
      v->ValPieInfo.ValGrouped = FRegroupAngleLessThan > v->ValPerCent;
      if (v->ValPieInfo.ValGrouped) FAutres->ValDouble += v->ValDoubleNoNan();
    }
    if (FAutres->ValDouble > 0) FAutres->ValPerCent = FAutres->ValDouble * 100 / FTotal;

    // The hovered slice is drawn by the hover pass, which runs on screen
    // only: elsewhere it is drawn with the others.
    const bool survolAPart = ecran;
    double somme = 0;
    // Each slice starts at the very point where the one before ended, so rounding opens no gap
    // between them.
    TPoint precedent = PointA(0, 1);
    auto part = [&](TGraphValue* v) {
      TGraphValue::TPieValueRec& p = v->ValPieInfo;
      p.ValM1 = TPoint();
      p.ValM2 = TPoint();
      p.ValMedianAngle = 0;
      v->ValRect = TRect();
      if (p.ValGrouped) return;
      const double x = v->ValDoubleNoNan();
      // In units of the values, not degrees; AngleDebut and the label code convert it.
      p.ValMedianAngle = float(somme + x / 2);
      p.ValStartAngle = float(AngleDebut(somme));
      const double balayage = std::abs(x) * 360 / FTotal;
      p.ValSweepAngle = float(FOrientation == ClockWise ? balayage : -balayage);
      somme += x;
      p.ValANG1 = precedent;
      p.ValANG2 = PointA(somme, 1);
      precedent = p.ValANG2;
      if (v == FValeurSurvolee && survolAPart) {
        // Not drawn here but widened by 5 degrees at each end for DessinerSurvol: a start of 90
        // and a sweep of 36 become 85 and 46. A lone value is left as it is, having no neighbour
        // to overlap.
        if (FValeurs->Count() > 1) {
          const float elargir = FOrientation == ClockWise ? 5.0f : -5.0f;
          p.ValStartAngle -= elargir;
          p.ValSweepAngle += 2 * elargir;
        }
      } else {
        DessinerPart(canvas, v);
      }
      p.ValM1 = PointA(p.ValMedianAngle, 1);
      p.ValM2 = PointA(p.ValMedianAngle, 1 + FValuesSpacePerCent / 100.0);
    };
    for (TGraphValue* v : *FValeurs) part(v);
    // Last, after the whole series: ValeurALAngle counts on that order.
    if (FAutres->ValDouble > 0) {
      FAutres->ValPieInfo.ValGrouped = false;
      part(FAutres);
    }

    if (!beignet && (FDrawLabels || FDrawLines || FDrawValues)) {
      // A second pass, so that no slice drawn here covers a label, and in series order, on which
      // PlacerEtiquette depends.
      for (int32_t i = 0; i < FValeurs->Count(); ++i) DessinerEtiquette(canvas, FValeurs->Items(i), i);
      if (FAutres->ValDouble > 0) DessinerEtiquette(canvas, FAutres, -1);
    }
  }

  if (!Caption().empty()) DessinerTitre(canvas, AWidth);

  if (beignet) {
    // Slices were drawn to the centre; the hole is painted over them in the background colour.
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Pen()->SetStyle(psClear);
    Ellipse(FRectTrou, 0, HachureUnie);
    canvas.Pen()->SetStyle(psSolid);
  }

  // After the computing, because the legend reads the grouping and percentages found above.
  if (!EstMetafile() && FLegend) FLegend->Repaint();
  if (ecran) {
    DessinerSurvol(canvas);
    DessinerBoutons(canvas, AWidth);
  }
}

// ---------------------------------------------------------------------------
// Mouse, keys, hints

void TQLPieGraph::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TQLDoubleBufferedCtrl::MouseMove(AShift, X, Y);
  if (EnConception()) return;
  const TPoint p = Point(X, Y);
  if (FRectBoutonCamembert.Contains(p) || FRectBoutonBeignet.Contains(p)) {
    SetCursor(crHandPoint);
    return;
  }
  SetCursor(crDefault);
  SetValeurSurvolee(ValeurAuPoint(X, Y));
}

void TQLPieGraph::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TQLDoubleBufferedCtrl::MouseDown(AButton, AShift, X, Y);
  if (EnConception() || AButton != mbLeft) return;
  FPointClic = Point(X, Y);
  try {
    if (CanFocus()) SetFocus();
  } catch (...) {
    // The focus is a comfort: a click still works without it.
  }
  if (FRectBoutonCamembert.Contains(FPointClic))
    SetDonutMode(false);
  else if (FRectBoutonBeignet.Contains(FPointClic))
    SetDonutMode(true);
}

void TQLPieGraph::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TQLDoubleBufferedCtrl::MouseUp(AButton, AShift, X, Y);
  if (EnConception() || AButton != mbLeft) return;
  if (!OnValueClick && !OnValueDblClick) return;
  TGraphValue* v = ValeurAuPoint(X, Y);
  if (!v) return;
  if (!OnValueDblClick) {
    OnValueClick(this, v, X, Y);
    return;
  }
  const int64_t maintenant = InstantMs();
  // A second release soon enough, near its press, fires the double click in place of the click.
  // Resetting to -1 lets a third start anew: at 1000, 1300 and 1500 ms with a limit of 500, click,
  // double click, click.
  if (FInstantClic >= 0 && maintenant - FInstantClic <= int64_t(GetDoubleClickTime()) &&
      std::abs(X - FPointClic.X) <= GetSystemMetricsForDpi(SM_CXDOUBLECLK, 96) &&
      std::abs(Y - FPointClic.Y) <= GetSystemMetricsForDpi(SM_CYDOUBLECLK, 96)) {
    FInstantClic = -1;
    OnValueDblClick(this, v, X, Y);
    return;
  }
  FInstantClic = maintenant;
  if (OnValueClick) OnValueClick(this, v, X, Y);
}

void TQLPieGraph::MouseLeave() {
  TQLDoubleBufferedCtrl::MouseLeave();
  if (EnConception()) return;
  SetValeurSurvolee(nullptr);
}

bool TQLPieGraph::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  if (EnConception() || !FRotationMolette) return TQLDoubleBufferedCtrl::DoMouseWheel(AShift, AWheelDelta, AMousePos);
  double angle = FStartAtAngle;
  // Steps of 6 degrees; 0 and 360 are the same place, so from 0 it goes down to 354 and from 360
  // up to 6.
  if (AWheelDelta <= 0)
    angle = angle <= 0 ? 354 : angle - 6;
  else
    angle = angle >= 360 ? 6 : angle + 6;
  FStartAtAngle = angle;
  // The pointer stands still while the slices turn under it, so the hovered value is looked up
  // again with the new angle.
  const TPoint p = ScreenToClient(AMousePos);
  FValeurSurvolee = ValeurAuPoint(p.X, p.Y);
  Repaint();
  return true;
}

void TQLPieGraph::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TQLDoubleBufferedCtrl::KeyDown(AKey, AShift);
  if (EnConception()) return;
  if (AKey == VK_LEFT)
    SelectionnerSuivante();
  else if (AKey == VK_RIGHT)
    SelectionnerPrecedente();
}

void TQLPieGraph::HintShow(THintInfo& AInfo) {
  TQLDoubleBufferedCtrl::HintShow(AInfo);
  AInfo.HintMaxWidth = 600;
  AInfo.HideTimeout = 1000;
  if (FRectBoutonCamembert.Contains(AInfo.CursorPos))
    AInfo.HintStr = Res(QLPieGraph_RS_PieMode);
  else if (FRectBoutonBeignet.Contains(AInfo.CursorPos))
    AInfo.HintStr = Res(QLPieGraph_RS_DonutMode);
  else
    AInfo.HintStr = TexteBulle(ValeurAuPoint(AInfo.CursorPos.X, AInfo.CursorPos.Y));
  // Asked again soon, as the pointer moves from slice to slice.
  AInfo.ReshowTimeout = AInfo.HintStr.empty() ? 0 : 100;
}

// ===========================================================================
// TQLPieLegend

TQLPieLegend::TQLPieLegend(TComponent* AOwner) : TQLDoubleBufferedCtrl(AOwner) {
  SetColor(0xF8F8F8);
  SetBounds(Left(), Top(), 200, 200);
  // The base setter is called directly, since this class's own one repaints.
  TControl::SetAutoSize(true);
}

TQLPieLegend::~TQLPieLegend() {
  if (!ComponentState().Contient(csDestroying)) TQLPieLegend::Destroying();
}

void TQLPieLegend::Destroying() {
  if (FCamembert) {
    TQLPieGraph* camembert = FCamembert;
    FCamembert = nullptr;
    if (camembert->FLegend == this) camembert->FLegend = nullptr;
  }
  TQLDoubleBufferedCtrl::Destroying();
}

void TQLPieLegend::Lier(TQLPieGraph* ACamembert) {
  // A legend follows one pie: the one it leaves forgets it.
  if (FCamembert && FCamembert != ACamembert && FCamembert->FLegend == this) FCamembert->FLegend = nullptr;
  FCamembert = ACamembert;
  if (FCamembert && FNullValuesLegend.empty()) FNullValuesLegend = Res(QLPieGraph_RS_NULL_VALUES);
}

void TQLPieLegend::SetEdges(TBevelEdges A) { Changer(FEdges, A); }

void TQLPieLegend::SetEdgeClr(TColor A) { Changer(FEdgeClr, A); }

void TQLPieLegend::SetColumns(TColumns A) { Changer(FColumns, A); }

void TQLPieLegend::SetDrawNullValues(bool A) { Changer(FDrawNullValues, A); }

void TQLPieLegend::SetKeepNullValuesPosition(bool A) { Changer(FKeepNullValuesPosition, A); }

void TQLPieLegend::SetNullValuesLegend(const String& A) { Changer(FNullValuesLegend, A); }

void TQLPieLegend::SetAutoSize(bool A) {
  TQLDoubleBufferedCtrl::SetAutoSize(A);
  Repaint();
}

void TQLPieLegend::Assign(const TQLPieLegend& ASource) {
  CopierApparence(*this, ASource);
  FEdges = ASource.FEdges;
  FEdgeClr = ASource.FEdgeClr;
  // The pie itself is taken over: SetLegend cuts the source's link, so the two legends do not
  // share it.
  if (ASource.FCamembert)
    ASource.FCamembert->SetLegend(this);
  else if (FCamembert)
    FCamembert->SetLegend(nullptr);
  FColumns = ASource.FColumns;
  Repaint();
}

TGraphValue* TQLPieLegend::ValeurAuPoint(int32_t X, int32_t Y) const {
  if (!FCamembert) return nullptr;
  const TPoint p = Point(X, Y);
  // Rows are found by the rectangles of the last Dessiner; the others are tested apart, not being
  // in the series.
  for (TGraphValue* v : *FCamembert->Valeurs())
    if (v->ValPieInfo.ValLgdRect.Contains(p)) return v;
  if (FCamembert->Autres()->ValPieInfo.ValLgdRect.Contains(p)) return FCamembert->Autres();
  return nullptr;
}

String TQLPieLegend::TexteNom(TGraphValue* AValeur) const {
  String texte = AValeur->ValName;
  if (FCamembert && FCamembert->OnValueDrawTxtEvent) FCamembert->OnValueDrawTxtEvent(FCamembert, AValeur, texte);
  return texte;
}

String TQLPieLegend::TexteValeur(TGraphValue* AValeur) const {
  String texte = NombreLegende(AValeur->ValDoubleNoNan());
  if (FCamembert && FCamembert->OnFormatColValEvent) FCamembert->OnFormatColValEvent(FCamembert, AValeur, texte);
  return texte;
}

String TQLPieLegend::TextePourcentage(const TGraphValue* AValeur) const {
  return NombreLegende(AValeur->ValPerCent) + u"%";
}

void TQLPieLegend::Mesurer() {
  TCanvas& canvas = *GetCanvas();
  canvas.SetFont(*Font());
  FEnMesure = true;
  // A dry run: the same code computes the sizes without drawing.
  Dessiner(canvas, Width(), true);
  FEnMesure = false;
  const int32_t h0 = canvas.TextHeight(u"0");
  int32_t largeur = Width();
  int32_t hauteur = Height();
  // A docked legend keeps the dimension its alignment fixes; a free one gets the measured size
  // plus one text height. Bounds are set only on a change, as resizing may repaint.
  if (Align() != alTop && Align() != alBottom) largeur = FSizes.cx + h0;
  if (Align() != alLeft && Align() != alRight) hauteur = FSizes.cy + h0;
  if (largeur != Width() || hauteur != Height()) SetBounds(Left(), Top(), largeur, hauteur);
}

void TQLPieLegend::Repaint() {
  if (AutoSize() && Align() != alClient) Mesurer();
  if (FCamembert) SetShowHint(FCamembert->ShowHint());
  TQLDoubleBufferedCtrl::Repaint();
}

void TQLPieLegend::DessinerTampon(int32_t AWidth, int32_t) { Dessiner(*GetCanvas(), AWidth, false); }

void TQLPieLegend::Dessiner(TCanvas& ACanvas, int32_t AWidth, bool AMesure) {
  const int32_t m2 = ValeurAuDPICanvas(2);
  const int32_t m14 = ValeurAuDPICanvas(14);
  const TFont normale = *ACanvas.Font();
  TFont grasse = normale;
  grasse.SetStyle(normale.Style() + TFontStyles{fsBold});
  const int32_t lh = ACanvas.TextHeight(u"0");
  const int32_t w0 = ACanvas.TextWidth(u"0");
  const bool avecValeur = FColumns.Contient(colVal);
  const bool avecPourcentage = FColumns.Contient(colPercent);

  // The rows, in order: main list, the others and their members, the
  // null values under their heading.
  struct TLigne {
    TGraphValue* Valeur;  // nullptr: the null values' heading
    bool Gras;
    bool Boite;
    bool Ecart;
  };
  std::vector<TLigne> lignes;
  TQLPieGraph* pie = FCamembert;
  if (pie) {
    auto nulle = [](const TGraphValue* v) { return v->ValDouble == 0 || std::isnan(v->ValDouble); };
    // Emptied first, so that a value without a row cannot be hit through the place it had before.
    for (TGraphValue* v : *pie->Valeurs()) v->ValPieInfo.ValLgdRect = TRect();
    pie->Autres()->ValPieInfo.ValLgdRect = TRect();
    const bool nullesEnPlace = FDrawNullValues && FKeepNullValuesPosition;
    for (TGraphValue* v : *pie->Valeurs())
      if (!v->ValPieInfo.ValGrouped && (nullesEnPlace || !nulle(v))) lignes.push_back({v, false, true, false});
    TGraphValue* autres = pie->Autres();
    if (!nulle(autres)) {
      // Bold, boxed and set apart; its members follow without a box, as they have no slice of
      // their own.
      lignes.push_back({autres, true, true, true});
      for (TGraphValue* v : *pie->Valeurs())
        if (v->ValPieInfo.ValGrouped) lignes.push_back({v, false, false, false});
    }
    if (FDrawNullValues && !FKeepNullValuesPosition) {
      bool entete = false;
      for (TGraphValue* v : *pie->Valeurs()) {
        if (!nulle(v) || v->ValPieInfo.ValGrouped) continue;
        // The heading is added with the first null value to list, so there is none without rows
        // under it.
        if (!entete) {
          lignes.push_back({nullptr, true, false, true});
          entete = true;
        }
        lignes.push_back({v, false, true, false});
      }
    }
  }

  // Column widths.
  std::vector<String> noms(lignes.size());
  std::vector<String> valeurs(lignes.size());
  std::vector<String> pourcentages(lignes.size());
  const String total = Res(QLPieGraph_RS_LEGEND_TOTAL);
  int32_t wN = ACanvas.TextWidth(total);
  int32_t wV = w0;
  int32_t wP = w0;
  const String texteTotal = pie ? NombreLegende(pie->Total()) : String(u"0");
  for (size_t i = 0; i < lignes.size(); ++i) {
    const TLigne& l = lignes[i];
    ACanvas.SetFont(l.Gras ? grasse : normale);
    noms[i] = l.Valeur ? TexteNom(l.Valeur) : FNullValuesLegend;
    wN = std::max(wN, ACanvas.TextWidth(noms[i]));
    if (!l.Valeur) continue;
    valeurs[i] = TexteValeur(l.Valeur);
    pourcentages[i] = TextePourcentage(l.Valeur);
    // Measured in bold, so the column is wide enough for either weight.
    ACanvas.SetFont(grasse);
    wV = std::max(wV, ACanvas.TextWidth(valeurs[i]));
    ACanvas.SetFont(l.Gras ? grasse : normale);
    wP = std::max(wP, ACanvas.TextWidth(pourcentages[i]));
  }
  ACanvas.SetFont(grasse);
  wV = std::max(wV, ACanvas.TextWidth(texteTotal));
  ACanvas.SetFont(normale);

  // Title.
  int32_t largeurTitre = 0;
  int32_t y = m2;
  if (!Caption().empty()) {
    largeurTitre = 2 * m14 + ACanvas.TextWidth(Caption());
    if (!AMesure) {
      const int32_t x = (AWidth - largeurTitre) / 2;
      const TColor fond = pie ? (pie->CouleurFondTitre() == clNone ? pie->Color() : pie->CouleurFondTitre()) : Color();
      ACanvas.Brush()->SetColor(fond);
      ACanvas.Brush()->SetStyle(bsSolid);
      ACanvas.Pen()->SetColor(fond);
      ACanvas.Pen()->SetWidth(1);
      ACanvas.Pen()->SetStyle(psSolid);
      ACanvas.Rectangle(Rect(x, m2, x + largeurTitre, lh + m2));
      ACanvas.Brush()->SetStyle(bsClear);
      const TColor ancienne = ACanvas.Font()->Color();
      if (pie) ACanvas.Font()->SetColor(pie->CouleurTexteTitre() == clNone ? GetCouleurTexte(true) : pie->CouleurTexteTitre());
      ACanvas.TextOut(x + m14, m2, Caption());
      ACanvas.Font()->SetColor(ancienne);
    }
    y = 2 * lh;
  }
  const int32_t largeur =
      avecPourcentage ? std::max(largeurTitre, lh + wN + wV + wP + 5 * m2 + 2 * m14)
                      : std::max(largeurTitre, lh + wN + wV + 4 * m2 + 2 * m14);

  // Columns from left to right: with m2 2, lh 16, m14 14, wN 80 and wV 30, names start at 20,
  // values at 114 and percentages at 158.
  const int32_t xNom = m2 + lh + m2;
  const int32_t xValeur = xNom + wN + m14;
  const int32_t xPourcentage = xValeur + wV + m14;
  const int32_t premiere = y;
  for (size_t i = 0; i < lignes.size(); ++i) {
    const TLigne& l = lignes[i];
    if (l.Ecart) y += m14 / 2;
    // The null values' heading has no box, so l.Valeur is not null here.
    if (!AMesure && l.Boite && pie) {
      pie->CouleursPart(ACanvas, l.Valeur);
      // CouleursPart sets the outline; the brush is then replaced so that a selected value keeps
      // its own colour, or an empty box if it has none.
      if (l.Valeur->ValColor == clNone) {
        ACanvas.Brush()->SetStyle(bsClear);
      } else {
        ACanvas.Brush()->SetColor(l.Valeur->ValColor);
        ACanvas.Brush()->SetStyle(bsSolid);
      }
      ACanvas.Pen()->SetWidth(1);
      ACanvas.Rectangle(Bounds(m2, y, lh, lh));
    }
    ACanvas.SetFont(l.Gras ? grasse : normale);
    ACanvas.Brush()->SetStyle(bsClear);
    if (!AMesure) ACanvas.TextOut(l.Boite ? xNom : m2, y, noms[i]);
    if (l.Valeur) {
      int32_t droite = -1;
      if (avecValeur) {
        if (!AMesure) ACanvas.TextOut(xValeur + wV - ACanvas.TextWidth(valeurs[i]), y, valeurs[i]);
        droite = xValeur + wV;
      }
      if (avecPourcentage) {
        if (!AMesure) ACanvas.TextOut(xPourcentage + wP - ACanvas.TextWidth(pourcentages[i]), y, pourcentages[i]);
        droite = xPourcentage + wP;
      }
      // The row answers the mouse from the left edge to its last column; with no column shown the
      // rectangle is empty and the row is not found. The measuring pass writes it too.
      l.Valeur->ValPieInfo.ValLgdRect = droite < 0 ? Rect(0, y, 0, y) : Rect(0, y, droite, y + lh);
    }
    y += lh + m2;
  }
  ACanvas.SetFont(normale);

  int32_t hauteur = y;
  // The total stands under the value column and needs it; lines between columns are drawn only
  // with a positive total.
  if (avecValeur) {
    y += m14 / 2;
    if (!AMesure) {
      if (pie && pie->Total() > 0) {
        ACanvas.Pen()->SetColor(clSilver);
        ACanvas.Pen()->SetWidth(1);
        ACanvas.Pen()->SetStyle(psSolid);
        const int32_t x1 = xValeur - m14 / 2;
        ACanvas.MoveTo(x1, premiere);
        ACanvas.LineTo(x1, y);
        if (avecPourcentage) {
          const int32_t x2 = xPourcentage - m14 / 2;
          ACanvas.MoveTo(x2, premiere);
          ACanvas.LineTo(x2, y);
        }
      }
      const TColor ancienne = ACanvas.Font()->Color();
      // Black on the usual light background; readable on a dark one.
      ACanvas.Font()->SetColor(GetCouleurTexteContrastee(Color()));
      ACanvas.Brush()->SetColor(Color());
      ACanvas.Brush()->SetStyle(bsSolid);
      ACanvas.TextOut(xNom + wN - ACanvas.TextWidth(total), y, total);
      ACanvas.TextOut(xValeur + (wV - ACanvas.TextWidth(texteTotal)) / 2, y, texteTotal);
      ACanvas.Font()->SetColor(ancienne);
    }
    hauteur = y + lh + m2;
  }
  // Mesurer reads this; both passes go through the same steps, so the size matches what is
  // painted.
  FSizes = TSize{largeur, hauteur};

  if (!AMesure && !FEdges.EstVide()) {
    ACanvas.Pen()->SetColor(FEdgeClr);
    ACanvas.Pen()->SetWidth(1);
    ACanvas.Pen()->SetStyle(psSolid);
    auto ligne = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
      ACanvas.MoveTo(X1, Y1);
      ACanvas.LineTo(X2, Y2);
    };
    if (FEdges.Contient(beLeft)) ligne(0, 0, 0, hauteur);
    if (FEdges.Contient(beTop)) ligne(0, 0, largeur, 0);
    if (FEdges.Contient(beRight)) ligne(largeur - 1, 0, largeur - 1, hauteur);
    if (FEdges.Contient(beBottom)) ligne(0, hauteur - 1, largeur, hauteur - 1);
  }
}

void TQLPieLegend::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TQLDoubleBufferedCtrl::MouseMove(AShift, X, Y);
  // Pointing at a row highlights its slice: a change repaints the pie, which repaints this legend
  // in turn.
  if (FCamembert) FCamembert->SetValeurSurvolee(ValeurAuPoint(X, Y));
}

void TQLPieLegend::MouseLeave() {
  TQLDoubleBufferedCtrl::MouseLeave();
  if (FCamembert) FCamembert->SetValeurSurvolee(nullptr);
}

void TQLPieLegend::HintShow(THintInfo& AInfo) {
  TQLDoubleBufferedCtrl::HintShow(AInfo);
  AInfo.HintMaxWidth = 400;
  AInfo.HideTimeout = 1000;
  // The pie writes the hint, so both controls show the same text; off the rows it is empty.
  AInfo.HintStr = FCamembert ? FCamembert->TexteBulle(ValeurAuPoint(AInfo.CursorPos.X, AInfo.CursorPos.Y)) : String();
  AInfo.ReshowTimeout = 1500;
}

} // namespace Quorlin
