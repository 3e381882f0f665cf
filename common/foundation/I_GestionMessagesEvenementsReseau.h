// What the console's display of network events receives: a lost connection,
// a lost login, a successful connection test.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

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

// The console's display of network events: messages queued by kind, shown
// one at a time when asked.
struct IGestionMessagesEvenementsReseau : IInterface {
  QL_INTERFACE(IGestionMessagesEvenementsReseau, IInterface, "{910CBCC9-ADA6-425A-A00B-62D1128F87E4}")
  // The oldest message of the kind, unless one of this display is on
  // screen; AForcerDelai: a box that closes by itself.
  virtual void AfficherMessageEnAttente(TypeGenreMessageReseau AGenre, bool AForcerDelai) = 0;
  virtual void AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur, uint16_t APortTCPServeur,
                              const String& AMessage, const String& ATitre, TypeOptionsMessageReseau AOptions) = 0;
};

} // namespace Quorlin
