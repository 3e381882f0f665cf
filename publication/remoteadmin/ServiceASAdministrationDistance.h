// The console's service over the TCP settings of remote administration and
// the allowed IP blocks.  Server administrators only.
#pragma once

#include "http/handlers/I_GestionAdministrationADistance.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

struct IServiceASAdministrationDistance : IInterface {
  QL_INTERFACE(IServiceASAdministrationDistance, IInterface, "{4CEA81F9-F8FC-43DB-8CB4-2288F56B4762}")
  virtual void InitialiserParametres() = 0;
  virtual void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministrationDistance,
                                           TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) = 0;
  virtual void SetParametresAdministration(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP) = 0;
  virtual void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) = 0;
};

class TServiceASAdministrationDistance : public TImplemente<TServiceInvocableAvecSession, IServiceASAdministrationDistance> {
  QL_CLASSE(TServiceASAdministrationDistance, TServiceInvocableAvecSession)
public:
  TServiceASAdministrationDistance(TListeProxiesServicesInvocables* AListeProxies,
                                   IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                   IGestionAdministrationADistance* AGestion);

  void InitialiserParametres() override;
  void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministrationDistance,
                                   TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) override;
  void SetParametresAdministration(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP) override;
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) override;

protected:
  void DeclarerProxies() override;

private:
  // The manager, once the caller is known to hold a server-administration
  // right; to change where the channel listens, the right to administer.
  IGestionAdministrationADistance* Gestion();
  IGestionAdministrationADistance* GestionEcoute();

  IGestionAdministrationADistance* FGestion;  // owns the services
};

} // namespace Quorlin

namespace Quorlin {
QL_SERVICE_INVOCABLE(IServiceASAdministrationDistance, (InitialiserParametres),
                     (GetParametresAdministration, QL_OUT(AAdministrationDistance), QL_OUT(ABlocsIpAutorisees),
                      QL_OUT(AMessage)),
                     (SetParametresAdministration, AActiver, AAdresseEcoute, APortTCP),
                     (AffecterBlocsIpAutorisees, ABlocsIpAutorisees))
} // namespace Quorlin
