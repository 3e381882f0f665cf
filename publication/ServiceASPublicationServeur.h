// The consoles' service over the controller's publication: its state, its
// network settings and the two commands that put it into and out of
// service.  Server administrators only; the refusals of the commands travel
// as the serialisable errors of ErreursActivationDesactivationServeur.h.
#pragma once

#include "application/DeclarationsServicesControleur.h"
#include "publication/ErreursActivationDesactivationServeur.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IAdministrationGestionPublication;

// The controller's own publication record (the user base keeps another of
// a data server's publication, TypeParametresPublication).
struct TypeParametresPublicationControleur {
  bool ActiverUDP = false;
  std::vector<String> ListeAdressesEcoutes;  // the machine's addresses, shown only
  String AdresseEcoute;
  uint16_t PortUDP = 0;
  String AdresseGroupeMulticastIPV4;  // as typed ("239.192.000.048")
  uint16_t PortTCP = 0;
};
QL_CHAMPS(TypeParametresPublicationControleur, ActiverUDP, ListeAdressesEcoutes, AdresseEcoute, PortUDP,
          AdresseGroupeMulticastIPV4, PortTCP)

struct TypeInfosEtatServeur {
  bool Actif = false;
};
QL_CHAMPS(TypeInfosEtatServeur, Actif)

struct IServiceASPublicationServeur : IInterface {
  QL_INTERFACE(IServiceASPublicationServeur, IInterface, "{BF274CF7-5E35-4FD9-950B-776F12513EA4}")
  virtual TypeParametresPublicationControleur GetParametresPublication() = 0;
  virtual void SetActiverUDP(bool AActiver) = 0;
  virtual void SetPortUDP(uint16_t APortUDP) = 0;
  virtual void SetAdresseGroupeMulticastIPV4(const String& AAdresse) = 0;
  virtual void SetPortTCP(uint16_t APortTCP) = 0;
  virtual void SetAdresseEcoute(const String& AAdresseEcoute) = 0;
  virtual void InitialiserParametres() = 0;
  virtual void MettreEnService(const TypeContexteActivation& AContexte) = 0;
  virtual void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) = 0;
  virtual TypeInfosEtatServeur GetInfosEtatServeur() = 0;
};

class TServiceASPublicationServeur : public TImplemente<TServiceInvocableAvecSession, IServiceASPublicationServeur> {
  QL_CLASSE(TServiceASPublicationServeur, TServiceInvocableAvecSession)
public:
  TServiceASPublicationServeur(TListeProxiesServicesInvocables* AListeProxies,
                               IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                               IAdministrationGestionPublication* APublication);

  TypeParametresPublicationControleur GetParametresPublication() override;
  void SetActiverUDP(bool AActiver) override;
  void SetPortUDP(uint16_t APortUDP) override;
  void SetAdresseGroupeMulticastIPV4(const String& AAdresse) override;
  void SetPortTCP(uint16_t APortTCP) override;
  void SetAdresseEcoute(const String& AAdresseEcoute) override;
  void InitialiserParametres() override;
  void MettreEnService(const TypeContexteActivation& AContexte) override;
  void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) override;
  TypeInfosEtatServeur GetInfosEtatServeur() override;

protected:
  void DeclarerProxies() override;

private:
  // The manager, once the caller is known to administer the server.
  IAdministrationGestionPublication* Publication();

  TRef<IAdministrationGestionPublication> FPublication;
};

QL_SERVICE_INVOCABLE(IServiceASPublicationServeur, (GetParametresPublication), (SetActiverUDP, AActiver),
                     (SetPortUDP, APortUDP), (SetAdresseGroupeMulticastIPV4, AAdresse), (SetPortTCP, APortTCP),
                     (SetAdresseEcoute, AAdresseEcoute), (InitialiserParametres), (MettreEnService, AContexte),
                     (ArreterMiseEnService, AContexte), (GetInfosEtatServeur))

} // namespace Quorlin
