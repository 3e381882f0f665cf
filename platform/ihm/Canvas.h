// The canvas every painting goes through, with the original platform's
// rules: a rectangle covers Left..Right-1 and Top..Bottom-1, the pen of a
// shape stays inside its rectangle, a line leaves out its last pixel, text
// is placed by the top of its character cell.  Qt draws underneath.
//
// A canvas draws only while it has a device: a bitmap's canvas always has
// one, a control's canvas during its painting.  A canvas without one
// (Handle() is 0) measures text but draws nothing; the capturing canvas is
// such a canvas that records what TextOut writes.
#pragma once

#include "platform/ihm/Graphiques.h"

#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

class TBitmap;

// Formats of DrawText.
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_TABSTOP = 0x80;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_EXTERNALLEADING = 0x200;
constexpr uint32_t DT_CALCRECT = 0x400;
constexpr uint32_t DT_NOPREFIX = 0x800;
constexpr uint32_t DT_INTERNAL = 0x1000;
constexpr uint32_t DT_EDITCONTROL = 0x2000;
constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
constexpr uint32_t DT_MODIFYSTRING = 0x10000;
constexpr uint32_t DT_RTLREADING = 0x20000;
constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;
constexpr uint32_t DT_NOFULLWIDTHCHARBREAK = 0x80000;
constexpr uint32_t DT_HIDEPREFIX = 0x100000;
constexpr uint32_t DT_PREFIXONLY = 0x200000;

// Background modes of text.
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;

// The measures of the current font in pixels: the character cell is
// Ascent + Descent high and its top InternalLeading pixels lie above the em
// (room for accents); ExternalLeading is the gap the font asks between lines.
struct TTextMetric {
  int32_t Height = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t InternalLeading = 0;
  int32_t ExternalLeading = 0;
  int32_t AveCharWidth = 0;
  int32_t MaxCharWidth = 0;
};

// A point of a flattened outline: Debut marks the first point of a figure.
struct TPointChemin {
  TPoint P;
  bool Debut = false;
};

class TCanvas {
public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont* Font() const;
  TPen* Pen() const;
  TBrush* Brush() const;
  void SetFont(const TFont& A) { Font()->Assign(A); }
  void SetPen(const TPen& A) { Pen()->Assign(A); }
  void SetBrush(const TBrush& A) { Brush()->Assign(A); }

  // Non-zero while the canvas has a device to draw on.
  virtual uintptr_t Handle() const;
  // A canvas that records a page (a metafile) instead of drawing pixels.
  virtual bool EstMetafile() const { return false; }

  TPoint PenPos() const;
  void SetPenPos(TPoint A);
  void MoveTo(int32_t X, int32_t Y);
  // The line leaves out its end point, which becomes the pen position.
  void LineTo(int32_t X, int32_t Y);
  // Outline with the pen, inside the rectangle, and fill with the brush.
  // Without a pen the fill leaves out the last column and row, as the
  // original platform's did.
  void Rectangle(int32_t L, int32_t T, int32_t R, int32_t B);
  void Rectangle(const TRect& A) { Rectangle(A.Left, A.Top, A.Right, A.Bottom); }
  void Ellipse(int32_t L, int32_t T, int32_t R, int32_t B);
  void Ellipse(const TRect& A) { Ellipse(A.Left, A.Top, A.Right, A.Bottom); }
  // Corners rounded by ellipses of AX x AY, the pen inside as for Ellipse.
  void RoundRect(const TRect& ARect, int32_t AX, int32_t AY);
  // Part of the ellipse bounded by the rectangle, counter-clockwise from
  // where the ray from its centre through AP1 meets it to where the ray
  // through AP2 does (the whole ellipse when both rays are one).  Pie closes
  // the arc by two radii and fills it with the brush.
  void Arc(const TRect& ARect, TPoint AP1, TPoint AP2);
  void Pie(const TRect& ARect, TPoint AP1, TPoint AP2);
  void Polygon(std::span<const TPoint> APoints);
  // Leaves out the last point, like LineTo.
  void Polyline(std::span<const TPoint> APoints);
  // Brush only; right and bottom excluded.
  void FillRect(const TRect& ARect);
  // A one-pixel frame in the brush colour.
  void FrameRect(const TRect& ARect);
  void SetPixel(int32_t X, int32_t Y, TColor ACouleur);

