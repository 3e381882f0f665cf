#include "login/administration/AuxSWGestionSaml.h"

#include "login/administration/AuxSWGestionCASWsFed.h"

namespace Quorlin {

String TAuxSWGestionSamlRoduruzivaVN::GetUrlPublique(const TGUID& AIdParametres) {
  return UrlPubliqueParametresDelegation(FGestionDelegation.Get(), TypeDelegationAuthentification::daSAML,
                                         AIdParametres);
}

} // namespace Quorlin
