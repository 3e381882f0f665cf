/*
 * Keeps two callbacks in one static record and forwards the screens' calls to them.
 * EstDefiniAssistanceEcransPrincipaux is true only when both are set, while the two forwarding
 * functions each test just the callback they use.
 */
#include "console/core/AssistanceEcransPrincipaux.h"

namespace Quorlin {

namespace {

struct TAssistance {
  TCreerFournisseurAssistance Creer;
  TOuvrirPanneauAssistance Ouvrir;
};

// Set and read on the main thread only.
TAssistance& Assistance() {
  static TAssistance a;
  return a;
}

} // namespace

void DefinirAssistanceEcransPrincipaux(TCreerFournisseurAssistance ACreer, TOuvrirPanneauAssistance AOuvrir) {
  Assistance() = {std::move(ACreer), std::move(AOuvrir)};
}

bool EstDefiniAssistanceEcransPrincipaux() { return Assistance().Creer && Assistance().Ouvrir; }

// A missing callback or entity gives an empty reference, which OuvrirPanneauAssistance ignores.
TRef<IInterface> CreerFournisseurAssistance(TEntiteAdministrable* AEntite, const String& AImageEntete) {
  return Assistance().Creer && AEntite ? Assistance().Creer(AEntite, AImageEntete) : TRef<IInterface>();
}

void OuvrirPanneauAssistance(IInterface* AFournisseur) {
  if (Assistance().Ouvrir && AFournisseur) Assistance().Ouvrir(AFournisseur);
}

} // namespace Quorlin
