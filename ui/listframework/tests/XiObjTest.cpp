// Computed Boolean fields (what they write, in what order, on damaged
// parents) and the set of article numbers that follows its table.
#include "ui/listframework/XiObj.h"

#include "database/tables/InfosChamps.h"
#include "database/tables/Xi.h"

#include <gtest/gtest.h>

namespace QuorlinTest::XiObjTest {

using namespace Quorlin;

struct TypeDossier {
  String Nom;
  uint32_t Parent = 0;
  bool Ouvert = false;
  bool Marque = false;
};
QL_CHAMPS(TypeDossier, Nom, Parent, Ouvert, Marque)

// Counts what the table tells its hooks.
class TCompteurHook : public THookXi {
public:
  explicit TCompteurHook(TCustomXi* ATable) : THookXi(ATable) { ATable->AjouterHook(this); }
  void ApresModification(uint32_t) override { ++Modifications; }
  TObjet* DebutTransaction() override {
    ++Debuts;
    return nullptr;
  }
  void AnnulationTransaction(TObjet*) override { ++Annulations; }
  void ValidationTransaction(TObjet*) override { ++Validations; }
  int32_t Modifications = 0;
  int32_t Debuts = 0;
  int32_t Annulations = 0;
  int32_t Validations = 0;
};

class TableDossiers : public ::testing::Test {
protected:
  uint32_t Ajouter(const char16_t* ANom, uint32_t AParent = 0, bool AOuvert = false) {
    return table.Ajouter(TypeDossier{ANom, AParent, AOuvert, false});
  }
  const TInfoChamp* Champ(const char16_t* ANom) { return table.GetInfosChamps().GetInfoChamp(ANom); }

