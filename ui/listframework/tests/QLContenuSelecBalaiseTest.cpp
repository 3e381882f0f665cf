// The tree-shaped selection content in a real selection list: parents by
// indentation, checks carried down to children, what a rebuild keeps (the
// unfolded categories, the selection), special lines on top, the labels'
// distinct elements.
#include "ui/listframework/QLContenuSelecBalaise.h"
#include "ui/listframework/tests/EssaiContenuTypee.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLContenuSelecBalaiseTest {

using namespace Quorlin;
using O = TypeOptionListeSelec;
using C = TypeOptionCliquabiliteLigne;
using EC = TypeEtatCoche;
using SL = TypeSelectionLigne;

// One line the subclass adds: kind, reference, level, options, sort text.
struct TLigneEssai {
  // The first five fields are passed to AjouterLigneTriee by CreerLignes; a brace list may leave
  // out Coche, which then means unchecked.
  TypeGenreLigne Genre;
  uint32_t Ref;
  TypeIndentation Niveau;
  TypeCliquabiliteLigne Options;
  String Texte;
  EC Coche = EC::cEtatDecoche;
};

// Test content whose lines come from FLignes, so a test can swap the array and refresh the list to
// simulate changed data. What is displayed is the line's sort text, which is why rows can be
// looked up and compared by text.
class TContenuEssai : public TContenuSelecBalaise {
public:
  void Initialiser(TListeSelec* AListe) override { AListe->DefinirColonnes({0}, {150}, {}); }
  void CreerLignes() override {
    // Counts the builds, so that a test can tell one rebuild from several.
    ++FConstructions;
    // The order of FLignes matters: a line hangs under the last line added one level above it, so
    // a child must follow its category.
    for (const TLigneEssai& l : FLignes)
      FNumeros.push_back(GetTableAffBalaise()->AjouterLigneTriee(l.Genre, l.Ref, 0, l.Niveau, l.Options, l.Texte,
                                                                 l.Coche, SL::cSelectionInitiale));
  }
  void GetTexteChamp(String& ATexte, uint32_t, const TypeContenuLigne& ALigne, int32_t) override {
    ATexte = ALigne.FStringTri;
  }
  // Rows in display order, as their sort texts.
  std::vector<String> Rangees(TListeSelec* AListe) {
    std::vector<String> r;
    for (int32_t e = 0; e < AListe->NombreElements(); ++e) r.push_back(GetTexteCellule(AListe, 0, e));
    return r;
  }
  // Gives the first line holding this sort text, so texts looked up this way have to be distinct
  // within a test. Folded lines are found too, since the search goes over the table and not over
  // the displayed rows.
  uint32_t NumeroDeTexte(const String& ATexte) {
    for (const uint32_t n : FTable->Table().GetNumeros())
      if (FTable->Table().Donnees(n).FStringTri == ATexte) return n;
    // 0 stands for no line, just as a root has 0 as its parent.
    return 0;
  }
  const TypeContenuLigne& Ligne(const String& ATexte) { return FTable->Table().Donnees(NumeroDeTexte(ATexte)); }

  std::vector<TLigneEssai> FLignes;
  std::vector<uint32_t> FNumeros;
  int32_t FConstructions = 0;
};

// A category that can be checked and whose own check follows from the lines under it.
const TypeCliquabiliteLigne cCategorieCochable{C::cCategorie, C::cCumulableSiCheck};

class ContenuSelecBalaise : public TEssaiContenuTypee<TContenuEssai> {
protected:
  void SetUp() override {
    TEssaiContenuTypee::SetUp();
    FContenu = std::make_unique<TContenuEssai>();
  }
  // Turns a text into a display rank. Checking and toggling take ranks, while the selection holds
  // line numbers, so tests convert with this just before each call: a rank changes when rows fold
  // or are rebuilt.
  int32_t Rang(const String& ATexte) {
    return FContenu->GetTableAff()->GetRangDArticle(FContenu->NumeroDeTexte(ATexte));
  }
};

