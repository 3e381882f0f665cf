// Menus built by sectors and from whole action lists: the order within a
// sector, the lines between groups and the redundant ones hidden at
// showing, items kept across builds, category sub-menus with their
// pictures.
#include "console/core/GestionStructureMenu.h"
#include "console/core/UtilAffichageListeActions.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Chaine.h"
#include "console/core/tests/PlanMenuEssai.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuorlinTest::MenusConstruitsTest {

using namespace Quorlin;

// Checks menus filled in two ways: from a sector structure, which places actions by sector and
// then writes them into a menu, and from a whole action list, whose categories become sub-menus. A
// last case ties one item to one action. Actions come from a helper that puts them in the
// fixture's list. Expectations compare a text plan of the menu, where a hyphen is a line and
// braces hold a sub-menu; the plan is taken after the menu is prepared for showing, because that
// step settles which lines are visible.
class MenusConstruits : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FMenu = Nouveau<TPopupMenu>(nullptr);
    FActions = Nouveau<TActionList>(nullptr);
  }
  // The structure goes first, while the menu and the actions it was given still exist; then the
  // menu, then the list that owns the actions.
  void TearDown() override {
    FStructure.reset();
    FMenu->Free();
    FActions->Free();
    TEssaiIhm::TearDown();
  }
  // The list is both the owner and the action list, so TearDown has only the list to free.
  // ACaption is also what the plans and Find recognise an item by.
  TAction* Action(const char16_t* ACaption, const String& ACategorie = {}) {
    auto* a = Nouveau<TAction>(FActions);
    a->SetCaption(ACaption);
    a->SetCategory(ACategorie);
    a->SetActionList(FActions);
    a->OnExecute = [](TObjet*) {};
    return a;
  }
  // As the menu is about to show.
  std::string Affiche() {
    FMenu->PreparerAffichage();
    return PlanMenu(FMenu->Items());
  }
  TPopupMenu* FMenu = nullptr;
  TActionList* FActions = nullptr;
  std::unique_ptr<TStructureMenu> FStructure = std::make_unique<TStructureMenu>();
};

// Positions, traced on Serveur: fin1 and fin2 go to the end in the order added, suite is placed
// ahead of them, and début takes the front although it is added after them.
TEST_F(MenusConstruits, SecteursOrdreEtLignes) {
  TStructureMenu& s = *FStructure;
  s.AjouterSecteurs(u"Configuration", {u"Serveur", u"Affichage"});
  s.AjouterSecteurs(u"Serveur", {u"Avancé"});
  auto* fin1 = Action(u"fin1");
  auto* fin2 = Action(u"fin2");
  auto* suite = Action(u"suite");
  auto* avance = Action(u"avancé");
  auto* apres = Action(u"après");
  auto* vue = Action(u"vue");
  auto* debut = Action(u"début");
  EXPECT_GE(s.AjouterActionMenu(u"serveur", fin1, TypePositionDansSecteur::aLaFin), 0) << "names ignore case";
  s.AjouterActionMenu(u"Serveur", fin2, TypePositionDansSecteur::aLaFin);
  s.AjouterActionMenu(u"Serveur", suite, TypePositionDansSecteur::aLaSuite);
  s.AjouterActionMenu(u"Affichage", vue, TypePositionDansSecteur::aLaSuite);
  s.AjouterActionMenu(u"Serveur", debut, TypePositionDansSecteur::auDebut);
  // A sub-sector's elements stand within its parent's group, before the
  // parent's elements added later, and the way back needs no line.
  s.AjouterActionMenu(u"Avancé", avance, TypePositionDansSecteur::aLaSuite);
  s.AjouterActionMenu(u"Serveur", apres, TypePositionDansSecteur::aLaSuite);
  EXPECT_EQ(s.AjouterActionMenu(u"Inconnu", Action(u"perdu"), TypePositionDansSecteur::aLaSuite), -1);

  // The empty name writes the whole structure. vue was added before début and après yet comes
  // last, because sectors keep their declared order.
  s.MettreAJourMenu(FMenu->Items(), u"");
  EXPECT_EQ(Affiche(), "début,suite,fin1,fin2,-,avancé,après,-,vue");
  TMenuItem* itemVue = FMenu->Items()->Find(u"vue");
  ASSERT_NE(itemVue, nullptr);
  EXPECT_EQ(itemVue->Action(), vue);

  // A sector without a line: the line there goes; the items stay the same.
  s.SetSeparateur(u"Affichage", false);
  s.MettreAJourMenu(FMenu->Items(), u"");
  EXPECT_EQ(Affiche(), "début,suite,fin1,fin2,-,avancé,après,vue");
  // A rebuild reuses the item of an action already in the menu, so a pointer kept from an earlier
  // build, like itemVue, stays valid.
  EXPECT_EQ(FMenu->Items()->Find(u"vue"), itemVue);
  // Seven actions and the one remaining line: the line before vue was taken out of the menu, not
  // just hidden at showing.
  EXPECT_EQ(FMenu->Items()->Count(), 8);

  // One sector alone, with its sub-sectors.
  auto sousMenu = std::unique_ptr<TPopupMenu, void (*)(TPopupMenu*)>(Nouveau<TPopupMenu>(nullptr),
                                                                    [](TPopupMenu* P) { P->Free(); });
  TStructureMenu seul;
  seul.AjouterSecteurs(u"Racine", {u"Un", u"Deux"});
  seul.AjouterSecteurs(u"Deux", {u"DeuxBis"});
  seul.AjouterActionMenu(u"Un", Action(u"u"), TypePositionDansSecteur::aLaSuite);
  seul.AjouterActionMenu(u"Deux", Action(u"d"), TypePositionDansSecteur::aLaSuite);
  seul.AjouterActionMenu(u"DeuxBis", Action(u"db"), TypePositionDansSecteur::aLaSuite);
  // Naming a sector limits the build to it and its descendants: u, in the sibling Un, is left out,
  // and db still gets a line before its sub-sector's group.
  seul.MettreAJourMenu(sousMenu->Items(), u"Deux");
  sousMenu->PreparerAffichage();
  EXPECT_EQ(PlanMenu(sousMenu->Items()), "d,-,db");

  // A sector never becomes a sub-sector of its own sub-sector.
  TStructureMenu boucle;
  boucle.AjouterSecteurs(u"A", {u"B"});
  boucle.AjouterSecteurs(u"B", {u"A"});
  boucle.AjouterActionMenu(u"A", Action(u"a"), TypePositionDansSecteur::aLaSuite);
  boucle.AjouterActionMenu(u"B", Action(u"b"), TypePositionDansSecteur::aLaSuite);
  // -1 means no parent: the second link was refused, so A stays a root from which the build can
  // start, and it ends after b instead of going round.
  EXPECT_EQ(boucle.Secteurs()[size_t(boucle.ChercherSecteur(u"A"))].pere, -1);
  auto cycle = std::unique_ptr<TPopupMenu, void (*)(TPopupMenu*)>(Nouveau<TPopupMenu>(nullptr),
                                                                 [](TPopupMenu* P) { P->Free(); });
  boucle.MettreAJourMenu(cycle->Items(), u"");
  cycle->PreparerAffichage();
  EXPECT_EQ(PlanMenu(cycle->Items()), "a,-,b");

  // Emptied: the sector's items and its sub-sector's are gone.
  s.ViderContenu(u"Serveur");
  s.MettreAJourMenu(FMenu->Items(), u"");
  EXPECT_EQ(Affiche(), "vue");
  // The six elements of Serveur and Avancé are gone and vue is left. Lines are not elements, and
  // perdu, refused earlier with -1, is not one either.
  EXPECT_EQ(s.Elements().size(), 1u);
}

