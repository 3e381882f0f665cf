// The run-time options of an administered controller: read as one XML
// document, changed by the administrator in the options window, sent back.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TGestionServeurAdministre;
class TOptionsWrapper;

QL_RESSOURCE(GestionOptionsDynamiques, RS_OptionsDynamiquesServeur, u"Options dynamiques du serveur")

class TGestionOptionsDynamiques : public TObjet {
  QL_CLASSE(TGestionOptionsDynamiques, TObjet)
public:
  // The wrappers are owned from now on.
  TGestionOptionsDynamiques(TGestionServeurAdministre* AGestionServeurAdministre,
                            std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers);
  ~TGestionOptionsDynamiques() override;

  // Each group the server sends loads into the wrapper of its name (others
  // are skipped), the window opens, and a validated window sends every
  // wrapper back; errors of the service or of the document reach the caller.
  void ChargerOptionsServeur();

  // <root><optionsdyn nom="…">…</optionsdyn>…</root>, the wrappers in order.
  String DocumentOptions() const;
  const std::vector<std::unique_ptr<TOptionsWrapper>>& Wrappers() const { return FOptionsWrapper; }

private:
  TGestionServeurAdministre* FGestionServeurAdministre;
  std::vector<std::unique_ptr<TOptionsWrapper>> FOptionsWrapper;
};

} // namespace Quorlin
