// The grid's model: what a new grid holds, the setters of counts, extents
// and options, the extent arrays, the update lock and the binding to a
// table.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeModeleTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class QLSkinListeModele : public TEssaiGrille {};

TEST_F(QLSkinListeModele, UneGrilleNeuve) {
  TQuorlinListe* g = Nouveau<TQuorlinListe>(static_cast<TComponent*>(nullptr));
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(g->RowCount(), 5);
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->DefaultColWidth(), 64);
  EXPECT_EQ(g->DefaultRowHeight(), 0);
  EXPECT_EQ(g->DefaultMinColWidth(), 5);
  EXPECT_EQ(g->ListLineWidth(), 1);
  EXPECT_TRUE(g->OrvikOptions() == TOrvikOptions{TOrvikOption::AvecMultiSelec});
  EXPECT_TRUE(g->Options() == (TListOptions{TListOption::goFixedVertLine, TListOption::goFixedHorzLine,
                                            TListOption::goVertLine, TListOption::goHorzLine,
                                            TListOption::goThumbTracking}));
  EXPECT_TRUE(g->ColWidths().empty());
  EXPECT_EQ(g->Width(), 5 * 64);
  EXPECT_EQ(g->TopLeft(), (TListCoord{1, 1}));
  EXPECT_TRUE(g->TabStop());
  EXPECT_TRUE(g->SelectionClicDroit);
  g->Free();
}

TEST_F(QLSkinListeModele, NombreDeColonnes) {
  struct TCas {
    int32_t Fixes, Valeur, Colonnes, FixesApres;
  };
  const TCas cas[] = {
      {1, 0, 0, 0},   // no column at all: no fixed one either
      {1, -3, 1, 0},  // at least one column, and it scrolls
      {2, 2, 2, 1},   // one column always scrolls
      {1, 8, 8, 1},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Valeur);
    FGrille->SetColCount(5);
    FGrille->SetFixedCols(c.Fixes);
    FGrille->SetColCount(c.Valeur);
    EXPECT_EQ(FGrille->ColCount(), c.Colonnes);
    EXPECT_EQ(FGrille->FixedCols(), c.FixesApres);
    // The scrolled part starts right after the fixed columns left, so the
    // column no longer fixed shows.
    if (c.Colonnes > 0) EXPECT_EQ(FGrille->LeftCol(), c.FixesApres);
  }
  // Rows alike.
  FGrille->SetRowCount(5);
  FGrille->SetFixedRows(2);
  FGrille->SetRowCount(1);
  EXPECT_EQ(FGrille->FixedRows(), 1);
  EXPECT_EQ(FGrille->TopRow(), 1);
}

TEST_F(QLSkinListeModele, LargeursParDefautEtMinimum) {
  FGrille->SetColWidths(2, 90);
  EXPECT_EQ(FGrille->GetColWidth(2), 90);
  // Below the minimum: the minimum, and every column's own width forgotten.
  FGrille->SetDefaultColWidth(2);
  EXPECT_EQ(FGrille->DefaultColWidth(), 5);
  EXPECT_TRUE(FGrille->ColWidths().empty());
  // Without widths of their own every column has the default, past the
  // last one too.
  FGrille->SetDefaultColWidth(40);
  for (int32_t c : {0, 4, 5, 100}) EXPECT_EQ(FGrille->GetColWidth(c), 40) << c;
  // A column cannot be narrower than the minimum, and past the last one
  // there is no column to size.
  FGrille->SetColWidths(1, 1);
  EXPECT_EQ(FGrille->GetColWidth(1), 5);
  try {
    FGrille->SetColWidths(5, 30);
    FAIL();
  } catch (const EInvalidListOperation& e) {
    EXPECT_EQ(e.Message(), u"Indice de grille hors limites");
  }
  // A higher minimum widens the narrower columns.
  FGrille->SetDefaultMinColWidth(30);
  EXPECT_EQ(FGrille->GetColWidth(1), 30);
  EXPECT_EQ(FGrille->GetColWidth(2), 40);
}

TEST_F(QLSkinListeModele, TableauxDExtents) {
  TExtents e{10, 20, 30, 40, 50};
  try {
    ModifierExtents(e, 5, -6, 7);
    FAIL();
  } catch (const EInvalidListOperation& x) {
    EXPECT_EQ(x.Message(), u"Trop de lignes ou colonnes supprimées");
  }
  EXPECT_EQ(e, (TExtents{10, 20, 30, 40, 50}));
  EXPECT_THROW(ModifierExtents(e, 6, 1, 7), EInvalidListOperation);
  EXPECT_THROW(ModifierExtents(e, -1, 1, 7), EInvalidListOperation);
  EXPECT_THROW(ModifierExtents(e, 5, 134217725, 7), EInvalidListOperation);
  EXPECT_EQ(e.size(), 5u);
  MettreAJourExtents(e, 7, 9);
  EXPECT_EQ(e, (TExtents{10, 20, 30, 40, 50, 9, 9}));
  MettreAJourExtents(e, 2, 9);
  EXPECT_EQ(e, (TExtents{10, 20}));
  MettreAJourExtents(e, 0, 9);
  EXPECT_TRUE(e.empty());
  e = {1, 2, 3, 4};
  DeplacerExtent(e, 0, 2);
  EXPECT_EQ(e, (TExtents{2, 3, 1, 4}));
  DeplacerExtent(e, 3, 1);
  EXPECT_EQ(e, (TExtents{2, 4, 3, 1}));
}

