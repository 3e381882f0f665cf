/*
 * Derives colours from TColor values, and measures, places and draws text on a TCanvas. Adjusting
 * a colour resolves it to RGB, goes through hue, luminance and saturation, and comes back; the
 * contrast arithmetic also picks a halo colour when none is given. The placing routines cut the
 * text, turn their options into DrawText flags, measure with DT_CALCRECT, then hand a rectangle to
 * DessinerTexteAvecHalo. The TextRect routines first test for a canvas without a device, where the
 * text is only recorded. Several routines leave the caller's font or brush changed, so a caller
 * that needs the old state must save it.
 */
#include "ui/base/QLDessinTexte.h"

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Colours

TColor CouleurVersRGB(TColor ACouleur) {
  // A negative value marks a system colour, whose index is in the low byte. Component arithmetic
  // has to come after this step, since the raw value holds no red, green or blue.
  if (ACouleur < 0) return GetSysColor(ACouleur & 0xFF);
  return ACouleur;
}

// Integer conversion with rounding, on a hue circle of 240 steps: red at 0, green at 80, blue at
// 160. Pure red (255, 0, 0) gives luminance 120, saturation 240 and hue 0.
TypeCouleurHLS CouleurRGBVersHLS(TColor ACouleur) {
  const TColor c = CouleurVersRGB(ACouleur);
  const int r = GetRValue(c);
  const int g = GetGValue(c);
  const int b = GetBValue(c);
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  TypeCouleurHLS hls;
  const int l = ((max + min) * 240 + 255) / 510;
  hls.Luminosite = uint16_t(l);
  // Greys must leave here: d would be 0 below and divide by zero in delta. Their hue has no
  // meaning, and CouleurHLSVersRGB ignores it when the saturation is 0.
  if (max == min) {
    hls.Saturation = 0;
    hls.Teinte = 160;
    return hls;
  }
  const int d = max - min;
  const int s = max + min;
  hls.Saturation = uint16_t(l <= 120 ? (d * 240 + s / 2) / s : (d * 240 + (510 - s) / 2) / (510 - s));
  auto delta = [&](int v) { return ((max - v) * 40 + d / 2) / d; };
  int t;
  if (r == max) t = delta(b) - delta(g);
  else if (g == max) t = 80 + delta(r) - delta(b);
  else t = 160 + delta(g) - delta(r);
  // A red with more blue than green falls below 0 and wraps round the circle: (255, 0, 128) gives
  // 20 - 40 = -20, so 220.
  if (t < 0) t += 240;
  if (t > 240) t -= 240;
  hls.Teinte = uint16_t(t);
  return hls;
}

namespace {

// One component as a function of hue: it rises from m1 to m2 over 0..40, stays at m2 up to 120,
// falls back to m1 at 160 and stays there. One wrap is enough because callers pass a hue shifted
// by 80 at most.
int Composante(int m1, int m2, int h) {
  if (h < 0) h += 240;
  if (h > 240) h -= 240;
  if (h < 40) return m1 + ((m2 - m1) * h + 20) / 40;
  if (h < 120) return m2;
  if (h < 160) return m1 + ((m2 - m1) * (160 - h) + 20) / 40;
  return m1;
}

} // namespace

// The three components read the same curve, red 80 steps ahead of green and blue 80 behind. For
// luminance 120, saturation 240 and hue 0, m2 is 240 and m1 is 0; red reads the curve at 80 and
// gives 255, while green at 0 and blue at 160 give 0.
TColor CouleurHLSVersRGB(const TypeCouleurHLS& AHLS) {
  const int l = AHLS.Luminosite;
  const int s = AHLS.Saturation;
  const int t = AHLS.Teinte;
  if (s == 0) {
    const int v = l * 255 / 240;
    return RGB(uint8_t(v), uint8_t(v), uint8_t(v));
  }
  const int m2 = l <= 120 ? (l * (240 + s) + 120) / 240 : l + s - (l * s + 120) / 240;
  const int m1 = 2 * l - m2;
  auto octet = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
  const int r = (Composante(m1, m2, t + 80) * 255 + 120) / 240;
  const int g = (Composante(m1, m2, t) * 255 + 120) / 240;
  const int b = (Composante(m1, m2, t - 80) * 255 + 120) / 240;
  return RGB(octet(r), octet(g), octet(b));
}

