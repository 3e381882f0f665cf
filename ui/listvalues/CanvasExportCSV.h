// The canvas a list paints a cell on once more to read it back: it draws
// nothing, and captures the texts and pictures the paint code sends it.
// The grid makes one for an export or a measuring, tells it each cell
// (PrepareNextCellExportCSV), lets the cell paint, then reads the text
// (GetTexte), the width of the content (GetWidth), the last picture
// (Graphic) or a cell description rebuilt from what was drawn (InfoCell).
// Text is measured on a canvas of the grid's (the grid's own, or one of
// fixed metrics without a screen) in the font the grid had when this one
// was made.
#pragma once

#include "platform/ihm/Canvas.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <functional>

namespace Quorlin {

class TGraphic;

// CSV: texts gathered, blank-separated.  CalcSize: texts and pictures
// measured, their rectangles accumulated.  CalcInfoCell: texts gathered
// (escaped once HTML was met) and measured, pictures as elements of
// InfoCell.  InfosCell: texts only.
QL_ENUMERATION(TModeExport, meCSV, meCalcSize, meCalcInfoCell, meInfosCell)

class TCanvasExportCSV : public TCanvasCapture {
public:
  using TTextExtentProc = std::function<TSize(StringView ATexte)>;

  // ACanvas measures texts and must outlive this canvas.
  TCanvasExportCSV(TCanvas& ACanvas, int32_t ACellPadding, int32_t APicPadding, TModeExport AMode);
  ~TCanvasExportCSV() override;

  // What the current cell gathered goes; InfoCell and the HTML state stay.
  void ViderInfos();
  void PrepareNextCellExportCSV(const TRect& ARect);
  // The room the text takes (0 x 0 when it was only gathered).
  TSize AjouterTexte(int32_t X, int32_t Y, const String& ATexte);
  void AjouterHtml(const String& AHtml);
  // One more drawn rectangle; items drawn over one another count as if
  // they stood side by side.
  void UpdateRect(const TRect& ARect);
  int32_t GetWidth() const;
  // Marked as HTML (at the content's width) once HTML was met in
  // meCalcInfoCell.
  String GetTexte() const;
  // The same into ATexte, which keeps its room.
  void LireTexte(String& ATexte) const;

  const TGraphic* Graphic() const { return FGraphic; }
  // What the cell shows beside its texts, for a print: the last glyph its
  // paint code gave (glyphs are not drawn here, the grid notes them),
  // undefined when none; the picture it noted, else the last one drawn.
  const TypeInfoChar& Glyphe() const { return FGlyphe; }
  void NoterGlyphe(const TypeInfoChar& AGlyphe) { FGlyphe = AGlyphe; }
  const TGraphic* ImageNotee() const { return FImageNotee ? FImageNotee : FGraphic; }
  void NoterImage(const TGraphic* AImage) { FImageNotee = AImage; }
  // The grid resets or copies it between cells itself.
  const TypeInfosCell& InfoCell() const { return FInfoCell; }
  TypeInfosCell& InfoCell() { return FInfoCell; }
  TModeExport ModeExport() const { return FModeExport; }
  int32_t CellPadding() const { return FCellPadding; }

  // Measured with the font taken at creation, whatever the paint code set.
  TSize TextExtent(StringView ATexte) const override;
  // Captured at their point (the rectangle's top-left for TextRect); also
  // recorded as TCanvasCapture records them.
  void TextOut(int32_t X, int32_t Y, const String& ATexte) override;
  void TextRect(const TRect& ARect, int32_t X, int32_t Y, const String& ATexte) override;
  void TextRect(TRect& ARect, const String& ATexte, uint32_t AFormat) override;
  void Draw(int32_t X, int32_t Y, const TBitmap& ABitmap) override;
  void StretchDraw(const TRect& ARect, const TBitmap& ABitmap) override;

private:
  // A PNG picture of the resources becomes an element of InfoCell: at the
  // right of the texts already gathered, else at the left.
  void AjouterImage(const TBitmap& ABitmap);

  String FTextes;
  const TGraphic* FGraphic = nullptr;  // not owned
  TypeInfoChar FGlyphe;
  const TGraphic* FImageNotee = nullptr;  // not owned
  TFont FFont;
  // The version of the canvas's font when it was last given FFont.
  uint32_t FVersionPolice = ~0u;
  TRect FRect;  // its left and top stay where the first item was
  int32_t FMinOffset = 0;
  TRect FCellRect;
  TTextExtentProc FTextExtentProc;
  bool FEncodeHtml = false;
  int32_t FCellPadding = 0;
  int32_t FPicPadding = 0;
  TModeExport FModeExport;
  TypeInfosCell FInfoCell;
};

} // namespace Quorlin
