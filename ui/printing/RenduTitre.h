// How the title of a printable is drawn.
#pragma once

#include "ui/printing/Marges.h"
#include "ui/printing/PoliceImpression.h"

#include "platform/ihm/Graphiques.h"

namespace Quorlin {

// Its defaults are set by the printable's options.
class TRenduTitre {
public:
  TPoliceImpression Police;
  TMargeVerticale MargeTitre;
  TMargeVerticale MargeSousTitre;
  TFontStyles StylePolice;
  TAlignment Alignement = taLeftJustify;
};

} // namespace Quorlin
