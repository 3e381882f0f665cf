// Display tables seen by a grid: the calls each change gives, the rows of a
// grouping as groups fold and deploy, the parenthood questions, and the
// selection kept by reference keys across re-sorts and deletions.
#include "ui/listframework/XiTableAffListe.h"

#include "database/tables/IndexComparaison.h"
#include "database/tables/InfosChamps.h"
#include "ui/listframework/tests/GrilleEnregistreuse.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuorlinTest::XiTableAffListeTest {

using namespace Quorlin;

// Fields are found by the names given to DeclarerChamps. FValeurTri and FVisible are the table's
// own output, written when it sorts and filters; the others are set by the tests.
struct TypeLigne {
  String Nom;
  uint32_t FNumeroPere = 0;
  bool FEstUnCumul = false;
  bool FEstDeploye = false;
  int32_t FValeurTri = 0;
  bool FVisible = false;
  // The filter's only input, apart from FVisible: a line can pass the filter and still be hidden
  // under a folded parent.
  bool Masquee = false;
  // Used as the key of the kept selection, and only in tables that declare it with
  // DeclarerChampsReferences.
  uint32_t Reference = 0;
};
QL_CHAMPS(TypeLigne, Nom, FNumeroPere, FEstUnCumul, FEstDeploye, FValeurTri, FVisible, Masquee, Reference)

// By name; hidden lines fail the filter.  It records what the table tells
// it, and after a deployment asks the grid to repaint the rows it changed.
class TTableLignes : public TXiTableAffListe<TypeLigne> {
public:
  // The direction multiplies the result: with {-1, 1} set, "a" against "b" turns from negative to
  // positive and "b" comes first.
  int32_t ComparerContenus(const TypeLigne& A, const TypeLigne& B) override {
    return GetSensTri(1) * A.Nom.compare(B.Nom);
  }
  bool PasseFiltreContenu(const TypeLigne& ALigne) override { return !ALigne.Masquee; }
  // The constants come back through GetInfoCumul: Parente checks the 3 as FLevelMax.
  TypeInfoCumul InfoCumulContenu(uint32_t, const TypeLigne& ALigne) override {
    return TypeInfoCumul::CreateLevel(ALigne.FEstDeploye, 1, 3, TypeDessinCumul::dcLigne);
  }
  void DeploiementContenuModifie(uint32_t ANumero, const TypeLigne&, bool ADeploye) override {
    Deploiements.push_back({ANumero, ADeploye});
  }
  // Supprimes dies with the table; what is told during its destruction can only be read afterwards
  // from Journal.
  void AvantSuppression(const std::vector<uint32_t>& ANumeros) override {
    Supprimes.push_back(ANumeros);
    if (Journal) Journal->push_back(ANumeros);
  }
  // The rows shown once the deployments are done.
  void NotifierDeploiements(int32_t& AOption, std::vector<uint32_t>& ANumeros) override {
    // The row count stands in for the numbers to repaint. It proves that the rows were recomputed
    // before this call, and the increment shows that the caller's option arrives here and goes
    // back.
    ++AOption;
    ANumeros = {static_cast<uint32_t>(NbLignes())};
  }
  // Has to be here and not in a base: it tells every article to AvantSuppression, and that
  // override, with Supprimes, exists only until this destructor ends.
  ~TTableLignes() override { AnnoncerDestruction(); }

  using TXiTableAffListe_::DeclarerChampsReferences;

  // Hides the inherited Ajouter, which is therefore called by its class name. The returned number
  // is the article's own and does not depend on its row.
  uint32_t Ajouter(const String& ANom, uint32_t APere = 0, bool AGroupe = false, bool ADeploye = false) {
    TypeLigne ligne;
    ligne.Nom = ANom;
    ligne.FNumeroPere = APere;
    ligne.FEstUnCumul = AGroupe;
    ligne.FEstDeploye = ADeploye;
    return TXi::Ajouter(ligne);
  }
  // Goes through Modifier with a changed copy, so the grid is told as for any write. Ranks and
  // visibility are not recomputed: a test that needs them calls the Actualiser methods itself.
  void Changer(uint32_t ANumero, const std::function<void(TypeLigne&)>& AChangement) {
    TypeLigne ligne = Lire(ANumero);
    AChangement(ligne);
    Modifier(ANumero, ligne);
  }
  // The article numbers from top to bottom; rows count from 1, not 0.
  std::vector<uint32_t> Lignes() {
    std::vector<uint32_t> lignes;
    for (int32_t i = 1; i <= NbLignes(); ++i) lignes.push_back(NumeroDeLigne(i));
    return lignes;
  }

  // In the order told, including calls where the value did not change.
  std::vector<std::pair<uint32_t, bool>> Deploiements;
  std::vector<std::vector<uint32_t>> Supprimes;
  // Outlives the table.
  std::vector<std::vector<uint32_t>>* Journal = nullptr;
};

