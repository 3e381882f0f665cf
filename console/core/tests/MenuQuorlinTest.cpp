// The internal-usage menu: the machine's marker read from the machine's
// settings, the developer option that skips it, and how the menu is filled.
#include "console/core/MenuQuorlin.h"

#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/EntitesSgml.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Offuscation.h"
#include "console/core/tests/PlanMenuEssai.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace QuorlinTest::MenuQuorlinTest {

using namespace Quorlin;

// The marker's value as the machine's settings keep it.
String Valeur(const std::string& AClair) {
  const TBytes bloc = ObfusquerOctets(TBytes(AClair.begin(), AClair.end()));
  const TBytes hexa = OctetsVersHexaUtf8(bloc);
  return Utf8VersChaine(std::string(hexa.begin(), hexa.end()));
}

class MenuQuorlin : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
  }
  void TearDown() override {
    OptionsCommunProduits.VerifRegistreMenuQuorlin = true;
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
    TEssaiIhm::TearDown();
  }
};

TEST_F(MenuQuorlin, LeMarqueurDeLaMachine) {
  struct TCas {
    std::optional<String> Valeur;
    bool Present;
  };
  const TCas cas[] = {
      {std::nullopt, false},
      {Valeur("QL-interne"), true},
      {Valeur("QLx"), true},
      // More than the two letters is required.
      {Valeur("QL"), false},
      {Valeur("XY-interne"), false},
      // Not obfuscated, not hexadecimal.
      {String(u"514C2D696E7465726E65"), false},
      {String(u"pas de l'hexadécimal"), false},
  };
  for (const TCas& c : cas) {
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
    if (c.Valeur) RucheParametres(TypeRucheParametres::rpMachine)->EcrireChaine(CleUsageInterne, ValeurConfigMenuQuorlin, *c.Valeur);
    EXPECT_EQ(TMenuQuorlin::MarqueurPresent(), c.Present) << (c.Valeur ? U8(*c.Valeur) : "none");
  }
  // The developer option shows it without the marker.
  DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
  OptionsCommunProduits.VerifRegistreMenuQuorlin = false;
  EXPECT_TRUE(TMenuQuorlin::EstVisible());
}


TEST_F(MenuQuorlin, Remplissage) {
  OptionsCommunProduits.VerifRegistreMenuQuorlin = false;
  auto* menu = Nouveau<TMenuItem>(nullptr);
  // Empty, no action: nothing added.
  EXPECT_TRUE(TMenuQuorlin::Configurer(menu, nullptr, {}));
  EXPECT_EQ(PlanMenu(menu), "");
  auto* existant = Nouveau<TMenuItem>(menu);
  existant->SetCaption(u"Traces");
  menu->Add(existant);
  TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, VersionExecutable(),
      TypePlateforme{}, TypePaysDistribution::FRANCE));
  EXPECT_TRUE(TMenuQuorlin::Configurer(
      menu, information.Get(),
      {Nouveau<TActionMenuQuorlin>(nullptr, u"Premier"), Nouveau<TActionMenuQuorlin>(nullptr, u"Second")}));
  EXPECT_EQ(PlanMenu(menu), "Environnement Développement,Environnement PréProduction,Environnement Production,-,"
                        "Premier,Second,-,Traces");
  // The environment actions follow the application's and set it.
  auto* preproduction = static_cast<TActionMenuQuorlinEnvironnement*>(menu->Items(1)->Action());
  preproduction->Execute();
  EXPECT_EQ(information->GetEnvironnement(), 1);
  preproduction->Update();
  EXPECT_TRUE(preproduction->Checked());
  // Each item frees its action with it.
  menu->Free();
}

} // namespace QuorlinTest::MenuQuorlinTest