TEST_F(ContenuSelecBalaise, LeParentEstLaDerniereLigneDuNiveauAuDessus) {
  TTableAffBalaise& table = *FContenu->GetTableAffBalaise();
  std::vector<uint32_t> n;
  // With levels 0, 1, 1, 2, 1, the fourth line goes under the third, the last one seen at level 1,
  // and the fifth climbs back to the first line, the last one seen at level 0.
  for (const TypeIndentation niveau : {0, 1, 1, 2, 1}) n.push_back(table.AjouterLigne(0, 1, 0, niveau, {}, {}, {}));
  std::vector<uint32_t> parents;
  for (const uint32_t a : n) parents.push_back(table.Table().Donnees(a).FChampParente);
  EXPECT_EQ(parents, (std::vector<uint32_t>{0, n[0], n[0], n[2], n[0]}));
  // A level whose upper level has no line yet makes a root.
  EXPECT_EQ(table.Table().Donnees(table.AjouterLigne(0, 2, 0, 4, {}, {}, {})).FChampParente, 0u);
  // Only selectable lines mark their ancestors.
  const uint32_t vide = table.AjouterLigne(0, 3, 0, 0, cCategorieCochable + TypeCliquabiliteLigne{C::cNonSelectionnable},
                                           {}, {});
  // This child goes under vide, the latest level 0 line. Being non-selectable, it leaves
  // FCumulSansEsclave set on vide, whereas the selectable children added earlier cleared it on
  // n[0].
  const uint32_t enfant = table.AjouterLigne(0, 4, 0, 1, {C::cNonSelectionnable}, {}, {});
  EXPECT_TRUE(table.Table().Donnees(vide).FCumulSansEsclave);
  EXPECT_FALSE(table.Table().Donnees(n[0]).FCumulSansEsclave);

  // A loop of parents ends the walk up from a new line.
  TypeContenuLigne boucle = table.Table().Donnees(vide);
  // enfant already has vide as its parent, so this closes the circle vide, enfant, vide. The next
  // level 1 line goes under vide and its walk must clear both marks and still return.
  boucle.FChampParente = enfant;
  table.Table().Modifier(vide, boucle);
  table.AjouterLigne(0, 5, 0, 1, {}, {}, {});
  EXPECT_FALSE(table.Table().Donnees(vide).FCumulSansEsclave);
  EXPECT_FALSE(table.Table().Donnees(enfant).FCumulSansEsclave);
}

TEST_F(ContenuSelecBalaise, CocherUneCategorieCocheSesEnfants) {
  // The lines have to be in place before Lier, because the list is filled from them when the
  // content is bound.
  FContenu->FLignes = {{0, 1, 0, cCategorieCochable, u"A"}, {0, 11, 1, {}, u"a1"}, {0, 12, 1, {}, u"a2"},
                       {0, 2, 0, cCategorieCochable, u"B"}, {0, 21, 1, {}, u"b1"}};
  Lier({O::cSelecAvecCheck});
  // Folded: the children are checked without being shown.
  ASSERT_EQ(FContenu->Rangees(FListe), (std::vector<String>{u"A", u"B"}));
  FContenu->CocherElements(FListe, EC::cEtatCoche, {Rang(u"A")});
  // The total itself is not selected: its check is its children's.
  const std::vector<uint32_t> attendus{FContenu->NumeroDeTexte(u"a1"), FContenu->NumeroDeTexte(u"a2")};
  // Only a1 and a2 are held, by line number. If A were held as well, the label below would count 3
  // instead of 2.
  EXPECT_EQ(FContenu->Selectionnes().VersTableau(), attendus);
  EXPECT_EQ(FContenu->GetEtatCoche(FListe, Rang(u"A")), EC::cEtatPseudoCoche);
  EXPECT_EQ(FContenu->GetEtatCoche(FListe, Rang(u"B")), EC::cEtatDecoche);
  // The mark records a check added to the initial state, as opposed to cSelectionInitiale for an
  // untouched line.
  EXPECT_EQ(FContenu->Ligne(u"a1").Selection, SL::cSelectionPlus);
  EXPECT_EQ(FContenu->GetLibelleSelection(), u"2");
}