// No two components may differ by 10 or more: (100, 109, 105) is grey, (100, 110, 105) is not. The
// three outputs are filled whatever the result, with a system colour already resolved.
bool EstCouleurGrise(TColor ACouleur, uint8_t& ARouge, uint8_t& AVert, uint8_t& ABleu) {
  const TColor c = CouleurVersRGB(ACouleur);
  ARouge = GetRValue(c);
  AVert = GetGValue(c);
  ABleu = GetBValue(c);
  if (std::abs(ARouge - AVert) < 10 && std::abs(ARouge - ABleu) < 10 && std::abs(AVert - ABleu) < 10) return true;
  return CouleurRGBVersHLS(c).Saturation < 8;
}

// Greys are raised by 50 within 180..255, so 100 gives 180 and 150 gives 200. Other colours keep
// their hue but lose saturation and land on one of three luminances, so a colour already lighter
// than 220 comes down to 220.
TColor EclaircirCouleur(TColor ACouleur) {
  uint8_t r, g, b;
  if (EstCouleurGrise(ACouleur, r, g, b)) {
    auto pale = [](int v) { return uint8_t(std::clamp(v + 50, 180, 255)); };
    return RGB(pale(r), pale(g), pale(b));
  }
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  hls.Saturation = uint16_t(std::max(int(hls.Saturation) - 100, 60));
  hls.Luminosite = hls.Luminosite < 140 ? 160 : hls.Luminosite < 160 ? 200 : 220;
  return CouleurHLSVersRGB(hls);
}

// The percentages scale the current values: a luminance of 120 at 50 becomes 60. When inactive the
// colour is returned as given, a system colour still unresolved.
TColor ModulerCouleur(bool AActif, TColor ACouleur, int32_t APourcentLuminance, int32_t APourcentSaturation) {
  if (!AActif) return ACouleur;
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  hls.Luminosite = uint16_t(hls.Luminosite * APourcentLuminance / 100);
  hls.Saturation = uint16_t(hls.Saturation * APourcentSaturation / 100);
  return CouleurHLSVersRGB(hls);
}

TColor AssombrirCouleur(TColor ACouleur, uint32_t AQuantite) {
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  // Compared before subtracting, because the unsigned difference would wrap: 120 less 30 gives 90,
  // 120 less 130 gives 0, which is black.
  hls.Luminosite = AQuantite > hls.Luminosite ? 0 : uint16_t(hls.Luminosite - AQuantite);
  return CouleurHLSVersRGB(hls);
}

TColor AugmenterLuminance(TColor ACouleur, uint32_t AQuantite) {
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  hls.Luminosite = uint16_t(std::min<uint32_t>(240, hls.Luminosite + AQuantite));
  return CouleurHLSVersRGB(hls);
}

