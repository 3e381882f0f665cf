// Marks drawn by the interface itself, anti-aliased, where lists, HTML
// texts and drawn widgets show them: check boxes, radio buttons, switches,
// tags, capsule buttons, three dots, a plus in a circle, and a short text
// centred in a shape.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/ihm/GPGraphics.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLPNGImage.h"

#include <vector>

namespace Quorlin {

struct TypeCouleursEtatCase {
  TColor Bordure = 0;
  TColor Marque = 0;
  TColor Fond = 0;
};

// What DessinerTexteDansForme drew or would draw.
struct TypeFormeDessinee {
  TRect RectTexte;
  TRect RectForme;
  TColor CouleurCrayon = 0;
  TColor CouleurPinceau = 0;
};

TypeCouleursEtatCase CouleursEtatCase(const TypeEtatDessinCase& AEtat);
// The graphics are opened by the caller on the same canvas.  Each routine
// sets the state's Rond as its mark is (square or round).
void DessinerCaseACocher(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TypeEtatDessinCase AEtat);
void DessinerBoutonRadio(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TypeEtatDessinCase AEtat);
// AEpaisseur: the outline's width at 96 dpi.
void DessinerInterrupteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TypeEtatDessinCase AEtat,
                          int32_t AEpaisseur);
// ADirection 0: the point on the left of APoint, 1: on the right.  Returns
// the tag's rectangle.
TRect DessinerEtiquette(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint, int32_t ALargeurMax,
                        const String& ATexte, int32_t ADirection, TColor AFond, TColor ABordure);
// Nothing for the position taCenter.
void DessinerBoutonCapsule(TCanvas& ACanvas, const TRect& ARect, const String& ATexte, const TQLPngImage* AImage,
                           TAlignment APosition);
// clNone: the enabled text colour.
void DessinerTroisPoints(TCanvas& ACanvas, const TRect& ARect, int32_t ATaille, TColor ACouleur);
void DessinerPlusCercle(TGPGraphics& AGraphics, TCanvas& ACanvas, TColor ACouleur, const TRect& ARect);
// ANombre + 1 points, the last equal to the first, on the circle whose
// diameter is the rectangle's width, hanging from its top.
std::vector<TPoint> PointsPolygoneRegulier(const TRect& ARect, int32_t ANombre, double AAngleDepart);
// The text in bold, fitted, centred by its ink in the shape; with
// AMesureSeulement nothing is drawn and the canvas is left as it was.
TypeFormeDessinee DessinerTexteDansForme(TCanvas& ACanvas, TypeCharShape AForme, const TRect& ARect,
                                         const TCtrlColors& ACouleurs, const String& ATexte, TypePerimetre APerimetre,
                                         bool AMesureSeulement, bool AAntiAlias);

} // namespace Quorlin
