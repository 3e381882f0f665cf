// The remote service through which an administration console reads and
// drives the controller's update client.  Only the sessions of server
// administrators are served.
#pragma once

#include "operations/update/ClientSvcMaj.h"
#include "operations/update/I_ServiceASConfigMaj.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {


class TServiceASConfigMaj : public TImplemente<TServiceInvocableAvecSession, IServiceASConfigMaj> {
  QL_CLASSE(TServiceASConfigMaj, TServiceInvocableAvecSession)
public:
  TServiceASConfigMaj(TListeProxiesServicesInvocables* AListeProxies,
                      IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IClientSvcMaj* AClientSvcMaj);

  void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte, TypeVersion& AMeilleureVersion) override;
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const String& ACheminUnc) override;
  String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override;
  void Demarrer() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;

protected:
  void DeclarerProxies() override;

private:
  // The low-level client, once the caller is known to administer the server.
  IClientBasNiveauSvcMaj* Client();

  TRef<IClientBasNiveauSvcMaj> FClientBasNiveau;
};

} // namespace Quorlin
