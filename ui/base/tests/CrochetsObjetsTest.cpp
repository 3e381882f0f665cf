// The hooks of the live objects: each object's hooks listed while it
// lives, in the order of the objects' making, each read when asked (its
// owner may set it after the object is made), none once the object is gone.
#include "ui/base/CrochetsObjets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace QuorlinTest::CrochetsObjetsTest {

using namespace Quorlin;

namespace {

class TFicheEssai {
public:
  std::function<void()> Ouvrir;
  std::function<void()> Choisir;
  bool DepuisPressePapiers = false;
  TCrochetsObjet FCrochetsObjet{"TFicheEssai", {QL_CROCHET_OBJET(Ouvrir),
                                                QL_CROCHET_OBJET_SAUF(Choisir, DepuisPressePapiers)}};
};

struct TypeCommandesEssai {
  std::function<void()> Imprimer;
};

class TPageEssai {
public:
  TypeCommandesEssai Commandes;
  TCrochetsObjet FCrochetsObjet{"TPageEssai", {QL_CROCHET_CHAMP(TypeCommandesEssai, Imprimer, Commandes)}};
};

// The lines of the objects of this test alone ("<class> <hook> oui|non").
std::vector<std::string> Lignes() {
  std::vector<std::string> lignes;
  for (const TEtatCrochetObjet& e : CrochetsObjetsVivants())
    if (e.Classe == "TFicheEssai" || e.Classe == "TPageEssai")
      lignes.push_back(e.Classe + " " + e.Nom + (e.Defini ? " oui" : " non"));
  return lignes;
}

} // namespace

TEST(CrochetsObjets, LesCrochetsDesObjetsVivantsSontLusALaDemande) {
  EXPECT_TRUE(Lignes().empty());
  auto fiche = std::make_unique<TFicheEssai>();
  auto page = std::make_unique<TPageEssai>();
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"TFicheEssai Ouvrir non", "TFicheEssai Choisir non",
                                                "TPageEssai TypeCommandesEssai::Imprimer non"}));
  // Wired after its making, as an owner does.
  fiche->Ouvrir = [] {};
  page->Commandes.Imprimer = [] {};
  // A hook the object needs only in some uses.
  fiche->DepuisPressePapiers = true;
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"TFicheEssai Ouvrir oui", "TFicheEssai Choisir oui",
                                                "TPageEssai TypeCommandesEssai::Imprimer oui"}));
  // Gone with its object, the others kept in their order.
  fiche.reset();
  auto autre = std::make_unique<TFicheEssai>();
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"TPageEssai TypeCommandesEssai::Imprimer oui",
                                                "TFicheEssai Ouvrir non", "TFicheEssai Choisir non"}));
  page.reset();
  autre.reset();
  EXPECT_TRUE(Lignes().empty());
}

} // namespace QuorlinTest::CrochetsObjetsTest
