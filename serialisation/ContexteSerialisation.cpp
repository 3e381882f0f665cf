#include "serialisation/ContexteSerialisation.h"

namespace Quorlin {

TContexteSerialisation::TContexteSerialisation(IContexteSerialisation* AParent)
    : TImplemente(true), FParent(AParent) {}

TObjet* TContexteSerialisation::GetObjet(const String& ANom) {
  TObjet* objet = nullptr;
  if (!TryGetObjet(ANom, objet)) throw EListError(Res(RS_ElementIntrouvable));
  return objet;
}

void TContexteSerialisation::DefinirObjet(const String& ANom, TObjet* AObjet) {
  if (AObjet) FObjets[ANom] = AObjet;
  else FObjets.erase(ANom);
}

TRef<IInterface> TContexteSerialisation::GetInterface(const String& ANom) {
  TRef<IInterface> i;
  if (!TryGetInterface(ANom, i)) throw EListError(Res(RS_ElementIntrouvable));
  return i;
}

void TContexteSerialisation::DefinirInterface(const String& ANom, IInterface* AInterface) {
  if (AInterface) FInterfaces[ANom] = AInterface;
  else FInterfaces.erase(ANom);
}

bool TContexteSerialisation::TryGetObjet(const String& ANom, TObjet*& AObjet) {
  auto it = FObjets.find(ANom);
  if (it != FObjets.end()) {
    AObjet = it->second;
    return true;
  }
  if (FParent) return FParent->TryGetObjet(ANom, AObjet);
  AObjet = nullptr;
  return false;
}

bool TContexteSerialisation::TryGetInterface(const String& ANom, TRef<IInterface>& AInterface) {
  auto it = FInterfaces.find(ANom);
  if (it != FInterfaces.end()) {
    AInterface = it->second;
    return true;
  }
  if (FParent) return FParent->TryGetInterface(ANom, AInterface);
  AInterface = nullptr;
  return false;
}

} // namespace Quorlin
