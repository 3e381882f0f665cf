// The grid's column descriptions: look-ups in the tables, the default width
// measured on the grid, numbering, visibility and authorisation, moves,
// widths both ways, and the application of saved layouts.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Form.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawBoutons.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeColonnesTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class QLSkinListeColonnes : public TEssaiGrille {
protected:
  std::vector<String> Affichees() const { return FGrille->NomsColonnesVisibles(); }
  std::vector<String> Ordonnees() const {
    std::vector<String> r;
    for (const TAbstractInfoColonne* c : FGrille->ColonnesOrdonnees) r.push_back(c->Nom);
    return r;
  }
};

TEST_F(QLSkinListeColonnes, RechercheDansLesTables) {
  AjouterColonnes(*FGrille, {30, 40, 50});
  const TTableInfoColonne& t = FGrille->ColonnesOrdreCreation;
  EXPECT_EQ(t.ParRang(0), nullptr);
  EXPECT_EQ(t.ParRang(t.Count() + 1), nullptr);
  EXPECT_EQ(t.ParRang(2)->Nom, u"B");
  EXPECT_EQ(t.ParNom(u"b"), nullptr);
  EXPECT_EQ(t.ParNom(u"B"), t.ParRang(2));
  EXPECT_EQ(t.ParNumero(3)->Nom, u"C");
  EXPECT_EQ(t.ParNumero(4), nullptr);
  EXPECT_EQ(FGrille->GetPositionColonne(u"C"), 3);
  EXPECT_EQ(FGrille->GetPositionColonne(u"Z"), -1);
  EXPECT_EQ(FGrille->GetNumeroColonneAffichee(9), -1);
  EXPECT_EQ(FGrille->GetNomColonne(7), u"");
  // An unknown column's width is the grid's.
  EXPECT_EQ(FGrille->GetLargeurColonne(u"Z"), FGrille->GetColWidth(0));
  EXPECT_EQ(FGrille->GetLargeurColonneNumero(2), 40);
}

// Without a width of its own a column is measured on the grid's canvas in
// its normal font, with 4 pixels on each side.
TEST_F(QLSkinListeColonnes, LargeurParDefautMesuree) {
  auto* c = Nouveau<TColonneEssai>(u"Nombre", 10);
  c->SetNombreDefaultChar(5);
  FGrille->AjouterColonne(c);
  FGrille->AppliquerPoliceNormale();
  const int32_t texte = GetTailleTexteAuDPI(FGrille->GetCanvasDessin()->Font(), u"00000", 96).cx;
  ASSERT_GT(texte, 0);
  EXPECT_EQ(c->LargeurDefaultAuDPI(), texte + 8);
  EXPECT_EQ(c->Largeur, texte + 8);
  EXPECT_EQ(FGrille->GetColWidth(0), texte + 8);
  // Without a character count, the width given at 96 dpi.
  auto* d = Nouveau<TColonneEssai>(u"Fixe", 77);
  FGrille->AjouterColonne(d);
  EXPECT_EQ(d->Largeur, 77);
}

TEST_F(QLSkinListeColonnes, NumerotationEtVisibilite) {
  AjouterColonnes(*FGrille, {30, 40, 50});
  EXPECT_EQ(FGrille->ColCount(), 3);
  ASSERT_TRUE(FGrille->SupprimerColonne(2));
  EXPECT_FALSE(FGrille->SupprimerColonne(9));
  EXPECT_EQ(FGrille->GetInfoColonne(2)->Nom, u"C");
  EXPECT_EQ(FGrille->ColCount(), 2);
  EXPECT_EQ(FGrille->GetColWidth(1), 50);

  // A column the user may not hide stays; the sort cursors are applied
  // again all the same.
  TAbstractInfoColonne* a = FGrille->GetInfoColonne(1);
  a->ToujoursVisible = true;
  const int32_t curseurs = FListe->CurseursReappliques;
  FGrille->SetColonneVisible(u"A", false);
  EXPECT_EQ(Affichees(), (std::vector<String>{u"A", u"C"}));
  EXPECT_EQ(FListe->CurseursReappliques, curseurs + 1);

  // Hidden, then shown again in its display place; a column not
  // authorised is never shown, but a given order may show it.
  FGrille->SetColonneVisible(u"C", false);
  EXPECT_EQ(Affichees(), (std::vector<String>{u"A"}));
  EXPECT_EQ(FGrille->ColCount(), 1);
  FGrille->GetInfoColonne(2)->Autorisee = false;
  FGrille->SetColonneVisibleNumero(2, true);
  EXPECT_EQ(Affichees(), (std::vector<String>{u"A"}));
  FGrille->DefinirOrdreColonnes({2, 1}, {true, true});
  EXPECT_EQ(Affichees(), (std::vector<String>{u"C", u"A"}));
  EXPECT_EQ(FGrille->ColCount(), 2);
  // A fixed column leaves the display and the user's choice.
  FGrille->GetInfoColonne(2)->SetFixed(true);
  EXPECT_EQ(Affichees(), (std::vector<String>{u"A"}));
  EXPECT_FALSE(FGrille->GetInfoColonne(2)->Autorisee);
}

