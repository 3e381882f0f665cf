// How the main screens reach the support service: the program tells which
// assistance provider a displayed entity's pages have, and how the panel
// opens on it.  Unset: no assistance button.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"

#include <functional>

namespace Quorlin {

class TEntiteAdministrable;

QL_RESSOURCE(AssistanceEcransPrincipaux, RS_BoutonAssistance, u"Assistance")

// AImageEntete: the panel header's image for the entity's pages.
using TCreerFournisseurAssistance =
    std::function<TRef<IInterface>(TEntiteAdministrable* AEntite, const String& AImageEntete)>;
using TOuvrirPanneauAssistance = std::function<void(IInterface* AFournisseur)>;

void DefinirAssistanceEcransPrincipaux(TCreerFournisseurAssistance ACreer, TOuvrirPanneauAssistance AOuvrir);
bool EstDefiniAssistanceEcransPrincipaux();
// Nil when no provider is set or the entity has none.
TRef<IInterface> CreerFournisseurAssistance(TEntiteAdministrable* AEntite, const String& AImageEntete);
void OuvrirPanneauAssistance(IInterface* AFournisseur);

} // namespace Quorlin
