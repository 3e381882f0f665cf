// Something that shows the progress of a long piece of work: started with
// its maximum, moved on step by step (the maximum may grow on the way), with
// a text and the wait cursor on demand.
#pragma once

#include "platform/rtl/Interface.h"
#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

struct IProgressable : IInterface {
  QL_INTERFACE(IProgressable, IInterface, "{E57D0650-E704-4263-9663-C7D6D34DAC23}")
  virtual void Demarrer(int32_t AMax) = 0;
  // AAjoutMax is added to the maximum first.
  virtual void Progresser(int32_t APas, int32_t AAjoutMax) = 0;
  virtual void SetTexte(const String& ATexte) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t AValeur) = 0;
  virtual void SetCurseurAttente(bool AAttente) = 0;
};

} // namespace Quorlin
