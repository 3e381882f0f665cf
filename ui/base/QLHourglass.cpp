#include "ui/base/QLHourglass.h"

#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLProgressionTypes.h"

#include <cmath>
#include <numbers>

namespace Quorlin {

namespace {

// The point of the ellipse in ARect at AAngle degrees, clockwise from three
// o'clock (for the plain drawing of a sector).
TPoint PointSurEllipse(const TRect& ARect, double AAngle) {
  const double a = AAngle * std::numbers::pi / 180;
  const double cx = (ARect.Left + ARect.Right) / 2.0;
  const double cy = (ARect.Top + ARect.Bottom) / 2.0;
  return {int32_t(std::lround(cx + std::cos(a) * ARect.Width() / 2.0)),
          int32_t(std::lround(cy + std::sin(a) * ARect.Height() / 2.0))};
}

} // namespace

THourglass::THourglass(TComponent* AOwner) : TQLDoubleBufferedCtrl(AOwner) {
  InitialiserPolice(Font(), {fsBold}, 7, EchelleGris[8]);
}

void THourglass::DefinirProgression(TDateTime ADebut, double AMin, double AMax, double APosition) {
  FDebut = ADebut;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  // Painting at once must work before the first paint of the window.
  ForcerDejaPeint();
  if (FMax > FMin && Visible() && (FPosition - FDernierePosition) / (FMax - FMin) > 1.0 / 90) {
    FDernierePosition = FPosition;
    Repaint();
  }
}

String THourglass::TexteTempsRestant() const {
  if (!(FMax > FMin) || !(FPosition > FMin)) return {};
  // The time still needed at the rate observed so far.
  const double ecouleMs = std::max(0.0, std::round((MaintenantProgression() - FDebut) * MsParJour));
  const double restantMs = (FMax - FPosition) * ecouleMs / (FPosition - FMin);
  return Format(Res(QLHourglass_RS_SecondesRestantes_D), {int64_t(std::trunc(restantMs / 1000)) + 1});
}

void THourglass::DessinerTampon(int32_t /*AWidth*/, int32_t AHeight) {
  TCanvas& c = *GetCanvas();
  const int32_t s = AHeight;
  TRect r = Rect(0, 0, s, s);
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurBordure());
  Ellipse(r, 0, HachureUnie);
  r.Inflate(-4, -4);
  c.Brush()->SetColor(EchelleGris[2]);
  Ellipse(r, 0, HachureUnie);
  if (FMax > FMin) {
    const double a = (FPosition - FMin) * 360 / (FMax - FMin);
    // One sector of 8 degrees every 10, from the top.
    c.Brush()->SetColor(EchelleGris[5]);
    for (int32_t decalage = 0; decalage < a; decalage += 10) {
      const double debut = 270 + decalage;
      Pie(r, PointSurEllipse(r, debut + 8), PointSurEllipse(r, debut), debut, 8, 0, HachureUnie);
    }
    TRect interieur = r;
    interieur.Inflate(-(s / 7), -(s / 7));
    c.Brush()->SetColor(EchelleGris[2]);
    Ellipse(interieur, 0, HachureUnie);
    TypeInfoChar picto = TypeInfoChar::CreateBasic(C_icon_orvik_permanence, clWhite, TypeQuorFontState::efsNormal,
                                                   TypeQuorFontRatio::rGrand);
    picto.DetourageColor = EchelleGris[6];
    picto.DetourageForce = true;
    TRect rectPicto = Rect(0, 0, s, s);
    rectPicto.Inflate(-(s / 3), -(s / 3));
    rectPicto.Offset(0, interieur.Top + TailleCar().cy - rectPicto.Top);
    DessinerInfoChar(c, rectPicto, picto, taCenter, taVerticalCenter, EchelleGris[2]);
    const String texte = TexteTempsRestant();
    if (!texte.empty()) {
      // Across the whole dial: the text is wider than the inner disc.
      const TRect bande = Rect(0, rectPicto.Bottom, s, rectPicto.Bottom + TailleCar().cy * 3 / 2);
      c.Brush()->SetStyle(bsClear);
      DessinerTexteAjuste(c, bande, texte, taCenter, {}, clNone);
      c.Brush()->SetStyle(bsSolid);
    }
  }
  c.Pen()->SetStyle(psSolid);
}

} // namespace Quorlin
