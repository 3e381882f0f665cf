// Common part of the endpoints whose channels are channels of the
// completion port: the lock flag, the port kept from Initialiser, and the
// closing of a channel.
#pragma once

#include "communication/I_ServiceCommunication.h"

namespace Quorlin {

class TPointDAttacheCanauxPort : public TImplemente<TObjetInterfacable, IPointDAttacheCanauxCommunication> {
  QL_CLASSE(TPointDAttacheCanauxPort, TObjetInterfacable)
public:
  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }
  int32_t Initialiser(TPortTerminaison& APortTerminaison) override {
    FPort = &APortTerminaison;
    return 0;
  }
  int32_t Finaliser() override { return 0; }
  bool EstServeur() override { return false; }
  int32_t FermerCanal(uint64_t ACanal) override {
    return ACanal == CANAL_INVALIDE || !FPort ? 0 : FPort->Fermer(ACanal);
  }
  // Every peer is the endpoint's own (a local socket, a client's channel).
  void ReconnaitreCanal(uint64_t) override {}
  uint32_t CanauxAFermer(std::vector<uint64_t>&) override { return 0; }

protected:
  // Set by Initialiser; the channels' operations go through it.
  TPortTerminaison* FPort = nullptr;

private:
  bool FVerrouille = false;
};

} // namespace Quorlin
