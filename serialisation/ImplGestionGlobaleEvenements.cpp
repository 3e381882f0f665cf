#include "serialisation/ImplGestionGlobaleEvenements.h"

namespace Quorlin {

TGestionGlobaleEvenements::TGestionGlobaleEvenements()
    : FGestionnaire(std::make_unique<TGestionnaireInvocateursMultiples>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)) {}

// The cached invokers go with the manager.
TGestionGlobaleEvenements::~TGestionGlobaleEvenements() = default;

} // namespace Quorlin
