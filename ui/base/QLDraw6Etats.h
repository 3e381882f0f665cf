// Drawing routines many controls share: the face of a flat button in one of
// six interaction states with its octagonal outline, saving and restoring
// the pen and brush, a translucent fill, and check boxes, radio buttons,
// arrows and legend symbols drawn with the pen and brush.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/rtl/InfoType.h"
#include "ui/base/QLDrawTypes.h"

#include <array>

namespace Quorlin {

// The six states of a flat image button, in the order of their picture strip.
enum EnumFBITypeImage : uint8_t {
  FBITI_Normal,
  FBITI_Disabled,
  FBITI_Click,
  FBITI_Down,
  FBITI_MouseOn,
  FBITI_DownMouseOn
};

struct TypeEtatCrayonPinceau {
  TColor CouleurCrayon = clBlack;
  TColor CouleurPinceau = clWhite;
  TBrushStyle StylePinceau = bsSolid;
  TPenStyle StyleCrayon = psSolid;
};

// The canvas shape a box or symbol is drawn with.
QL_ENUMERATION(TypeFormeDessin, fdRectangle, fdEllipse)

// Directions of an arrow: left, right, up, down, a corner mark at the
// bottom right of its square.
constexpr uint8_t FlecheGauche = 0;
constexpr uint8_t FlecheDroite = 1;
constexpr uint8_t FlecheHaut = 2;
constexpr uint8_t FlecheBas = 3;
constexpr uint8_t FlecheCoin = 4;

// Kinds of legend symbol: square, circle, thick bar, thin line, block arrow.
constexpr uint8_t SymboleCarre = 0;
constexpr uint8_t SymboleRond = 1;
constexpr uint8_t SymboleBarre = 2;
constexpr uint8_t SymboleLigne = 3;
constexpr uint8_t SymboleFleche = 4;

std::array<TPoint, 9> PointsOctogone(const TRect& ARect);
void DessinerFondEtat(TCanvas& ACanvas, const TRect& ARect, EnumFBITypeImage AEtat, bool AAvecBordure,
                      bool ASansContraste, TColor ACouleurFond, TColor ACouleurTexte, TColor ACouleurTexteEnfonce);
TypeEtatCrayonPinceau SauverCrayonPinceau(TCanvas& ACanvas);
void RestaurerCrayonPinceau(TCanvas& ACanvas, const TypeEtatCrayonPinceau& AEtat);
void RemplirRectTransparent(TCanvas& ACanvas, uint8_t AOpacite, const TRect& ARect, TColor ACouleurCadre, TColor ACouleur);
void MarquerZoneDepot(TCanvas& ACanvas, const TRect& ARect, bool AAccepte);
TRect DessinerFormeRect(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, int32_t AHauteur,
                        TypeFormeDessin AForme, TColor ACouleurCrayon, TColor ACouleurPinceau);
TRect DessinerCadreCase(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, TypeFormeDessin AForme,
                        const TypeEtatDessinCase& AEtat, TColor& ACouleurMarque);
TRect DessinerCase(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, int32_t ARetrait, TypeFormeDessin AForme,
                   const TypeEtatDessinCase& AEtat);
TRect DessinerBoutonRadioCanevas(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, const TypeEtatDessinCase& AEtat);
void DessinerCaseACocherCanevas(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, const TypeEtatDessinCase& AEtat);
TSize TailleFleche(int32_t ATaille, uint8_t ADirection);
TRect DessinerFleche(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, uint8_t ADirection, TColor ACouleurCrayon,
                     TColor ACouleurPinceau);
// alignH / alignV: 1 right or bottom, 2 centre, otherwise left or top.
TRect DessinerFlecheDansRect(TCanvas& ACanvas, const TRect& AConteneur, int32_t ATaille, uint8_t ADirection,
                             int32_t AAlignH, int32_t AAlignV, TColor ACouleurCrayon, TColor ACouleurPinceau);
TRect DessinerFlecheEpaisse(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, uint8_t ADirection,
                            TColor ACouleurCrayon, TColor ACouleurPinceau);
TRect DessinerSymbole(TCanvas& ACanvas, int32_t X, int32_t Y, int32_t ATaille, uint8_t AGenre, TColor ACouleurCrayon,
                      TColor ACouleurPinceau);

} // namespace Quorlin