// Each component is made linear by the sRGB curve before weighting, so the result runs from 0 for
// black to 1 for white.
double LuminanceRelative(TColor ACouleur) {
  const TColor c = CouleurVersRGB(ACouleur);
  auto lineaire = [](uint8_t v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lineaire(GetRValue(c)) + 0.7152 * lineaire(GetGValue(c)) + 0.0722 * lineaire(GetBValue(c));
}

// The order of the colours does not matter, as a ratio below 1 is inverted. The 0.05 terms keep
// black from dividing by zero and bound the result: white on black is 1.05 / 0.05 = 21.
double RapportContraste(TColor ACouleur1, TColor ACouleur2) {
  double r = (LuminanceRelative(ACouleur1) + 0.05) / (LuminanceRelative(ACouleur2) + 0.05);
  if (r < 1) r = 1 / r;
  return r;
}

// On a mid grey of 128 the luminance is about 0.216, so white reaches only about 3.95 and black is
// chosen.
TColor GetCouleurTexteContrastee(TColor AFond) { return RapportContraste(clWhite, AFond) >= 4.5 ? clWhite : clBlack; }

// ---------------------------------------------------------------------------
// Text

namespace {

constexpr size_t KLimiteUneLigne = 2000;
constexpr size_t KLimiteMultiligne = 43679;

int32_t HauteurLigne(const TCanvas& ACanvas) { return ACanvas.TextExtent(u"M").cy; }

// A canvas on a small bitmap, for measures in a font at another DPI.
struct TCanvasMesure {
  TBitmap Bitmap{1, 1};
  TCanvas& Canvas() { return *Bitmap.Canvas(); }
};

// The measuring canvas of MesurerEncreTexte: one for the process, freed
// by the late finalisation.
TCanvasMesure* GCanvasEncre = nullptr;
void LibererCanvasEncre() {
  // The pointer is cleared as well, so a measure made after this builds a new canvas instead of
  // using the freed one.
  delete GCanvasEncre;
  GCanvasEncre = nullptr;
}
TCanvasMesure& CanvasEncre() {
  if (!GCanvasEncre) {
    GCanvasEncre = new TCanvasMesure;
    GCanvasEncre->Canvas().Brush()->SetStyle(bsClear);
    InscrireClasseFinalisable(&LibererCanvasEncre, TypeGenreClasseFinalisable::cfFinalisationTardive);
  }
  return *GCanvasEncre;
}

// A copy of the font whose size in points is read again at ADpi.
TFont PoliceAuDPI(const TFont& APolice, int32_t ADpi) {
  TFont f(APolice);
  // The size in points must be read before the DPI changes and written back after it, so that the
  // pixel height follows the new DPI: 9 points are 12 pixels at 96 and 18 at 144.
  const int32_t taille = f.Size();
  f.SetPixelsPerInch(ADpi);
  f.SetSize(taille);
  return f;
}

} // namespace

uint32_t FormatDessinTexte(StringView ATexte, int32_t AAlignement, TypeOptionsTexte AOptions) {
  uint32_t f = DT_LEFT;
  switch (AAlignement) {
    case taRightJustify: f = DT_RIGHT; break;
    case taCenter: f = DT_CENTER; break;
    case AlignementFinAuPoint: f = DT_RIGHT; break;
    default: break;
  }
  // Without DT_NOPREFIX, DrawText would take an ampersand as the mark of an underlined letter and
  // not show it.
  if (!AOptions.Contient(otAvecPrefixe)) f |= DT_NOPREFIX;
  if (!AOptions.Contient(otUneLigne)) f |= DT_WORDBREAK;
  if (!AOptions.Contient(otSansEllipse)) f |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  else if (AOptions.Contient(otUneLigne) && ATexte.size() > KLimiteUneLigne) f |= DT_END_ELLIPSIS;
  return f;
}

// A text already cut comes through unchanged, so routines that call one another can each apply the
// limit.
String TexteTronque(StringView ATexte, TypeOptionsTexte AOptions) {
  const size_t limite = AOptions.Contient(otUneLigne) ? KLimiteUneLigne : KLimiteMultiligne;
  return String(ATexte.substr(0, std::min(limite, ATexte.size())));
}

// A width of 0 asks for the text's natural width. The style stays set on the canvas font, and
// DessinerTexteEnPoint relies on that to draw in the style it measured.
TRect MesurerTexteEnXY(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, StringView ATexte,
                       int32_t AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions) {
  ACanvas.Font()->SetStyle(AStyle);
  String texte = TexteTronque(ATexte, AOptions);
  if (ALargeur == 0) {
    // The extra space leaves room for the slant of the last italic letter, which can lean past the
    // measured advance.
    if (AStyle.Contient(fsItalic)) texte += u' ';
    ALargeur = ACanvas.TextWidth(texte);
  }
  TRect r = Rect(X, Y, X + ALargeur, Y + HauteurLigne(ACanvas));
  ACanvas.DrawText(texte, r, FormatDessinTexte(texte, AAlignement, AOptions) | DT_CALCRECT);
  if (AOptions.Contient(otHalo)) r.Inflate(1, 1);
  return r;
}

TRect DessinerTexteAvecHalo(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat,
                            TypeOptionsTexte AOptions, TColor ACouleurHalo) {
  const String texte = TexteTronque(ATexte, AOptions);
  // With DT_MODIFYSTRING, DrawText may write its ellipsis into the string, which is drawn again on
  // each pass.
  const uint32_t format = AFormat & ~DT_MODIFYSTRING;
  auto passe = [&](int32_t DX, int32_t DY) {
    TRect r = ARect;
    r.Offset(DX, DY);
    // FormatDessinTexte does not set DT_SINGLELINE, so a line break in the text would still start
    // a second line; a rectangle one line high clips it.
    if (AOptions.Contient(otUneLigne)) r.SetHeight(ACanvas.TextHeight(u"0"));
    ACanvas.DrawText(texte, r, format);
    return r;
  };
  if (AOptions.Contient(otHalo)) {
    // The eight shifted passes overlap, so an opaque background would erase the earlier ones. The
    // brush stays clear afterwards, while the font colour is put back before the final pass draws
    // the text on top.
    ACanvas.Brush()->SetStyle(bsClear);
    const TColor couleur = ACanvas.Font()->Color();
    ACanvas.Font()->SetColor(ACouleurHalo == clNone ? GetCouleurTexteContrastee(couleur) : ACouleurHalo);
    for (const TPoint d : {Point(-1, -1), Point(0, -1), Point(1, -1), Point(1, 0), Point(-1, 0), Point(-1, 1),
                           Point(0, 1), Point(1, 1)})
      passe(d.X, d.Y);
    ACanvas.Font()->SetColor(couleur);
  }
  return passe(0, 0);
}

// A width or height of 0 means no limit; an empty text or a negative width draws nothing and
// returns an empty box at the point. The box returned fits the text, whereas the rectangle drawn
// into can be wider.
TRect DessinerTexteEnPoint(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, int32_t AHauteur,
                           StringView ATexte, int32_t AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions,
                           TColor ACouleurHalo) {
  TRect resultat = Rect(X, Y, X, Y);
  if (ATexte.empty() || ALargeur < 0) return resultat;
  const String texte = TexteTronque(ATexte, AOptions);
  const TRect m = MesurerTexteEnXY(ACanvas, X, Y, ALargeur, texte, AAlignement, AStyle, AOptions);
  const int32_t h = AHauteur != 0 && AHauteur < m.Height() ? AHauteur : m.Height();
  int32_t w = ALargeur != 0 && ALargeur < m.Width() ? ALargeur : m.Width();
  switch (AAlignement) {
    case taRightJustify:
      resultat = ALargeur > 0 ? Rect(X + ALargeur - m.Width(), Y, X + ALargeur, Y + h) : Rect(X, Y, X + m.Width(), Y + h);
      break;
    case taCenter: {
      const int32_t gauche = X + (ALargeur - m.Width()) / 2;
      resultat = Rect(gauche, Y, gauche + m.Width(), Y + h);
      break;
    }
    case AlignementFinAuPoint: resultat = Rect(X - m.Width(), Y, X, Y + h); break;
    default: resultat = Rect(X, Y, X + m.Width(), Y + h); break;
  }
  // DT_RIGHT and DT_CENTER place the text within the rectangle, so it must span the full width.
  // With X 10, width 100 and a text 40 wide, right alignment draws into 10..110 and returns
  // 70..110.
  if (ALargeur != 0 && (AAlignement == taRightJustify || AAlignement == taCenter)) w = ALargeur;
  TRect dessin = AAlignement == AlignementFinAuPoint ? Rect(X - w, Y, X, Y + h) : Rect(X, Y, X + w, Y + h);
  if (ACanvas.Handle()) {
    // Whole lines only: a line cut at the bottom is not drawn.
    const int32_t ligne = HauteurLigne(ACanvas);
    // With lines of 15 and a height of 40, 40 % 15 = 10 is removed and two lines remain.
    if (ligne > 0 && dessin.Height() > ligne) dessin.SetHeight(dessin.Height() - dessin.Height() % ligne);
    DessinerTexteAvecHalo(ACanvas, dessin, texte, FormatDessinTexte(texte, AAlignement, AOptions), AOptions,
                          ACouleurHalo);
  }
  return resultat;
}

TRect DessinerTexteEnPoint(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, StringView ATexte,
                           int32_t AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions, TColor ACouleurHalo) {
  return DessinerTexteEnPoint(ACanvas, X, Y, ALargeur, 0, ATexte, AAlignement, AStyle, AOptions, ACouleurHalo);
}

TRect DessinerTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, int32_t AAlignement,
                            TFontStyles AStyle, TypeOptionsTexte AOptions, TColor ACouleurHalo) {
  // A rectangle of zero width or height is therefore read as having no limit in that direction.
  return DessinerTexteEnPoint(ACanvas, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), ATexte, AAlignement,
                              AStyle, AOptions, ACouleurHalo);
}

