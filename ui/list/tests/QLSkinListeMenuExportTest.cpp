// The export button's menu on the outer list: its entries, the selection's
// entry enabled by a selection, the copies its entries make, the screen's
// own handler, and the structure spy's entries by grouping level.
#include "ui/list/tests/GrilleEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/PressePapiers.h"
#include "ui/base/I_Toast.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <gtest/gtest.h>

#include <set>

namespace QuorlinTest::QLSkinListeMenuExportTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// The toasts the lists show, as text.
struct TToastsVus {
  std::vector<std::string> Textes;
};
class TToastEssai : public TImplemente<TObjetInterfacable, IToast> {
public:
  explicit TToastEssai(TToastsVus& AVus) : FVus(AVus) {}
  void Afficher(uint8_t AGenre, const String& ATexte, bool) override {
    FVus.Textes.push_back(std::to_string(AGenre) + " " + U8(ATexte));
  }
  void Masquer() override {}
  void AfficherToastTemporaire(uint8_t AGenre, const String& ATexte, bool ABasDroite, uint32_t) override {
    Afficher(AGenre, ATexte, ABasDroite);
  }
  bool EstVisible() override { return false; }

private:
  TToastsVus& FVus;
};
class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurToast> {
public:
  explicit TInstanciateurEssai(TToastsVus& AVus) : FVus(AVus) {}
  TRef<IToast> CreerToast(TControl*) override { return TRef<IToast>(Nouveau<TToastEssai>(FVus)); }

private:
  TToastsVus& FVus;
};

class QLSkinListeMenuExport : public ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    InstanciateurToast = TRef<IInstanciateurToast>(Nouveau<TInstanciateurEssai>(FToasts));
    FListe->SetFixedCols(0);
    TColonneEssai* c = ColonneNumeros(u"Nom");
    c->FLargeurLuePersistance = true;
    FGrille->AjouterColonne(c);
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FGrille->SetRowCount(5);
    FixerTextePressePapiers(u"avant");
  }
  void TearDown() override {
    InstanciateurToast = nullptr;
    OptionsLibrairies.EspionStructureQuorlin = false;
    TEssaiListe::TearDown();
  }
  TQLPopupMenu* Menu() {
    TQLSkinListeBoutonImage* b = FListe->AscenseurV()->GetBoutonInterne(TypeBoutonInterne::bExport);
    EXPECT_EQ(b->PopupMenu(), FListe->MenuExport);
    return FListe->MenuExport;
  }
  std::vector<String> Libelles(TMenuItem* AItem) {
    std::vector<String> l;
    for (int32_t i = 0; i < AItem->Count(); ++i) l.push_back(AItem->Items(i)->Caption());
    return l;
  }
  TTableEssai FTable{4};
  TRef<TInterfaceurEssai> FInterfaceur;
  TToastsVus FToasts;
};

TEST_F(QLSkinListeMenuExport, EntreesEtCopies) {
  TQLPopupMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(FListe->AscenseurV()->GetBoutonInterne(TypeBoutonInterne::bExport)->Hint(),
            u"Copier dans le presse-papier (format CSV)");
  EXPECT_EQ(Libelles(menu->Items()), (std::vector<String>{u"Copier dans le presse-papier (format CSV)",
                                                          u"Copier la sélection dans le presse-papier (format CSV)"}));
  EXPECT_EQ(menu->Items()->Items(0)->TexteRaccourci(), u"Ctrl+Shift+C");
  EXPECT_EQ(menu->Items()->Items(1)->TexteRaccourci(), u"Ctrl+C");

  // The selection's entry follows the selection at each opening.
  FListe->OuvrirMenuExport();
  EXPECT_FALSE(menu->Items()->Items(1)->Enabled());
  FGrille->SetLignesSelectionnees({3});
  FListe->OuvrirMenuExport();
  EXPECT_TRUE(menu->Items()->Items(1)->Enabled());
  EXPECT_EQ(menu->Items()->Items(0)->Count(), 0);

  menu->Items()->Items(1)->Click();
  EXPECT_EQ(TextePressePapiers(), u"3\r\n");
  menu->Items()->Items(0)->Click();
  EXPECT_EQ(TextePressePapiers(), u"Nom\r\n1\r\n2\r\n3\r\n4\r\n");
  // The list tells each copy in its toast.
  EXPECT_EQ(FToasts.Textes, (std::vector<std::string>{"0 La sélection a été copiée dans le presse-papiers",
                                                      "0 La liste a été copiée dans le presse-papiers"}));

  // The screen's handler takes the first entry over.
  int32_t appels = 0;
  FListe->OnBoutonCSVClick = [&](TObjet*) { ++appels; };
  FixerTextePressePapiers(u"avant");
  menu->Items()->Items(0)->Click();
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(TextePressePapiers(), u"avant");
}

