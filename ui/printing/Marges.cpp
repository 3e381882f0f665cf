/*
 * Converts margin values between centimetres, inches and pixels through the converter that
 * ConvertisseurCourantOuDefaut returns. Horizontal and vertical values go through separate
 * conversions, so the axis must be known.
 */
#include "ui/printing/Marges.h"

namespace Quorlin {

int32_t TMargesBase::ValeurEnPixels(int32_t AIndice) const {
  const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
  const double v = Valeur(AIndice);
  const bool horizontal = AIndice % 2 == 0;
  switch (FUnite) {
    case TypeUniteImp::impCentimetre: return horizontal ? c.CentimetresEnPixelsX(v) : c.CentimetresEnPixelsY(v);
    // Rounds halves up for values of zero or more: 2.5 gives 3, 2.4 gives 2.
    case TypeUniteImp::impPixel: return static_cast<int32_t>(v + 0.5);
    case TypeUniteImp::impInch: return horizontal ? c.InchesEnPixelsX(v) : c.InchesEnPixelsY(v);
  }
  return 0;
}

void TMargesBase::Assign(const TMargesBase& ASource) {
  FUnite = ASource.FUnite;
  FVals = ASource.FVals;
}

void TMarges::SetEnPixels(int32_t AIndice, int32_t A) {
  // Only the unit changes for the other three values: with a top margin of 2 cm, writing the left
  // one as 50 pixels leaves a top of 2 pixels.
  FUnite = TypeUniteImp::impPixel;
  FVals[AIndice & 3] = A;
}

TypeMillimetres TMarges::EnMillimetres(double ADim, bool AEstHorizontale) const {
  switch (FUnite) {
    case TypeUniteImp::impCentimetre: return ADim * 10;
    case TypeUniteImp::impInch: return ADim / KCentimetreEnPouce * 10;
    case TypeUniteImp::impPixel: {
      const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
      const int32_t pixels = ArrondiImp(ADim);
      return AEstHorizontale ? c.PixelsEcranXEnMillimetres(c.PixelsEnPixelsEcranX(pixels))
                             : c.PixelsEcranYEnMillimetres(c.PixelsEnPixelsEcranY(pixels));
    }
  }
  return 0;
}

} // namespace Quorlin