// Uses the canvas font as it stands, without setting a style.
TRect DessinerTexteAjuste(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, int32_t AAlignement,
                          TypeOptionsTexte AOptions, TColor ACouleurHalo) {
  const String texte = TexteTronque(ATexte, AOptions);
  uint32_t format = FormatDessinTexte(texte, AAlignement, AOptions);
  TRect r = ARect;
  ACanvas.DrawText(texte, r, format | DT_CALCRECT);
  TRect m = r;
  if (ARect.Width() < r.Width()) {
    // An overlong text is left-aligned and cut by its ellipsis.
    m.SetWidth(ARect.Width());
    AAlignement = taLeftJustify;
    format = FormatDessinTexte(texte, AAlignement, AOptions);
  }
  if (ARect.Height() < r.Height()) m.SetHeight(ARect.Height());
  // Never negative, as the height was capped just above: a text 14 high in a rectangle 30 high
  // moves down by 8.
  const int32_t dy = (ARect.Height() - m.Height()) / 2;
  switch (AAlignement) {
    case taRightJustify: m.Offset(ARect.Width() - m.Width(), dy); break;
    case taCenter: m.Offset((ARect.Width() - m.Width()) / 2, dy); break;
    default: m.Offset(0, dy); break;
  }
  return DessinerTexteAvecHalo(ACanvas, m, texte, format, AOptions, ACouleurHalo);
}

