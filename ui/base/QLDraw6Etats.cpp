#include "ui/base/QLDraw6Etats.h"

#include "platform/ihm/Bitmap.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

TColor GrisFace(int AIndice) { return EchelleGris[size_t(AIndice)]; }

void Forme(TCanvas& ACanvas, TypeFormeDessin AForme, const TRect& ARect) {
  if (AForme == TypeFormeDessin::fdEllipse) ACanvas.Ellipse(ARect);
  else ACanvas.Rectangle(ARect);
}

// Restores the pen and brush when it goes, also when drawing raises.
struct TCrayonPinceauSauve {
  TCanvas& Canvas;
  TypeEtatCrayonPinceau Etat;
  explicit TCrayonPinceauSauve(TCanvas& ACanvas) : Canvas(ACanvas), Etat(SauverCrayonPinceau(ACanvas)) {}
  ~TCrayonPinceauSauve() { RestaurerCrayonPinceau(Canvas, Etat); }
};

} // namespace

std::array<TPoint, 9> PointsOctogone(const TRect& R) {
  const int32_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  return {Point(L + 2, T),     Point(Rt - 3, T), Point(Rt - 1, T + 2), Point(Rt - 1, B - 3), Point(Rt - 3, B - 1),
          Point(L + 2, B - 1), Point(L, B - 3),  Point(L, T + 2),      Point(L + 2, T)};
}

void DessinerFondEtat(TCanvas& ACanvas, const TRect& ARect, EnumFBITypeImage AEtat, bool AAvecBordure,
                      bool ASansContraste, TColor ACouleurFond, TColor ACouleurTexte, TColor ACouleurTexteEnfonce) {
  if (ACouleurTexte == clNone) ACouleurTexte = GetCouleurPictogramme(true);
  if (ACouleurTexteEnfonce == clNone) ACouleurTexteEnfonce = clWhite;
  auto fondOu = [&](int AGris) { return ACouleurFond == clNone ? GrisFace(AGris) : ACouleurFond; };
  const bool sombre = EstModeSombre();
  TColor police = ACouleurTexte;
  TColor pinceau = fondOu(0);
  switch (AEtat) {
    case FBITI_Normal: break;
    case FBITI_Disabled:
      police = GetCouleurPictogramme(false);
      pinceau = fondOu(2);
      break;
    case FBITI_Click:
    case FBITI_Down:
      police = ACouleurTexteEnfonce;
      pinceau = GrisFace(7);
      break;
    case FBITI_MouseOn: pinceau = sombre ? GrisFace(7) : GrisFace(3); break;
    case FBITI_DownMouseOn:
      police = ACouleurTexteEnfonce;
      pinceau = GrisFace(8);
      break;
  }
  ACanvas.Font()->SetColor(police);
  ACanvas.Brush()->SetColor(pinceau);
  if (!AAvecBordure) {
    ACanvas.FillRect(ARect);
    return;
  }
  if (sombre) {
    switch (AEtat) {
      case FBITI_Click:
      case FBITI_Down: ACanvas.Pen()->SetColor(GrisFace(0)); break;
      case FBITI_MouseOn:
      case FBITI_DownMouseOn: ACanvas.Pen()->SetColor(GrisFace(3)); break;
      default: ACanvas.Pen()->SetColor(GetCouleurBordure()); break;
    }
  } else {
    switch (AEtat) {
      case FBITI_Normal:
        ACanvas.Pen()->SetColor(GrisFace(7));
        ACanvas.Brush()->SetColor(fondOu(2));
        break;
      case FBITI_Disabled:
        ACanvas.Pen()->SetColor(GrisFace(4));
        ACanvas.Brush()->SetColor(fondOu(1));
        break;
      case FBITI_Click:
      case FBITI_Down:
        // Without contrast, the pen the canvas had and the brush above.
        if (!ASansContraste) {
          ACanvas.Pen()->SetColor(GetCouleurPremierPlan());
          ACanvas.Brush()->SetColor(GrisFace(5));
        }
        break;
      case FBITI_MouseOn:
      case FBITI_DownMouseOn:
        ACanvas.Pen()->SetColor(GrisFace(8));
        ACanvas.Brush()->SetColor(GrisFace(3));
        break;
    }
  }
  const std::array<TPoint, 9> points = PointsOctogone(ARect);
  ACanvas.Polygon(points);
}

