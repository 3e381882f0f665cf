// The watch over the user's activity that locks the administration after a
// delay without input, and the subscribers to a change of its policy.
#pragma once

#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

using TDateTime = double;

struct IRoduruzivaActiviteUtilisateur : IInterface {
  QL_INTERFACE(IRoduruzivaActiviteUtilisateur, IInterface, "{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}")
  // Stops the countdown and lets the subject go.
  virtual void Desactiver() = 0;
  // Starts the countdown when the delay is not 0 (stops it otherwise);
  // ASujet, which may be nil, is held from then on.
  virtual void Activer(IInterface* ASujet) = 0;
  // Seconds; saved with the settings, the countdown left as it is.
  virtual void SetDelai(int32_t ADelai) = 0;
  virtual bool EstActif() = 0;
  virtual int32_t GetDelai() = 0;
  virtual void InitialiserDelaiParDefaut() = 0;
  // When the countdown ends, in days.
  virtual TDateTime GetHeureEcheance() = 0;
};

struct IAbonneChangementPolitiqueControleActiviteUtilisateur : IInterface {
  QL_INTERFACE(IAbonneChangementPolitiqueControleActiviteUtilisateur, IInterface,
               "{17FA2E3C-5C34-4611-9FEF-5C645188E0D3}")
};

} // namespace Quorlin
