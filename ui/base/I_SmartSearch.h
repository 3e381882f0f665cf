// The suggestions of a smart search edit.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IAccesSmartSearch : IInterface {
  QL_INTERFACE(IAccesSmartSearch, IInterface, "{631A5D0C-99B4-4BAD-A32A-D970F1812098}")
  virtual void DebutMiseAJour() = 0;
  virtual void Vider() = 0;
  virtual void FinMiseAJour() = 0;
  virtual void Ajouter(const String& ATexte, TObjet* AObjet) = 0;
  // Shows the suggestions again.
  virtual void Rafraichir() = 0;
};

} // namespace Quorlin
