// A controller's update page: the update settings frame over the
// controller's update configuration service, the frame itself standing for
// the low-level update client so that the offers and questions work as for
// the console's own updates.  The controller's answers are kept from one
// refresh of the entity to the next.
#pragma once

#include "console/core/MoteurAffichageAS.h"
#include "console/support/FrameConfigMaj.h"
#include "operations/update/I_ServiceASConfigMaj.h"
#include "ui/base/I_Actualisable.h"

namespace Quorlin {

class TGestionServeurAdministre;

class TFrameConfigMajAS : public TImplemente<TFrameConfigMaj, IActualisable, IClientBasNiveauSvcMaj> {
  using THerite = TImplemente<TFrameConfigMaj, IActualisable, IClientBasNiveauSvcMaj>;
  QL_CLASSE(TFrameConfigMajAS, TFrameConfigMaj)
public:
  // Raises "Service non recensé …" when the controller has no update
  // configuration service.
  TFrameConfigMajAS(TComponent* AOwner, TGestionServeurAdministre* AServeur);
  ~TFrameConfigMajAS() override;

  // IActualisable: the controller's state read again (the controls stay).
  void Actualiser() override;

  // IClientBasNiveauSvcMaj
  TRef<IInformationApplication> GetInformationApplication() override;
  TypeParamClientSvcMaj GetParam() override { return FParam; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  bool EstConnecte() override { return FConnecte; }
  bool EstLanceEnModeMaj() override { return false; }
  TypeVersion GetMeilleureVersion() override { return FMeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  bool GetMajProgrammeeActive() override { return false; }
  void SetMajProgrammeeActive(bool) override {}
  bool GetArretPourMajDemande() override { return false; }
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override {
    FService->ChercherDerniereVersionEx(AForcerInterrogation, AVersion);
  }
  bool VersionDisponible(const TypeVersion& AVersion) override { return FService->VersionDisponible(AVersion); }
  void TelechargerVersion(const TypeVersion& AVersion) override { FService->TelechargerVersion(AVersion); }
  int32_t NombreAutresClientsDeMemeExecutable() override { return FService->NombreAutresClientsDeMemeExecutable(); }
  void InstallerVersion(const TypeVersion& AVersion) override { FService->InstallerVersion(AVersion); }
  bool ServiceTelechargementAccessible() override { return FService->ServiceTelechargementAccessible(); }
  bool DroitDEcrireDans(const String& AChemin) override { return FService->DroitDEcrireDans(AChemin); }
  String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) override {
    return FService->GetJournal(ACategories, AIndiceJournal);
  }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  String LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  String InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override {
    return FService->ArretPossiblePourDemandeMaj(ARaisonRefus);
  }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override { FService->AttendreConnexionServiceMaj(); }
  bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override {
    return FService->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
  }
  void Abonner(IAbonneClientSvcMaj*) override {}
  void Desabonner(IAbonneClientSvcMaj*) override {}

private:
  TGestionServeurAdministre* FServeur;  // not owned
  TRef<IServiceASConfigMaj> FService;
  TypeParamClientSvcMaj FParam;
  bool FConnecte = false;
  TypeVersion FMeilleureVersion;
  bool FInscrit = false;
};

// The page "MISEAJOUR" of a controller.
class TInstanciateurConfigMajAS : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurConfigMajAS, TInstanciateurFrameAS)
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  TControl* CreerFrame(TComponent* AOwner) override;
};

} // namespace Quorlin