// The halo colour is used as given, with no automatic choice for clNone. The canvas keeps the
// clear brush and the text colour.
void TextOutAvecHalo(TCanvas& ACanvas, int32_t X, int32_t Y, StringView ATexte, TColor ACouleurTexte,
                     TColor ACouleurHalo) {
  const String texte(ATexte);
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Font()->SetColor(ACouleurHalo);
  for (const TPoint d : {Point(-1, -1), Point(0, -1), Point(1, -1), Point(1, 0), Point(-1, 0), Point(-1, 1),
                         Point(0, 1), Point(1, 1)})
    ACanvas.TextOut(X + d.X, Y + d.Y, texte);
  ACanvas.Font()->SetColor(ACouleurTexte);
  ACanvas.TextOut(X, Y, texte);
}

// The font stays at the last height tried. False means the text is still too wide, even after
// shrinking as far as the routine goes.
bool AjusterPoliceALargeur(TCanvas& ACanvas, TSize& ATaille, StringView ATexte) {
  const int32_t disponible = ATaille.cx;
  int32_t hauteur = ATaille.cy;
  ACanvas.Font()->SetHeight(hauteur);
  ATaille = ACanvas.TextExtent(ATexte);
  // Nothing measured (an empty text) leaves nothing to scale by.
  if (ATaille.cx > disponible && ATaille.cx > 0) {
    const int32_t produit = int32_t(uint32_t(hauteur) * uint32_t(disponible));
    // Scales in proportion first: height 20, 100 available and 160 measured give 2000 / 160, so
    // 12. Glyph widths do not shrink exactly with the height, hence the loop that then goes down
    // pixel by pixel, never below 3.
    hauteur = std::max(3, int32_t(std::trunc(double(produit) / ATaille.cx)));
    ACanvas.Font()->SetHeight(hauteur);
    ATaille = ACanvas.TextExtent(ATexte);
    while (ATaille.cx > disponible && hauteur > 3) {
      --hauteur;
      ACanvas.Font()->SetHeight(hauteur);
      ATaille = ACanvas.TextExtent(ATexte);
    }
  }
  return ATaille.cx <= disponible;
}