// The structure is built once; each case only changes which actions are visible. With b1 and b2
// hidden the two lines would touch, so one remains. A line with nothing visible before it (a
// hidden) or after it (c hidden) is dropped.
TEST_F(MenusConstruits, LignesRedondantesCacheesALAffichage) {
  TStructureMenu& s = *FStructure;
  s.AjouterSecteurs(u"Racine", {u"A", u"B", u"C"});
  auto* a = Action(u"a");
  auto* b1 = Action(u"b1");
  auto* b2 = Action(u"b2");
  auto* c = Action(u"c");
  s.AjouterActionMenu(u"A", a, TypePositionDansSecteur::aLaSuite);
  s.AjouterActionMenu(u"B", b1, TypePositionDansSecteur::aLaSuite);
  s.AjouterActionMenu(u"B", b2, TypePositionDansSecteur::aLaSuite);
  s.AjouterActionMenu(u"C", c, TypePositionDansSecteur::aLaSuite);
  s.MettreAJourMenu(FMenu->Items(), u"");
  EXPECT_EQ(Affiche(), "a,-,b1,b2,-,c");
  struct TCas {
    const char* Nom;
    std::vector<TAction*> Caches;
    std::string Attendu;
  };
  const TCas cas[] = {
      {"un groupe vide", {b1, b2}, "a,-,c"},
      {"le premier groupe", {a}, "b1,b2,-,c"},
      {"le dernier groupe", {c}, "a,-,b1,b2"},
      {"tout sauf un", {a, b1, b2}, "c"},
  };
  for (const TCas& t : cas) {
    SCOPED_TRACE(t.Nom);
    // The cases share the actions, so all are shown again first. A hidden line must come back too:
    // the one after a disappears in the second case and is expected again in the third.
    for (TAction* x : {a, b1, b2, c}) x->SetVisible(true);
    for (TAction* x : t.Caches) x->SetVisible(false);
    EXPECT_EQ(Affiche(), t.Attendu);
  }
}

