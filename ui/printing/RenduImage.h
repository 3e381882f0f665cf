// The size of a page rendered as a picture or a PDF: a standard format or a
// custom size.
#pragma once

#include "ui/printing/ConvertisseurUnitesImp.h"

namespace Quorlin {

enum class TypeFormatDocument : uint8_t { impA5, impA4, impA3, impPersonnalise };
enum class TypeUniteImageImp : uint8_t { imgMillimetre, imgPixel };

// Width x height in millimetres, portrait; nothing for a custom size.
TSize TailleFormatStandardMM(TypeFormatDocument AFormat);

class TRenduImage {
public:
  TypeFormatDocument FormatDocument = TypeFormatDocument::impA4;
  TypeUniteImageImp UniteDocumentPersonnalise = TypeUniteImageImp::imgPixel;

  int32_t TailleDocumentPersonnaliseX() const { return FTailleDocumentPersonnalise.cx; }
  int32_t TailleDocumentPersonnaliseY() const { return FTailleDocumentPersonnalise.cy; }
  // Both kept between TailleMinDocPerso and TailleMaxDocPerso.
  void SetTailleDocumentPersonnaliseX(int32_t A);
  void SetTailleDocumentPersonnaliseY(int32_t A);
  int32_t TailleMaxDocPerso() const { return FTailleMaxDocPerso; }
  int32_t TailleMinDocPerso() const { return FTailleMinDocPerso; }

  // Screen pixels; a custom size as it stands, whatever its unit.
  TSize TailleDocumentPixel() const;
  // Tenths of a millimetre.
  TSize TailleDocumentMM() const;
  TSize TailleDocumentPersonnaliseMM() const;
  // Format, custom size and unit; not the bounds.
  void Assign(const TRenduImage& ASource);

private:
  TSize FTailleDocumentPersonnalise{1024, 768};
  int32_t FTailleMaxDocPerso = 3000;
  int32_t FTailleMinDocPerso = 100;
};

} // namespace Quorlin
