// The typed selection content over its display table, in a real selection
// list on a shown form: total rows' check states, lines that share a
// reference, the compatibility rule, the selection kept by reference across
// refills that rebuild the articles, rows past the end; then the display
// table's own answers and the in-place edition through the typed editor.
#include "ui/listframework/QLContenuSelecAff.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/tests/EssaiContenuTypee.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::QLContenuSelecAffTest {

using namespace Quorlin;
using O = TypeOptionListeSelec;
using EC = TypeEtatCoche;
using ME = TypeModeEditionSelec;
using EV = TypeEtatValidation;

// The line type for these tests. The first five fields are the ones TTableArticles names to its
// base for sorting, visibility, parent and folding; NumeroRef is the default reference; Autre
// keeps the order of insertion.
struct TypeArticle {
  int32_t FValeurTri = 0;
  bool FEstVisible = false;
  uint32_t FChampParente = 0;
  bool FEstDeployable = false;
  bool FEstDeploye = false;
  uint32_t NumeroRef = 0;
  uint32_t Autre = 0;
  String Nom;
  int32_t Etat = 0;  // the line's own check state
};
QL_CHAMPS(TypeArticle, FValeurTri, FEstVisible, FChampParente, FEstDeployable, FEstDeploye, NumeroRef, Autre, Nom, Etat)

class TTableArticles : public TTableAff<TypeArticle> {
public:
  // One reference field makes GetRef and SetRef work on it. With two names, as one test passes,
  // the reference reads 0 and writing it changes nothing. A null filter filters out no line.
  explicit TTableArticles(std::vector<String> ARefs = {u"NumeroRef"}, TypeFiltre AFiltre = nullptr)
      : TTableAff(u"FValeurTri", u"FEstVisible", u"FChampParente", u"FEstDeployable", u"FEstDeploye", ARefs,
                  std::move(AFiltre)) {}

  // Column 0 orders by name and -1 by Autre; another column finds the lines equal. The tests put
  // -1 last in their sort columns, where it settles ties between equal names.
  int32_t ComparerColonne(const TypeArticle& A, const TypeArticle& B, int32_t AColonne) override {
    if (AColonne == 0) return A.Nom.compare(B.Nom) < 0 ? -1 : A.Nom == B.Nom ? 0 : 1;
    if (AColonne == -1) return A.Autre < B.Autre ? -1 : A.Autre > B.Autre ? 1 : 0;
    return 0;
  }
  void GetTexteCellule(String& ATexte, uint32_t, const TypeArticle& ALigne, int32_t) override { ATexte = ALigne.Nom; }
  // Each line read for a column comes here once.
  bool CalculerValeurTri(TypeArticle&, int32_t) override {
    ++FLectures;
    return false;
  }
  // Set back to 0 just before a repaint, so that it counts the reads of that paint alone.
  int32_t FLectures = 0;

  // Adds straight to the underlying table and returns the article number, which the tests keep
  // because rows move. The list shows the line only after a Lier or a refresh. A group is both
  // unfoldable and unfolded, so its children have rows at once.
  uint32_t Ajouter(const char16_t* ANom, uint32_t ARef, uint32_t AParent = 0, int32_t AEtat = 0, bool AGroupe = false) {
    TypeArticle a;
    a.Nom = ANom;
    a.NumeroRef = ARef;
    // Numbered from 1 in order of insertion: the third article gets 3, so lines of equal name sort
    // as they were added.
    a.Autre = static_cast<uint32_t>(Table().NbArticles() + 1);
    a.FChampParente = AParent;
    a.FEstDeployable = AGroupe;
    a.FEstDeploye = AGroupe;
    a.Etat = AEtat;
    return Table().Ajouter(a);
  }
};

class TContenuArticles : public TContenuSelecAff<TypeArticle> {
public:
  explicit TContenuArticles(TTableArticles* ATable, TMethodeSaisieCustom<TypeArticle> ASaisie = nullptr)
      : TContenuSelecAff(ATable, std::move(ASaisie)) {}