  // Text placed by the top-left corner of its cell, on the brush colour when
  // the background mode is opaque (a solid brush makes it opaque).  A font
  // with an Orientation turns the text, cell and background, about (X, Y).
  virtual void TextOut(int32_t X, int32_t Y, const String& ATexte);
  // TextOut clipped to ARect; the rectangle is filled first when opaque.
  virtual void TextRect(const TRect& ARect, int32_t X, int32_t Y, const String& ATexte);
  // DrawText into ARect (which DT_CALCRECT updates).
  virtual void TextRect(TRect& ARect, const String& ATexte, uint32_t AFormat);
  // The original platform's DrawText: alignment, word break, prefix "&",
  // tabs, ellipses, clipping and measuring (DT_CALCRECT).  Returns the
  // height of the text; 0 and nothing done on a canvas without a device.
  virtual int32_t DrawText(StringView ATexte, TRect& ARect, uint32_t AFormat);

  // Measures go through these virtual entry points, so that a canvas of
  // known metrics (TCanvasMetriqueFixe) answers them without a font engine.
  // The extent of a text on one line: its advance and the cell's height.
  virtual TSize TextExtent(StringView ATexte) const;
  int32_t TextWidth(StringView ATexte) const { return TextExtent(ATexte).cx; }
  int32_t TextHeight(StringView ATexte) const { return TextExtent(ATexte).cy; }
  virtual TTextMetric GetTextMetrics() const;
  // How many UTF-16 units of the text fit in AMaxLargeur (ANombre) and, when
  // AExtents is given, the advance of each start of the text (entry i: the
  // first i + 1 units; the two units of a pair share one entry's value).
  // Returns the extent of the whole text.
  virtual TSize TextExtentEx(StringView ATexte, int32_t AMaxLargeur, int32_t& ANombre,
                             std::vector<int32_t>* AExtents = nullptr) const;
  // The outline of the text written at (X, Y), flattened into points.
  std::vector<TPointChemin> CheminTexte(int32_t X, int32_t Y, StringView ATexte) const;

  int32_t GetBkMode() const;
  // Returns the previous mode.  A change of brush sets the mode again.
  int32_t SetBkMode(int32_t AMode);

  // Clip region and device state; SaveDC gives a number for RestoreDC.
  void IntersectClipRect(const TRect& ARect);
  // The box of what may be drawn: the device's rectangle cut by the clip
  // region; empty without a device.
  TRect ClipRect() const;
  int32_t SaveDC();
  void RestoreDC(int32_t AEtat);

  // Virtual, as the text entry points, so that a canvas without a device
  // may take note of the pictures drawn on it.
  virtual void Draw(int32_t X, int32_t Y, const TBitmap& ABitmap);
  virtual void StretchDraw(const TRect& ARect, const TBitmap& ABitmap);
  // The bitmap blended over the canvas with a constant opacity (0 to 255),
  // its own alpha ignored.
  void AlphaBlend(int32_t X, int32_t Y, const TBitmap& ABitmap, uint8_t AOpacite);

protected:
  // The device to draw on: a canvas that opens one on demand (a bitmap's)
  // overrides it; the base has none outside a painting.
  virtual bool OuvrirPeripherique();

private:
  friend struct TAccesCanvas;
  struct TEtat;
  std::unique_ptr<TEtat> F;
};

// The text-capturing canvas: no device; every TextOut is recorded with the
// font it was written in.  Nothing is painted.
class TCanvasCapture : public TCanvas {
public:
  struct TTexte {
    int32_t X = 0;
    int32_t Y = 0;
    String Texte;
    TFont Police;
  };
  uintptr_t Handle() const override { return 0; }
  void TextOut(int32_t X, int32_t Y, const String& ATexte) override {
    // The records of earlier texts are written over: a canvas emptied for
    // every cell copies into what it already holds.
    if (FNombre < FTextes.size()) {
      TTexte& t = FTextes[FNombre];
      t.X = X;
      t.Y = Y;
      t.Texte = ATexte;
      t.Police = *Font();
    } else {
      FTextes.push_back({X, Y, ATexte, *Font()});
    }
    ++FNombre;
  }
  // The texts written since the canvas was last emptied, in their order.
  std::span<const TTexte> Textes() const { return {FTextes.data(), FNombre}; }
  void Vider() { FNombre = 0; }

private:
  std::vector<TTexte> FTextes;
  size_t FNombre = 0;
};

} // namespace Quorlin
