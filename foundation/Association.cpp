#include "foundation/Association.h"

namespace Quorlin {

template class TAssociationBase<uint32_t, uint32_t>;
template class TAssociationBase<String, TObjet*>;

TAssociationStringObject::~TAssociationStringObject() {
  try {
    Vider();
  } catch (...) {
    // An object still referenced through an interface stays allocated.
  }
}

void TAssociationStringObject::LibererValeur(TObjet*& AValeur) {
  TObjet* objet = std::exchange(AValeur, nullptr);
  // Interfaced objects go through their own Free, which checks references.
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet))
    interfacable->Liberer();
  else
    delete objet;
}

} // namespace Quorlin