TEST_F(QLSkinListeColonnes, Deplacements) {
  AjouterColonnes(*FGrille, {30, 40, 50, 60});
  FGrille->SetColonneVisible(u"B", false);
  // Past the end: the last place; the hidden column keeps its rank.
  FGrille->DeplacerColonneNommee(u"A", 99);
  EXPECT_EQ(Ordonnees(), (std::vector<String>{u"B", u"C", u"D", u"A"}));
  EXPECT_EQ(Affichees(), (std::vector<String>{u"C", u"D", u"A"}));
  EXPECT_EQ(FGrille->GetColWidth(2), 30);
  FGrille->DeplacerColonne(3, 0);
  EXPECT_EQ(Ordonnees(), (std::vector<String>{u"B", u"C", u"D", u"A"}));
  FGrille->SetColonneVisible(u"B", true);
  EXPECT_EQ(Affichees(), (std::vector<String>{u"B", u"C", u"D", u"A"}));

  // Moved with the mouse from the third displayed place to the first: in
  // display order it takes the place the first one had.
  FGrille->ColonneDeplacee(2, 0);
  EXPECT_EQ(Affichees(), (std::vector<String>{u"D", u"B", u"C", u"A"}));
  EXPECT_EQ(Ordonnees(), (std::vector<String>{u"D", u"B", u"C", u"A"}));
  EXPECT_EQ(FListe->ColonnesDeplacees.back(), (std::pair<int32_t, int32_t>{2, 0}));
}

// The widths go both ways: the grid's become the descriptions' after the
// user sized columns, and each changed column is told.
TEST_F(QLSkinListeColonnes, LargeursSynchronisees) {
  AjouterColonnes(*FGrille, {30, 40, 50});
  FListe->TaillesChangees.clear();
  FGrille->SetColWidths(1, 44);
  EXPECT_EQ(FGrille->GetInfoColonne(2)->Largeur, 44);
  EXPECT_EQ(FListe->TaillesChangees, (std::vector<int32_t>{2}));
  FGrille->SetLargeurColonne(u"C", 66);
  EXPECT_EQ(FGrille->GetColWidth(2), 66);
  // Hidden, its width stays with it.
  FGrille->SetColonneVisible(u"C", false);
  FGrille->SetLargeurColonne(u"C", 70);
  FGrille->SetColonneVisible(u"C", true);
  EXPECT_EQ(FGrille->GetColWidth(2), 70);
}

// A column's title buttons are the grid's widgets: declared once each, and
// gone from the grid with the column.
TEST_F(QLSkinListeColonnes, BoutonsDeTitre) {
  AjouterColonnes(*FGrille, {30, 40});
  TAbstractInfoColonne* a = FGrille->GetInfoColonne(1);
  int32_t clics = 0;
  a->DeclarerBtnTitreParametre(u"Réglages", [&](TObjet*) { ++clics; });
  a->DeclarerBtnTitreParametre(u"Réglages de la colonne", nullptr);
  a->DeclarerBtnTitreAction(TypeInfoChar(), u"Agir", nullptr, u"Agir");
  EXPECT_EQ(FGrille->ControlesDessines(0).Count(), 2u);
  ASSERT_NE(a->FBtnTitleParametre, nullptr);
  EXPECT_EQ(a->FBtnTitleParametre->Hint, u"Réglages de la colonne");
  // Drawn by a paint only.
  EXPECT_FALSE(a->FBtnTitleParametre->GetVisible());
  ASSERT_TRUE(FGrille->SupprimerColonne(1));
  EXPECT_EQ(FGrille->ControlesDessines(0).Count(), 0u);
  // Not yet in a grid: nothing to declare on.
  TColonneEssai seule(u"S", 10);
  seule.DeclarerBtnTitreParametre(u"Réglages", nullptr);
  EXPECT_EQ(seule.FBtnTitleParametre, nullptr);
}

