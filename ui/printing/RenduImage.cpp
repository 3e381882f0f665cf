#include "ui/printing/RenduImage.h"

#include <algorithm>

namespace Quorlin {

TSize TailleFormatStandardMM(TypeFormatDocument AFormat) {
  switch (AFormat) {
    case TypeFormatDocument::impA5: return {148, 210};
    case TypeFormatDocument::impA4: return {210, 297};
    case TypeFormatDocument::impA3: return {297, 420};
    case TypeFormatDocument::impPersonnalise: break;
  }
  return {};
}

void TRenduImage::SetTailleDocumentPersonnaliseX(int32_t A) {
  FTailleDocumentPersonnalise.cx = std::clamp(A, FTailleMinDocPerso, FTailleMaxDocPerso);
}

void TRenduImage::SetTailleDocumentPersonnaliseY(int32_t A) {
  FTailleDocumentPersonnalise.cy = std::clamp(A, FTailleMinDocPerso, FTailleMaxDocPerso);
}

TSize TRenduImage::TailleDocumentPixel() const {
  if (FormatDocument == TypeFormatDocument::impPersonnalise) return FTailleDocumentPersonnalise;
  const TSize mm = TailleFormatStandardMM(FormatDocument);
  if (mm == TSize{}) return {};
  const TConvertisseurUnitesImp c(TypeGenreHandleConvertisseur::ghcImprimante, KContexteNonFourni);
  return {c.MillimetresEnPixelsEcranX(mm.cx), c.MillimetresEnPixelsEcranY(mm.cy)};
}

TSize TRenduImage::TailleDocumentMM() const {
  if (FormatDocument == TypeFormatDocument::impPersonnalise) return TailleDocumentPersonnaliseMM();
  const TSize mm = TailleFormatStandardMM(FormatDocument);
  return {mm.cx * 10, mm.cy * 10};
}

TSize TRenduImage::TailleDocumentPersonnaliseMM() const {
  const TConvertisseurUnitesImp c(TypeGenreHandleConvertisseur::ghcImprimante, KContexteNonFourni);
  return {ArrondiImp(c.PixelsEcranXEnMillimetres(FTailleDocumentPersonnalise.cx) * 10),
          ArrondiImp(c.PixelsEcranYEnMillimetres(FTailleDocumentPersonnalise.cy) * 10)};
}

void TRenduImage::Assign(const TRenduImage& ASource) {
  FormatDocument = ASource.FormatDocument;
  FTailleDocumentPersonnalise = ASource.FTailleDocumentPersonnalise;
  UniteDocumentPersonnalise = ASource.UniteDocumentPersonnalise;
}

} // namespace Quorlin
