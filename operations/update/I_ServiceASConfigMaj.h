// The remote service through which an administration console reads and
// drives an administered server's update client: served by the
// controller, called by the console's update page.
#pragma once

#include "operations/update/TypesSvcMaj.h"

#include <vector>

namespace Quorlin {

struct IServiceASConfigMaj : IInterface {
  QL_INTERFACE(IServiceASConfigMaj, IInterface, "{142AC0E3-9632-46A9-A82F-A212121C106A}")
  virtual void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte, TypeVersion& AMeilleureVersion) = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& AParam) = 0;
  virtual void SetMeilleureVersion(const TypeVersion& AVersion) = 0;
  virtual void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) = 0;
  virtual bool VersionDisponible(const TypeVersion& AVersion) = 0;
  virtual void TelechargerVersion(const TypeVersion& AVersion) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable() = 0;
  virtual void InstallerVersion(const TypeVersion& AVersion) = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const String& ACheminUnc) = 0;
  virtual String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) = 0;
  virtual bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) = 0;
  virtual void Demarrer() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  virtual bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp,
                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                             TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
};

} // namespace Quorlin

namespace Quorlin {
QL_SERVICE_INVOCABLE(IServiceASConfigMaj,
                     (GetInformations, QL_OUT(AParam), QL_OUT(AConnecte), QL_OUT(AMeilleureVersion)),
                     (SetParam, AParam), (SetMeilleureVersion, AVersion),
                     (ChercherDerniereVersionEx, AForcerInterrogation, QL_OUT(AVersion)),
                     (VersionDisponible, AVersion), (TelechargerVersion, AVersion),
                     (NombreAutresClientsDeMemeExecutable), (InstallerVersion, AVersion),
                     (ServiceTelechargementAccessible), (DroitDEcrireDans, ACheminUnc),
                     (GetJournal, ACategories, AIndiceJournal), (ArretPossiblePourDemandeMaj, QL_OUT(ARaisonRefus)),
                     (Demarrer), (AttendreConnexionServiceMaj),
                     (MajProgrammee, QL_OUT(AProduit), QL_OUT(AGenreApp), QL_OUT(AVersion),
                      QL_OUT(ANbSecondesAvantMaj), QL_OUT(ANatureDelai)))
} // namespace Quorlin