// Measures on a canvas of its own, so no caller's font is touched; a null font gives a zero size.
TSize GetTailleTexteAuDPI(const TFont* APolice, StringView ATexte, int32_t ADpi) {
  if (!APolice) return {};
  TCanvasMesure mesure;
  mesure.Canvas().SetFont(PoliceAuDPI(*APolice, ADpi));
  return mesure.Canvas().TextExtent(ATexte);
}

TSize MesurerTexteDansRectAuDPI(const TFont* APolice, StringView ATexte, const TRect& ARect, uint32_t AFormat,
                                int32_t ADpi) {
  if (!APolice) return {};
  TCanvasMesure mesure;
  mesure.Canvas().SetFont(PoliceAuDPI(*APolice, ADpi));
  TRect r = ARect;
  mesure.Canvas().DrawText(ATexte, r, AFormat | DT_CALCRECT);
  return {r.Width(), r.Height()};
}

// Takes the bounds of the text's outline, built at (0, 0), so AOrigine is the offset from the
// drawing point to the ink. A box from (2, 5) to (42, 17) gives a size of 40 by 12 and the origin
// (2, 5).
bool MesurerEncreTexte(TCanvas& ACanvas, StringView ATexte, TSize& ATaille, TPoint& AOrigine) {
  TCanvas& c = CanvasEncre().Canvas();
  TFont police(*ACanvas.Font());
  c.SetFont(police);
  const std::vector<TPointChemin> points = c.CheminTexte(0, 0, ATexte);
  bool premier = true;
  TRect boite;
  for (const TPointChemin& p : points) {
    if (p.Debut) continue;
    // The first point kept seeds the box; starting from an empty rectangle at (0, 0) would stretch
    // it to the origin.
    if (premier) {
      boite = Rect(p.P.X, p.P.Y, p.P.X, p.P.Y);
      premier = false;
      continue;
    }
    boite.Left = std::min(boite.Left, p.P.X);
    boite.Top = std::min(boite.Top, p.P.Y);
    boite.Right = std::max(boite.Right, p.P.X);
    boite.Bottom = std::max(boite.Bottom, p.P.Y);
  }
  if (!premier && boite.Height() > 0) {
    ATaille = {boite.Width(), boite.Height()};
    AOrigine = boite.TopLeft();
    return true;
  }
  ATaille = c.TextExtent(ATexte);
  AOrigine = {0, 0};
  return false;
}

// True tells the caller that the text is recorded and nothing remains to draw; false means there
// is a device and the caller must draw.
bool TextOutCapture(TCanvas& ACanvas, int32_t X, int32_t Y, StringView ATexte) {
  if (ACanvas.Handle()) return false;
  ACanvas.TextOut(X, Y, String(ATexte));
  return true;
}

