// Colour arithmetic on TColor values (system colours resolved, hue,
// luminance and saturation on 0..240, derived colours, the readable text
// colour of a background) and the text drawing every control shares: one
// option set and one alignment convention, measuring, placing in a
// rectangle, cutting, whole-line clipping, a halo, fitting a font, and
// writing into a rectangle in a way the text-capturing canvas records.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/ihm/Graphiques.h"

namespace Quorlin {

struct TypeCouleurHLS {
  uint16_t Teinte = 0;
  uint16_t Luminosite = 0;
  uint16_t Saturation = 0;
  friend bool operator==(const TypeCouleurHLS&, const TypeCouleurHLS&) = default;
};

enum TypeOptionTexte : uint8_t { otUneLigne, otSansEllipse, otHalo, otAvecPrefixe };
inline constexpr size_t QlNombreValeurs(TypeOptionTexte) { return 4; }
using TypeOptionsTexte = TEnsemble<TypeOptionTexte>;

// The alignments of the text routines: a TAlignment (0 left, 1 right,
// 2 centre) or this value, which ends the text at the point given.
constexpr int32_t AlignementFinAuPoint = 3;

// ---------------------------------------------------------------------------
// Colours

TColor CouleurVersRGB(TColor ACouleur);
TypeCouleurHLS CouleurRGBVersHLS(TColor ACouleur);
TColor CouleurHLSVersRGB(const TypeCouleurHLS& AHLS);
bool EstCouleurGrise(TColor ACouleur, uint8_t& ARouge, uint8_t& AVert, uint8_t& ABleu);
TColor EclaircirCouleur(TColor ACouleur);
TColor ModulerCouleur(bool AActif, TColor ACouleur, int32_t APourcentLuminance, int32_t APourcentSaturation);
TColor AssombrirCouleur(TColor ACouleur, uint32_t AQuantite);
TColor AugmenterLuminance(TColor ACouleur, uint32_t AQuantite);
double LuminanceRelative(TColor ACouleur);
double RapportContraste(TColor ACouleur1, TColor ACouleur2);
// White when it reaches a contrast of 4.5 on the background, else black.
TColor GetCouleurTexteContrastee(TColor AFond);

// ---------------------------------------------------------------------------
// Text

uint32_t FormatDessinTexte(StringView ATexte, int32_t AAlignement, TypeOptionsTexte AOptions);
// Cut to 2000 characters on one line, 43679 otherwise.
String TexteTronque(StringView ATexte, TypeOptionsTexte AOptions);
TRect MesurerTexteEnXY(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, StringView ATexte,
                       int32_t AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions);
// Draws a text from a point; returns the text's box.
TRect DessinerTexteEnPoint(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, int32_t AHauteur,
                           StringView ATexte, int32_t AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions,
                           TColor ACouleurHalo);
TRect DessinerTexteEnPoint(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, StringView ATexte,
                           int32_t AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions, TColor ACouleurHalo);
TRect DessinerTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, int32_t AAlignement,
                            TFontStyles AStyle, TypeOptionsTexte AOptions, TColor ACouleurHalo);
// Inside the rectangle, centred vertically; returns the rectangle drawn into.
TRect DessinerTexteAjuste(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, int32_t AAlignement,
                          TypeOptionsTexte AOptions, TColor ACouleurHalo);
TRect DessinerTexteAvecHalo(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat,
                            TypeOptionsTexte AOptions, TColor ACouleurHalo);
void TextOutAvecHalo(TCanvas& ACanvas, int32_t X, int32_t Y, StringView ATexte, TColor ACouleurTexte,
                     TColor ACouleurHalo);
// ATaille: the width available and the wanted height in; the last measure out.
bool AjusterPoliceALargeur(TCanvas& ACanvas, TSize& ATaille, StringView ATexte);
TSize GetTailleTexteAuDPI(const TFont* APolice, StringView ATexte, int32_t ADpi);
TSize MesurerTexteDansRectAuDPI(const TFont* APolice, StringView ATexte, const TRect& ARect, uint32_t AFormat,
                                int32_t ADpi);
// The box of the ink of the text; False (and the text's extent) without ink.
bool MesurerEncreTexte(TCanvas& ACanvas, StringView ATexte, TSize& ATaille, TPoint& AOrigine);
// On a canvas without a device (the capturing canvas): records the text.
bool TextOutCapture(TCanvas& ACanvas, int32_t X, int32_t Y, StringView ATexte);
void CentrerTexteVerticalement(TCanvas& ACanvas, TRect& ARect, StringView ATexte, uint32_t AFormat, int32_t AMarge);
void TextRectTransparent(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat);
void TextRectDecale(TCanvas& ACanvas, const TRect& ARect, int32_t DX, int32_t DY, StringView ATexte,
                    uint32_t AFormat);
void TextRectAvecFond(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat, int32_t DX,
                      int32_t DY);

} // namespace Quorlin
