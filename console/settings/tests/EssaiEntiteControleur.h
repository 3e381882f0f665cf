// The fixture of the tests of a controller's entity: the console's ground,
// and the entities made by the console's factory, freed with the test.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/tests/EntiteControleurEssai.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <functional>
#include <optional>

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

  // AOuvrir opens an in-place input: ATexte typed into its emptied field
  // and validated by Enter, or the input cancelled by Escape without one;
  // the console's idle services go on meanwhile.  False when no input
  // opened.
  static bool Saisir(const std::function<void()>& AOuvrir, const std::optional<String>& ATexte) {
    TIdleEvent services = Application->OnIdle;
    bool tape = false;
    Application->OnIdle = [&](TObjet* S, bool& Done) {
      if (TCustomEdit* champ = ChampEnSaisie(); champ && !tape) {
        tape = true;
        Done = false;
        if (ATexte) {
          // Typed key by key, so that the field's filters see each one.
          champ->SetText(String());
          TaperTexte(champ, *ATexte);
          TaperTouche(champ, VK_RETURN, {}, u"\r");
        } else {
          TaperTouche(champ, VK_ESCAPE, {}, u"\x1b");
        }
        return;
      }
      if (services) services(S, Done);
    };
    AOuvrir();
    Application->OnIdle = services;
    return tape;
  }

private:
  struct TLibereur {
    void operator()(TGestionServeurAdministreRoduruzivaVN* A) const { A->Liberer(); }
  };
  std::vector<std::unique_ptr<TGestionServeurAdministreRoduruzivaVN, TLibereur>> FEntites;
};

} // namespace QuorlinTest::EntiteControleurEssai