// Tables are given up through Liberer, so the smart pointer must not use its default delete.
struct TSupprimeurTable {
  void operator()(TTableLignes* ATable) const { ATable->Liberer(); }
};
using TTableUnique = std::unique_ptr<TTableLignes, TSupprimeurTable>;

// Every role bound; hierarchical unless APere is empty.
TTableUnique NouvelleTable(const String& APere = u"FNumeroPere", const String& ADeploye = u"FEstDeploye") {
  // The cumulative flag fills two roles, so in these tests every group is also one that can be
  // deployed.
  TTableUnique table(Nouveau<TTableLignes>());
  table->DeclarerChamps(APere, u"FEstUnCumul", u"FEstUnCumul", ADeploye, u"FValeurTri", u"FVisible");
  return table;
}

// The tests declare the grid after the table, so it is destroyed first, except where the table's
// own end is the subject.
TRef<TGrilleEnregistreuse> GrilleSur(TTableLignes& ATable) {
  TRef<TGrilleEnregistreuse> grille(Nouveau<TGrilleEnregistreuse>());
  grille->Lier(ATable.GetInterfaceurListe());
  return grille;
}

using TAppels = std::vector<TGrilleEnregistreuse::TAppel>;

TEST(TableAffichageGrille, UnAppelParChangementDansLOrdreDeLaTable) {
  TTableUnique table = NouvelleTable();
  // Bound before the first addition, otherwise the additions would not be in its list.
  TRef<TGrilleEnregistreuse> grille = GrilleSur(*table);
  const uint32_t a = table->Ajouter(u"a");
  const uint32_t b = table->Ajouter(u"b");
  const uint32_t c = table->Ajouter(u"c");
  const uint32_t d = table->Ajouter(u"d");
  table->Changer(b, [](TypeLigne& l) { l.Nom = u"bb"; });
  EXPECT_EQ(grille->Appels, (TAppels{{{a}, cModificationAjout},
                                     {{b}, cModificationAjout},
                                     {{c}, cModificationAjout},
                                     {{d}, cModificationAjout},
                                     {{b}, cModificationModification}}));

  // Three at once: told before, then one call with the three.
  grille->Appels.clear();
  // Given out of order on purpose: both the table's hook and the grid must receive {c, a, d} as
  // passed, not sorted and not split.
  table->Supprimer({c, a, d});
  EXPECT_EQ(table->Supprimes, (std::vector<std::vector<uint32_t>>{{c, a, d}}));
  EXPECT_EQ(grille->Appels, (TAppels{{{c, a, d}, cModificationSuppression}}));

  // A transaction: its changes are told as they are made, its end says
  // nothing.
  for (bool valider : {true, false}) {
    // The cancelled round puts the name back, and yet the grid gets nothing beyond the call made
    // at the change itself.
    grille->Appels.clear();
    auto transaction = table->DebuterTransaction();
    table->Changer(b, [](TypeLigne& l) { l.Nom += u"!"; });
    if (valider)
      transaction.Valider();
    else
      transaction.Annuler();
    EXPECT_EQ(grille->Appels, (TAppels{{{b}, cModificationModification}})) << valider;
  }

  // A clear: every article told before, ascending, then one call without
  // numbers, once the table is empty.
  const uint32_t e = table->Ajouter(u"e");
  const uint32_t f = table->Ajouter(u"f");
  table->Supprimes.clear();
  grille->Appels.clear();
  // Starts at -1 so that the final 0 can only come from the callback having run.
  int32_t articlesVusParLaGrille = -1;
  // Takes the place of the grid's own handler, so it has to record the call itself as well as look
  // at the table at that moment.
  grille->FInterfaceur->SetSurModification([&](const std::vector<uint32_t>& n, uint8_t genre) {
    grille->Appels.push_back({n, genre});
    articlesVusParLaGrille = table->NbLignes() + table->NbArticles();
  });
  table->Vider();
  std::vector<uint32_t> tous{b, e, f};
  // The expected list is sorted here so that it does not depend on which numbers the table gave to
  // e and f.
  std::sort(tous.begin(), tous.end());
  EXPECT_EQ(table->Supprimes, (std::vector<std::vector<uint32_t>>{tous}));
  EXPECT_EQ(grille->Appels, (TAppels{{{}, cModificationVidage}}));
  EXPECT_EQ(articlesVusParLaGrille, 0);
}

TEST(TableAffichageGrille, SansGrilleLiee) {
  TTableUnique table = NouvelleTable();
  TRef<TGrilleEnregistreuse> grille = GrilleSur(*table);
  grille->Delier();
  const uint32_t a = table->Ajouter(u"a");
  table->Changer(a, [](TypeLigne& l) { l.Nom = u"z"; });
  table->Supprimer({a});
  table->Vider();
  EXPECT_TRUE(grille->Appels.empty());
  // Bound again later: told at once.
  grille->Lier(table->GetInterfaceurListe());
  table->Ajouter(u"b");
  // Only the new addition: what changed while no grid was bound is not told later.
  EXPECT_EQ(grille->Appels.size(), 1u);
}

