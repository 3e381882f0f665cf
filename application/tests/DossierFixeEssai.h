// Special folders that all stand for one folder of a test: what a base or a
// controller asks for is found there.
#pragma once

#include "common/foundation/DossierSpecial.h"

namespace Quorlin::EssaiDossiers {

class TDossierFixeEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
  QL_CLASSE(TDossierFixeEssai, TObjetInterfacable)
public:
  explicit TDossierFixeEssai(const String& ADossier) : FDossier(ADossier) {}
  String CheminDossier(uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier, const String&) override {
    return FDossier;
  }
  String CheminDossierApplication(const String&, uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier,
                                  const String&) override {
    return FDossier;
  }
  String CheminDossierContexte(IContexteExecution*) override { return FDossier; }
  String GetDossierTravail() override { return FDossier; }
  bool SetDossierTravail(const String&) override { return false; }

private:
  String FDossier;
};

} // namespace Quorlin::EssaiDossiers