  // The cast is unchecked. It holds because the constructor accepts nothing but a TTableArticles.
  TTableArticles& Articles() { return *static_cast<TTableArticles*>(FTable); }
  void Initialiser(TListeSelec* AListe) override { AListe->DefinirColonnes({0}, {150}, {}); }
  // Gives the line's own state, whatever the selection says; the total row test relies on the
  // children answering 0 or 1 here.
  TypeEtatCoche GetEtatCocheLigne(TListeSelec*, uint32_t, const TypeArticle& ALigne) override {
    return static_cast<TypeEtatCoche>(ALigne.Etat);
  }
  // Counts, then leaves the work to the base, so a test can tell how many refills an operation
  // cost.
  bool Remplir(TListeSelec* AListe, std::vector<int32_t>& S, std::vector<int32_t>& D, int32_t& N, bool AC) override {
    ++FRemplissages;
    return TContenuSelecAff::Remplir(AListe, S, D, N, AC);
  }
  // The error comes before anything else. The text is put in the line even when the edition is
  // then refused, which lets a test check that a refused change does not reach the table.
  bool AutoriserEdition(TListeSelec*, TypeModeEditionSelec, int32_t, int32_t&, TypeArticle& ALigne) override {
    if (FEditionLeve) throw Exception(u"refus brutal");
    if (!FTexteEdite.empty()) ALigne.Nom = FTexteEdite;
    return FEditionAutorisee;
  }
  // Counted before the storing, and stored through the override below, so FStockageLeve also makes
  // a cell edition fail.
  void ApresEditionCellule(uint32_t ANumero, const TypeArticle& ALigne, int32_t) override {
    ++FApresEdition;
    ModifierLigneTable(ALigne, ANumero);
  }
  void InitialiserLigneNouvelle(TypeArticle& ALigne) override { ALigne.Nom = u"Nouvelle"; }
  // Only the name is filled in. Autre stays 0, below the 1 that Ajouter starts from, so at equal
  // names the searched line never compares as greater than a stored one.
  void CreerLigneRecherche(TypeArticle& ALigne, TListeSelec*, const String& ATexte, int32_t) override {
    ALigne = TypeArticle{};
    ALigne.Nom = ATexte;
  }
  // Draws nothing: it records which lines were painted, and the tests compare the names.
  void DessinerLigneCellule(TListeSelec*, uint32_t, const TypeArticle& ALigne, int32_t, int32_t,
                            const TypeOptionsAffichageCellule&, TCanvas*, const TRect&) override {
    FDessinees.push_back(ALigne.Nom);
  }
  // Throws before the base is called, so the article keeps its former content when storing fails.
  void ModifierLigneTable(const TypeArticle& ALigne, uint32_t ANumero) override {
    if (FStockageLeve) throw Exception(u"disque plein");
    TContenuSelecAff::ModifierLigneTable(ALigne, ANumero);
  }

  int32_t FRemplissages = 0;
  int32_t FApresEdition = 0;
  bool FEditionAutorisee = true;
  bool FEditionLeve = false;
  bool FStockageLeve = false;
  // Empty means that the edition leaves the name as it is.
  String FTexteEdite;
  std::vector<String> FDessinees;
};

class ContenuSelecAff : public TEssaiContenuTypee<TContenuArticles> {
protected:
  // Replaces the content of the fixture, so a reference from an earlier call is dead afterwards.
  // The list does not know the new content until Lier binds it.
  TContenuArticles& Creer(TTableArticles* ATable = Nouveau<TTableArticles>(),
                          TMethodeSaisieCustom<TypeArticle> ASaisie = nullptr) {
    FContenu = std::make_unique<TContenuArticles>(ATable, std::move(ASaisie));
    return *FContenu;
  }
  TTableArticles& Table() { return FContenu->Articles(); }
  // The row of an article at this moment, counted from 0, or -1 when it is not displayed. Ask
  // again after a sort or a refresh instead of keeping the value.
  int32_t Rang(uint32_t ANumero) { return Table().GetRangDArticle(ANumero); }
  // Names in row order, so they check both which lines are selected and how they are sorted.
  std::vector<String> NomsSelectionnes() {
    std::vector<String> noms;
    for (const int32_t e : FListe->GetElementsSelectionnes()) noms.push_back(FContenu->GetTexteCellule(FListe, 0, e));
    return noms;
  }
};