// The order under test is the grid's handler, then AvantSuppression with all articles, then an
// interfaceur that still exists but answers as if empty.
TEST(TableAffichageGrille, DestructionDeLaTable) {
  TTableUnique table = NouvelleTable();
  const uint32_t a = table->Ajouter(u"a");
  const uint32_t b = table->Ajouter(u"b");
  TRef<TGrilleEnregistreuse> grille = GrilleSur(*table);
  // A grid that still holds the interfaceur after the table went.
  TRef<IInterfaceurListe> retenu = table->GetInterfaceurListe();
  EXPECT_EQ(retenu->GetNomClasseTable(), u"TXiTableAffListe");
  std::vector<std::vector<uint32_t>> journal;
  // Lives in the test, outside the table, and so can still be read after the reset.
  table->Journal = &journal;
  // Kept for comparison with the sender only; after the reset it must not be followed.
  TObjet* brut = table.get();
  grille->FInterfaceur->SetSurDestruction([&](TObjet* ASender) {
    EXPECT_EQ(ASender, brut);
    journal.push_back({});  // the grid is told first
    // The grid unbinds from inside the announcement, so the interfaceur has to bear losing it
    // during the call.
    grille->Delier();
  });
  // The deleter calls Liberer, whose destructor chain starts the announcement in TTableLignes.
  table.reset();
  // Then every article, to the subclass's own override.
  EXPECT_EQ(journal, (std::vector<std::vector<uint32_t>>{{}, {a, b}}));
  EXPECT_EQ(grille->FInterfaceur, nullptr);
  // A table that goes is neither a deletion nor a clear for the grid: no modification call is
  // made.
  EXPECT_TRUE(grille->Appels.empty());
  // Nothing reaches the table any more.
  EXPECT_FALSE(retenu->ArticleExiste(a));
  EXPECT_FALSE(retenu->AFils(b));
  int32_t option = 0;
  std::vector<uint32_t> numeros{1};
  // With no table behind it the call has nothing to deploy and says so, instead of failing.
  EXPECT_FALSE(retenu->DeployerTout(true, option, numeros));
  EXPECT_EQ(Supports<IGetCustomXi>(retenu)->GetCustomXi(), nullptr);
  EXPECT_EQ(retenu->GetIndexTri(), nullptr);
  // No result to check: the line passes by doing nothing.
  retenu->SetSelectionLignes({1});
}

TEST(TableAffichageInterfaceur, DeploiementsNeRendentQueLesNumerosDeLAppel) {
  TTableUnique table = NouvelleTable();
  const uint32_t groupe = table->Ajouter(u"g", 0, true, false);
  const uint32_t autre = table->Ajouter(u"h", 0, true, false);
  table->Ajouter(u"g1", groupe);
  table->SetHierarchique(true);
  TRef<IInterfaceurListe> interfaceur = table->GetInterfaceurListe();
  EXPECT_EQ(interfaceur->GetSensDeTri(), (TypeSensDeTri{1, 1}));

  int32_t option = 0;
  // 99 and 98 are marks: the call must replace what the caller left in the list, not add to it.
  std::vector<uint32_t> numeros{99, 98};
  EXPECT_TRUE(interfaceur->DeployerArticle(groupe, true, option, numeros));
  // Three rows once the group is open: g, g1, h.
  EXPECT_EQ(numeros, std::vector<uint32_t>{3});
  EXPECT_EQ(option, 1);  // handed through to the table untouched
  // Already deployed: nothing written, nothing to repaint.
  numeros = {99, 98};
  EXPECT_FALSE(interfaceur->DeployerArticle(groupe, true, option, numeros));
  EXPECT_TRUE(numeros.empty());
  numeros = {99, 98};
  // Both are named but only the first is open; one real change is enough for true. Two rows
  // remain, g and h.
  EXPECT_TRUE(interfaceur->DeployerArticles({groupe, autre}, false, option, numeros));
  EXPECT_EQ(numeros, std::vector<uint32_t>{2});
  numeros = {99, 98};
  EXPECT_TRUE(interfaceur->DeployerTout(true, option, numeros));
  EXPECT_EQ(numeros, std::vector<uint32_t>{3});
  numeros = {99, 98};
  EXPECT_FALSE(interfaceur->DeployerTout(true, option, numeros));
  EXPECT_TRUE(numeros.empty());
}

