/*
 * Turns the painting of a grid cell into data: text and picture calls are intercepted, and their
 * content and the room they take are gathered instead of shown. PrepareNextCellExportCSV must come
 * before each cell, because it empties the gathered state and sets the left edge the width is
 * counted from. Text calls then go through AjouterTexte and picture calls through Draw or
 * StretchDraw, where the mode decides what is kept. Both feed one running rectangle through
 * UpdateRect, which GetWidth and GetTexte read afterwards.
 */
#include "ui/listvalues/CanvasExportCSV.h"

#include "platform/ihm/Bitmap.h"
#include "ui/base/QLPNGImage.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The text without the characters at or below the blank at its ends.
StringView SansBlancs(StringView ATexte) {
  size_t debut = 0, fin = ATexte.size();
  while (debut < fin && ATexte[debut] <= u' ') ++debut;
  while (fin > debut && ATexte[fin - 1] <= u' ') --fin;
  // For a text of blanks only, debut reaches fin and the view is empty, which AjouterTexte takes
  // as nothing to add.
  return ATexte.substr(debut, fin - debut);
}

} // namespace

TCanvasExportCSV::TCanvasExportCSV(TCanvas& ACanvas, int32_t ACellPadding, int32_t APicPadding, TModeExport AMode)
    : FCellPadding(ACellPadding), FPicPadding(APicPadding), FModeExport(AMode) {
  FFont.Assign(*ACanvas.Font());
  // Measured in the font of the grid's canvas as it was now, not in what
  // the paint code sets on this one.
  TCanvas* mesure = &ACanvas;
  // The closure holds this and a bare pointer to the canvas. Each measuring sets the font name,
  // height and style on that canvas and leaves them there.
  FTextExtentProc = [this, mesure](StringView ATexte) {
    TFont* police = mesure->Font();
    police->SetName(FFont.Name());
    police->SetHeight(FFont.Height());
    police->SetStyle(FFont.Style());
    return mesure->TextExtent(ATexte);
  };
  ViderInfos();
}

TCanvasExportCSV::~TCanvasExportCSV() = default;

void TCanvasExportCSV::ViderInfos() {
  FTextes.clear();
  FGraphic = nullptr;
  FGlyphe = TypeInfoChar();
  FImageNotee = nullptr;
  FRect = TRect();
  // Given back its creation font unless nothing has touched it since.
  if (Font()->Version() != FVersionPolice || Font()->PixelsPerInch() != FFont.PixelsPerInch()) {
    Font()->Assign(FFont);
    // Read after Assign, so that a version changed by the assignment itself does not force another
    // one at the next cell.
    FVersionPolice = Font()->Version();
  }
  FMinOffset = 0;
  Vider();
}

void TCanvasExportCSV::PrepareNextCellExportCSV(const TRect& ARect) {
  ViderInfos();
  FCellRect = ARect;
}

TSize TCanvasExportCSV::AjouterTexte(int32_t X, int32_t Y, const String& ATexte) {
  TSize taille{0, 0};
  // Gathered straight from the text given: the texts of a cell go into
  // what the last cell's left allocated.
  const StringView texte = SansBlancs(ATexte);
  if (texte.empty()) return taille;
  auto mesurer = [&]() {
    taille = TextExtent(texte);
    if (taille.cx > 0) UpdateRect(Rect(X, Y, X + taille.cx, Y + taille.cy));
  };
  switch (FModeExport) {
  case TModeExport::meCalcSize:
    mesurer();
    break;
  case TModeExport::meCalcInfoCell: {
    // Once HTML was met, plain texts no longer widen the rectangle and the size returned stays 0 x
    // 0.
    if (!FEncodeHtml) mesurer();
    if (!FTextes.empty()) FTextes += u' ';
    if (FEncodeHtml)
      FTextes += EncoderTexteHtml(texte);
    else
      FTextes += texte;
    break;
  }
  case TModeExport::meCSV:
  case TModeExport::meInfosCell:
    if (!FTextes.empty()) {
      const StringView garde = SansBlancs(FTextes);
      const size_t debut = size_t(garde.data() - FTextes.data());
      // The tail goes first: erasing the head would shift the text and make debut + garde.size()
      // wrong.
      FTextes.erase(debut + garde.size());
      FTextes.erase(0, debut);
      FTextes += u' ';
    }
    FTextes += texte;
    break;
  }
  return taille;
}