// ---------------------------------------------------------------------------
// Check states, linked lines and compatibility

TEST_F(ContenuSelecAff, UneLigneDeCumulPrendLEtatDeSesDescendants) {
  struct TCas {
    const char* Nom;
    int32_t Etat1, Etat2;
    EC Attendu;
  };
  // The group's own state is 0 in the three cases; the answer comes from its children. With 1 and
  // 0 it is mixed, and with 1 and 1 it is the pseudo checked state, distinct from a plain check.
  const TCas cas[] = {
      {"tous décochés", 0, 0, EC::cEtatDecoche},
      {"tous cochés", 1, 1, EC::cEtatPseudoCoche},
      {"mélange", 1, 0, EC::cEtatPseudoMixte},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TContenuArticles& contenu = Creer();
    const uint32_t groupe = Table().Ajouter(u"Groupe", 1, 0, 0, true);
    Table().Ajouter(u"a", 2, groupe, c.Etat1);
    Table().Ajouter(u"b", 3, groupe, c.Etat2);
    Lier({O::cSelecAvecCheck});
    // Three rows, the group and its two children, since the group is added unfolded.
    ASSERT_EQ(FListe->NombreElements(), 3);
    EXPECT_TRUE(contenu.EstLigneCumul(Rang(groupe)));
    EXPECT_EQ(contenu.GetEtatCoche(FListe, Rang(groupe)), c.Attendu);
  }
}

TEST_F(ContenuSelecAff, DeuxLignesDeMemeReferenceSeCochentEnsemble) {
  TContenuArticles& contenu = Creer();
  const uint32_t a = Table().Ajouter(u"a", 7);
  Table().Ajouter(u"b", 8);
  const uint32_t c = Table().Ajouter(u"c", 7);
  Lier({O::cSelecAvecCheck});
  // References are 7, 8, 7: a is associated with itself and c, and b stays out.
  EXPECT_EQ(contenu.GetElementsAssocies(Rang(a)), (std::vector<int32_t>{Rang(a), Rang(c)}));

  // Only a is toggled, yet c follows. The selection then holds two articles but a single
  // reference, 7.
  FListe->BasculerElement(Rang(a), 0);
  EXPECT_TRUE(FListe->EstSelectionne(Rang(c)));
  EXPECT_EQ(contenu.GetReferencesSelectionnees(), (std::vector<uint32_t>{7}));
  EXPECT_EQ(contenu.Selectionnes().VersTableau(), (std::vector<uint32_t>{a, c}));

  // Toggled from the other line this time: either line of the pair undoes the check of both.
  FListe->BasculerElement(Rang(c), 0);
  EXPECT_FALSE(FListe->EstSelectionne(Rang(a)));
  EXPECT_TRUE(contenu.GetReferencesSelectionnees().empty());

  // Selecting rows: the other line of the reference joins.
  Lier({O::cSelecAvecMultiSelection});
  FListe->SetElementsSelectionnes({Rang(a)});
  EXPECT_EQ(contenu.Selectionnes().VersTableau(), (std::vector<uint32_t>{a, c}));
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{Rang(a), Rang(c)}));
}

TEST_F(ContenuSelecAff, UnPredicatDeCompatibiliteDecocheLesLignesIncompatibles) {
  TContenuArticles& contenu = Creer();
  // Odd references go together, even ones alone.
  contenu.FCompatibles = [](const TypeArticle& A, const TypeArticle& B) {
    // True for 1 and 3, false as soon as one of the two is even, so 2 goes with neither of them.
    return A.NumeroRef % 2 == 1 && B.NumeroRef % 2 == 1;
  };
  const uint32_t un = Table().Ajouter(u"un", 1);
  const uint32_t deux = Table().Ajouter(u"deux", 2);
  const uint32_t trois = Table().Ajouter(u"trois", 3);
  Lier({O::cSelecAvecCheck});

  FListe->BasculerElement(Rang(un), 0);
  FListe->BasculerElement(Rang(trois), 0);
  EXPECT_EQ(contenu.GetReferencesSelectionnees(), (std::vector<uint32_t>{1, 3}));
  // Checking 2 is not refused: the line just checked wins, and the incompatible 1 and 3 are
  // unchecked.
  FListe->BasculerElement(Rang(deux), 0);
  EXPECT_EQ(contenu.GetReferencesSelectionnees(), (std::vector<uint32_t>{2}));
  EXPECT_FALSE(FListe->EstSelectionne(Rang(un)));
  EXPECT_FALSE(FListe->EstSelectionne(Rang(trois)));
}