// One article and several articles differ: the single form tells DeploiementContenuModifie every
// time, the list form only for what it writes.
TEST(TableAffichageInterfaceur, DeploiementModifieMemeSansChangement) {
  TTableUnique table = NouvelleTable();
  const uint32_t groupe = table->Ajouter(u"g", 0, true, true);
  const uint32_t fils = table->Ajouter(u"g1", groupe);
  const uint32_t autre = table->Ajouter(u"h", 0, true, false);
  table->SetHierarchique(true);
  TRef<TGrilleEnregistreuse> grille = GrilleSur(*table);
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  // One article: told whether or not it changed; only a change is written.
  EXPECT_FALSE(table->DeployerArticle(groupe, true, option, numeros));
  // The first call asked for the state the group already had, so nothing was written even though
  // the hook was told.
  EXPECT_TRUE(grille->Appels.empty());
  EXPECT_TRUE(table->DeployerArticle(groupe, false, option, numeros));
  EXPECT_EQ(table->Deploiements,
            (std::vector<std::pair<uint32_t, bool>>{{groupe, true}, {groupe, false}}));
  // The group, then its child hidden by the visibility recomputed at once.
  EXPECT_EQ(grille->Appels,
            (TAppels{{{groupe}, cModificationModification}, {{fils}, cModificationModification}}));
  // Several: only those written are told.
  table->Deploiements.clear();
  // The first two are already folded and the third is no group, so no record is written.
  EXPECT_FALSE(table->DeployerArticles({groupe, autre, fils}, false, option, numeros));
  EXPECT_TRUE(table->Deploiements.empty());
  // The plain line is passed over, and the two groups are told in the order of the list, not by
  // number or name.
  EXPECT_TRUE(table->DeployerArticles({fils, autre, groupe}, true, option, numeros));
  EXPECT_EQ(table->Deploiements, (std::vector<std::pair<uint32_t, bool>>{{autre, true}, {groupe, true}}));
}

TEST(TableAffichageInterfaceur, TotauxFournisParUnAutre) {
  TTableUnique table = NouvelleTable();
  const uint32_t groupe = table->Ajouter(u"g", 0, true, false);
  const uint32_t ligne = table->Ajouter(u"l");
  table->SetHierarchique(true);
  TInterfaceurListe& interfaceur = *table->Interfaceur();
  TypeInfoCumul info;
  // A line that is no group has no total of its own, so a true answer below can only come from the
  // function supplied.
  EXPECT_FALSE(interfaceur.GetInfoCumul(ligne, info));
  // A picker keeps the table's interfaceur and answers for its own rows.
  interfaceur.SetGetInfoCumul([&](uint32_t ANumero, TypeInfoCumul& AInfo) {
    AInfo.Texte = u"total";
    return ANumero == ligne;
  });
  EXPECT_TRUE(interfaceur.GetInfoCumul(ligne, info));
  EXPECT_EQ(info.Texte, u"total");
  // The table would answer for this group, but the supplied function has taken over entirely and
  // refuses it.
  EXPECT_FALSE(interfaceur.GetInfoCumul(groupe, info));
}

// The same setter exists twice: on the interfaceur it only changes the flag, on the table it also
// recomputes ranks and visibility.
TEST(TableAffichageInterfaceur, SetHierarchiqueDeLInterfaceurNeRecalculeRien) {
  TTableUnique table = NouvelleTable();
  const uint32_t groupe = table->Ajouter(u"b", 0, true, false);
  const uint32_t fils = table->Ajouter(u"a", groupe);
  table->SetHierarchique(true);
  EXPECT_EQ(table->Lignes(), std::vector<uint32_t>{groupe});
  TRef<TGrilleEnregistreuse> grille = GrilleSur(*table);

  table->GetInterfaceurListe()->SetHierarchique(false);
  EXPECT_FALSE(table->EstHierarchique());
  EXPECT_TRUE(grille->Appels.empty());
  // Already flat by its flag, the table still shows the rows of the last computation, the child
  // left out.
  EXPECT_EQ(table->Lignes(), std::vector<uint32_t>{groupe});
  // The table's own recomputes: flat, the child shows and sorts first.
  table->SetHierarchique(false);
  // "a" now sorts before "b", its former parent.
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{fils, groupe}));
  EXPECT_FALSE(grille->Appels.empty());
}

// A (1) deployed          rows: A, A1, A1a, A1b, A2, B
//   A2 (2) folded
//     A2a (3)
//   A1 (4) deployed
//     A1b (5)
//     A1a (6)
// B (7) folded
//   B1 (8)
class TableAffichageGroupes : public ::testing::Test {
protected:
  // Siblings are added against their names, A2 before A1 and A1b before A1a, so rows in the right
  // order can only come from the sort and not from the numbers.
  void SetUp() override {
    A = table->Ajouter(u"A", 0, true, true);
    A2 = table->Ajouter(u"A2", A, true, false);
    A2a = table->Ajouter(u"A2a", A2);
    A1 = table->Ajouter(u"A1", A, true, true);
    A1b = table->Ajouter(u"A1b", A1);
    A1a = table->Ajouter(u"A1a", A1);
    B = table->Ajouter(u"B", 0, true, false);
    B1 = table->Ajouter(u"B1", B);
    // Ranks and visibility are worked out once, here, with all the records in place.
    table->SetHierarchique(true);
  }

