// Pictograms drawn: a glyph record becomes characters of the icon font
// fitted to a rectangle, coloured by state and dark mode, with its mark
// superposed in the right part, glyphs over the whole frame, an outline and
// a white disc; and the compositions built on it (a glyph in a shape, a
// pictogram beside a caption, a glyph in a bitmap).
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <memory>

namespace Quorlin {

// The mark of a record, resolved for one drawing.
struct TypeInfoSuperpositionInternalReserved {
  TypeCodeChar SuperposChar = 0;
  TColor SuperposTColor = 0;
  TypeQuorFillMode FillMode = TypeQuorFillMode::fmDetoure;
  TypeInfoSuperposition Origin;
};

// The measured and placed text of one drawing.
struct TypeDrawInfo {
  TRect ZoneRect;
  TPoint Origin;
  TSize Size;
  int32_t FontHeight = 0;
  String FontName;
  TFontStyles FontStyles;
  String Texte;
  bool Detoure = false;
  int32_t TexteWidth = 0;

  void VAlign(TVerticalAlignment AAlignement);
  void HAlign(TAlignment AAlignement, TypeQuorFontHorsCadre AHorsCadre);
};

struct TypeZonesPictoTexte {
  TRect RectTexte;
  TRect RectPicto;
  bool Reserve1 = false;
  bool Reserve2 = false;
};

TColor CouleurQuorFont(TypeQuorFontColor ACouleur, TypeQuorFontState AEtat);
TypeQuorFontColor CouleurImposeeSuperposition(TypeQuorFontSuperposition ASuperposition);
bool CouleurSuperpositionDefinie(const TypeInfoChar& AInfo);
TypeInfoSuperpositionInternalReserved PreparerSuperposition(TCanvas& ACanvas, const TypeInfoSuperposition& AInfo,
                                                            TypeQuorFontState AEtat);
// A character above U+E000 makes it icon-font text.
bool EstTexteQuorFont(StringView ATexte);
// "Calibri" for digits (and the empty text), "Tahoma" otherwise.
String NomPoliceTexte(StringView ATexte);

void MesurerTexteQuorFont(TCanvas& ACanvas, TSize ABoite, TypeDrawInfo& AInfo);
void MesurerTexteSimple(TCanvas& ACanvas, TSize ABoite, TypeDrawInfo& AInfo);
bool AjusterTexteQuorFont(TCanvas& ACanvas, TSize& ATaille, StringView ATexte);

TRect DessinerCaracteresQuorFont(TCanvas& ACanvas, const TRect& ARect, const String& ACaracteres,
                                 TAlignment AHorizontal, TVerticalAlignment AVertical,
                                 const TypeInfoSuperpositionInternalReserved& ASuperposition,
                                 const std::vector<TypeFullFrameSuperpositionInfoChar>& APleinCadre,
                                 TColor ACouleurSurface, TColor ACouleurFond, TColor ACouleurDetourage,
                                 bool ARondBlanc, bool AMesureSeulement);
TRect DessinerInfoChar(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo, TAlignment AHorizontal,
                       TVerticalAlignment AVertical, TColor ACouleurSurface);
TRect MesurerInfoChar(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo);
TRect DessinerTexteQuorFont(TCanvas& ACanvas, const TRect& ARect, const String& ACaracteres, TAlignment AHorizontal,
                            TVerticalAlignment AVertical, TColor ACouleurSurface, TColor ACouleurFond);
TypeFormeDessinee DessinerInfoCharDansForme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo,
                                            TypeCharShape AForme, const TCtrlColors& ACouleurs,
                                            TypePerimetre APerimetre, bool AMesureSeulement, bool AAntiAlias);

// The pictogram (a glyph, else a picture, else three dots) beside a
// caption; only layout kind 0 is used.
TypeZonesPictoTexte CalculerZonesPictoTexte(TCanvas& ACanvas, const TRect& ARect, const String& ACaption,
                                            const TypeInfoChar& AInfo, const TGraphic* AImage, int32_t AEspace,
                                            TSize ATailleCaption, bool ATroisPoints, bool ALimiterLargeur,
                                            int32_t AGenre, TAlignment AAlignTexte, TAlignment AAlignPicto,
                                            bool APictoDabord);
TypeZonesPictoTexte DessinerPictoEtTexte(TCanvas& ACanvas, const TRect& ARect, const String& ACaption,
                                         const TypeInfoChar& AInfo, const TGraphic* AImage, int32_t AEspace,
                                         TSize ATailleCaption, TColor ACouleurSurface, TypeOptionsTexte AOptions,
                                         bool ATroisPoints, bool ALimiterLargeur, int32_t AGenre,
                                         TAlignment AAlignTexte, TAlignment AAlignPicto, bool APictoDabord);

// A new bitmap of ATaille, filled with the transparent colour, the glyph
// centred in it; the caller owns it.
std::unique_ptr<TBitmap> CreerBitmapInfoChar(const TypeInfoChar& AInfo, TSize ATaille, TColor ACouleurTransparente);

} // namespace Quorlin