// A category is a path: the first level is dropped, each further level is a sub-menu, and a number
// in angle brackets is that sub-menu's picture index. Racine/Outils<3>/Fichier thus gives Outils
// with picture 3, holding Fichier with none (-1). Without a category, or with nothing after the
// slash, the item goes directly into the menu.
TEST_F(MenusConstruits, ListeActionsCategoriesEtImages) {
  auto* images = Nouveau<TImageList>(FActions);
  TBitmap image(16, 16);
  for (int i = 0; i < 4; ++i) images->Add(image);
  FActions->SetImages(images);
  Action(u"Ouvrir");
  auto* copier = Action(u"Copier", u"Racine/Outils<3>/Fichier");
  copier->SetImageIndex(1);
  Action(u"Coller", u"Racine/Outils<3>/Fichier");
  auto* aide = Action(u"Sommaire", u"Racine/Aide");
  Action(u"Fermer", u"Racine/");

  TMenuItem* racine = FMenu->Items();
  Nouveau<TMenuItem>(racine)->SetCaption(u"Existant");
  // A line after what was there, one direct item, two category sub-menus
  // and the item of the category without a level.
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(FActions, racine, true), 5);
  // A sub-menu stands where its first action came in the list, and Coller joins the Fichier made
  // for Copier. The count of 5 above leaves out Copier, Coller and Sommaire, which are below the
  // top level.
  EXPECT_EQ(Affiche(), "Existant,-,Ouvrir,Outils{Fichier{Copier,Coller}},Aide{Sommaire},Fermer");
  TMenuItem* outils = racine->Find(u"Outils");
  ASSERT_NE(outils, nullptr);
  EXPECT_EQ(outils->ImageIndex(), 3);
  EXPECT_EQ(outils->Find(u"Fichier")->ImageIndex(), -1);
  EXPECT_EQ(outils->Find(u"Fichier")->Find(u"Copier")->ImageIndex(), 1) << "a copy of the pictures: same indexes";
  ASSERT_NE(racine->SubMenuImages(), nullptr);
  EXPECT_EQ(racine->SubMenuImages()->Count(), 4);

  // A sub-menu shows while one of its children does.
  aide->SetVisible(false);
  EXPECT_EQ(Affiche(), "Existant,-,Ouvrir,Outils{Fichier{Copier,Coller}},Fermer");

  // Into a menu that has pictures of its own: the list's are appended and
  // the indexes follow them.
  auto autre = std::unique_ptr<TPopupMenu, void (*)(TPopupMenu*)>(Nouveau<TPopupMenu>(nullptr),
                                                                 [](TPopupMenu* P) { P->Free(); });
  Nouveau<TMenuItem>(autre->Items())->SetCaption(u"Avant");
  auto* propres = Nouveau<TImageList>(autre->Items());
  propres->Add(image);
  propres->Add(image);
  autre->Items()->SetSubMenuImages(propres);
  // Two pictures are already there, so the indexes in use shift by 2: Outils goes from 3 to 5 and
  // Copier from 1 to 3, while the list grows from 2 to 6.
  TUtilAffichageListeActions::ConstruireMenu(FActions, autre->Items(), false);
  EXPECT_EQ(propres->Count(), 6);
  TMenuItem* outils2 = autre->Items()->Find(u"Outils");
  ASSERT_NE(outils2, nullptr);
  EXPECT_EQ(outils2->ImageIndex(), 5);
  EXPECT_EQ(outils2->Find(u"Fichier")->Find(u"Copier")->ImageIndex(), 3);
  EXPECT_EQ(autre->Items()->Items(1)->Caption(), u"Ouvrir") << "no line asked for";

  // Nothing to add.
  auto* vide = Nouveau<TActionList>(FActions);
  // A line is asked for, but with no action to set apart not even the line is added.
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(vide, racine, true), 0);
}

TEST_F(MenusConstruits, ItemLieAUneActionEtRaccourcis) {
  auto* a = Action(u"&Enregistrer");
  int executions = 0;
  a->OnExecute = [&](TObjet*) { ++executions; };
  a->SetShortCut(ShortCut('S', {ssCtrl}));
  auto* item = Nouveau<TMenuItem>(FMenu->Items());
  item->SetAction(a);
  EXPECT_EQ(item->Caption(), u"&Enregistrer");
  // Find ignores case and the ampersand that marks the access key.
  EXPECT_EQ(FMenu->Items()->Find(u"enregistrer"), item);
  item->Click();
  EXPECT_EQ(executions, 1);
  a->SetEnabled(false);
  // This click must do nothing: if it ran the handler, the count checked below would be 3 instead
  // of 2.
  item->Click();
  EXPECT_FALSE(FActions->IsShortCut('S', {ssCtrl})) << "a disabled action claims no key";
  a->SetEnabled(true);
  EXPECT_FALSE(FActions->IsShortCut('S', {ssAlt}));
  // IsShortCut does more than recognise the key: on a match it executes the action, which takes
  // executions from 1 to 2.
  EXPECT_TRUE(FActions->IsShortCut('S', {ssCtrl}));
  EXPECT_EQ(executions, 2);
  // Freeing the action clears the item's pointer to it, so an item that outlives its action is not
  // left with a dangling one.
  a->Free();
  EXPECT_EQ(item->Action(), nullptr);
}

} // namespace QuorlinTest::MenusConstruitsTest
