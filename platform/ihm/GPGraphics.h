// Anti-aliased drawing on a canvas's device: shapes, arcs and paths with
// pens of any width, solid or hatched brushes with alpha, a smoothing mode
// and a pixel offset mode.  Coordinates follow the pixel offset mode: with
// Half a pixel's centre is at x + 0.5, otherwise at x.  Each call leaves the
// canvas and its device as it found them, but for the device's pen and
// brush, which the canvas sets again before it draws with its own.
#pragma once

#include "platform/ihm/Canvas.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

struct TGPRect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TGPRect&, const TGPRect&) = default;
};

struct TGPPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

using TGPARGB = uint32_t;

constexpr int32_t SmoothingModeDefault = 0;
constexpr int32_t SmoothingModeHighSpeed = 1;
constexpr int32_t SmoothingModeHighQuality = 2;
constexpr int32_t SmoothingModeNone = 3;
constexpr int32_t SmoothingModeAntiAlias = 4;
constexpr int32_t SmoothingModeAntiAlias8x8 = 5;
constexpr int32_t CompositingQualityDefault = 0;
constexpr int32_t CompositingQualityHighQuality = 2;
constexpr int32_t PixelOffsetModeDefault = 0;
constexpr int32_t PixelOffsetModeHighSpeed = 1;
constexpr int32_t PixelOffsetModeHighQuality = 2;
constexpr int32_t PixelOffsetModeNone = 3;
constexpr int32_t PixelOffsetModeHalf = 4;

constexpr int32_t DashStyleSolid = 0;
constexpr int32_t DashStyleDash = 1;
constexpr int32_t DashStyleDot = 2;
constexpr int32_t DashStyleDashDot = 3;
constexpr int32_t DashStyleDashDotDot = 4;
constexpr int32_t DashStyleCustom = 5;

constexpr int32_t FillModeAlternate = 0;
constexpr int32_t FillModeWinding = 1;

// Hatch styles 0 to 52; HatchStyleTotal stands for none.
constexpr int32_t HatchStyleHorizontal = 0;
constexpr int32_t HatchStyleVertical = 1;
constexpr int32_t HatchStyleForwardDiagonal = 2;
constexpr int32_t HatchStyleBackwardDiagonal = 3;
constexpr int32_t HatchStyleCross = 4;
constexpr int32_t HatchStyleDiagonalCross = 5;
constexpr int32_t HatchStyleDarkUpwardDiagonal = 21;
constexpr int32_t HatchStyleTotal = 53;

class TGPPen {
public:
  TGPPen(TGPARGB ACouleur, float ALargeur) : Couleur(ACouleur), Largeur(ALargeur) {}
  TGPARGB Couleur;
  float Largeur;
  int32_t StyleTirets = DashStyleSolid;
  // Lengths in pen widths, used with DashStyleCustom.
  std::vector<float> Tirets;
};

class TGPBrush {
public:
  static TGPBrush Uni(TGPARGB ACouleur) { return TGPBrush(ACouleur, ACouleur, -1); }
  static TGPBrush Hachure(int32_t AStyle, TGPARGB AAvant, TGPARGB AFond) { return TGPBrush(AAvant, AFond, AStyle); }
  bool EstHachure() const { return FStyle >= 0; }
  int32_t StyleHachure() const { return FStyle; }
  TGPARGB CouleurAvant() const { return FAvant; }
  // The colour of a solid brush, the background of a hatch.
  TGPARGB CouleurFond() const { return FFond; }

private:
  TGPBrush(TGPARGB AAvant, TGPARGB AFond, int32_t AStyle) : FAvant(AAvant), FFond(AFond), FStyle(AStyle) {}
  TGPARGB FAvant;
  TGPARGB FFond;
  int32_t FStyle;
};

// A path of figures made of arcs and lines; angles in degrees, clockwise
// on screen from the x axis.
class TGPGraphicsPath {
public:
  explicit TGPGraphicsPath(int32_t AModeRemplissage = FillModeAlternate) : FModeRemplissage(AModeRemplissage) {}
  void AddArc(int32_t X, int32_t Y, int32_t W, int32_t H, float ADebut, float ABalayage);
  void AddLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void CloseFigure();
  void Reset() { FElements.clear(); }
  bool EstVide() const { return FElements.empty(); }
  int32_t ModeRemplissage() const { return FModeRemplissage; }

  struct TElement {
    enum TGenre : uint8_t { Arc, Ligne, Fermer } Genre;
    float A, B, C, D, E, F;
  };
  const std::vector<TElement>& Elements() const { return FElements; }

private:
  int32_t FModeRemplissage;
  std::vector<TElement> FElements;
};

class TGPGraphics {
public:
  // Draws on the canvas's device; on a canvas without one, draws nothing.
  explicit TGPGraphics(TCanvas& ACanvas);
  ~TGPGraphics();
  TGPGraphics(const TGPGraphics&) = delete;
  TGPGraphics& operator=(const TGPGraphics&) = delete;

  int32_t GetSmoothingMode() const { return FLissage; }
  void SetSmoothingMode(int32_t A) { FLissage = A; }
  int32_t GetCompositingQuality() const { return FQualite; }
  void SetCompositingQuality(int32_t A) { FQualite = A; }
  int32_t GetPixelOffsetMode() const { return FDecalage; }
  void SetPixelOffsetMode(int32_t A) { FDecalage = A; }

  void DrawLines(const TGPPen& APen, std::span<const TGPPoint> APoints);
  void DrawLine(const TGPPen& APen, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void FillPolygon(const TGPBrush& ABrush, std::span<const TGPPoint> APoints, int32_t AModeRemplissage = FillModeAlternate);
  void FillPie(const TGPBrush& ABrush, const TGPRect& ARect, float ADebut, float ABalayage);
  void DrawPie(const TGPPen& APen, const TGPRect& ARect, float ADebut, float ABalayage);
  void DrawArc(const TGPPen& APen, const TGPRect& ARect, float ADebut, float ABalayage);
  void FillEllipse(const TGPBrush& ABrush, const TGPRect& ARect);
  void DrawEllipse(const TGPPen& APen, const TGPRect& ARect);
  void FillRectangle(const TGPBrush& ABrush, const TGPRect& ARect);
  void DrawRectangle(const TGPPen& APen, const TGPRect& ARect);
  void FillPath(const TGPBrush& ABrush, const TGPGraphicsPath& APath);
  void DrawPath(const TGPPen& APen, const TGPGraphicsPath& APath);

private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
  TCanvas& FCanvas;
  int32_t FLissage = SmoothingModeNone;
  int32_t FQualite = CompositingQualityDefault;
  int32_t FDecalage = PixelOffsetModeDefault;
};

} // namespace Quorlin