// A change of size that fails puts the counts and extents back.
TEST_F(QLSkinListeModele, TailleRestaureeSurErreur) {
  FGrille->SetRowHeights(2, 33);
  const TExtents hauteurs = FGrille->RowHeights();
  EXPECT_THROW(FGrille->SetRowCount(200000000), EInvalidListOperation);
  EXPECT_EQ(FGrille->RowCount(), 5);
  EXPECT_EQ(FGrille->RowHeights(), hauteurs);
  FGrille->SetRowCount(7);
  EXPECT_EQ(FGrille->RowHeights(), (TExtents{20, 20, 33, 20, 20, 20, 20}));
}

// Under the update lock the changes wait for its end: ten widths give one
// notification and one repaint.
TEST_F(QLSkinListeModele, VerrouDeMiseAJour) {
  int32_t peintures = 0;
  FGrille->OnPaint = [&](TObjet*) { ++peintures; };
  FForme->Show();
  Application->ProcessMessages();
  peintures = 0;
  FListe->LargeursChangees = 0;

  FGrille->DebutMiseAJour();
  for (int32_t i = 0; i < 10; ++i) FGrille->SetColWidths(i % 5, 30 + i);
  FGrille->SetDefaultRowHeight(24);
  FGrille->Invalidate();
  Application->ProcessMessages();
  EXPECT_EQ(peintures, 0);
  EXPECT_EQ(FListe->LargeursChangees, 0);
  EXPECT_EQ(FGrille->ChangementsDifferes(), TQuorlinListe::cDiffereLargeurs | TQuorlinListe::cDiffereHauteurs);
  // The lock does not nest.
  FGrille->DebutMiseAJour();
  FGrille->FinMiseAJour();
  EXPECT_FALSE(FGrille->MiseAJourBloquee());
  EXPECT_EQ(FListe->LargeursChangees, 1);
  Application->ProcessMessages();
  EXPECT_EQ(peintures, 1);
  EXPECT_EQ(FGrille->ChangementsDifferes(), 0);
}

TEST_F(QLSkinListeModele, Options) {
  // A creation row needs a fixed row.
  FGrille->SetFixedRows(0);
  FGrille->SetOrvikOptions({TOrvikOption::AvecCreation});
  EXPECT_EQ(FGrille->FixedRows(), 1);
  // No selection at all: no multiple selection either.
  FGrille->SetOrvikOptions({TOrvikOption::SansSelection, TOrvikOption::AvecMultiSelec});
  EXPECT_FALSE(FGrille->OrvikOptions().Contient(TOrvikOption::AvecMultiSelec));

  // Rows and cells are never selected together.
  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  ASSERT_TRUE(FGrille->AjouterLigneSelection(2));
  TListOptions o = FGrille->Options();
  o.Inclure(TListOption::goCellSelect);
  FGrille->SetOptions(o);
  EXPECT_EQ(FGrille->NombreLignesSelectionnees(), 0);
  FGrille->CellulesSelectionnees.push_back({1, 2});
  o.Exclure(TListOption::goCellSelect);
  FGrille->SetOptions(o);
  EXPECT_TRUE(FGrille->CellulesSelectionnees.empty());
}

// Bound to a table, the grid registers its callbacks and itself as the
// selection's manager; unbinding clears all four.
TEST_F(QLSkinListeModele, LiaisonALaTable) {
  TTableEssai table(4);
  TRef<TInterfaceurEssai> i(Nouveau<TInterfaceurEssai>(table.ParRang.Index()));
  FGrille->LierInterfaceur(TRef<IInterfaceurListe>(i.Get()));
  EXPECT_TRUE(bool(i->SurModification));
  EXPECT_TRUE(bool(i->SurDestruction));
  ASSERT_TRUE(i->Selection);
  EXPECT_FALSE(i->Controles);
  FGrille->SetRowCount(5);
  uint32_t n = 0;
  EXPECT_FALSE(FGrille->NumeroDeLigne(0, n));
  EXPECT_TRUE(FGrille->NumeroDeLigne(3, n));
  EXPECT_EQ(n, table.ParRang.Index()->NumeroDeRang(3));
  EXPECT_FALSE(FGrille->NumeroDeLigne(6, n));
  // The table's side sets the selection through the manager.
  i->Selection->SetSelection({1, 3});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{1, 3}));

  // The table goes: the grid lets go.
  i->SurDestruction(nullptr);
  EXPECT_FALSE(FGrille->InterfaceurListe());
  EXPECT_FALSE(bool(i->SurModification));
  EXPECT_FALSE(i->Selection);
}

} // namespace QuorlinTest::QLSkinListeModeleTest