TEST_F(ContenuSelecBalaise, LesChoixDeLUtilisateurSontNotesDansLesLignes) {
  FContenu->FLignes = {{0, 1, 0, {}, u"x", EC::cEtatCoche}, {0, 2, 0, {}, u"y"}, {0, 3, 0, {}, u"z"},
                       {0, 4, 0, {C::cSelectionImposee}, u"imposée", EC::cEtatCoche}};
  Lier({O::cSelecAvecCheck});
  // x and imposée start checked, which makes 2.
  EXPECT_EQ(FContenu->GetLibelleSelection(), u"2");
  FListe->BasculerElement(Rang(u"x"), 0);
  FListe->BasculerElement(Rang(u"y"), 0);
  // x was checked at the start and is now off, y was not and is now on, z was never touched. The
  // total is 2 before and after, so only these marks show that anything changed.
  EXPECT_EQ(FContenu->Ligne(u"x").Selection, SL::cSelectionMoins);
  EXPECT_EQ(FContenu->Ligne(u"y").Selection, SL::cSelectionPlus);
  EXPECT_EQ(FContenu->Ligne(u"z").Selection, SL::cSelectionInitiale);
  EXPECT_EQ(FContenu->GetLibelleSelection(), u"2");
  EXPECT_EQ(FContenu->GetArticlesDEtat(true),
            (std::vector<uint32_t>{FContenu->NumeroDeTexte(u"y"), FContenu->NumeroDeTexte(u"imposée")}));
  // An imposed check does not move.
  EXPECT_TRUE(FContenu->CocheBloquee(Rang(u"imposée")));
  // The toggle is asked for all the same: the line must refuse it and keep its initial mark, or a
  // later reading would take it for a choice of the user.
  FListe->BasculerElement(Rang(u"imposée"), 0);
  EXPECT_EQ(FContenu->Ligne(u"imposée").Selection, SL::cSelectionInitiale);
  EXPECT_EQ(FListe->GetEtatCoche(Rang(u"imposée")), EC::cEtatCoche);
}

TEST_F(ContenuSelecBalaise, UneReconstructionGardeLesCategoriesOuvertesEtLaSelection) {
  FContenu->FLignes = {{0, 1, 0, {C::cCategorie, C::cDeployee}, u"A"}, {0, 11, 1, {}, u"a1"},
                       {0, 2, 0, {C::cCategorie}, u"B"}, {0, 21, 1, {}, u"b1"}};
  Lier({O::cSelecAvecMultiSelection});
  // The selection is set with line numbers, but what survives the rebuild is the element behind
  // them: reference 11, found again on two lines.
  const uint32_t choix[] = {FContenu->NumeroDeTexte(u"a1")};
  FContenu->SetArticlesSelectionnes(FListe, choix);

  // Rebuilt with A folded and a new folded category C that holds a1 again.
  FContenu->FLignes = {{0, 1, 0, {C::cCategorie}, u"A"}, {0, 11, 1, {}, u"a1"}, {0, 2, 0, {C::cCategorie}, u"B"},
                       {0, 21, 1, {}, u"b1"}, {0, 3, 0, {C::cCategorie}, u"C"}, {0, 11, 1, {}, u"c-a1"}};
  // Read just before the refresh, because binding the list has already built the lines at least
  // once.
  const int32_t avant = FContenu->FConstructions;
  FListe->Actualiser(true);
  EXPECT_EQ(FContenu->FConstructions, avant + 1);
  // A now arrives without cDeployee, so its open state can only come from before the rebuild.
  EXPECT_TRUE(FContenu->Ligne(u"A").FEstDeploye);
  EXPECT_FALSE(FContenu->Ligne(u"B").FEstDeploye);
  // C arrives folded and has no earlier state to recover. It ends up open, with its selected line
  // c-a1 visible, while B, which holds nothing selected, stays folded and hides b1.
  EXPECT_TRUE(FContenu->Ligne(u"C").FEstDeploye);
  EXPECT_EQ(FContenu->Rangees(FListe), (std::vector<String>{u"A", u"a1", u"B", u"C", u"c-a1"}));
  std::vector<String> selection;
  for (const int32_t e : FListe->GetElementsSelectionnes()) selection.push_back(FContenu->GetTexteCellule(FListe, 0, e));
  EXPECT_EQ(selection, (std::vector<String>{u"a1", u"c-a1"}));
}

