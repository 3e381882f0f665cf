// Column groups: a group known by its ID and title row, columns added by
// name (the grid's title rows follow), and the rectangle a header takes
// when drawn from one of its columns' titles: over the adjacent columns of
// the group, cut at a list breaker, never over the fixed columns, clipped
// at the grid's edge; a column without a group takes the free title rows.
#include "ui/list/tests/GrilleEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeGroupesTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class QLSkinListeGroupes : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    // "A" fixed (40), then "B" to "E" (60 each).
    AjouterColonnes(*FGrille, {40, 60, 60, 60, 60});
    FGrille->SetFixedCols(1);
  }
  TAbstractInfoColonne* Colonne(const char16_t* ANom) { return FGrille->ColonneParNom(ANom); }
  // The header rectangle drawn from a column's title cell at ARow.
  int32_t Entete(const char16_t* ANom, int32_t ARow, TRect& ARect, bool AEtendre = false, bool ACentral = false) {
    FGrille->CalculerDisposition();
    const int32_t col = FGrille->Colonnes.IndexOf(Colonne(ANom));
    ARect = FGrille->CellRect(col, ARow);
    return FGrille->RectGroupe(ANom, col + 1, ARect, ARow, AEtendre, ACentral, Colonne(ANom));
  }
};

TEST_F(QLSkinListeGroupes, AjoutEtDefinition) {
  EXPECT_FALSE(FGrille->AvecGroupesColonnes());
  EXPECT_EQ(FGrille->AjouterColonneAuGroupe(u"B", 7, 0, u"Groupe"), 0);
  // A title row for the group above the columns' own.
  EXPECT_EQ(FGrille->FixedRows(), 2);
  EXPECT_EQ(FGrille->AjouterColonneAuGroupe(u"C", 7, 0, u"Autre titre"), 0);
  TGroupeColonne g;
  ASSERT_TRUE(FGrille->TrouverGroupeDeColonne(u"C", g, 0));
  EXPECT_EQ(g.Titre, u"Groupe");
  EXPECT_EQ(g.NomsColonnes.Nombre(), 2);

  // A name already there changes nothing, the columns are not applied
  // again; a new one applies them (the grid takes the descriptions'
  // widths).
  Colonne(u"B")->Largeur = 99;
  FGrille->AjouterColonneAuGroupe(u"C", 7, 0, u"Groupe");
  EXPECT_EQ(FGrille->GetColWidth(1), 60);
  FGrille->AjouterColonneAuGroupe(u"D", 7, 0, u"Groupe");
  EXPECT_EQ(FGrille->GetColWidth(1), 99);

  // The same ID on another row is another group; DefinirGroupe renames
  // the existing one.
  FGrille->DefinirGroupe(7, u"Renomme", 0);
  FGrille->DefinirGroupe(7, u"Rang 1", 1);
  ASSERT_EQ(FGrille->GroupesColonnes.size(), 2u);
  ASSERT_TRUE(FGrille->TrouverGroupe(7, g, 0));
  EXPECT_EQ(g.Titre, u"Renomme");
  ASSERT_TRUE(FGrille->TrouverGroupe(7, g, 1));
  EXPECT_EQ(g.Titre, u"Rang 1");
  EXPECT_EQ(g.Index, 1);
  EXPECT_FALSE(FGrille->TrouverGroupe(7, g, 2));
  EXPECT_FALSE(FGrille->TrouverGroupeDeColonne(u"B", g, 1));

  // Stored back by its index only when it is one of the list.
  g.Titre = u"Perdu";
  g.Index = 5;
  FGrille->EnregistrerGroupe(g);
  ASSERT_TRUE(FGrille->TrouverGroupe(7, g, 1));
  EXPECT_EQ(g.Titre, u"Rang 1");

  FGrille->ConserverGroupesColonnes(true);
  EXPECT_TRUE(FGrille->AvecGroupesColonnes());
  FGrille->ConserverGroupesColonnes(false);
  EXPECT_FALSE(FGrille->AvecGroupesColonnes());
}