TypeEtatCrayonPinceau SauverCrayonPinceau(TCanvas& ACanvas) {
  return {ACanvas.Pen()->Color(), ACanvas.Brush()->Color(), ACanvas.Brush()->Style(), ACanvas.Pen()->Style()};
}

void RestaurerCrayonPinceau(TCanvas& ACanvas, const TypeEtatCrayonPinceau& AEtat) {
  ACanvas.Pen()->SetColor(AEtat.CouleurCrayon);
  ACanvas.Brush()->SetColor(AEtat.CouleurPinceau);
  ACanvas.Brush()->SetStyle(AEtat.StylePinceau);
  ACanvas.Pen()->SetStyle(AEtat.StyleCrayon);
}

void RemplirRectTransparent(TCanvas& ACanvas, uint8_t AOpacite, const TRect& ARect, TColor ACouleurCadre,
                            TColor ACouleur) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  TBitmap calque;
  calque.SetPixelFormat(pf32bit);
  calque.SetSize(ARect.Width(), ARect.Height());
  calque.Canvas()->Brush()->SetColor(ACouleur);
  calque.Canvas()->FillRect(Rect(0, 0, ARect.Width(), ARect.Height()));
  ACanvas.AlphaBlend(ARect.Left, ARect.Top, calque, AOpacite);
  if (ACouleurCadre != clNone) {
    ACanvas.Brush()->SetColor(ACouleurCadre);
    ACanvas.FrameRect(ARect);
  }
}

void MarquerZoneDepot(TCanvas& ACanvas, const TRect& ARect, bool AAccepte) {
  RemplirRectTransparent(ACanvas, 80, ARect, clNone, AAccepte ? RGB(0x00, 0x80, 0x00) : RGB(0xFF, 0x00, 0x00));
}

TRect DessinerFormeRect(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, int32_t AHauteur,
                        TypeFormeDessin AForme, TColor ACouleurCrayon, TColor ACouleurPinceau) {
  if (ACouleurCrayon != clNone) ACanvas.Pen()->SetColor(ACouleurCrayon);
  if (ACouleurPinceau != clNone) ACanvas.Brush()->SetColor(ACouleurPinceau);
  ACanvas.Pen()->SetStyle(psSolid);
  const TRect r = Rect(X, Y, X + ALargeur, Y + AHauteur);
  Forme(ACanvas, AForme, r);
  return r;
}

TRect DessinerCadreCase(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, TypeFormeDessin AForme,
                        const TypeEtatDessinCase& AEtat, TColor& ACouleurMarque) {
  TColor crayon, pinceau;
  if (!AEtat.Actif) {
    crayon = GrisFace(7);
    pinceau = GrisFace(2);
    ACouleurMarque = GrisFace(7);
  } else if (AEtat.ContourNoir) {
    crayon = clBlack;
    pinceau = clWhite;
    ACouleurMarque = clBlack;
  } else if (AEtat.Survol) {
    crayon = RGB(0x01, 0x75, 0xE4);
    pinceau = clWhite;
    ACouleurMarque = GrisFace(8);
  } else {
    crayon = GrisFace(8);
    pinceau = clWhite;
    ACouleurMarque = GrisFace(8);
  }
  return DessinerFormeRect(ACanvas, X, Y, ATaille, ATaille, AForme, crayon, pinceau);
}

TRect DessinerCase(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, int32_t ARetrait, TypeFormeDessin AForme,
                   const TypeEtatDessinCase& AEtat) {
  TCrayonPinceauSauve sauve(ACanvas);
  TColor marque = clNone;
  const TRect r = DessinerCadreCase(ACanvas, X, Y, ATaille, AForme, AEtat, marque);
  if (AEtat.Coche) {
    if (ATaille - 2 * ARetrait < 2) ARetrait = 0;
    ACanvas.Pen()->SetColor(marque);
    ACanvas.Brush()->SetColor(marque);
    Forme(ACanvas, AForme, Rect(X + ARetrait, Y + ARetrait, X + ATaille - ARetrait, Y + ATaille - ARetrait));
  }
  return r;
}

