// The contrasted colour sets that skins offer as window colour sets.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/TypeJeuCouleur.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(QLJeuxCouleursContrastes, QLJeuxCouleursContrastes_RS_Bordeaux, u"Bordeaux")
QL_RESSOURCE(QLJeuxCouleursContrastes, QLJeuxCouleursContrastes_RS_Vert, u"Vert")
QL_RESSOURCE(QLJeuxCouleursContrastes, QLJeuxCouleursContrastes_RS_Bleu, u"Bleu")
QL_RESSOURCE(QLJeuxCouleursContrastes, QLJeuxCouleursContrastes_RS_Turquoise, u"Turquoise")
QL_RESSOURCE(QLJeuxCouleursContrastes, QLJeuxCouleursContrastes_RS_Jaune, u"Jaune")
QL_RESSOURCE(QLJeuxCouleursContrastes, QLJeuxCouleursContrastes_RS_Violet, u"Violet")
QL_RESSOURCE(QLJeuxCouleursContrastes, QLJeuxCouleursContrastes_RS_ThemeVarnelle, u"Thème Varnelle")

// The seven sets in the order of their table; their names are read once, on
// the first call, and stay.
const std::vector<TJeuxCouleurs>& ListeJeuxCouleursContrastes();

} // namespace Quorlin
