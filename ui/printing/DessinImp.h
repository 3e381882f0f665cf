// Drawing helpers of printed pages: text placed, cut with a marker, fitted
// or split into lines; cell borders; rotated fonts; pictures, optionally in
// shades of grey.  Stateless; geometry in pixels of the reference device.
#pragma once

#include "ui/printing/ConvertisseurUnitesImp.h"

#include "platform/ihm/Canvas.h"

#include <vector>

namespace Quorlin {

class TGraphic;

class TDessinImp {
public:
  TDessinImp() = delete;

  // Another resolution for the font, its size in points kept; False when
  // it already had that resolution.
  static bool AdapterResolutionFont(int32_t APixelsPerInch, TFont& AFont);
  static void EncadrerRect(TCanvas& ACanvas, const TRect& ARect, TypeTraitsCellule ATraits);
  static void TracerTrait(TCanvas& ACanvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // A font like the model, turned by AAngle tenths of a degree.
  static TFont CreerPoliceInclinee(const TFont& AModele, int32_t AAngle);

  static void EcrireTexte(TCanvas& ACanvas, const TRect& ARect, const String& ATexte, TAlignment AAlignHoriz,
                          TVerticalAlignment AAlignVert, bool ACouperSiDepasse, const String& ATexteCoupure);
  static String CouperTexte(TCanvas& ACanvas, int32_t ALargeur, const String& ATexte, const String& ATexteCoupure);
  static int32_t CalculerTaillePolice(TCanvas& ACanvas, const TRect& ARect, const String& ATexte);
  static void EcrireTexteAjuste(TCanvas& ACanvas, const TRect& ARect, const String& ATexte, int32_t ATailleMin,
                                TAlignment AAlignHoriz, TVerticalAlignment AAlignVert, bool ACouperSiDepasse,
                                const String& ATexteCoupure);
  // Changes the canvas font when the texts do not fit; the caller restores it.
  static void EcrireTextesDroiteEtGaucheAjustes(TCanvas& ACanvas, const TRect& ARect, const String& ATexteDroite,
                                                const String& ATexteGauche, int32_t ATailleMin,
                                                TVerticalAlignment AAlignVert);
  // Lines appended to ATableauChaine; ASeparateur is a set of characters.
  static bool DecomposerTexte(TCanvas& ACanvas, const String& AChaineADecouper, int32_t ALargeurMax,
                              const String& ASeparateur, std::vector<String>* ATableauChaine,
                              bool ACouperChaineSansSeparateur);
  // Paragraphs separated by CR LF.
  static bool DecomposerTexteAvecRetourChariot(TCanvas& ACanvas, const String& AChaineADecouper,
                                               int32_t ALargeurMax, const String& ASeparateur,
                                               std::vector<String>* ATableauChaine,
                                               bool ACouperChaineSansSeparateur);
  static bool EcrireTexteMultiligne(TCanvas& ACanvas, const TRect& ARect, const String& ATexte,
                                    TAlignment AAlignHoriz, TVerticalAlignment AAlignVert, int32_t AMargeVertical,
                                    const String& ASeparateur, const String& ATexteCoupure,
                                    bool ACouperChaineSansSeparateur);
  // Height AHauteur in points, through the current converter.
  static void FixerPolice(TFont& APolice, const String& ANomPolice, int32_t AHauteur);
  static TRect ReduireRect(const TRect& ARect, double ATaux);
  // Stretched into ARect; AColorFondImage clNone takes the brush colour.
  static void DessinerImageSurCanvas(TCanvas& ACanvas, const TRect& ARect, const TGraphic* AImage,
                                     bool ANiveauDeGris, TColor AColorFondImage);
};

} // namespace Quorlin