TEST_F(ContenuSelecAff, LaCocheDuTitreCocheToutPuisDecocheTout) {
  TContenuArticles& contenu = Creer();
  const uint32_t a = Table().Ajouter(u"a", 1);
  const uint32_t b = Table().Ajouter(u"b", 2);
  const uint32_t c = Table().Ajouter(u"c", 3, 0, 1);  // checked of itself
  Lier({O::cSelecAvecCheck});
  // Nothing has been toggled yet: the mix comes from c alone, checked by its own state while a and
  // b are not.
  EXPECT_EQ(contenu.GetEtatCocheGenerale(FListe), EC::cEtatMixte);

  // Every line naturally unchecked but one: a reset, not a check.
  std::vector<int32_t> elements;
  EXPECT_FALSE(contenu.GetElementsCocheGenerale(FListe, EC::cEtatDecoche, elements));

  Table().Table().Vider();
  const uint32_t x = Table().Ajouter(u"x", 1);
  const uint32_t y = Table().Ajouter(u"y", 2);
  // The articles were replaced directly in the table, so the list must refill before its rows and
  // general state mean anything.
  FListe->Actualiser(false);
  EXPECT_EQ(contenu.GetEtatCocheGenerale(FListe), EC::cEtatDecoche);
  // The same call returned false above. Here no line is checked of itself, so it selects x and y
  // and gives their rows.
  EXPECT_TRUE(contenu.GetElementsCocheGenerale(FListe, EC::cEtatDecoche, elements));
  EXPECT_EQ(contenu.Selectionnes().VersTableau(), (std::vector<uint32_t>{x, y}));
  EXPECT_EQ(elements, (std::vector<int32_t>{Rang(x), Rang(y)}));
  EXPECT_EQ(contenu.GetEtatCocheGenerale(FListe), EC::cEtatCoche);
  // The state passed is the one before the click: from checked, the call empties the selection.
  EXPECT_TRUE(contenu.GetElementsCocheGenerale(FListe, EC::cEtatCoche, elements));
  EXPECT_TRUE(contenu.Selectionnes().EstVide());
  (void)a, (void)b, (void)c;
}

// ---------------------------------------------------------------------------
// The selection across refills

TEST_F(ContenuSelecAff, UnRemplissageApresReconstructionReselectionneLesReferences) {
  TContenuArticles& contenu = Creer();
  Table().Ajouter(u"a", 1);
  const uint32_t b = Table().Ajouter(u"b", 2);
  const uint32_t c = Table().Ajouter(u"c", 3);
  Lier({O::cSelecAvecMultiSelection});
  FListe->SetColonnesTri(0, -1);
  // Article numbers, not rows. They no longer serve once the table is emptied, so only references
  // 2 and 3 can lead back to the lines.
  const uint32_t choix[] = {b, c};
  contenu.SetArticlesSelectionnes(FListe, choix);
  EXPECT_EQ(NomsSelectionnes(), (std::vector<String>{u"b", u"c"}));

  // The articles are built again under other numbers, in another order.
  Table().Table().Vider();
  Table().Ajouter(u"c", 3);
  Table().Ajouter(u"z", 9);
  Table().Ajouter(u"b", 2);
  Table().Ajouter(u"a", 1);
  contenu.AvantChangementTri(FListe);
  FListe->Actualiser(true);
  // c was added before b this time; the sort by name still puts b first.
  EXPECT_EQ(NomsSelectionnes(), (std::vector<String>{u"b", u"c"}));
  EXPECT_EQ(contenu.GetReferencesSelectionnees(), (std::vector<uint32_t>{2, 3}));
  // Counts the references of all the lines, 3, 9, 2 and 1, and not the two selected ones.
  EXPECT_EQ(contenu.GetTexteNombreReferences(), u"4");
}

