// The text that stands for a cached picture.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

class TQLPngImage;

struct IFournisseurTexteRemplacementImage : IInterface {
  QL_INTERFACE(IFournisseurTexteRemplacementImage, IInterface, "{B268A32E-2232-4E78-A41A-84C91F311B9D}")
  // Empty when the picture has none.
  virtual String GetTexteRemplacement(TQLPngImage* AImage) = 0;
  virtual void AjouterTexteRemplacement(const String& ATexte, const String& ANomRessource) = 0;
};

} // namespace Quorlin
