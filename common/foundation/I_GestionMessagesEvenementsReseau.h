// What the console's display of network events receives: a lost connection,
// a lost login, a successful connection test.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeGenreMessageReseau, GM_Deconnexion, GM_Delogin, GM_ReussiteTestConnexion)
// omrAvecBoutonDiagReseau: a button opens the network diagnosis;
// omrFormatHTML: the text is HTML.
QL_ENUMERATION(TypeOptionMessageReseau, omrAvecBoutonDiagReseau, omrFormatHTML)
using TypeOptionsMessageReseau = TEnsemble<TypeOptionMessageReseau>;

struct TypeInfosMessageReseau {
  TDateTime Date = 0;
  String AdresseIpServeur;
  uint16_t PortTCPServeur = 0;
  String StrMessage;
  String StrTitre;
  TypeOptionsMessageReseau Options;
};

} // namespace Quorlin
