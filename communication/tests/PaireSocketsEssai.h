// One end of a socket pair as a communication endpoint, and a connector over
// it: two interlocutors of one test joined by a stream with no listener.
#pragma once

#include "communication/ConnecteurServiceCommunication.h"
#include "communication/SequenceurCommunication.h"
#include "communication/ServiceCommunication.h"
#include "platform/communication/PortTerminaison.h"

namespace QuorlinTest {

using namespace Quorlin;

// One end of a socket pair as the endpoint's single channel.
class TPointDAttachePaire : public TImplemente<TObjetInterfacable, IPointDAttacheCanauxCommunication> {
  QL_CLASSE(TPointDAttachePaire, TObjetInterfacable)
public:
  TPointDAttachePaire(int AFd, int32_t ACodeInitialisation = 0) : FFd(AFd), FCodeInitialisation(ACodeInitialisation) {}
  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool A) override { FVerrouille = A; }
  bool AvecReveilSurInactivite() override { return false; }
  int32_t Initialiser(TPortTerminaison& P) override {
    FPort = &P;
    return FCodeInitialisation;
  }
  int32_t Finaliser() override { return 0; }
  int32_t OuvrirCanal(TPortTerminaison& P, void*, TBytes&, uint64_t& ACanal) override {
    ACanal = CANAL_INVALIDE;
    if (FFd < 0) return 0;
    int fd = FFd;
    FFd = -1;
    return P.Adopter(fd, TypeCanalLocal::clFlux, ACanal);
  }
  bool DecrireCanal(uint64_t, String& ANom) override {
    ANom = u"{\"type\":\"paire\"}";
    return true;
  }
  int32_t FermerCanal(uint64_t ACanal) override { return ACanal == CANAL_INVALIDE ? 0 : FPort->Fermer(ACanal); }
  bool EstServeur() override { return false; }
  bool EstModeMessage() override { return false; }
  void ReconnaitreCanal(uint64_t) override {}
  uint32_t CanauxAFermer(std::vector<uint64_t>&) override { return 0; }
  bool EstErreurFatale(int32_t) override { return true; }

private:
  int FFd;
  int32_t FCodeInitialisation;
  bool FVerrouille = false;
  TPortTerminaison* FPort = nullptr;
};

class TConnecteurPaireEssai : public TConnecteurServiceCommunication {
  QL_CLASSE(TConnecteurPaireEssai, TConnecteurServiceCommunication)
public:
  // Takes AFd.
  TConnecteurPaireEssai(IAttente* AAttente, int AFd, IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                        int32_t AVersionProtocole)
      : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
    TRef<IPointDAttacheCanauxCommunication> pointDAttache(Nouveau<TPointDAttachePaire>(AFd));
    DefinirService(CreerServiceCommPointDAttache(pointDAttache.Get(), AAttente, true).Get());
  }
};

} // namespace QuorlinTest