TRect DessinerBoutonRadioCanevas(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille,
                                 const TypeEtatDessinCase& AEtat) {
  ATaille = AjusterParite(ATaille, true);
  return DessinerCase(ACanvas, X, Y, ATaille, ATaille / 4 + 1, TypeFormeDessin::fdEllipse, AEtat);
}

void DessinerCaseACocherCanevas(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille,
                                const TypeEtatDessinCase& AEtat) {
  TCrayonPinceauSauve sauve(ACanvas);
  TColor marque = clNone;
  DessinerCadreCase(ACanvas, X, Y, ATaille, TypeFormeDessin::fdRectangle, AEtat, marque);
  if (!AEtat.Coche) return;
  ACanvas.Pen()->SetColor(marque);
  const int32_t w = ACanvas.Pen()->Width();
  ACanvas.Pen()->SetWidth(1);
  const int32_t m = w / 2 + 2;
  const int32_t k = std::max(ATaille / 3, m + 2);
  // 2w passes one pixel apart make a tick 2w pixels thick.
  for (int32_t i = 0; i < 2 * w; ++i) {
    const int32_t yi = Y + i;
    ACanvas.MoveTo(X + m, yi + ATaille / 2);
    ACanvas.LineTo(X + k, yi + ATaille - m - 2 * w);
    ACanvas.LineTo(X + ATaille - m, yi + m);
  }
}

TSize TailleFleche(int32_t ATaille, uint8_t ADirection) {
  const int32_t s = AjusterParite(ATaille, ADirection != FlecheCoin);
  const int32_t h = s / 2;
  switch (ADirection) {
    case FlecheGauche:
    case FlecheDroite: return {h + 1, s + 1};
    case FlecheHaut:
    case FlecheBas: return {s + 1, h + 1};
    case FlecheCoin: return {s, s};
    default: return {0, 0};
  }
}

TRect DessinerFleche(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, uint8_t ADirection, TColor ACouleurCrayon,
                     TColor ACouleurPinceau) {
  if (ADirection > FlecheCoin) return TRect{};
  const int32_t s = AjusterParite(ATaille, ADirection != FlecheCoin);
  const int32_t h = s / 2;
  const int32_t p = ACanvas.Pen()->Width();
  std::array<TPoint, 3> points;
  TRect r;
  switch (ADirection) {
    case FlecheGauche:
      points = {Point(X + h + 1, Y), Point(X, Y + h + 1), Point(X + h + 1, Y + s + 1)};
      r = Rect(X, Y, X + h + 1, Y + s + 1);
      break;
    case FlecheDroite:
      points = {Point(X, Y), Point(X + h + 1, Y + h + 1), Point(X, Y + s + 1)};
      r = Rect(X, Y, X + h + 1, Y + s + 1);
      break;
    case FlecheHaut:
      points = {Point(X, Y + h + 1), Point(X + h + 1, Y), Point(X + s + 1, Y + h + 1)};
      r = Rect(X, Y, X + s + 1, Y + h + 1);
      break;
    case FlecheBas:
      points = {Point(X, Y), Point(X + h + 1, Y + h + 1), Point(X + s + 1, Y)};
      r = Rect(X, Y, X + s + 1 + p, Y + h + 1 + p);
      break;
    default:
      points = {Point(X, Y + s), Point(X + s, Y + s), Point(X + s, Y)};
      r = Rect(X, Y, X + s + p, Y + s + p);
      break;
  }
  TCrayonPinceauSauve sauve(ACanvas);
  ACanvas.Pen()->SetColor(ACouleurCrayon);
  ACanvas.Brush()->SetColor(ACouleurPinceau);
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Pen()->SetStyle(psSolid);
  ACanvas.Polygon(points);
  return r;
}

