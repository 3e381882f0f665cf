// The display tree: unique identifiers, activation under the veto of the
// handlers and the order of its events, the update that says what changed
// and gives way from a hidden current display.
#include "console/core/GroupesOngletsAffichages.h"

#include "foundation/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorlinTest::CollectionsAffichageTest {

using namespace Quorlin;

namespace {

// Every activation event of the displays it watches, as "+X", "-X" and
// "?X" (a veto asked), the target of an activation marked "*".
struct TJournal {
  std::vector<std::string> Evenements;
  void Suivre(TObjetAffichage* AObjet) {
    const std::string nom(AObjet->Identifiant.begin(), AObjet->Identifiant.end());
    AObjet->OnActivation = [this, nom](TObjetAffichage*, bool, bool AEstCible) {
      Evenements.push_back("+" + nom + (AEstCible ? "*" : ""));
    };
    AObjet->OnDesactivation = [this, nom](TObjetAffichage*, bool) { Evenements.push_back("-" + nom); };
  }
};

// A top collection of A, B and C; B holds B1 and B2.
struct TArbre {
  TCollectionAffichage Racine;
  TObjetAffichage* A = Nouveau<TObjetAffichage>(&Racine, u"A");
  TObjetAffichage* B = Nouveau<TObjetAffichage>(&Racine, u"B");
  TObjetAffichage* C = Nouveau<TObjetAffichage>(&Racine, u"C");
  TObjetAffichage* B1;
  TObjetAffichage* B2;
  TArbre() {
    B->SetSousCollection(Nouveau<TCollectionAffichage>(B));
    B1 = Nouveau<TObjetAffichage>(B->SousCollection(), u"B1");
    B2 = Nouveau<TObjetAffichage>(B->SousCollection(), u"B2");
  }
};

} // namespace

TEST(CollectionsAffichage, UnIdentifiantParCollectionQuelleQueSoitLaCasse) {
  TCollectionAffichage collection;
  auto* ruvuveres = Nouveau<TObjetAffichage>(&collection, u"RUVUVERES");
  EXPECT_EQ(ruvuveres->Collection, &collection);
  // Refused: the creator keeps it.
  std::unique_ptr<TObjetAffichage> doublon(Nouveau<TObjetAffichage>(nullptr, u"ruvuveres"));
  EXPECT_EQ(collection.Ajouter(doublon.get()), -1);
  EXPECT_EQ(doublon->Collection, nullptr);
  EXPECT_EQ(collection.Nombre(), 1);
  EXPECT_EQ(collection.GetItemFromID(u"Ruvuveres"), ruvuveres);
  EXPECT_EQ(collection.GetItemFromIndex(-1), nullptr);
  EXPECT_EQ(collection.GetItemFromIndex(collection.Nombre()), nullptr);
}

TEST(CollectionsAffichage, UnAncetreQuiRefuseArreteToutAvantLeMoindreEvenement) {
  TArbre arbre;
  ASSERT_TRUE(arbre.A->Activer(false, false));
  TJournal journal;
  for (TObjetAffichage* objet : {arbre.A, arbre.B, arbre.B1, arbre.B2}) journal.Suivre(objet);
  bool demandeAuFils = false;
  arbre.B->OnAvantActivation = [](TObjetAffichage*, bool, bool& AAccepter) { AAccepter = false; };
  arbre.B2->OnAvantActivation = [&](TObjetAffichage*, bool, bool&) { demandeAuFils = true; };

  EXPECT_FALSE(arbre.B2->Activer(true, true));
  EXPECT_FALSE(demandeAuFils) << "the ancestor is asked first and its refusal ends the walk";
  EXPECT_TRUE(journal.Evenements.empty());
  EXPECT_EQ(arbre.Racine.ObjetAffichageCourant(), arbre.A);
  EXPECT_EQ(arbre.B->SousCollection()->ObjetAffichageCourant(), nullptr);
}

TEST(CollectionsAffichage, ActiverSansParentsReactiveLaChaineCouranteDessous) {
  TArbre arbre;
  ASSERT_TRUE(arbre.B2->Activer(false, false));
  ASSERT_TRUE(arbre.A->Activer(false, false));
  TJournal journal;
  for (TObjetAffichage* objet : {arbre.A, arbre.B, arbre.B1, arbre.B2, arbre.C}) journal.Suivre(objet);

  ASSERT_TRUE(arbre.B->Activer(false, true));
  EXPECT_EQ(journal.Evenements, (std::vector<std::string>{"-A", "+B*", "-B2", "+B2"}));
  EXPECT_TRUE(arbre.B->EstCourant());
  EXPECT_TRUE(arbre.B2->EstCourant());

  // With its parents, a sub-display makes its group current too.
  journal.Evenements.clear();
  ASSERT_TRUE(arbre.A->Activer(false, true));
  journal.Evenements.clear();
  ASSERT_TRUE(arbre.B1->Activer(true, true));
  EXPECT_EQ(journal.Evenements, (std::vector<std::string>{"-A", "+B", "-B2", "+B1*"}));
}