TEST_F(ContenuSelecAff, UneLignePasseeLaDerniereRepondDesValeursNeutres) {
  TContenuArticles& contenu = Creer();
  Table().Ajouter(u"a", 1);
  Lier({O::cSelecAvecCheck});
  // Starts at 5 to prove that a failed read resets the number to 0; the name u"x" below plays the
  // same part for the line.
  uint32_t numero = 5;
  EXPECT_FALSE(contenu.GetLigneTableAff(3, numero));
  EXPECT_EQ(numero, 0u);
  EXPECT_EQ(contenu.GetTexteCellule(FListe, 0, 3), u"");
  EXPECT_EQ(contenu.GetEtatCoche(FListe, 3), EC::cEtatDecoche);
  EXPECT_TRUE(contenu.AutoriserDessinCoche(FListe, 3, TRect{}, TypeOptionsAffichageCellule{}, nullptr));
  TypeArticle ligne;
  ligne.Nom = u"x";
  EXPECT_FALSE(Table().LireLigneDeRang(ligne, 3, {}));
  EXPECT_EQ(ligne.Nom, u"");
}

TEST_F(ContenuSelecAff, LaRechercheTrouveLaPremiereLigneAuMoinsEgale) {
  TContenuArticles& contenu = Creer();
  for (const char16_t* nom : {u"e", u"a", u"c"}) Table().Ajouter(nom, 1);
  Lier({O::cSelecAvecMultiSelection});
  EXPECT_EQ(contenu.RechercherElement(FListe, u"c"), -2);  // the list searches itself

  FListe->SetColonnesTri(0, -1);
  // Bound again now that a sort column exists, and the next line makes sure the list kept the
  // option. The rows are then a, c, e.
  Lier({O::cSelecAvecMultiSelection, O::cSelecParseurSurColonneDeTri});
  ASSERT_TRUE(FListe->AOption(O::cSelecParseurSurColonneDeTri));
  // No line is named b, so the search stops at the first one not below it, c at row 1.
  EXPECT_EQ(contenu.GetTexteCellule(FListe, 0, contenu.RechercherElement(FListe, u"b")), u"c");
  EXPECT_EQ(contenu.GetTexteCellule(FListe, 0, contenu.RechercherElement(FListe, u"c")), u"c");
  // Past every name, the answer is the last row, 2, and not a not-found value.
  EXPECT_EQ(contenu.RechercherElement(FListe, u"z"), 2);
}

// ---------------------------------------------------------------------------
// Painting

// The hooks of one painted cell (its options, its text, the after-paint)
// read its line once between them; a line changed between two paints is
// painted anew, and read anew outside a paint.
TEST_F(ContenuSelecAff, UneCellulePeinteLitSaLigneUneFois) {
  TContenuArticles& contenu = Creer();
  const uint32_t alpha = Table().Ajouter(u"Alpha", 1);
  Table().Ajouter(u"Bêta", 2);
  Lier({O::cSelecAvecMultiSelection});
  auto peindre = [&] {
    Table().FLectures = 0;
    contenu.FDessinees.clear();
    FListe->Grille()->Repaint();
    // Sorted so that the check does not depend on the order in which cells are painted.
    std::sort(contenu.FDessinees.begin(), contenu.FDessinees.end());
  };
  peindre();
  EXPECT_EQ(contenu.FDessinees, (std::vector<String>{u"Alpha", u"Bêta"}));
  // Two painted lines, two reads: the hooks of one cell share the line read for it.
  EXPECT_EQ(Table().FLectures, 2);

  TypeArticle ligne;
  ASSERT_TRUE(Table().Table().Lire(alpha, ligne));
  ligne.Nom = u"Gamma";
  Table().Table().Modifier(alpha, ligne);
  // The article was changed in the table with no refresh of the list; the repaint must not reuse
  // the line read by the previous one.
  peindre();
  EXPECT_EQ(contenu.FDessinees, (std::vector<String>{u"Bêta", u"Gamma"}));
  EXPECT_EQ(contenu.GetTexteCellule(FListe, 0, Rang(alpha)), u"Gamma");
}

