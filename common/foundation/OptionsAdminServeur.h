// Options of the administration console, set "Options Admin Serveur".
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

struct TypeOptionsAdminServeur {
  static constexpr const char16_t* DeclNomOptions = u"Options Admin Serveur";

  bool debug = false;                  // "active le mode de debug"
  bool ForcerVisibiliteBarre = false;  // "Force la visibilité de la barre de contrôle"
};
QL_CHAMPS(TypeOptionsAdminServeur, debug, ForcerVisibiliteBarre)

extern const TypeOptionsAdminServeur OptionsAdminServeurParDefaut;
extern TypeOptionsAdminServeur OptionsAdminServeur;

} // namespace Quorlin