TEST(CollectionsAffichage, LaMiseAJourDitCeQuiAChange) {
  TArbre arbre;
  ASSERT_TRUE(arbre.B->Activer(false, false));
  bool masquerB = false;
  arbre.B->OnUpdate = [&](TObjet*, TObjetAffichage*, TypeEtatUpdateObjetAffichage& AEtat) { AEtat.Visible = !masquerB; };
  TypeChangementsUpdateCollectionAffichage changements = 0xFF;
  arbre.Racine.Update(nullptr, changements);
  EXPECT_EQ(changements, 0);

  // A caption alone.
  arbre.C->OnUpdate = [](TObjet*, TObjetAffichage* AObjet, TypeEtatUpdateObjetAffichage&) { AObjet->Libelle = u"Nouveau"; };
  arbre.Racine.Update(nullptr, changements);
  EXPECT_EQ(changements, CUCA_Libelles);
  arbre.C->OnUpdate = nullptr;

  // The current display hidden: the first other usable one takes over.
  masquerB = true;
  arbre.Racine.Update(nullptr, changements);
  EXPECT_EQ(changements, CUCA_Structure);
  EXPECT_FALSE(arbre.B->Visible);
  EXPECT_EQ(arbre.Racine.ObjetAffichageCourant(), arbre.A);

  // None usable left: the current one stays.
  ASSERT_TRUE(arbre.C->Activer(false, false));
  for (TObjetAffichage* objet : {arbre.A, arbre.C})
    objet->OnUpdate = [](TObjet*, TObjetAffichage*, TypeEtatUpdateObjetAffichage& AEtat) { AEtat.Visible = false; };
  arbre.Racine.Update(nullptr, changements);
  EXPECT_EQ(changements, CUCA_Structure);
  EXPECT_EQ(arbre.Racine.ObjetAffichageCourant(), arbre.C);
}

TEST(CollectionsAffichage, UnGroupeSansSousAffichageVisibleDisparait) {
  TArbre arbre;
  for (TObjetAffichage* objet : {arbre.B1, arbre.B2})
    objet->OnUpdate = [](TObjet*, TObjetAffichage*, TypeEtatUpdateObjetAffichage& AEtat) { AEtat.Visible = false; };
  TypeChangementsUpdateCollectionAffichage changements = 0;
  arbre.Racine.Update(nullptr, changements);
  EXPECT_EQ(changements, CUCA_Structure);
  EXPECT_FALSE(arbre.B->Visible);
  EXPECT_EQ(arbre.B->SousCollection()->NombreVisibles(), 0);

  // The debug option keeps every display with a handler shown.
  OptionsLibrairies.AffichagesToujoursVisibles = true;
  arbre.A->OnUpdate = [](TObjet*, TObjetAffichage*, TypeEtatUpdateObjetAffichage& AEtat) {
    AEtat.Visible = false;
    AEtat.Actif = false;
  };
  arbre.Racine.Update(nullptr, changements);
  OptionsLibrairies.AffichagesToujoursVisibles = false;
  EXPECT_TRUE(arbre.A->Visible);
  EXPECT_TRUE(arbre.A->Actif);
  EXPECT_TRUE(arbre.B->Visible);
}

TEST(CollectionsAffichage, LeRemplacantSeCherchePlusHautQuandLeNiveauEstVide) {
  TArbre arbre;
  arbre.B2->Visible = false;
  EXPECT_EQ(arbre.B1->ChercherRemplacant(true), nullptr);
  // The group is usable, but none of its other displays: the group's sibling.
  EXPECT_EQ(arbre.B1->ChercherRemplacant(false), arbre.A);
  arbre.B2->Visible = true;
  EXPECT_EQ(arbre.B1->ChercherRemplacant(false), arbre.B2);
  arbre.B->Actif = false;
  EXPECT_EQ(arbre.B1->ChercherRemplacant(false), arbre.A);
}

} // namespace QuorlinTest::CollectionsAffichageTest