  TTableUnique table = NouvelleTable();
  uint32_t A = 0, A2 = 0, A2a = 0, A1 = 0, A1b = 0, A1a = 0, B = 0, B1 = 0;
};

// Follows the same tree through plain writes, which wait for a computation, and through
// DeployerArticle, which makes one at once.
TEST_F(TableAffichageGroupes, LignesDesArticlesVisiblesParRang) {
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{A, A1, A1a, A1b, A2, B}));
  EXPECT_EQ(table->LigneDeNumero(A1a), 3);
  // B is folded, so its child has no row, which is answered with 0.
  EXPECT_EQ(table->LigneDeNumero(B1), 0);
  EXPECT_EQ(table->NumeroDeLigne(0), 0u);
  // There are six rows; 0 and 7 lie just outside and give no article.
  EXPECT_EQ(table->NumeroDeLigne(7), 0u);
  TRef<IInterfaceurListe> interfaceur = table->GetInterfaceurListe();
  EXPECT_EQ(interfaceur->GetIndexTri()->Count(), 6);
  EXPECT_TRUE(interfaceur->GetHierarchique());

  // Folded by a write: shown until the next computation.
  table->Changer(A1, [](TypeLigne& l) { l.FEstDeploye = false; });
  EXPECT_EQ(table->NbLignes(), 6);
  table->ActualiserFiltreVisibilite();
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{A, A1, A2, B}));
  // Deployed through the table: at once, down to what was open below.
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  // A2a appears, but A1 stays closed, since the write above changed its own flag.
  EXPECT_TRUE(table->DeployerArticle(A2, true, option, numeros));
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{A, A1, A2, A2a, B}));
  // Folding the top hides the whole group.
  EXPECT_TRUE(table->DeployerArticle(A, false, option, numeros));
  // Only A's flag changes: A2 keeps its own, which is why A2a is back as soon as A is open again.
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{A, B}));
  EXPECT_TRUE(table->DeployerArticle(A, true, option, numeros));
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{A, A1, A2, A2a, B}));
  // A filtered line hides its subtree.
  table->Changer(A2, [](TypeLigne& l) { l.Masquee = true; });
  table->ActualiserFiltreVisibilite();
  // A2a passes the filter itself and disappears all the same, because its parent is not shown.
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{A, A1, B}));
}

TEST_F(TableAffichageGroupes, TriDescendantGardeLesFilsSousLeurPere) {
  table->GetInterfaceurListe()->SetSensDeTri({-1, 1});
  // The new direction takes effect through this computation.
  table->ActualiserIndexTri();
  // Reversed among siblings at each level, B before A, A2 before A1, A1b before A1a, while a
  // parent still comes before its children.
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{B, A, A2, A1, A1b, A1a}));
}

TEST_F(TableAffichageGroupes, Parente) {
  // The second argument limits the answer to direct children, the third to rows that are shown.
  // Without the third the numbers come in ascending order, here 2 and 4, not in display order.
  EXPECT_EQ(table->GetNumerosFils(A, true, false), (std::vector<uint32_t>{A2, A1}));
  EXPECT_EQ(table->GetNumerosFils(A, false, false), (std::vector<uint32_t>{A2, A2a, A1, A1b, A1a}));
  // In display order, the rows not shown left out.
  EXPECT_EQ(table->GetNumerosFils(A, false, true), (std::vector<uint32_t>{A1, A1a, A1b, A2}));
  // B has a child, but it is folded, so none is shown.
  EXPECT_EQ(table->GetNumerosFils(B, true, true), std::vector<uint32_t>{});
  EXPECT_EQ(table->GetNumerosFils(A2a, false, false), std::vector<uint32_t>{});
  EXPECT_TRUE(table->AFils(A1));
  EXPECT_FALSE(table->AFils(A1a));
  EXPECT_EQ(table->NbFils(A), 2);
  EXPECT_EQ(table->GetNumeroPere(A1b), A1);
  EXPECT_EQ(table->GetNumeroPere(A), 0u);
  // An unknown number gives 0, the same as an article without a parent: the answer alone does not
  // tell them apart.
  EXPECT_EQ(table->GetNumeroPere(999), 0u);

  TypeInfoCumul info;
  info.Texte = u"intact";
  EXPECT_TRUE(table->GetInfoCumul(A1, info));
  EXPECT_TRUE(info.FEstDeploye);
  EXPECT_EQ(info.FLevelMax, 3);
  // Set again because the successful call may have filled it; the refusal that follows must not
  // touch it.
  info.Texte = u"intact";
  EXPECT_FALSE(table->GetInfoCumul(A1a, info));
  EXPECT_EQ(info.Texte, u"intact");

  // A2 and B are still folded.
  EXPECT_FALSE(table->ToutEstDeploye());
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  table->DeployerTout(true, option, numeros);
  EXPECT_TRUE(table->ToutEstDeploye());
  // All eight articles have a row once every group is open.
  EXPECT_EQ(table->NbLignes(), 8);
}

