// The security settings of a controller that its security page shows, kept
// here and reloaded at each refresh of the entity while the controller is
// linked.  The page's subclass gives the link.
#pragma once

#include "communication/AdressesIp.h"
#include "foundation/ObjetInterfacable.h"
#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"
#include "ui/base/I_Actualisable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IInterlocuteur;

class TGestionCacheParametresSecurite : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TGestionCacheParametresSecurite, TObjetInterfacable)
public:
  // Owned by its entity: not freed by its last release.
  TGestionCacheParametresSecurite();

  // The link to the controller, when there is one.
  virtual bool ObtenirInterlocuteur(TRef<IInterlocuteur>& AInterlocuteur) = 0;

  bool ObtenirServiceSecurite(TRef<IServiceSecuriteServeurTCP>& AService);
  // Reloads; without a link or a service nothing changes.  Errors of the
  // calls reach the caller.
  void Actualiser() override;
  void LireParametresSecurite(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                              TypeParametreInterdictionApplication& AInterdictionApplication,
                              TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) const;
  const std::vector<TypeIPPosteConnecte>& LirePostesConnectes() const { return FPostesConnectes; }
  const std::vector<double>& LireDatesSaturation() const { return FDatesSaturation; }
  // Clears the controller's blacklist and reloads; a failure is shown and
  // the values stay.
  void EffacerListeNoire();

private:
  int32_t FNiveauSecurite = 0;
  bool FFiltrageDesApplications = false;
  bool FGererParInterdiction = false;
  TypeParametreInterdictionApplication FInterdictionApplication{};
  TypeBlocsIpBlacklistage FBlocsIpBlacklistage;
  bool FConsistant = false;
  std::vector<TypeIPPosteConnecte> FPostesConnectes;
  std::vector<double> FDatesSaturation;
};

} // namespace Quorlin