TEST_F(ContenuSelecBalaise, ReplierUneCategorieOteSesLignesDeLaSelection) {
  FContenu->FLignes = {{0, 1, 0, {C::cCategorie, C::cDeployee}, u"A"}, {0, 11, 1, {}, u"a1"}, {0, 12, 0, {}, u"b"}};
  Lier({O::cSelecAvecMultiSelection});
  const uint32_t choix[] = {FContenu->NumeroDeTexte(u"a1"), FContenu->NumeroDeTexte(u"b")};
  FContenu->SetArticlesSelectionnes(FListe, choix);
  const uint32_t a = FContenu->NumeroDeTexte(u"A");
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  // Folding takes two steps here: the index hides the children first, then SurDeploiement lets the
  // content adjust its selection and the line's options. The rank is read again in between, once
  // the folding is done.
  ASSERT_TRUE(FContenu->GetTableAff()->GetXi()->DeployerArticle(a, false, option, numeros));
  FContenu->SurDeploiement(FListe, FContenu->GetTableAff()->GetRangDArticle(a), false);
  EXPECT_EQ(FContenu->Selectionnes().VersTableau(), (std::vector<uint32_t>{FContenu->NumeroDeTexte(u"b")}));
  EXPECT_FALSE(FContenu->Ligne(u"A").A(C::cDeployee));
  // Only A and b are left on display.
  EXPECT_EQ(FContenu->GetTableAff()->NombreRangs(), 2);
}

TEST_F(ContenuSelecBalaise, LesLignesSpecialesRestentEnTete) {
  FContenu->FLignes = {{0, 1, 0, {}, u"b"}, {cGenreLigneSpeciale, 0, 0, {}, u"(aucun)"}, {0, 2, 0, {}, u"a"},
                       {cGenreLigneSpeciale, 0, 0, {}, u"(tous)"}};
  // This function supplies the sort text in place of the one given with the line: u"b" with
  // reference 1 becomes u"élément1" and so comes before u"a" with reference 2.
  FContenu->GetTableAffBalaise()->FGetStringTri = [](const TypeContenuLigne& ALigne, uint8_t&) {
    return String(ALigne.GenreLigne == cGenreLigneSpeciale ? u"spécial" : u"élément") + IntToStr(ALigne.NumeroRef);
  };
  Lier({O::cSelecAvecMultiSelection});
  // The leading digit is added in front of the function's text, 0 for special lines and 5 for the
  // others, which is what holds the special lines on top. Both have reference 0 and thus equal
  // texts, so creation order has to separate them.
  const std::vector<String> attendu{u"0spécial0", u"0spécial0", u"5élément1", u"5élément2"};
  EXPECT_EQ(FContenu->Rangees(FListe), attendu);
  // Specials keep their creation order, whatever the sort column and its direction.
  FListe->SetColonnesTri(0, -1);
  FContenu->GetTableAff()->GetXi()->Interfaceur()->SetSensDeTri(TypeSensDeTri{-1, -1});
  FListe->Actualiser(true);
  const std::vector<String> r = FContenu->Rangees(FListe);
  ASSERT_EQ(r.size(), 4u);
  // The special lines are the second and fourth of FLignes. Creation order starts again with each
  // build; otherwise this second build of four lines would give 6 and 8.
  EXPECT_EQ(FContenu->GetTableAff()->Table().Donnees(FContenu->GetTableAff()->GetArticleDeRang(0)).FOrdreCreation, 2);
  EXPECT_EQ(FContenu->GetTableAff()->Table().Donnees(FContenu->GetTableAff()->GetArticleDeRang(1)).FOrdreCreation, 4);
  // The ordinary lines do follow the descending sort, so the reversal was really applied.
  EXPECT_EQ(r[2], u"5élément2");
}

TEST_F(ContenuSelecBalaise, UnMemeElementSousDeuxCategoriesCompteUneFois) {
  // Six lines but five distinct pairs of kind and reference: (0,1), (0,5), (0,2), (0,6) and (1,5).
  // x and x bis share (0,5) and count once, while the last line has the same reference under
  // another kind and counts separately.
  FContenu->FLignes = {{0, 1, 0, {C::cCategorie, C::cDeployee}, u"A"}, {0, 5, 1, {}, u"x"},
                       {0, 2, 0, {C::cCategorie, C::cDeployee}, u"B"}, {0, 5, 1, {}, u"x bis"},
                       {0, 6, 1, {}, u"y"}, {1, 5, 1, {}, u"autre genre"}};
  Lier({O::cSelecAvecMultiSelection});
  // Categories count too (they are elements of their own kind here).
  EXPECT_EQ(FContenu->GetLibelleExtraction(), u"5");
  EXPECT_EQ(FContenu->GetLibelleSelection(), u"0");
}

} // namespace QuorlinTest::QLContenuSelecBalaiseTest