TEST_F(TableAffichageGroupes, ParentsEnBoucle) {
  // A2 <-> A2a: the walks end.
  table->Changer(A2, [&](TypeLigne& l) { l.FNumeroPere = A2a; });
  // Starting from A2a, the walk meets A2 and then A2a itself, listed once, and stops there instead
  // of going round again.
  EXPECT_EQ(table->GetNumerosFils(A2a, false, false), (std::vector<uint32_t>{A2, A2a}));
  table->ActualiserFiltreVisibilite();
  table->ActualiserIndexTri();
  // Reaching this line is the main point: both computations came to an end, and no article was
  // lost.
  EXPECT_EQ(table->NbArticles(), 8);
}

TEST(TableAffichageRoles, TablePlateEtTableSansDeploiement) {
  // No parent name: flat, whatever the records say.
  TTableUnique plate = NouvelleTable(u"");
  const uint32_t groupe = plate->Ajouter(u"b", 0, true, false);
  const uint32_t fils = plate->Ajouter(u"a", groupe);
  plate->SetHierarchique(false);
  EXPECT_FALSE(plate->EstHierarchique());
  // The folded group hides nothing in a flat table, and its parent number does not affect the
  // sort.
  EXPECT_EQ(plate->Lignes(), (std::vector<uint32_t>{fils, groupe}));
  EXPECT_TRUE(plate->GetNumerosFils(groupe, true, false).empty());
  EXPECT_FALSE(plate->AFils(groupe));
  TypeInfoCumul info;
  // Even a record flagged as a group has no total here, as the table is not hierarchical.
  EXPECT_FALSE(plate->GetInfoCumul(groupe, info));

  // Hierarchical without deployed field: roots only, nothing deploys.
  TTableUnique racines = NouvelleTable(u"FNumeroPere", u"");
  // The record says deployed, but no field holds that role in this table, so its children stay
  // hidden.
  const uint32_t g = racines->Ajouter(u"b", 0, true, true);
  racines->Ajouter(u"a", g);
  racines->SetHierarchique(true);
  EXPECT_EQ(racines->Lignes(), std::vector<uint32_t>{g});
  int32_t option = 0;
  std::vector<uint32_t> numeros{5};
  EXPECT_FALSE(racines->DeployerArticle(g, true, option, numeros));
  // The 5 left in the list is removed even though the call refuses.
  EXPECT_TRUE(numeros.empty());
  EXPECT_FALSE(racines->ToutEstDeploye());
}

TEST(TableAffichageRoles, ToutEstDeploye) {
  TTableUnique table = NouvelleTable();
  EXPECT_FALSE(table->ToutEstDeploye());  // empty
  table->Ajouter(u"a");
  table->Ajouter(u"b");
  EXPECT_TRUE(table->ToutEstDeploye());  // nothing deployable
  const uint32_t g = table->Ajouter(u"g", 0, true, false);
  EXPECT_FALSE(table->ToutEstDeploye());
  // A plain write is enough: the answer is read from the records, with no computation in between.
  table->Changer(g, [](TypeLigne& l) { l.FEstDeploye = true; });
  EXPECT_TRUE(table->ToutEstDeploye());
}

TEST(TableAffichageRoles, RangsEcritsSeulementQuandLOrdreChange) {
  TTableUnique table = NouvelleTable();
  const uint32_t seul = table->Ajouter(u"seul");
  TRef<TGrilleEnregistreuse> grille = GrilleSur(*table);
  table->ActualiserIndexTri();
  EXPECT_EQ(table->Lire(seul).FValeurTri, 0);  // one article: no rank
  EXPECT_TRUE(grille->Appels.empty());
  // Sorts before the first article, although its number is higher, and so both need a rank.
  table->Ajouter(u"avant");
  grille->Appels.clear();
  table->ActualiserIndexTri();
  EXPECT_EQ(grille->Appels.size(), 2u);  // both rewritten
  grille->Appels.clear();
  // The order has not changed since, so equal ranks are not written again and the grid stays
  // quiet.
  table->ActualiserIndexTri();
  EXPECT_TRUE(grille->Appels.empty());
}

