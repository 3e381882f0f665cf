// Picture strips: one PNG holding N pictures of equal width side by side
// (the six states of a flat button: normal, disabled, click, down, mouse
// over, down and mouse over).
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/base/QLPNGImage.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TGestionPngImage : public TClasseNonInstanciable {
public:
  // State AIndice of the strip into AEtat (alpha included); nothing for a
  // grey or palette strip.
  static void CopierGraphicEtatDepuisGraphicComplet(TQLPngImage& AEtat, const TQLPngImage& ABande, int32_t AIndice,
                                                    int32_t ANombre);
  // Makes AEtats[AIndice] exist at the screen's DPI: cut out of the strip
  // (loaded unscaled), then scaled on its own; nothing when it already is.
  static void AddOrUpdateState(std::vector<std::unique_ptr<TQLPngImage>>& AEtats, const TQLPngImage* ABande,
                               int32_t AIndice, int32_t ANombre);
  // A strip that could not be loaded becomes six crossed squares of side
  // AHauteur, so that every state still shows something.
  static void GenericPngLoadFromRessError(TQLPngImage* AImage, int32_t AHauteur);
};

} // namespace Quorlin
