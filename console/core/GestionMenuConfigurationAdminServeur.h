// The configuration menu of the console's main window, following the
// administrable entity on screen: the host's actions only for the entities
// of this machine.
#pragma once

#include "console/core/GestionMenuConfiguration.h"

namespace Quorlin {

class TEntiteAdministrable;

// Filled by the controllers' banners, without a line before it.
inline constexpr const char16_t* SecteurConfigurationComplement = u"SecteurConfigurationComplement";

class TGestionMenuConfigurationAdminServeur : public TGestionMenuConfiguration {
  QL_CLASSE(TGestionMenuConfigurationAdminServeur, TGestionMenuConfiguration)
public:
  // AEntite: the entity shown, or nil.
  TGestionMenuConfigurationAdminServeur(TComponent* AOwner, TEntiteAdministrable* AEntite,
                                        ISessionsClientsHttp* ASessionsClientsHttp, IAttente* AAttente);
  // Visibilities from the entity; the complement sector emptied.
  void Ajuster();
  TEntiteAdministrable* Entite() const { return FEntite; }

protected:
  bool AdministrationWindowsPermise() override;
  bool FichiersConfigurationPermis() override;

private:
  TEntiteAdministrable* FEntite;  // not owned
};

} // namespace Quorlin
