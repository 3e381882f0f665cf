#include "platform/rtl/ChaineRessource.h"

#include <atomic>

namespace Quorlin {

namespace {
std::atomic<TChargeurRessource> GChargeur{nullptr};
}

void InstallerChargeurRessources(TChargeurRessource AChargeur) { GChargeur.store(AChargeur); }

String Res(const TChaineRessource& AChaine) {
  if (TChargeurRessource c = GChargeur.load()) return c(AChaine);
  return AChaine.Texte;
}

} // namespace Quorlin
