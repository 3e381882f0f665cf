// The session of a controller as the console's link knows it, whatever its
// pages: the identities of the console's sessions on it, read from the copy
// of its user base, and the actions on its service unit.
#pragma once

#include "console/core/GestionServeurAdministreSignale.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_InstallerServiceControleur,
             u"Installer le service systemd du contrôleur")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_DemarrerServiceControleur,
             u"Démarrer le service systemd du contrôleur")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_ArreterServiceControleur,
             u"Arrêter le service systemd du contrôleur")
QL_RESSOURCE(GestionServeurAdministreRoduruzivaVN, RS_DemarrerControleur, u"Démarrer le contrôleur")

class TGestionServeurAdministreSignaleVN : public TGestionServeurAdministreSignale {
  QL_CLASSE(TGestionServeurAdministreSignaleVN, TGestionServeurAdministreSignale)
public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;

  // The copy's users and the anonymous administrator, before the base's.
  void DeclarerInstanciateursSession() override;
  String GetLibelleActionServiceWindows(uint8_t AGenre) override;
  TypeParamGestionServiceWindows CreerParametresServiceWindows() override;
};

} // namespace Quorlin
