/*
 * Attaches the services to the application's idle event and keeps the main loop flag in step with
 * it.
 */
#include "ui/base/ServicesInactiviteIhm.h"

#include "common/foundation/ServiceQuorlin.h"
#include "platform/ihm/Application.h"

namespace Quorlin {

void BrancherServicesApplication(TApplication* AApplication) {
  if (!AApplication) return;
  TServicesApplication::SetBouclePrincipaleActive(true);
  TRef<IConditionFinDAttente> condition = CreerConditionAttenteBouclePrincipale();
  AApplication->OnIdle = [condition](TObjet*, bool& AFini) {
    // Both calls are made before their results are combined, so unfinished idle services cannot
    // make && skip the main loop's.
    const bool inactiviteFinie = TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    // True while the main loop's services have work left.
    const bool travailRestant = condition->EstRemplie(false, true);
    AFini = inactiviteFinie && !travailRestant;
  };
}

void DebrancherServicesApplication(TApplication* AApplication) {
  // Dropping the handler also drops its reference to the condition.
  if (AApplication) AApplication->OnIdle = nullptr;
  TServicesApplication::SetBouclePrincipaleActive(false);
}

} // namespace Quorlin