// ---------------------------------------------------------------------------
// The display table

TEST_F(ContenuSelecAff, LaTableSansFiltreNiReferenceUniqueRepondParDefaut) {
  // Two reference fields: the reference reads 0 and is not written.
  TTableArticles* table = Nouveau<TTableArticles>(std::vector<String>{u"NumeroRef", u"Autre"});
  Creer(table);
  TypeArticle ligne;
  ligne.NumeroRef = 4;
  EXPECT_EQ(table->GetRef(ligne), 0u);
  table->SetRef(ligne, 9);
  EXPECT_EQ(ligne.NumeroRef, 4u);
  EXPECT_FALSE(table->EstFiltree(ligne));
  table->Ajouter(u"a", 1);
  EXPECT_TRUE(table->GetArticlesFiltres().EstVide());
}

TEST_F(ContenuSelecAff, LesColonnesEgalesLaissentLOrdreFinalSansSens) {
  TTableArticles table;
  TypeArticle a, b;
  a.Nom = b.Nom = u"même";
  a.Autre = 1;
  b.Autre = 2;
  const int32_t colonnes[] = {0, -1};
  table.DefinirColonnesTri(colonnes, false);
  // The trailing -1 is not kept among the sort columns: it serves as the final order.
  EXPECT_EQ(table.FColonnesTri, (std::vector<int32_t>{0}));
  EXPECT_LT(table.Comparer(&a, &b), 0);
  table.Table().Interfaceur()->SetSensDeTri(TypeSensDeTri{-1, -1});
  // Both directions are reversed, yet a with 1 still precedes b with 2, because the final order
  // ignores the direction.
  EXPECT_LT(table.Comparer(&a, &b), 0);
  b.Nom = u"suivant";
  // Now the names differ: "même" comes before "suivant", and the reversed direction turns that
  // into greater.
  EXPECT_GT(table.Comparer(&a, &b), 0);
}

TEST_F(ContenuSelecAff, PendantUneEditionLAffichageNeBougePas) {
  Creer();
  Table().Ajouter(u"b", 1);
  Lier({O::cSelecAvecMultiSelection});
  FListe->SetColonnesTri(0, -1);
  // While the flag is up, a refresh leaves the rows alone, so the new article has no row. Once it
  // is down, the next refresh places a before b, at row 0.
  Table().FEnEdition = true;
  const uint32_t a = Table().Ajouter(u"a", 2);
  Table().ActualiserAffichage();
  EXPECT_EQ(Rang(a), -1);
  Table().FEnEdition = false;
  Table().ActualiserAffichage();
  EXPECT_EQ(Rang(a), 0);
}

// ---------------------------------------------------------------------------
// In-place edition

TEST_F(ContenuSelecAff, UneEditionEnPlaceEcritLArticle) {
  TContenuArticles& contenu = Creer();
  const uint32_t a = Table().Ajouter(u"a", 1);
  Lier({O::cSelecAvecMultiSelection});
  contenu.FTexteEdite = u"Édité";
  int32_t rang = Rang(a);
  EXPECT_TRUE(contenu.Editer(FListe, ME::cEditSelecCellule, 0, rang));
  EXPECT_EQ(Table().Table().Donnees(a).Nom, u"Édité");
  EXPECT_TRUE(Table().FEdites.Contient(a));
  EXPECT_FALSE(Table().FEnEdition);
  EXPECT_EQ(contenu.Selectionnes().VersTableau(), (std::vector<uint32_t>{a}));

  // Refused: nothing written, no after-edition hook.
  contenu.FEditionAutorisee = false;
  contenu.FTexteEdite = u"Refusé";
  TypeArticle copie;
  // Calls the editor directly to see its answer: 0 for a refused edition. The count of 1 checked
  // next comes from the accepted edition above.
  EXPECT_EQ(contenu.GetEditeur()->OnEdit(FListe, ME::cEditSelecCellule, 0, rang, copie), 0u);
  EXPECT_EQ(contenu.FApresEdition, 1);
  EXPECT_EQ(Table().Table().Donnees(a).Nom, u"Édité");
}