// One header over B, C and D from whichever of them it is drawn; a list
// breaker ends it; scrolled, it never covers the fixed column.
TEST_F(QLSkinListeGroupes, EnteteSurLesColonnesDuGroupe) {
  for (const char16_t* n : {u"B", u"C", u"D"}) FGrille->AjouterColonneAuGroupe(n, 3, 0, u"Groupe");
  TRect r;
  for (const char16_t* n : {u"B", u"C", u"D"}) {
    EXPECT_EQ(Entete(n, 0, r), 3);
    // B starts after A and its line, D ends 3 x 60 and two lines further.
    EXPECT_EQ(r.Left, 41);
    EXPECT_EQ(r.Right, 41 + 3 * 60 + 2);
  }
  TGroupeColonne g;
  ASSERT_TRUE(FGrille->TrouverGroupe(3, g, 0));
  EXPECT_EQ(g.Rect, r);
  // The column E has no group on that row.
  EXPECT_EQ(Entete(u"E", 0, r), 0);

  Colonne(u"C")->SetIsListBreaker(true);
  Entete(u"B", 0, r);
  EXPECT_EQ(r.Right, 101 - 10);
  Colonne(u"C")->SetIsListBreaker(false);

  FGrille->SetLeftCol(2);
  Entete(u"C", 0, r);
  EXPECT_EQ(r.Left, 41);
  EXPECT_EQ(r.Right, 41 + 2 * 60 + 1);
}

// A header whose centred title would pass the grid's right edge stops at
// it; over fixed right columns, the header covers the adjacent ones of its
// group.
TEST_F(QLSkinListeGroupes, EnteteCoupeEtColonnesDroite) {
  for (const char16_t* n : {u"C", u"D", u"E"}) FGrille->AjouterColonneAuGroupe(n, 1, 0, u"Un titre de groupe assez long");
  FGrille->SetBounds(0, 0, 200, 300);
  TRect r;
  for (bool central : {false, true}) {
    Entete(u"C", 0, r, false, central);
    EXPECT_EQ(r.Left, 102);
    EXPECT_EQ(r.Right, 200);
  }

  TColonneEssai d0(u"D0", 30), d1(u"D1", 50);
  d0.FFixed = d1.FFixed = true;
  FListe->Droite = {{30, &d0}, {50, &d1}};
  FGrille->SetBounds(0, 0, 400, 300);
  FGrille->AjouterColonneAuGroupe(u"D0", 2, 0, u"Droite");
  FGrille->AjouterColonneAuGroupe(u"D1", 2, 0, u"Droite");
  FGrille->CalculerDisposition();
  // After the last column (its right edge at 285); the first fixed right
  // column is the rightmost one.
  ASSERT_EQ(d1.DisplayRect().Left, 285);
  ASSERT_EQ(d0.DisplayRect().Left, 336);
  r = Rect(285, 0, 335, 20);
  EXPECT_EQ(FGrille->RectGroupe(u"D1", 1, r, 0, false, false, &d1), 2);
  EXPECT_EQ(r, Rect(285, 0, 366, 20));
  r = Rect(336, 0, 366, 20);
  FGrille->RectGroupe(u"D0", 1, r, 0, false, false, &d0);
  EXPECT_EQ(r, Rect(285, 0, 366, 20));
}

// A column's title takes the title rows above it that no group of its own
// covers: all of them without a group, only those below its groups when
// asked to span.
TEST_F(QLSkinListeGroupes, TitreSurLesRangsLibres) {
  FGrille->AjouterColonneAuGroupe(u"B", 1, 0, u"Haut");
  FGrille->AjouterColonneAuGroupe(u"C", 2, 1, u"Milieu");
  ASSERT_EQ(FGrille->FixedRows(), 3);
  struct TCas {
    const char16_t* Nom;
    int32_t Row;
    bool Etendre;
    int32_t Haut, Bas;
  };
  // Title rows of 20 and a line: rows from 0, 21 and 42.
  const TCas cas[] = {
      {u"E", 2, false, 0, 62}, {u"E", 0, false, 0, 62},  {u"B", 2, false, 42, 62},
      {u"B", 2, true, 21, 62}, {u"B", 1, true, 21, 62},  {u"C", 2, true, 42, 62},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    const TCas& c = cas[i];
    SCOPED_TRACE(i);
    TRect r;
    EXPECT_EQ(Entete(c.Nom, c.Row, r, c.Etendre), 0);
    EXPECT_EQ(r.Top, c.Haut);
    EXPECT_EQ(r.Bottom, c.Bas);
  }
}

} // namespace QuorlinTest::QLSkinListeGroupesTest
