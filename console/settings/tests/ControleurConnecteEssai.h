// The console's entity of a running controller, logged in as its first
// super administrator with the copy of its base loaded: the ground of the
// tests of the pages and dialogs that change the controller's settings.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/tests/EntiteControleurEssai.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace QuorlinTest::ControleurConnecteEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class TEssaiControleurConnecte : public TEssaiConsole {
protected:
  // Started, reached and logged in; the copy open.
  ::testing::AssertionResult Connecter() {
    if (!FControleur.Demarrer()) return ::testing::AssertionFailure() << "controller not started";
    FExecution.emplace(FControleur.Banc.Execution());
    FFabrique = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
    FEntite.reset(CreerEntite(FFabrique.Get()));
    if (!FConsole->Attendre([&] { return FEntite->GetEtat() >= ESA_Arrete; }, 15000))
      return ::testing::AssertionFailure() << "unreachable: " << U8(FEntite->DerniereErreur()) << FControleur.Sortie();
    if (!EntiteControleurEssai::ConnecterPremierAdministrateur(*FConsole, FEntite.get()))
      return ::testing::AssertionFailure() << "login refused" << FControleur.Sortie();
    if (!Base()->EstOuverte()) return ::testing::AssertionFailure() << "no copy";
    return ::testing::AssertionSuccess();
  }
  void TearDown() override {
    if (FConsole) FConsole->Verrou->Active = nullptr;
    FEntite.reset();
    TEssaiConsole::TearDown();
  }
  // The entity on the link, the lock's active one; the console's own by
  // default.
  virtual TGestionServeurAdministreRoduruzivaVN* CreerEntite(IFabriqueConnecteursServicesCommunication* AFabrique) {
    return EntiteControleurEssai::CreerEntite(*FConsole, AFabrique);
  }
  TGestionASBaseUTI* Base() const { return FEntite->GestionASBaseUTI(); }
  TBaseXiUTI* Copie() const { return Base()->GetBaseUTI(); }
  // Until the copy shows what the controller was told (its notification).
  bool AttendreCopie(const std::function<bool()>& ACondition) { return FConsole->Attendre(ACondition, 10000); }

  TControleurEssai FControleur;

private:
  struct TLibereur {
    void operator()(TGestionServeurAdministreRoduruzivaVN* A) const { A->Liberer(); }
  };
  std::optional<TDossierExecutionEssai> FExecution;
  TRef<IFabriqueConnecteursServicesCommunication> FFabrique;

protected:
  std::unique_ptr<TGestionServeurAdministreRoduruzivaVN, TLibereur> FEntite;
};

} // namespace QuorlinTest::ControleurConnecteEssai