void CentrerTexteVerticalement(TCanvas& ACanvas, TRect& ARect, StringView ATexte, uint32_t AFormat, int32_t AMarge) {
  if (ATexte.empty()) return;
  TRect r = ARect;
  ACanvas.DrawText(ATexte, r, AFormat | DT_CALCRECT);
  if (r.Height() - 2 * AMarge > ARect.Height()) {
    // When not even one line fits, the rectangle is left as it was.
    if (ACanvas.TextHeight(u"M") > ARect.Height()) return;
    const int32_t h = ARect.Height() - 2 * AMarge;
    const int32_t ligne = std::max(1, ACanvas.TextHeight(ATexte));
    // Keeps whole lines only: with no margin, a height of 50 and lines of 16 leave 48. The minimum
    // of 1 above protects this modulo from a zero height.
    const int32_t hauteur = h - h % ligne;
    ARect = Rect(ARect.Left, ARect.Top + AMarge, ARect.Right, ARect.Top + AMarge + hauteur);
    return;
  }
  // Only top and bottom change, so horizontal alignment still works on the full width: a text 20
  // high in 50 starts 15 down.
  const int32_t haut = ARect.Top + (ARect.Height() - r.Height()) / 2;
  ARect = Rect(ARect.Left, haut, ARect.Right, haut + r.Height());
}

void TextRectTransparent(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat) {
  if (ATexte.empty()) return;
  if (TextOutCapture(ACanvas, ARect.Left, ARect.Top, ATexte)) return;
  const int32_t mode = ACanvas.SetBkMode(TRANSPARENT);
  TRect r = ARect;
  uint32_t format = AFormat;
  // A centred line that is too wide would lose both ends, so it goes back to the left and shows
  // its beginning; wrapped text stays centred. In a rectangle 100 wide this starts at a text width
  // of 98, since 98 + 4 > 101.
  if ((format & DT_CENTER) && ACanvas.TextWidth(ATexte) + 4 > ARect.Right - ARect.Left + 1) {
    if (!(format & DT_WORDBREAK)) format &= ~DT_CENTER;
    r.Left += 3;
    r.Right -= 3;
  }
  if (!(format & DT_WORDBREAK)) format |= DT_SINGLELINE;
  format |= DT_NOPREFIX;
  // DrawText honours DT_VCENTER only for a single line, so the rectangle itself is moved, which
  // also serves wrapped text. The flags must be complete by now for the measure to match the
  // drawing.
  if (format & DT_VCENTER) CentrerTexteVerticalement(ACanvas, r, ATexte, format, 0);
  ACanvas.TextRect(r, String(ATexte), format);
  ACanvas.SetBkMode(mode);
}

void TextRectDecale(TCanvas& ACanvas, const TRect& ARect, int32_t DX, int32_t DY, StringView ATexte,
                    uint32_t AFormat) {
  if (TextOutCapture(ACanvas, ARect.Left + DX, ARect.Top + DY, ATexte)) return;
  // DX insets both sides while DY moves only the top: (0, 0, 100, 20) with 4 and 2 becomes (4, 2,
  // 96, 20).
  TextRectTransparent(ACanvas, Rect(ARect.Left + DX, ARect.Top + DY, ARect.Right - DX, ARect.Bottom), ATexte, AFormat);
}

void TextRectAvecFond(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat, int32_t DX,
                      int32_t DY) {
  // Tested before the fill, so a capturing canvas receives the text alone. Otherwise the whole
  // rectangle is filled first, not just the shifted part, and the text goes over it.
  if (TextOutCapture(ACanvas, ARect.Left + DX, ARect.Top + DY, ATexte)) return;
  ACanvas.FillRect(ARect);
  TextRectDecale(ACanvas, ARect, DX, DY, ATexte, AFormat);
}

} // namespace Quorlin
