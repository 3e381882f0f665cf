// Selections kept as article numbers and read as the rows of an index:
// they follow the articles when the rows are re-sorted, filtered or lose
// an article; the external numbers of the articles read and write them.
#include "ui/listframework/GestionSelectionTableAff.h"

#include "database/tables/Xi.h"
#include "ui/listframework/XiObj.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace QuorlinTest::GestionSelectionTableAffTest {

using namespace Quorlin;

struct TypeServeur {
  String Nom;
  uint32_t NumeroServeur = 0;
  bool Affiche = true;
  bool Court = false;
};
QL_CHAMPS(TypeServeur, Nom, NumeroServeur, Affiche, Court)

// The rows: the shown servers by name, or by name descending.
class TTableServeurs : public TXi<TypeServeur> {
public:
  TIndexType<TypeServeur> ParNom = CreerIndex({u"Nom"}, false, u"Affiche");
  TIndexType<TypeServeur> ParNomInverse = CreerIndex({u"!Nom"}, false, u"Affiche");
};

class SelectionServeurs : public ::testing::Test {
protected:
  void SetUp() override {
    // Rows by name: a(1) b(2) c(3) d(4) e(5).
    for (auto [nom, serveur] : {std::pair{u"c", 30u}, std::pair{u"a", 0u}, std::pair{u"e", 10u},
                                std::pair{u"b", 20u}, std::pair{u"d", 30u}})
      numeros[nom] = table.Ajouter(TypeServeur{nom, serveur});
    ensemble = std::make_unique<TEnsembleNumerosArticles>(&table);
    selection = Nouveau<TGestionSelection>(ensemble.get(), table.ParNom.Index());
    externe = CreerGestionSelectionAvecNumeroArticleExterne(u"NumeroServeur", ensemble.get(), table.ParNom.Index());
  }
  void TearDown() override {
    selection = nullptr;
    externe = nullptr;
    ensemble.reset();  // before its table
  }
  void Masquer(const char16_t* ANom) {
    TypeServeur s = table.Lire(numeros[ANom]);
    s.Affiche = false;
    table.Modifier(numeros[ANom], s);
  }

  TTableServeurs table;
  std::map<String, uint32_t> numeros;
  std::unique_ptr<TEnsembleNumerosArticles> ensemble;
  TRef<IGestionSelection> selection;
  TRef<IGestionSelectionAvecNumeroArticleExterne> externe;
};

TEST_F(SelectionServeurs, LignesLuesEtEcrites) {
  selection->SetLignesSelectionnees({3, 1, 9});
  EXPECT_EQ(selection->GetLignesSelectionnees(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(selection->NbSelectionnes(), 2);
  EXPECT_TRUE(selection->EstLigneSelectionnee(3));
  EXPECT_FALSE(selection->EstLigneSelectionnee(2));
  EXPECT_FALSE(selection->EstLigneSelectionnee(0));
  EXPECT_EQ(selection->GetPremiereLigneSelectionnee(), 1u);
  EXPECT_EQ(selection->GetNumerosSelectionnes(), (std::vector<uint32_t>{numeros[u"a"], numeros[u"c"]}));
  selection->SetLignesSelectionnees({});
  EXPECT_EQ(selection->GetPremiereLigneSelectionnee(), 0u);
}

TEST_F(SelectionServeurs, LesArticlesRestentSelectionnesQuandLesLignesChangent) {
  selection->SetLignesSelectionnees({2, 4});  // b, d
  // Filtered: a leaves the rows, b and d move up.
  Masquer(u"a");
  EXPECT_EQ(selection->GetLignesSelectionnees(), (std::vector<uint32_t>{1, 3}));
  // Read through the other order: the same articles at their rows there.
  TRef<IGestionSelection> inverse = Nouveau<TGestionSelection>(ensemble.get(), table.ParNomInverse.Index());
  EXPECT_EQ(inverse->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 4}));  // e d c b
  EXPECT_EQ(inverse->GetNumerosSelectionnes(), (std::vector<uint32_t>{numeros[u"d"], numeros[u"b"]}));
  EXPECT_EQ(inverse->GetPremiereLigneSelectionnee(), 2u);

  // A selected article filtered out stays selected, out of the rows.
  Masquer(u"b");
  EXPECT_EQ(selection->NbSelectionnes(), 2);
  EXPECT_EQ(selection->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
  selection->NettoyerSelection();
  EXPECT_EQ(selection->NbSelectionnes(), 1);

  // Deleted: gone at once, without a word to the keeper.
  table.Supprimer({numeros[u"d"]});
  EXPECT_EQ(selection->NbSelectionnes(), 0);
}

TEST_F(SelectionServeurs, NumerosExternes) {
  ASSERT_TRUE(externe);
  selection->SetLignesSelectionnees({4, 1, 3});  // a (0), c (30), d (30)
  EXPECT_EQ(externe->GetPremierNumeroExterne(), 30u);  // a's 0 passed over
  EXPECT_EQ(externe->GetNumerosExternes(), std::vector<uint32_t>{30});
  EXPECT_EQ(externe->NbNumerosExternes(), 1);
  EXPECT_EQ(externe->GetNumerosExternesOrdonnes(), (std::vector<uint32_t>{0, 30}));
  externe->SetAvecNumeroExterneNul(true);
  EXPECT_EQ(externe->GetPremierNumeroExterne(), 0u);
  EXPECT_EQ(externe->GetNumerosExternes(), (std::vector<uint32_t>{0, 30}));
  externe->SetAvecNumeroExterneNul(false);

  // Written: every article of the index with one of the numbers.
  externe->SetNumerosExternes({30, 20});
  EXPECT_EQ(externe->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 3, 4}));
  EXPECT_EQ(selection->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 3, 4}));
  // The single 0 changes nothing; nothing empties.
  externe->SetNumerosExternes({0});
  EXPECT_EQ(externe->NbSelectionnes(), 3);
  externe->SetNumerosExternes({});
  EXPECT_EQ(externe->NbSelectionnes(), 0);
  // Not in the index: not selected by number.
  Masquer(u"a");
  externe->SetNumerosExternes({10, 0});
  EXPECT_EQ(externe->GetNumerosSelectionnes(), std::vector<uint32_t>{numeros[u"e"]});
}

TEST_F(SelectionServeurs, ChampExterneIntrouvableOuTropEtroit) {
  EXPECT_FALSE(CreerGestionSelectionAvecNumeroArticleExterne(u"Absent", ensemble.get(), table.ParNom.Index()));
  EXPECT_FALSE(CreerGestionSelectionAvecNumeroArticleExterne(u"Court", ensemble.get(), table.ParNom.Index()));
  EXPECT_TRUE(CreerGestionSelectionAvecNumeroArticleExterne(u"numeroserveur", ensemble.get(), table.ParNom.Index()));
}

} // namespace QuorlinTest::GestionSelectionTableAffTest