void TCanvasExportCSV::AjouterHtml(const String& AHtml) {
  if (FModeExport != TModeExport::meCalcInfoCell) return;
  FInfoCell.CreateHtmlStd(AHtml);
  // Done only at the first HTML, since a second pass would escape the markup already gathered.
  if (!FEncodeHtml) {
    // What was gathered as plain text enters the HTML escaped.
    FTextes = EncoderTexteHtml(FTextes);
    FEncodeHtml = true;
  }
  FTextes += u" " + AHtml;
}

void TCanvasExportCSV::UpdateRect(const TRect& ARect) {
  if (FRect.IsEmpty()) {
    FRect = ARect;
    FMinOffset = ARect.Left;
    return;
  }
  const int32_t ecart = TextHeight(u"0");
  TRect commun;
  if (IntersectRect(commun, ARect, FRect)) {
    // With FRect spanning 0 to 30, an overlapping item 20 wide and a gap of 6, Right becomes 56.
    // Bottom grows only by the height not shared.
    FRect.Right += ARect.Width() + ecart;
    FRect.Bottom += ARect.Height() - commun.Height();
  } else {
    const TRect tout = UnionRect(ARect, FRect);
    // Only the size follows the union. With FRect from 10 to 30 and an item from 0 to 5, FRect
    // becomes 10 to 40 and FMinOffset 0.
    FRect.Right = FRect.Left + tout.Width();
    FRect.Bottom = FRect.Top + tout.Height();
  }
  FMinOffset = std::min(FMinOffset, ARect.Left);
}

// Adds the distance from the cell's left edge to the leftmost item, so the indent before the
// content counts.
int32_t TCanvasExportCSV::GetWidth() const { return FRect.Width() + FMinOffset - FCellRect.Left; }

String TCanvasExportCSV::GetTexte() const {
  if (FModeExport == TModeExport::meCalcInfoCell && FEncodeHtml) return MarquerTexteHtml(FTextes, FRect.Width());
  return FTextes;
}

void TCanvasExportCSV::LireTexte(String& ATexte) const {
  if (FModeExport == TModeExport::meCalcInfoCell && FEncodeHtml)
    ATexte = GetTexte();
  else
    ATexte.assign(FTextes);
}

TSize TCanvasExportCSV::TextExtent(StringView ATexte) const { return FTextExtentProc(ATexte); }

void TCanvasExportCSV::TextOut(int32_t X, int32_t Y, const String& ATexte) {
  TCanvasCapture::TextOut(X, Y, ATexte);
  AjouterTexte(X, Y, ATexte);
}

void TCanvasExportCSV::TextRect(const TRect& ARect, int32_t, int32_t, const String& ATexte) {
  TextOut(ARect.Left, ARect.Top, ATexte);
}

void TCanvasExportCSV::TextRect(TRect& ARect, const String& ATexte, uint32_t) {
  TextOut(ARect.Left, ARect.Top, ATexte);
}

void TCanvasExportCSV::AjouterImage(const TBitmap& ABitmap) {
  // Other bitmaps add no element to InfoCell, though the callers still note them and count their
  // room.
  auto* png = dynamic_cast<const TQLPngImage*>(&ABitmap);
  if (!png) return;
  FInfoCell.AddElementsToCell({TElementInfo::CreatePng(png->FNomRessource, String(), taVerticalCenter)},
                              FTextes.empty() ? taLeftJustify : taRightJustify);
}

void TCanvasExportCSV::Draw(int32_t X, int32_t Y, const TBitmap& ABitmap) {
  // Noted before the mode test, so Graphic() answers in every mode. Only the address is kept: the
  // picture must still exist when it is read.
  FGraphic = &ABitmap;
  if (FModeExport != TModeExport::meCalcSize && FModeExport != TModeExport::meCalcInfoCell) return;
  UpdateRect(Rect(X, Y, X + ABitmap.Width() + FPicPadding, Y + ABitmap.Height()));
  AjouterImage(ABitmap);
}

void TCanvasExportCSV::StretchDraw(const TRect& ARect, const TBitmap& ABitmap) {
  FGraphic = &ABitmap;
  if (FModeExport != TModeExport::meCalcSize && FModeExport != TModeExport::meCalcInfoCell) return;
  AjouterImage(ABitmap);
  // The target rectangle counts, not the bitmap's own size, and no picture padding is added.
  UpdateRect(ARect);
}

} // namespace Quorlin