TEST_F(QLSkinListeMenuExport, EntreesParNiveauPourLEspion) {
  OptionsLibrairies.EspionStructureQuorlin = true;
  FListe->ReconstruireMenuExport();
  // The grouping levels the first column's rows carry (its statistics,
  // collected at the first opening when it has none).
  std::vector<TypeInfosCell> niveaux(5);
  for (size_t i = 1; i < niveaux.size(); ++i) niveaux[i].Level = i <= 2 ? 1 : 2;
  FGrille->Colonnes[0]->FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>(niveaux);
  TQLPopupMenu* menu = Menu();
  EXPECT_EQ(FListe->AscenseurV()->GetBoutonInterne(TypeBoutonInterne::bExport)->Hint(),
            u"Export, tableur et statistiques");
  // The statistics switch is there, shown only where the process allows it.
  ASSERT_EQ(menu->Items()->Count(), 3);
  EXPECT_EQ(menu->Items()->Items(2)->Caption(), u"Activer le mode \"Tableur et statistiques\"");
  EXPECT_FALSE(menu->Items()->Items(2)->Visible());

  // Levels 1 and 2 in the first column, no level button: the copy without
  // groupings, all lines, then each level.
  FListe->OuvrirMenuExport();
  TMenuItem* tout = menu->Items()->Items(0);
  EXPECT_EQ(Libelles(tout), (std::vector<String>{u"Copier les lignes sans les groupements",
                                                 u"Copier toutes les lignes avec les groupements", u"-",
                                                 u"Copier les lignes affichées de niveau 1"}));
  EXPECT_EQ(tout->Items(0)->Tag(), 2);
  EXPECT_EQ(tout->Items(1)->Tag(), -1);
  // The level entry copies the rows of that level only.
  tout->Items(3)->Click();
  EXPECT_EQ(TextePressePapiers(), u"Nom\r\n1\r\n2\r\n");
  // Opened again: the entries are made again, not added.
  FListe->OuvrirMenuExport();
  EXPECT_EQ(tout->Count(), 4);
}

TEST_F(QLSkinListeMenuExport, EntreesDesBoutonsDeNiveau) {
  // Two levels in the bar, and the button without totals: one entry per
  // button whose level the rows reach, under the copy of all lines.
  OptionsLibrairies.EspionStructureQuorlin = true;
  FListe->SetNombreNiveaux(2);
  FListe->SetAvecBoutonSansCumul(true);
  std::vector<TypeInfosCell> niveaux(5);
  for (size_t i = 1; i < niveaux.size(); ++i) niveaux[i].Level = i <= 2 ? 1 : 2;
  FGrille->Colonnes[0]->FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>(niveaux);
  FListe->OuvrirMenuExport();
  TMenuItem* tout = FListe->MenuExport->Items()->Items(0);
  std::vector<std::pair<String, int32_t>> entrees;
  for (int32_t i = 0; i < tout->Count(); ++i) entrees.push_back({tout->Items(i)->Caption(), tout->Items(i)->Tag()});
  ASSERT_GE(entrees.size(), 4u);
  EXPECT_EQ(entrees[0], (std::pair<String, int32_t>{u"Copier toutes les lignes avec les groupements", -1}));
  EXPECT_EQ(entrees[1].first, u"-");
  EXPECT_EQ(entrees.back(), (std::pair<String, int32_t>{u"Copier les lignes sans les groupements", 2}));
  std::set<int32_t> niveauxBoutons;
  for (size_t i = 2; i + 1 < entrees.size(); ++i) {
    EXPECT_EQ(entrees[i].first.rfind(u"Copier les lignes affichées de niveau \"", 0), 0u);
    niveauxBoutons.insert(entrees[i].second);
  }
  // Levels 1 and 2, and the button without totals as level 0.
  EXPECT_EQ(niveauxBoutons, (std::set<int32_t>{0, 1, 2}));
}

} // namespace QuorlinTest::QLSkinListeMenuExportTest