TEST_F(QLSkinListeColonnes, FusionDesOrdres) {
  struct TCas {
    std::vector<String> Affiches, Stockes, Attendu;
  };
  const TCas cas[] = {
      // The hidden H keeps its place between A and B.
      {{u"A", u"B"}, {u"A", u"H", u"B"}, {u"A", u"H", u"B"}},
      // B moves the cursor to 2, A leaves it there, C goes in after B.
      {{u"A", u"X", u"B"}, {u"B", u"A", u"C"}, {u"A", u"X", u"B", u"C"}},
      // Stored before any displayed one: first.
      {{u"A", u"B"}, {u"H", u"B"}, {u"H", u"A", u"B"}},
      {{u"A"}, {}, {u"A"}},
  };
  for (const TCas& c : cas) EXPECT_EQ(TQuorlinListe::FusionnerOrdre(c.Affiches, c.Stockes), c.Attendu);
}

TEST_F(QLSkinListeColonnes, AppliquerUneDisposition) {
  AjouterColonnes(*FGrille, {30, 40, 50, 60});
  FGrille->SetFixedCols(2);
  std::vector<std::vector<String>> rappels;
  TTableEssai table(1);
  TRef<TInterfaceurEssai> i(Nouveau<TInterfaceurEssai>(table.ParRang.Index()));
  i->SurColonnesModifiees = [&](const std::vector<String>& ANoms) { rappels.push_back(ANoms); };
  FGrille->LierInterfaceur(TRef<IInterfaceurListe>(i.Get()));

  // Every column hidden: the first two show all the same.
  FGrille->AppliquerDispositionColonnes({{u"D", false}, {u"C", false}, {u"B", false}, {u"A", false}});
  EXPECT_EQ(Ordonnees(), (std::vector<String>{u"D", u"C", u"B", u"A"}));
  EXPECT_EQ(Affichees(), (std::vector<String>{u"D", u"C"}));
  EXPECT_FALSE(FGrille->MiseAJourBloquee());
  ASSERT_EQ(rappels.size(), 1u);
  EXPECT_EQ(rappels.back(), (std::vector<String>{u"D", u"C"}));

  // The same layout again changes no visibility: nobody is told.
  FGrille->AppliquerDispositionColonnes({{u"D", true}, {u"C", true}});
  EXPECT_EQ(rappels.size(), 1u);

  // A column the grid does not have comes from the factory.
  FGrille->FabriqueColonnes = [](const String& ANom) -> TAbstractInfoColonne* {
    return ANom == u"N" ? Nouveau<TColonneEssai>(u"N", 25) : nullptr;
  };
  FGrille->AppliquerDispositionColonnes({{u"N", true}, {u"D", true}, {u"Q", true}});
  EXPECT_EQ(Ordonnees().front(), u"N");
  EXPECT_EQ(Affichees(), (std::vector<String>{u"N", u"D", u"C"}));
  EXPECT_EQ(FGrille->GetColWidth(0), 25);
}

TEST_F(QLSkinListeColonnes, TypeDeCelluleMajoritaire) {
  auto cellule = [](TypeDrawCell AGenre, const String& ATexte = u"x") {
    TypeInfosCell c;
    c.FDrawCell = AGenre;
    c.FTexte = ATexte;
    return c;
  };
  using D = TypeDrawCell;
  EXPECT_EQ(TQuorlinListe::TypeCelluleMajoritaire(
                {cellule(D::dwDate), cellule(D::dwNombre), cellule(D::dwDate), cellule(D::dwNombre)}),
            D::dwNombre);
  // Empty texts and cells without description do not count.
  EXPECT_EQ(TQuorlinListe::TypeCelluleMajoritaire({cellule(D::dwTexte, u""), cellule(D::dwTexte, u""),
                                                   cellule(D::dwDefault), cellule(D::dwDate)}),
            D::dwDate);
  EXPECT_EQ(TQuorlinListe::TypeCelluleMajoritaire({}), D::dwDefault);
}

} // namespace QuorlinTest::QLSkinListeColonnesTest
