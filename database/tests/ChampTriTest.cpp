#include "database/tables/ChampTri.h"

#include "database/tables/InfosChamps.h"
#include "database/tables/Xi.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ChampTriTest {

namespace {

struct TypeDossier {
  String Nom;
  int32_t Ordre = 0;
  uint32_t Parent = 0;
};
QL_CHAMPS(TypeDossier, Nom, Ordre, Parent)

// Counts the records the sort field writes back.
class TCompteurEcritures : public THookXi {
public:
  explicit TCompteurEcritures(TCustomXi* ATable) : THookXi(ATable) { ATable->AjouterHook(this); }
  void ApresModification(uint32_t) override { ++Ecritures; }
  TObjet* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObjet*) override {}
  void ValidationTransaction(TObjet*) override {}
  int32_t Ecritures = 0;
};

int32_t ParNom(const void* A, const void* B) {
  const String& a = static_cast<const TypeDossier*>(A)->Nom;
  const String& b = static_cast<const TypeDossier*>(B)->Nom;
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::vector<String> NomsParOrdre(TXi<TypeDossier>& ATable) {
  std::vector<std::pair<int32_t, String>> v;
  for (uint32_t n : ATable.GetNumeros()) v.emplace_back(ATable.Donnees(n).Ordre, ATable.Donnees(n).Nom);
  std::sort(v.begin(), v.end());
  std::vector<String> noms;
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].first, int32_t(i + 1));
    noms.push_back(v[i].second);
  }
  return noms;
}

TEST(ChampTri, RenumeroteSeulementQuandLOrdreChange) {
  TXi<TypeDossier> table;
  auto* compteur = new TCompteurEcritures(&table);
  for (const char16_t* nom : {u"c", u"a", u"d", u"b"}) table.Ajouter(TypeDossier{nom, 0, 0});
  TRef<IChampTri> tri = CreerChampTri(&table, table.GetInfosChamps().GetInfoChamp(u"Ordre"), &ParNom);
  tri->MettreAJour();
  EXPECT_EQ(NomsParOrdre(table), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(compteur->Ecritures, 4);
  tri->MettreAJour();
  EXPECT_EQ(compteur->Ecritures, 4);  // nothing changed, nothing written

  // The compared value changes: every order field is rewritten, 1..n.
  TypeDossier d = table.Lire(3);
  d.Nom = u"0";
  table.Modifier(3, d);
  compteur->Ecritures = 0;
  tri->MettreAJour();
  EXPECT_EQ(NomsParOrdre(table), (std::vector<String>{u"0", u"a", u"b", u"c"}));
  EXPECT_EQ(compteur->Ecritures, 4);
  // A new article: the stored numbers no longer are the table's.
  table.Ajouter(TypeDossier{u"bb", 0, 0});
  tri->MettreAJour();
  EXPECT_EQ(NomsParOrdre(table), (std::vector<String>{u"0", u"a", u"b", u"bb", u"c"}));
}

TEST(ChampTri, ArbreEnProfondeur) {
  TXi<TypeDossier> table;
  // racine(1) ─ b(2) ─ b2(4)
  //          └ a(3) ─ a1(5)
  // autre(6), seul(7) self-parented
  table.Ajouter(TypeDossier{u"racine", 0, 0});
  table.Ajouter(TypeDossier{u"b", 0, 1});
  table.Ajouter(TypeDossier{u"a", 0, 1});
  table.Ajouter(TypeDossier{u"b2", 0, 2});
  table.Ajouter(TypeDossier{u"a1", 0, 3});
  table.Ajouter(TypeDossier{u"autre", 0, 0});
  table.Ajouter(TypeDossier{u"seul", 0, 7});
  TInfosChamps& infos = table.GetInfosChamps();
  TRef<IChampTri> tri =
      CreerChampTriAvecParente(&table, infos.GetInfoChamp(u"Ordre"), infos.GetInfoChamp(u"Parent"), &ParNom);
  tri->MettreAJour();
  EXPECT_EQ(NomsParOrdre(table), (std::vector<String>{u"autre", u"racine", u"a", u"a1", u"b", u"b2", u"seul"}));

  // Damaged parents: a loop (8 <-> 9) and a parent that no longer exists.
  // The renumbering ends and still gives every article its own place.
  table.Ajouter(TypeDossier{u"x", 0, 9});
  table.Ajouter(TypeDossier{u"y", 0, 8});
  table.Ajouter(TypeDossier{u"orphelin", 0, 11});
  table.Ajouter(TypeDossier{u"parti", 0, 0});
  table.Supprimer({11});
  tri->MettreAJour();
  EXPECT_EQ(NomsParOrdre(table).size(), 10u);
  // The orphan is a root; the loop is entered at its first article met,
  // by number.
  EXPECT_EQ(NomsParOrdre(table), (std::vector<String>{u"autre", u"orphelin", u"racine", u"a", u"a1", u"b", u"b2",
                                                      u"seul", u"x", u"y"}));
}

} // namespace

}  // namespace ChampTriTest
