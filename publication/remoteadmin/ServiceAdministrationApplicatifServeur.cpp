/*
 * Lets a server administrator act on the running controller from the console. Each operation first
 * checks the caller's session, then hands the work to a collaborator given at construction: the
 * manager, the error-report policy, the deferred-work queue or the stop manager. Where the
 * collaborator is absent the call does nothing, or reads false, once the check has passed.
 */
#include "publication/remoteadmin/ServiceAdministrationApplicatifServeur.h"

#include "common/foundation/GestionArretApp.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

// Ends by the exception and never returns a value.
bool TTraitementDiffereException::Executer() { throw Exception(Res(RS_ExceptionTestRapportErreur)); }

// The manager stays a plain pointer and must outlive the service; the queue and the stop manager
// are held through TRef.
TServiceAdministrationApplicatifServeurAS::TServiceAdministrationApplicatifServeurAS(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IGestionAdministrationADistance* AGestion, TypeAccesPolitiqueRapportErreur APolitique,
    IGestionTraitementDiffere* ATraitementDiffere, IGestionArretApp* AGestionArret)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestion(AGestion), FPolitique(std::move(APolitique)),
      FTraitementDiffere(ATraitementDiffere), FGestionArret(AGestionArret) {}

void TServiceAdministrationApplicatifServeurAS::DeclarerProxies() {
  AjouterProxy(ProxyGenerique(TRef<TInfoServiceInvocableAuto>(
                                  NouvelleInfoServiceInvocable<IServiceAdministrationApplicatifServeur>(0))
                                  .Get(),
                              TousLesTypesDeClient, false)
                   .Get());
}

void TServiceAdministrationApplicatifServeurAS::VerifierAdministrateurServeur() {
  GetExtensionSession<IDroitAdministrationServeur>();
}

void TServiceAdministrationApplicatifServeurAS::StopperApplication() {
  // Two levels: the caller must hold the extension, then PeutArreterServeur must agree.
  TRef<IDroitAdministrationServeur> droit = GetExtensionSession<IDroitAdministrationServeur>();
  VerifierDroit(droit->PeutArreterServeur());
  // The main loop ends after this call's answer; the ordinary stop follows.
  if (FGestionArret) FGestionArret->DemanderArret(0);
}

void TServiceAdministrationApplicatifServeurAS::AffecterLibelles(const String& ANom, const String& ADescriptif) {
  VerifierAdministrateurServeur();
  if (FGestion) FGestion->AffecterLibelles(ANom, ADescriptif);
}

bool TServiceAdministrationApplicatifServeurAS::GetConfigRapportErreur() {
  VerifierAdministrateurServeur();
  // Calling an unset std::function throws, so it is tested first.
  return FPolitique.GetActiveAuto ? FPolitique.GetActiveAuto() : false;
}

void TServiceAdministrationApplicatifServeurAS::SetConfigRapportErreur(bool ActiveAuto) {
  VerifierAdministrateurServeur();
  if (FPolitique.SetActiveAuto) FPolitique.SetActiveAuto(ActiveAuto);
}

void TServiceAdministrationApplicatifServeurAS::GenererException() {
  VerifierAdministrateurServeur();
  // Queued, not thrown here, so the console's call ends normally and the error is raised when the
  // queue runs the item.
  if (FTraitementDiffere)
    FTraitementDiffere->Ajouter(TRef<ITraitementDiffere>(Nouveau<TTraitementDiffereException>()).Get(), false);
}

} // namespace Quorlin
