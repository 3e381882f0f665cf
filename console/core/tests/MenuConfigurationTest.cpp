// The "Configuration" menu as it shows, by the entity on screen: none, the
// controller of this machine, a controller reached over TCP; the about
// group; actions added by sector.
#include "console/core/GestionMenuConfigurationAdminServeur.h"

#include "console/core/EntiteAdministrable.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "console/core/tests/PlanMenuEssai.h"

#include <gtest/gtest.h>

#include <string>

namespace QuorlinTest::MenuConfigurationTest {

using namespace Quorlin;


class TEntiteMenuEssai : public TEntiteAdministrable {
  QL_CLASSE(TEntiteMenuEssai, TEntiteAdministrable)
public:
  TEntiteMenuEssai(uint8_t ANature, bool AEstLocal)
      : TEntiteAdministrable(nullptr, nullptr, u"", u""), FNature(ANature) {
    FEstLocal = AEstLocal;
  }
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  uint8_t GetNatureEntite() override { return FNature; }
  bool EstAccessible() override { return true; }
  String GetTexteInaccessible() override { return {}; }
  bool Authentifier() override { return true; }

private:
  uint8_t FNature;
};

class MenuConfiguration : public TEssaiIhm {
protected:
  void TearDown() override {
    if (FMenu) FMenu->Free();
    TEssaiIhm::TearDown();
  }
  // The module as the main window makes it for AEntite, its menu as it
  // is about to show.
  std::string Afficher(TEntiteAdministrable* AEntite, TGestionMenuConfigurationAdminServeur** AModule = nullptr) {
    if (FMenu) FMenu->Free();
    FMenu = Nouveau<TPopupMenu>(nullptr);
    auto* module = Nouveau<TGestionMenuConfigurationAdminServeur>(FMenu, AEntite, nullptr, nullptr);
    module->SetAffichagesConfigAdminWindows(TypeAffichagesConfigAdminWindows{TypeAffichageConfigAdminWindows::cawServices});
    module->SetMenu(FMenu->Items());
    module->Ajuster();
    if (AModule) *AModule = module;
    return Plan();
  }
  std::string Plan() {
    FMenu->PreparerAffichage();
    return PlanMenu(FMenu->Items());
  }
  TPopupMenu* FMenu = nullptr;
};

TEST_F(MenuConfiguration, LesEntreesSuiventLEntiteAffichee) {
  // No entity: neither the HTTP settings nor the host's two entries; one
  // language installed: no choice of language.
  EXPECT_EQ(Afficher(nullptr), "À propos...");
  TEntiteMenuEssai local(NatureEntiteServeurLocal, true);
  EXPECT_EQ(Afficher(&local),
            "Configuration HTTP...,-,Administration des paramètres de l'hôte...,"
            "Accéder aux fichiers de configuration de l'application...,-,À propos...");
  // Over TCP: the host is not this machine.
  TEntiteMenuEssai distant(NatureEntiteServeurDistant, false);
  EXPECT_EQ(Afficher(&distant), "À propos...");
  // The remote list is administered from here: its host's settings too.
  TEntiteMenuEssai liste(NatureEntiteListeServeursADistance, false);
  EXPECT_EQ(Afficher(&liste), "Administration des paramètres de l'hôte...,-,À propos...");
}

TEST_F(MenuConfiguration, ActionsAjouteesParSecteur) {
  TEntiteMenuEssai local(NatureEntiteServeurLocal, true);
  TGestionMenuConfigurationAdminServeur* module = nullptr;
  Afficher(&local, &module);
  auto* reglages = Nouveau<TAction>(module);
  reglages->SetCaption(u"Paramètres du contrôleur");
  module->AjouterAction(SecteurConfigurationQuorlin1, reglages, TypePositionDansSecteur::aLaSuite);
  auto* miseAJour = Nouveau<TAction>(module);
  miseAJour->SetCaption(u"Mise à jour");
  module->AjouterAction(SecteurAPropos, miseAJour, TypePositionDansSecteur::aLaSuite);
  EXPECT_EQ(Plan(),
            "Paramètres du contrôleur,-,Configuration HTTP...,-,Administration des paramètres de l'hôte...,"
            "Accéder aux fichiers de configuration de l'application...,-,Mise à jour,À propos...");
  // The complement sector is the banner's, emptied for each entity.
  auto* complement = Nouveau<TAction>(module);
  complement->SetCaption(u"Complément");
  module->AjouterAction(SecteurConfigurationComplement, complement, TypePositionDansSecteur::aLaSuite);
  EXPECT_NE(Plan().find("Complément"), std::string::npos);
  module->Ajuster();
  module->MettreAJourMenu();
  EXPECT_EQ(Plan().find("Complément"), std::string::npos) << Plan();
}

} // namespace QuorlinTest::MenuConfigurationTest