TRect DessinerFlecheDansRect(TCanvas& ACanvas, const TRect& AConteneur, int32_t ATaille, uint8_t ADirection,
                             int32_t AAlignH, int32_t AAlignV, TColor ACouleurCrayon, TColor ACouleurPinceau) {
  const TSize t = TailleFleche(ATaille, ADirection);
  int32_t x = AConteneur.Left;
  if (AAlignH == 1) x = AConteneur.Right - t.cx;
  else if (AAlignH == 2) x = AConteneur.Left + (AConteneur.Width() - t.cx) / 2;
  int32_t y = AConteneur.Top;
  if (AAlignV == 1) y = AConteneur.Bottom - t.cy;
  else if (AAlignV == 2) y = AConteneur.Top + (AConteneur.Height() - t.cy) / 2;
  return DessinerFleche(ACanvas, x, y, ATaille, ADirection, ACouleurCrayon, ACouleurPinceau);
}

TRect DessinerFlecheEpaisse(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, uint8_t ADirection,
                            TColor ACouleurCrayon, TColor ACouleurPinceau) {
  if (ADirection > FlecheBas) return TRect{};
  const int32_t a = AjusterParite(ATaille, true);
  const int32_t d = a / 2;
  const int32_t e = a / 3;
  std::array<TPoint, 7> p;
  switch (ADirection) {
    case FlecheGauche:
      p = {Point(X, Y + d + 1),     Point(X + d + 1, Y),         Point(X + d + 1, Y + e),    Point(X + a, Y + e),
           Point(X + a, Y + a - e + 1), Point(X + d + 1, Y + a - e + 1), Point(X + d + 1, Y + a + 1)};
      break;
    case FlecheDroite:
      p = {Point(X, Y + e),     Point(X + d, Y + e),         Point(X + d, Y),        Point(X + a, Y + d + 1),
           Point(X + d, Y + a + 1), Point(X + d, Y + a - e + 1), Point(X, Y + a - e + 1)};
      break;
    case FlecheHaut:
      p = {Point(X, Y + d + 1),         Point(X + d + 1, Y),         Point(X + a + 1, Y + d + 1), Point(X + a - e + 1, Y + d + 1),
           Point(X + a - e + 1, Y + a), Point(X + e, Y + a),         Point(X + e, Y + d + 1)};
      break;
    default:
      p = {Point(X, Y + d),             Point(X + e, Y + d),     Point(X + e, Y),       Point(X + a - e + 1, Y),
           Point(X + a - e + 1, Y + d), Point(X + a + 1, Y + d), Point(X + d + 1, Y + a)};
      break;
  }
  TRect boite{p[0].X, p[0].Y, p[0].X, p[0].Y};
  for (const TPoint& q : p) {
    boite.Left = std::min(boite.Left, q.X);
    boite.Top = std::min(boite.Top, q.Y);
    boite.Right = std::max(boite.Right, q.X);
    boite.Bottom = std::max(boite.Bottom, q.Y);
  }
  TCrayonPinceauSauve sauve(ACanvas);
  if (ACouleurCrayon != clNone) ACanvas.Pen()->SetColor(ACouleurCrayon);
  if (ACouleurPinceau != clNone) ACanvas.Brush()->SetColor(ACouleurPinceau);
  ACanvas.Pen()->SetStyle(psSolid);
  ACanvas.Polygon(p);
  return boite;
}

TRect DessinerSymbole(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, uint8_t AGenre, TColor ACouleurCrayon,
                      TColor ACouleurPinceau) {
  TCrayonPinceauSauve sauve(ACanvas);
  switch (AGenre) {
    case SymboleCarre:
      return DessinerFormeRect(ACanvas, X, Y, ATaille, ATaille, TypeFormeDessin::fdRectangle, ACouleurCrayon, ACouleurPinceau);
    case SymboleRond:
      return DessinerFormeRect(ACanvas, X, Y, ATaille, ATaille, TypeFormeDessin::fdEllipse, ACouleurCrayon, ACouleurPinceau);
    case SymboleBarre:
      return DessinerFormeRect(ACanvas, X, Y, ATaille, 2, TypeFormeDessin::fdRectangle, ACouleurCrayon, ACouleurPinceau);
    case SymboleLigne:
      return DessinerFormeRect(ACanvas, X, Y, ATaille, 1, TypeFormeDessin::fdRectangle, ACouleurCrayon, ACouleurCrayon);
    case SymboleFleche:
      return DessinerFlecheEpaisse(ACanvas, X, Y, ATaille, FlecheDroite, ACouleurCrayon, ACouleurPinceau);
    default: return TRect{};
  }
}

} // namespace Quorlin
