// The fixture of the tests of a controller's entity: the console's ground,
// and the entities made by the console's factory, freed with the test.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/tests/EntiteControleurEssai.h"

#include <memory>
#include <vector>

namespace QuorlinTest::EntiteControleurEssai {

class TEssaiEntiteControleur : public TEssaiConsole {
protected:
  TGestionServeurAdministreRoduruzivaVN* Entite(IFabriqueConnecteursServicesCommunication* AFabrique) {
    TGestionServeurAdministreRoduruzivaVN* entite = CreerEntite(*FConsole, AFabrique);
    FEntites.emplace_back(entite);
    return entite;
  }
  void LibererEntites() {
    if (FConsole) FConsole->Verrou->Active = nullptr;
    FEntites.clear();
  }
  void TearDown() override {
    LibererEntites();
    TEssaiConsole::TearDown();
  }

private:
  struct TLibereur {
    void operator()(TGestionServeurAdministreRoduruzivaVN* A) const { A->Liberer(); }
  };
  std::vector<std::unique_ptr<TGestionServeurAdministreRoduruzivaVN, TLibereur>> FEntites;
};

} // namespace QuorlinTest::EntiteControleurEssai