TEST(TableAffichageRoles, ChampsIntrouvables) {
  // A role of the wrong type stays empty.
  TTableUnique table(Nouveau<TTableLignes>());
  // The second, third and fourth names exist with a type the role cannot use, and the last does
  // not exist. Parent and sort rank are good, so the call does not throw.
  table->DeclarerChamps(u"FNumeroPere", u"Nom", u"FValeurTri", u"Reference", u"FValeurTri", u"Inconnu");
  const uint32_t g = table->Ajouter(u"g", 0, true, true);
  table->Ajouter(u"g1", g);
  table->SetHierarchique(true);
  EXPECT_EQ(table->NbLignes(), 2);  // no visible field: every article
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  // The deployed role is empty, so the flag in the record cannot be changed through the table.
  EXPECT_FALSE(table->DeployerArticle(g, false, option, numeros));
  TypeInfoCumul info;
  EXPECT_FALSE(table->GetInfoCumul(g, info));

  // The sort rank and a non-empty parent name are needed at once.
  struct TCas {
    const char16_t* Pere;
    const char16_t* ValeurTri;
  };
  // Three bad sort ranks, absent, text and Boolean, each with a good parent; then two bad parents,
  // text and absent, with a good rank.
  for (const TCas& c : {TCas{u"FNumeroPere", u"Absent"}, TCas{u"FNumeroPere", u"Nom"}, TCas{u"FNumeroPere", u"Masquee"},
                        TCas{u"Nom", u"FValeurTri"}, TCas{u"Absent", u"FValeurTri"}}) {
    TTableUnique mauvaise(Nouveau<TTableLignes>());
    EXPECT_THROW(mauvaise->DeclarerChamps(c.Pere, u"", u"", u"", c.ValeurTri, u""), EExceptionErreurCreationIndex)
        << String(c.Pere).size() << String(c.ValeurTri).size();
    // The refusal leaves nothing half declared: no sort index and no hierarchy.
    EXPECT_EQ(mauvaise->GetIndexTri(), nullptr);
    EXPECT_FALSE(mauvaise->EstHierarchique());
  }
}

TEST(TableAffichageRoles, CalculsDeRangTypes) {
  TTableUnique table = NouvelleTable();
  const uint32_t a = table->Ajouter(u"a");
  const uint32_t b = table->Ajouter(u"b");
  const uint32_t b1 = table->Ajouter(u"b1", b);
  // Looks at names alone, in descending order: b1, b, a.
  auto inverse = [](const TypeLigne& A, const TypeLigne& B) { return B.Nom.compare(A.Nom); };
  table->CreerChampTri(u"FValeurTri", inverse)->MettreAJour();
  // The parent is ignored here, so b1 comes before its own parent b, and a is third.
  EXPECT_EQ(table->Lire(b1).FValeurTri, 1);
  EXPECT_EQ(table->Lire(a).FValeurTri, 3);
  table->CreerChampTriAvecParente(u"FValeurTri", u"FNumeroPere", inverse)->MettreAJour();
  EXPECT_EQ(table->Lire(b).FValeurTri, 1);
  // With the parent field the child follows its parent: b is 1, b1 is 2.
  EXPECT_EQ(table->Lire(b1).FValeurTri, 2);
  EXPECT_THROW(table->CreerChampTri(u"Nom", inverse), EExceptionErreurCreationIndex);
  // A Boolean cannot hold a parent's number, so the creation itself throws, before any
  // computation.
  EXPECT_THROW(table->CreerChampTriAvecParente(u"FValeurTri", u"Masquee", inverse), EExceptionErreurCreationIndex);
}

// The selection kept by reference keys.
class TableAffichageReferences : public ::testing::Test {
protected:
  void SetUp() override {
    table->DeclarerChampsReferences({u"Reference"});
    for (const char16_t* nom : {u"d", u"b", u"a", u"c"}) {
      const uint32_t n = table->Ajouter(nom);
      // A second write, because the key is built from the number that Ajouter gives: d, b, a, c
      // added to an empty table get four different keys.
      table->Changer(n, [&](TypeLigne& l) { l.Reference = 100 + n; });
    }
    table->SetHierarchique(false);
    // Bound last, so the additions and the first sort are not in the grid's lists.
    grille = GrilleSur(*table);
  }
  // Rows move during these tests, so articles are looked up by name; 0 when none has it.
  uint32_t Article(const char16_t* ANom) {
    for (uint32_t n : table->GetNumeros())
      if (table->Lire(n).Nom == ANom) return n;
    return 0;
  }

  TTableUnique table = NouvelleTable(u"");
  TRef<TGrilleEnregistreuse> grille;
};

TEST_F(TableAffichageReferences, LaSelectionSuitLesArticles) {
  TRef<IInterfaceurListe> interfaceur = table->GetInterfaceurListe();
  EXPECT_TRUE(interfaceur->AvecSelectionParReferences());
  // Rows 2 and 4: "b" and "d".
  interfaceur->SetSelectionLignes({4, 2});
  table->GetInterfaceurListe()->SetSensDeTri({-1, 1});
  table->ActualiserIndexTri();
  // d, c, b, a: the same articles, at rows 1 and 3.
  EXPECT_EQ(grille->Selection, (std::vector<uint32_t>{1, 3}));
  interfaceur->RetirerLigneSelection(1);
  // Row 1 was d and row 4 is a, so the kept articles are now b and a.
  interfaceur->AjouterLigneSelection(4);
  table->ActualiserIndexTri();
  EXPECT_EQ(grille->Selection, (std::vector<uint32_t>{3, 4}));

  // A deletion forgets the key of the article gone.
  table->Supprimer({Article(u"b")});
  // The rows are now d, c, a, and the one article left of the selection has moved from row 4 to 3.
  // The deletion passes this on by itself, with no sort asked for.
  EXPECT_EQ(grille->Selection, (std::vector<uint32_t>{3}));
  EXPECT_EQ(table->SelectionManager()->GetCles(false).size(), 1u);
  table->Supprimer({Article(u"a")});
  EXPECT_TRUE(grille->Selection.empty());
  EXPECT_TRUE(table->SelectionManager()->GetCles(false).empty());
}

