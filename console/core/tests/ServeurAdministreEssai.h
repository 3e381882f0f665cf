// What the tests of the links to controllers share: the ground of
// ConsoleControleurEssai.h as GoogleTest fixtures.
#pragma once

#include "console/core/tests/ConsoleControleurEssai.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ServeurAdministreEssai {

// The fixture of the links' tests: the console's ground, made once the
// interface is up and gone before it.
class TEssaiConsole : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FConsole.emplace();
  }
  void TearDown() override {
    FConsole.reset();
    TEssaiIhm::TearDown();
  }
  std::optional<TConsoleEssai> FConsole;
};

// The real controller; a program missing fails the test.
class TControleurEssai : public TControleurReel {
public:
  TControleurEssai() {
    if (!ProgrammePresent())
      ADD_FAILURE() << "no controller to run (QUORLIN_CONTROLEUR): " << ControleurEssai::ProgrammeControleur();
  }
  testing::AssertionResult Demarrer() { return Resultat(TControleurReel::Demarrer()); }
  testing::AssertionResult Arreter() { return Resultat(TControleurReel::Arreter()); }

  // Started, its first super administrator made over the local link (which
  // alone may make him: the controller then goes into service), stopped.
  testing::AssertionResult PremierSuperAdministrateur(TConsoleEssai& AConsole) {
    if (testing::AssertionResult r = Demarrer(); !r) return r;
    {
      TDossierExecutionEssai execution(Banc.Execution());
      TRef<IFabriqueConnecteursServicesCommunication> tube(Nouveau<TFabriqueConnecteursClientsTubesNommes>(NomTube()));
      TServeurAdministreEssai* locale = AConsole.Session(tube.Get());
      if (!AConsole.Attendre([&] { return locale->GetEtat() >= ESA_Arrete; }))
        return testing::AssertionFailure() << "no local link: " << U8(locale->DerniereErreur());
      AConsole.Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
      if (!locale->Authentifier()) return testing::AssertionFailure() << "no first super administrator";
      AConsole.Liberer(locale);
    }
    return Arreter();
  }

private:
  static testing::AssertionResult Resultat(const std::string& AErreur) {
    if (AErreur.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << AErreur;
  }
};

} // namespace QuorlinTest::ServeurAdministreEssai
