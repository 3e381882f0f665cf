// How a user's state shows in the user lists: the colours and styles of a
// deactivated or deleted user's cells and the colour of a deactivated
// user's dot.
#pragma once

#include "platform/ihm/Graphiques.h"

namespace Quorlin {

struct TypeOptionsAffichageCellule;

class TEtatUTIBase {
public:
  enum class TMode { desactive, supprime, ras };

  static TColor EstDesactiveCouleurPastille() { return TColor(255); }
  // ras: none, the cell keeps its colour.
  static TColor NewFontColor(TMode AMode);
  static TFontStyles NewFontStyles(TMode AMode, TFontStyles AStyles) { (void)AMode; return AStyles; }
};

class TEtatUTIDessin : public TEtatUTIBase {
public:
  class TSetTypeOptionsAffichageCellule {
  public:
    // The cell of a deactivated user.
    static void Desactive(TypeOptionsAffichageCellule& AOptions);
  };
};

} // namespace Quorlin
