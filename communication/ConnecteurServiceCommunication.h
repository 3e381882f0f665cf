// Connectors: what the rest of the system creates to get a working
// communication service.  A connector builds the endpoint and its service,
// registers the service with the application's idle-time services and gives
// it to an interlocutor.
#pragma once

#include "communication/I_ServiceCommunication.h"

#include <memory>

namespace Quorlin {

// The common part of the connectors, over the interface they publish
// (IConnecteurServiceCommunication or one derived from it).  Every forwarding
// operation does nothing without a service.
template <class I>
class TConnecteurServiceCommunicationDe : public TImplemente<TObjetInterfacable, I> {
public:
  TConnecteurServiceCommunicationDe(IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                                    int32_t AVersionProtocole);
  // Detaches the service (deactivating it) first.
  ~TConnecteurServiceCommunicationDe() override;

  bool EstActif() override;
  void Activer(bool AActiver) override;
  TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return FFabriqueInvocateurs; }

  int32_t GetVersionProtocole() override { return FVersionProtocole; }
  TRef<IInvocateurMultiple<IAbonneCommunication>> GetAbonnesCommunication() override {
    return FAbonnesCommunication;
  }
  TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> GetAbonnesDemandesDifferees() override {
    return FAbonnesDemandesDifferees;
  }
  void Demarrer() override;
  void EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override;
  void FermerCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) override;
  void LibererService() override { DefinirService(nullptr); }

  IServiceCommunication* Service() const { return FService.Get(); }

protected:
  // The previous service is deactivated (waiting until it has no pending
  // work) and unregistered; the new one gets the connector's stack and
  // invokers and is registered, still inactive.
  void DefinirService(IServiceCommunication* AService);

private:
  TRef<IFabriqueInvocateursInterlocuteurs> FFabriqueInvocateurs;
  int32_t FVersionProtocole;
  std::unique_ptr<TPileInvocationsMultiples> FPileInvocations;
  TRef<IInvocateurMultiple<IAbonneCommunication>> FAbonnesCommunication;
  TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> FAbonnesDemandesDifferees;
  TRef<IServiceCommunication> FService;
};

class TConnecteurServiceCommunication : public TConnecteurServiceCommunicationDe<IConnecteurServiceCommunication> {
  QL_CLASSE(TConnecteurServiceCommunication, TObjetInterfacable)
public:
  using TConnecteurServiceCommunicationDe::TConnecteurServiceCommunicationDe;
};

// Values of the pipe flags that the creators pass and that mean something here.
inline constexpr uint32_t ModeOuverturePremiereInstance = 0x00080000;
inline constexpr uint32_t ModeDonneesTypeMessage = 0x4;
inline constexpr uint32_t ModeLectureMessage = 0x2;

// Server of a local pipe: any number of clients on one pipe name.
class TConnecteurServeurTubesNommes : public TConnecteurServiceCommunication {
  QL_CLASSE(TConnecteurServeurTubesNommes, TConnecteurServiceCommunication)
public:
  // Without a name there is no service.  AGroupe (a gid, or GroupeTubeAucun):
  // the socket and its folders belong to that group, which may connect too.
  TConnecteurServeurTubesNommes(IAttente* AAttente, const String& ANom,
                                IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs, int32_t AVersionProtocole,
                                uint32_t AModeOuverture, uint32_t AModeDonnees, int64_t AGroupe = -1);
};

// Client of a local pipe: one channel, never reopened by itself.  The server
// must run as this process's user or as root; AGroupe (a gid, or -1) also
// admits a server run by a user of that group, AUidServeur (a uid, or -1)
// one run by that user alone.
class TConnecteurClientTubeNomme : public TConnecteurServiceCommunication {
  QL_CLASSE(TConnecteurClientTubeNomme, TConnecteurServiceCommunication)
public:
  TConnecteurClientTubeNomme(IAttente* AAttente, const String& ANom,
                             IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs, int32_t AVersionProtocole,
                             uint32_t AAccesDesire, uint32_t AMode, int64_t AGroupe = -1, int64_t AUidServeur = -1);
};

} // namespace Quorlin
