// A communication service whose channels are the connections of a
// client-server module (the older TCP transport), and the connector that
// offers it as a socket connector.  The module's channel events become
// actions on the service's stack, run at the service's idle-time turn, so
// the interlocutors see these channels as any other.
#pragma once

#include "communication/PointDAttacheSockets.h"
#include "communication/QlClientServeur.h"
#include "communication/ServiceCommunication.h"

namespace Quorlin {

class TServiceCommVclCS : public TServiceCommunication {
  QL_CLASSE(TServiceCommVclCS, TServiceCommunication)
public:
  // Active when the module is.  The module's subscriber becomes the service;
  // the sockets' events wake AAttente.
  TServiceCommVclCS(ICommuniquantReseau* AModule, IAttente* AAttente);
  // Stops the module and leaves it without subscriber.
  ~TServiceCommVclCS() override;

  void Demarrer() override;
  void DemanderArret(bool AForcerFermeture) override;
  void EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void FermerCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) override;

protected:
  void EmpilerAction(TObjetEmpilable* AAction) override { FPile.Empiler(AAction); }
  void TraiterActions() override;
  bool AvecTraitementsEnAttente() override {
    return TServiceCommunication::AvecTraitementsEnAttente() || !FPile.EstVide();
  }

private:
  TRef<ICommuniquantReseau> FModule;
  TPileObjetsEmpilables FPile;
  uint64_t FReveilSockets;
};

TRef<IServiceCommunication> CreerServiceCommVclCS(ICommuniquantReseau* AModule, IAttente* AAttente);

class TConnecteurVclCS
    : public TImplemente<TConnecteurServiceCommunicationDe<IConnecteurSockets>, IAvecPatchDonneesRecuesNonLues,
                         IGestionIdentSurReconnexion> {
  QL_CLASSE(TConnecteurVclCS, TObjetInterfacable)
public:
  TConnecteurVclCS(ICommuniquantReseau* AModule, IAttente* AAttente,
                   IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs);

  TypeAdresseSocket GetAdresse() override { return FModule->GetAdresseServeur(); }
  // Refused while the module is active.
  void SetAdresse(const TypeAdresseSocket& AAdresse) override { FModule->SetAdresseServeur(AAdresse); }
  // Both raise EIntfCastError when the module does not have the operation.
  bool VerifierDonneesNonLues() override;
  void GererIdentSurReconnexion() override;

private:
  TRef<ICommuniquantReseau> FModule;
};

} // namespace Quorlin
