// The console's service over the controller itself: stop it, rename it,
// read and change the automatic sending of error reports, raise a test
// error.  Server administrators only; stopping needs its own right.
#pragma once

#include "application/DeclarationsServicesControleur.h"
#include "application/TraitementDiffere.h"
#include "http/handlers/I_GestionAdministrationADistance.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <functional>

namespace Quorlin {

struct IGestionArretApp;
struct IGestionTraitementDiffere;

QL_RESSOURCE(ServiceAdministrationApplicatifServeur, RS_ExceptionTestRapportErreur,
             u"Exception de test du rapport d'erreur (MenuQuorlin)")

// The error-report policy's automatic sending, as its storage keeps it.
// Without a storage the sending reads off and a change is not kept.
struct TypeAccesPolitiqueRapportErreur {
  std::function<bool()> GetActiveAuto;
  std::function<void(bool)> SetActiveAuto;
};

// Raises the test error on the main thread, where the application's
// handling makes an error report of it.
class TTraitementDiffereException : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereException, TTraitementDiffere)
public:
  bool Executer() override;
};

class TServiceAdministrationApplicatifServeurAS
    : public TImplemente<TServiceInvocableAvecSession, IServiceAdministrationApplicatifServeur> {
  QL_CLASSE(TServiceAdministrationApplicatifServeurAS, TServiceInvocableAvecSession)
public:
  TServiceAdministrationApplicatifServeurAS(TListeProxiesServicesInvocables* AListeProxies,
                                            IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                            IGestionAdministrationADistance* AGestion,
                                            TypeAccesPolitiqueRapportErreur APolitique,
                                            IGestionTraitementDiffere* ATraitementDiffere,
                                            IGestionArretApp* AGestionArret);

  void StopperApplication() override;
  void AffecterLibelles(const String& ANom, const String& ADescriptif) override;
  bool GetConfigRapportErreur() override;
  void SetConfigRapportErreur(bool ActiveAuto) override;
  void GenererException() override;

protected:
  void DeclarerProxies() override;

private:
  void VerifierAdministrateurServeur();

  IGestionAdministrationADistance* FGestion;  // owns the services
  TypeAccesPolitiqueRapportErreur FPolitique;
  TRef<IGestionTraitementDiffere> FTraitementDiffere;
  TRef<IGestionArretApp> FGestionArret;
};

} // namespace Quorlin
