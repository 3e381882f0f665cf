// The printing of a list ("Imprimer ..." in its export menu, Ctrl+P): the
// list print dialog lives in the printing library, above this one, and the
// program installs its factory.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

class TQLCustomSkinListe;

struct IInstanciateurImpressionListe : IInterface {
  QL_INTERFACE(IInstanciateurImpressionListe, IInterface, "{6C1E2F4A-8B37-4D5E-9A60-2F7B3C8D1E45}")
  // Opens the print dialog over the list's rows, modal.
  virtual void ImprimerListe(TQLCustomSkinListe* AListe) = 0;
};

// Empty until the console sets it; the lists then offer no printing.
extern TRef<IInstanciateurImpressionListe> InstanciateurImpressionListe;

} // namespace Quorlin
