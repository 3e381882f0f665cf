// Small drawing types that the drawing routines share: shapes and their
// borders, the four colours of a drawn control, a short text in a shape, the
// state of a drawn check box or radio button, the placing of a rectangle or
// a picture in another, and pixel-parity adjustments.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeCharShape, csInvalid, csRect, csFixedRect, csRoundRect, csLosange, csCircle, csTriangle, csFicheT,
               csPentagon, csHexagon, csOctogon)
QL_ENUMERATION(TypePerimetre, pFin, pEpais, pSans)

// The colours of a drawn control.
struct TCtrlColors {
  TColor FFontColor = 0;
  TColor FClientColor = 0;
  TColor FBorderColor = 0;
  TColor FBackgroundColor = 0;

  static TCtrlColors CreateMulti(TColor AFont, TColor AClient, TColor ABorder, TColor ABackground) {
    return {AFont, AClient, ABorder, ABackground};
  }
  static TCtrlColors CreateOne(TColor ACouleur, TColor AFond) { return {ACouleur, ACouleur, ACouleur, AFond}; }
  friend bool operator==(const TCtrlColors&, const TCtrlColors&) = default;
};

// A short text drawn inside a shape.
struct TShapeInfos {
  TypeCharShape FShape = TypeCharShape::csInvalid;
  TypePerimetre FPerimetre = TypePerimetre::pFin;
  String FText;
  String FHint;
  TCtrlColors Colors;

  static TShapeInfos CreateFull(TypeCharShape AShape, const String& AText, const TCtrlColors& AColors,
                                const String& AHint, TypePerimetre APerimetre) {
    TShapeInfos r;
    r.FShape = AShape;
    r.FText = AText;
    r.Colors = AColors;
    r.FHint = AHint;
    r.FPerimetre = APerimetre;
    return r;
  }
  bool Initialized() const { return FShape != TypeCharShape::csInvalid; }
  void Reset() { *this = TShapeInfos(); }
};

// The drawing state of a check-box, radio-button or switch mark.
struct TypeEtatDessinCase {
  bool Coche = false;
  bool Indetermine = false;
  bool Actif = false;
  bool Survol = false;
  bool ContourNoir = false;
  bool Rond = false;
  friend bool operator==(const TypeEtatDessinCase&, const TypeEtatDessinCase&) = default;
};

// A box of AWidth x AHeight placed in AConteneur.  Centred horizontally it
// keeps equal margins, so it is one pixel wider when the free room is odd;
// centred vertically it is exactly AHeight high.
TRect RectAligne(int32_t AWidth, int32_t AHeight, const TRect& AConteneur, TAlignment AHorizontal,
                 TVerticalAlignment AVertical);
// Where a picture is drawn in AConteneur: its own size, reduced in
// proportion when it does not fit.  False for no picture, an empty one or a
// container under one pixel (ARect is then the container's left edge).
bool RectImageAjustee(const TRect& AConteneur, const TGraphic* AImage, TAlignment AHorizontal,
                      TVerticalAlignment AVertical, TRect& ARect);
// Draws the picture there (stretched only when reduced); the rectangle used.
TRect DessinerImageAlignee(TCanvas& ACanvas, const TRect& AConteneur, const TGraphic* AImage, TAlignment AHorizontal,
                           TVerticalAlignment AVertical);

// The value when it is odd, else the next odd value upwards or downwards.
int32_t AjusterParite(int32_t AValeur, bool AVersLeHaut);
// The value when it is even, else the next even value upwards or downwards.
int32_t AjusterPair(int32_t AValeur, bool AVersLeHaut);

} // namespace Quorlin