  TXi<TypeDossier> table;
};

TEST_F(TableDossiers, CalculSansChangementNEcritRien) {
  Ajouter(u"a");
  Ajouter(u"b", 0, true);
  auto* compteur = new TCompteurHook(&table);
  std::vector<uint32_t> calcules;
  TRef<IMajChampBool> calcul = CreerCalculChampBool(&table, Champ(u"Marque"), [&](uint32_t n, const void* contenu) {
    calcules.push_back(n);
    return static_cast<const TypeDossier*>(contenu)->Ouvert;
  });
  calcul->MettreAJour();
  EXPECT_EQ(calcules, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(compteur->Modifications, 1);
  EXPECT_TRUE(table.Donnees(2).Marque);
  EXPECT_FALSE(table.Donnees(1).Marque);
  calcul->MettreAJour();
  EXPECT_EQ(compteur->Modifications, 1);  // every value already right
}

TEST_F(TableDossiers, ParentsCalculesAvantLeursEnfants) {
  // Numbered child first: the walk in ascending numbers meets the child
  // before its ancestors.
  const uint32_t enfant = Ajouter(u"enfant");
  const uint32_t parent = Ajouter(u"parent", 0, true);
  const uint32_t grandParent = Ajouter(u"grand-parent", 0, true);
  const uint32_t seul = Ajouter(u"seul");
  TypeDossier d = table.Lire(enfant);
  d.Parent = parent;
  table.Modifier(enfant, d);
  d = table.Lire(parent);
  d.Parent = grandParent;
  table.Modifier(parent, d);

  // Marked when open and under marked parents: the child reads its
  // parent's fresh value.
  std::vector<uint32_t> ordre;
  TRef<IMajChampBool> calcul = CreerCalculChampBoolAvecParente(
      &table, Champ(u"Marque"), Champ(u"Parent"), [&](uint32_t n, const void* contenu) {
        ordre.push_back(n);
        const auto* dossier = static_cast<const TypeDossier*>(contenu);
        const TypeDossier* pere = table.DonneesSiExiste(dossier->Parent);
        return pere ? pere->Marque : dossier->Ouvert;
      });
  calcul->MettreAJour();
  EXPECT_EQ(ordre, (std::vector<uint32_t>{grandParent, parent, enfant, seul}));
  EXPECT_TRUE(table.Donnees(enfant).Marque);
}

TEST_F(TableDossiers, ParentsAbsentsOuEnBoucle) {
  // 1 and 2 are each other's parent; 3's parent no longer exists; 4 is
  // its own parent.
  const uint32_t a = Ajouter(u"a");
  const uint32_t b = Ajouter(u"b", a);
  const uint32_t orphelin = Ajouter(u"orphelin");
  const uint32_t soi = Ajouter(u"soi");
  const uint32_t parti = Ajouter(u"parti");
  for (auto [n, p] : {std::pair{a, b}, std::pair{orphelin, parti}, std::pair{soi, soi}}) {
    TypeDossier d = table.Lire(n);
    d.Parent = p;
    table.Modifier(n, d);
  }
  table.Supprimer({parti});
  std::vector<uint32_t> ordre;
  TRef<IMajChampBool> calcul =
      CreerCalculChampBoolAvecParente(&table, Champ(u"Marque"), Champ(u"Parent"), [&](uint32_t n, const void*) {
        ordre.push_back(n);
        return true;
      });
  calcul->MettreAJour();
  // Each once; in the loop, the article met again comes first.
  EXPECT_EQ(ordre, (std::vector<uint32_t>{a, b, orphelin, soi}));
}

TEST_F(TableDossiers, EnsembleSuitLesSuppressionsEtLeVidage) {
  const uint32_t a = Ajouter(u"a");
  const uint32_t b = Ajouter(u"b");
  const uint32_t c = Ajouter(u"c");
  const uint32_t d = Ajouter(u"d");
  auto* ensemble = new TEnsembleNumerosArticles(&table);
  ensemble->Ajouter(b);
  ensemble->Ajouter(d);
  table.Supprimer({a, c});
  EXPECT_EQ(std::vector<uint32_t>(ensemble->begin(), ensemble->end()), (std::vector<uint32_t>{b, d}));
  table.Supprimer({d});
  EXPECT_EQ(std::vector<uint32_t>(ensemble->begin(), ensemble->end()), (std::vector<uint32_t>{b}));
  table.Vider();
  EXPECT_EQ(ensemble->Count(), 0);
  delete ensemble;
  EXPECT_EQ(table.Hooks().size(), 0u);
}

TEST_F(TableDossiers, EnsembleSuitLesTransactions) {
  const uint32_t a = Ajouter(u"a");
  const uint32_t b = Ajouter(u"b");
  auto ensemble = std::make_unique<TEnsembleNumerosArticles>(&table);
  ensemble->Ajouter(a);
  auto lire = [&] { return std::vector<uint32_t>(ensemble->begin(), ensemble->end()); };

  // Added in a level that changed nothing else of the table yet.
  auto transaction = table.DebuterTransaction();
  ensemble->Ajouter(b);
  transaction.Annuler();
  EXPECT_EQ(lire(), std::vector<uint32_t>{a});

  transaction = table.DebuterTransaction();
  ensemble->Ajouter(b);
  ensemble->Retirer(a);
  transaction.Valider();
  EXPECT_EQ(lire(), std::vector<uint32_t>{b});

  // A clear and a deletion inside a level come back with it.
  transaction = table.DebuterTransaction();
  table.Supprimer({b});
  EXPECT_EQ(ensemble->Count(), 0);
  table.Vider();
  transaction.Annuler();
  EXPECT_EQ(lire(), std::vector<uint32_t>{b});

  // Nested levels.
  auto exterieure = table.DebuterTransaction();
  ensemble->Ajouter(a);
  auto interieure = table.DebuterTransaction();
  table.Supprimer({b});
  interieure.Annuler();
  EXPECT_EQ(lire(), (std::vector<uint32_t>{a, b}));
  exterieure.Annuler();
  EXPECT_EQ(lire(), std::vector<uint32_t>{b});
}

TEST_F(TableDossiers, EnsembleDetruitDansUneTransaction) {
  const uint32_t a = Ajouter(u"a");
  auto* avant = new TCompteurHook(&table);
  auto* ensemble = new TEnsembleNumerosArticles(&table);
  auto* apres = new TCompteurHook(&table);
  auto transaction = table.DebuterTransaction();
  ensemble->Ajouter(a);
  EXPECT_EQ(avant->Debuts + apres->Debuts, 2);
  // Its saved state leaves with it: the hooks around it are still told
  // their own end of the level.
  delete ensemble;
  transaction.Valider();
  EXPECT_EQ(avant->Validations, 1);
  EXPECT_EQ(apres->Validations, 1);
  EXPECT_EQ(table.Hooks(), (std::vector<THookXi*>{avant, apres}));
}

TEST(EnsembleNumerosArticles, DetruitAvantOuAvecSaTable) {
  // The set first, then the table: nothing raised, nothing left.
  {
    TXi<TypeDossier> table;
    table.Ajouter(TypeDossier{u"a"});
    auto* ensemble = new TEnsembleNumerosArticles(&table);
    ensemble->Ajouter(1);
    EXPECT_NO_THROW(delete ensemble);
  }
  // The table first: its hook frees the set it still serves.
  static int32_t detruits = 0;
  struct TEnsembleTemoin : TEnsembleNumerosArticles {
    using TEnsembleNumerosArticles::TEnsembleNumerosArticles;
    ~TEnsembleTemoin() override { ++detruits; }
  };
  {
    TXi<TypeDossier> table;
    new TEnsembleTemoin(&table);
  }
  EXPECT_EQ(detruits, 1);
}

} // namespace QuorlinTest::XiObjTest