TEST_F(TableAffichageReferences, ModesDesLignes) {
  TRef<IInterfaceurListe> interfaceur = table->GetInterfaceurListe();
  // Rows 1 and 2 are a and b.
  interfaceur->SetSelectionLignes({1, 2});
  // Hidden by the filter: kept by mode 1, forgotten by mode 2.
  table->Changer(Article(u"a"), [](TypeLigne& l) { l.Masquee = true; });
  table->ActualiserFiltreVisibilite();
  TSelectionManagerLigneRef& gestion = *table->SelectionManager();
  // With a hidden, the rows are b, c, d, and b is now row 1. The key of a is still held, as the
  // count below shows.
  EXPECT_EQ(gestion.GetLignes(1), std::vector<uint32_t>{1});
  EXPECT_EQ(gestion.GetCles(false).size(), 2u);
  // True leaves out the keys whose article is not shown.
  EXPECT_EQ(gestion.GetCles(true).size(), 1u);
  // Mode 0: the grid's own selection.
  grille->Selection = {3, 2, 3};
  // Sorted and without the repeated 3. The kept keys are not changed by this.
  EXPECT_EQ(gestion.GetLignes(0), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(gestion.GetLignes(2), std::vector<uint32_t>{1});
  // Mode 2 has just dropped the key of the hidden article, so two keys have become one. The order
  // of these checks matters.
  EXPECT_EQ(gestion.GetCles(false).size(), 1u);
}

// No reference field is declared, so there is nothing to recognise an article by: each selection
// call is accepted and keeps nothing.
TEST_F(TableAffichageReferences, SansReferenceRienNestGarde) {
  TTableUnique sans = NouvelleTable(u"");
  sans->Ajouter(u"a");
  sans->Ajouter(u"b");
  sans->SetHierarchique(false);
  TRef<TGrilleEnregistreuse> autre = GrilleSur(*sans);
  TRef<IInterfaceurListe> interfaceur = sans->GetInterfaceurListe();
  EXPECT_FALSE(interfaceur->AvecSelectionParReferences());
  interfaceur->SetSelectionLignes({1, 2});
  interfaceur->AjouterLigneSelection(1);
  interfaceur->RetirerLigneSelection(2);
  EXPECT_TRUE(sans->SelectionManager()->GetCles(false).empty());
  sans->ActualiserIndexTri();
  sans->Supprimer({sans->NumeroDeLigne(1)});
  interfaceur->RestaurerSelection();
  // Neither the sort, nor the deletion, nor the explicit restore sends the grid a selection.
  EXPECT_TRUE(autre->SelectionsRecues.empty());
}

TEST(TableAffichageAscendants, SelectionGardeeDeploieSesAscendants) {
  TTableUnique table = NouvelleTable();
  table->DeclarerChampsReferences({u"Reference"});
  const uint32_t g = table->Ajouter(u"g", 0, true, true);
  const uint32_t sg = table->Ajouter(u"sg", g, true, true);
  const uint32_t f = table->Ajouter(u"f", sg);
  // Only f gets a key of its own; the two groups keep the default 0.
  table->Changer(f, [](TypeLigne& l) { l.Reference = 7; });
  table->SetHierarchique(true);
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{g, sg, f}));
  // Row 3 is f, two levels down, so both groups have to be open for it to be shown.
  table->GetInterfaceurListe()->SetSelectionLignes({3});
  // Folded by writes: the next computation opens the selection's
  // ancestors again, parents first, telling the table.
  table->Changer(g, [](TypeLigne& l) { l.FEstDeploye = false; });
  table->Changer(sg, [](TypeLigne& l) { l.FEstDeploye = false; });
  table->ActualiserFiltreVisibilite();
  EXPECT_EQ(table->Lignes(), (std::vector<uint32_t>{g, sg, f}));
  EXPECT_EQ(table->Deploiements, (std::vector<std::pair<uint32_t, bool>>{{g, true}, {sg, true}}));
  // A group the user folds stays folded, the selection under it or not.
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  // The same folding asked through DeployerArticle also recomputes, but does not open the
  // ancestors again: that belongs to computations that follow plain writes.
  EXPECT_TRUE(table->DeployerArticle(g, false, option, numeros));
  EXPECT_EQ(table->Lignes(), std::vector<uint32_t>{g});
}

} // namespace QuorlinTest::XiTableAffListeTest
