/*
 * Sets up its own schedule once constructed; each run then takes on the application's identity,
 * asks the base's notification service to purge the kinds one after another, and gives that
 * identity up again.
 */
#include "userbase/TacheNettoyageNotificationApplicative.h"

#include "serialisation/ProxyServiceInvocable.h"
#include "userbase/TableUTI_NotificationApplicative.h"

namespace Quorlin {

TTachePurgeNotificationsApplicatives::TTachePurgeNotificationsApplicatives(TBaseXiUTI* ABase)
    : TTachePlanifiee(false, false), FBase(ABase) {}

void TTachePurgeNotificationsApplicatives::AfterConstruction() {
  TTachePlanifiee::AfterConstruction();
  SetDateDebut(Maintenant());
  SetPeriode(1.0);
  // Switched on last, once the start date and the period are in place.
  SetActif(true);
  FBase->EnregistrerObjet(Classe(), this, true);
}

void TTachePurgeNotificationsApplicatives::Executer() {
  const size_t nbGenres = QlNombreValeurs(TypeGenreNotificationApplicative{});
  // A timer is nobody's request: the work runs as the application.
  const TypeContexteImpersonnalisation contexte = FBase->EntrerSectionImpersonnalisationEnTantQueApp();
  try {
    // Computed once, so that every kind has the same limit; the unit is the day: a run on the 10th
    // at noon gives the 9th at noon.
    const TDateTime limite = Maintenant() - 1.0;
    for (size_t genre = 0; genre < nbGenres; ++genre) {
      TRef<IServiceNotificationApplicative> service =
          Supports<IServiceNotificationApplicative>(FBase->GetService(IServiceNotificationApplicative::IID));
      if (!service)
        throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S),
                                                 {IServiceNotificationApplicative::IID.EnChaine()});
      service->SupprimerNotifsDeGenreAvantDate(static_cast<TypeGenreNotificationApplicative>(genre), limite);
    }
  } catch (...) {
    FBase->SortirSectionImpersonnalisation(contexte);
    throw;
  }
  FBase->SortirSectionImpersonnalisation(contexte);
}

} // namespace Quorlin