TEST_F(ContenuSelecAff, UneErreurDEditionRelacheLeDrapeauEtRemonte) {
  TContenuArticles& contenu = Creer();
  const uint32_t a = Table().Ajouter(u"a", 1);
  Lier({O::cSelecAvecMultiSelection});
  contenu.FEditionLeve = true;
  int32_t rang = Rang(a);
  EXPECT_THROW(contenu.Editer(FListe, ME::cEditSelecCellule, 0, rang), Exception);
  // The flag must fall even when the hook throws; left up, it would keep later refreshes from
  // changing the rows.
  EXPECT_FALSE(Table().FEnEdition);

  // A whole-line edition whose storing fails goes back to idle.
  contenu.FEditionLeve = false;
  contenu.FStockageLeve = true;
  // Here 0 starts the whole-line edition and 3 ends it. The storing happens at the end, which is
  // where the failure shows.
  ASSERT_TRUE(contenu.EditerElement(FListe, 0, rang));
  EXPECT_EQ(contenu.GetEditeur()->NumeroArticleEnEdition(), a);
  EXPECT_THROW(contenu.EditerElement(FListe, 3, rang), Exception);
  EXPECT_EQ(contenu.GetEditeur()->NumeroArticleEnEdition(), 0u);
  // Idle, an end writes nothing.
  EXPECT_FALSE(contenu.EditerElement(FListe, 3, rang));
}

TEST_F(ContenuSelecAff, UneNouvelleLigneAbandonneeLaisseLaTable) {
  TContenuArticles& contenu = Creer();
  Table().Ajouter(u"a", 1);
  Lier({O::cSelecAvecMultiSelection, O::cSelecAvecLigneNouveau});
  contenu.SurEtatValidation(FListe, EV::cValidationDebut);
  // Row -1 is the new line. Its text exists only during the validation, and the abort makes it
  // read empty again.
  EXPECT_EQ(contenu.GetTexteCellule(FListe, 0, -1), u"Nouvelle");
  contenu.SurEtatValidation(FListe, EV::cValidationAbort);
  EXPECT_EQ(contenu.GetTexteCellule(FListe, 0, -1), u"");
  EXPECT_EQ(Table().Table().NbArticles(), 1);

  // Validated, the new line is stored and selected.
  contenu.SurEtatValidation(FListe, EV::cValidationDebut);
  contenu.SurEtatValidation(FListe, EV::cValidationOk);
  ASSERT_EQ(Table().Table().NbArticles(), 2);
  // Only the stored new line is selected, not the line a that was there before.
  EXPECT_EQ(contenu.Selectionnes().Nombre(), 1);
  EXPECT_EQ(contenu.GetEditeur()->NumeroArticleEnEdition(), 0u);
}

TEST_F(ContenuSelecAff, UneSaisieSpecialeDeTroisLignesStockeTroisArticles) {
  int32_t saisies = 0;
  TContenuArticles& contenu = Creer(Nouveau<TTableArticles>(), [&](TListeSelec*, const TRect&) {
    ++saisies;
    std::vector<TypeArticle> lignes(3);
    // References 10, 11 and 12: they differ, so the three lines are not linked to one another.
    for (size_t i = 0; i < lignes.size(); ++i) lignes[i].NumeroRef = static_cast<uint32_t>(10 + i);
    return lignes;
  });
  Lier({O::cSelecAvecMultiSelection, O::cSelecAvecLigneNouveau});
  const int32_t avant = contenu.FRemplissages;
  int32_t rang = -1;
  // False even though the three articles are stored, so the result does not tell whether the table
  // changed.
  EXPECT_FALSE(contenu.Editer(FListe, ME::cEditSelecNouveau, 0, rang));
  EXPECT_EQ(saisies, 1);
  EXPECT_EQ(Table().Table().NbArticles(), 3);
  // One refill for the whole entry, not one per article.
  EXPECT_EQ(contenu.FRemplissages, avant + 1);
  EXPECT_EQ(FListe->NombreElements(), 3);
}

} // namespace QuorlinTest::QLContenuSelecAffTest
