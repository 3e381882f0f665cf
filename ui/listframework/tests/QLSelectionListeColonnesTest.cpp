// The selection list's column rules: declared widths, the width outside the
// columns, fitting proportional columns, the last column after a resize, the
// ideal sizes, column drags with grouping and the sort's repair.
#include "ui/listframework/QLSelectionListeColonnes.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLSelectionListeColonnesTest {

using namespace Quorlin;

TEST(QLSelectionListeColonnes, LargeursDeclareesRameneesAuMinimumSigneConserve) {
  const struct { int32_t Declaree, Attendue; } cas[] = {{5, 10}, {-3, -10}, {0, 0}, {10, 10}, {-9, -10}, {1, 10}, {-1, -10}, {150, 150}, {-40, -40}};
  for (const auto& c : cas) EXPECT_EQ(NormaliserLargeurDeclaree(c.Declaree), c.Attendue) << c.Declaree;
}

TEST(QLSelectionListeColonnes, LargeurHorsColonnes) {
  const struct { TypeMesureHorsColonnes Mesure; int32_t Attendue; } cas[] = {
      {{3, 1, false, 17, false, false, 18}, 5},  // three lines and the frame's 2
      {{3, 1, true, 17, false, false, 18}, 23},  // the vertical bar and 3
      {{3, 1, false, 17, true, false, 18}, 4},   // no separator: one less
      {{3, 1, false, 17, false, true, 18}, 24},  // the "Check" column and its line
      {{2, 2, true, 17, true, true, 27}, 4 + 20 - 1 + 29},
  };
  for (const auto& c : cas) EXPECT_EQ(CalculerLargeurHorsColonnes(c.Mesure), c.Attendue);
}

std::vector<int32_t> Exterieures(const std::vector<TypeColonneAjustement>& A) {
  std::vector<int32_t> r;
  for (const auto& c : A) r.push_back(c.Exterieure);
  return r;
}
std::vector<int32_t> Stockees(const std::vector<TypeColonneAjustement>& A) {
  std::vector<int32_t> r;
  for (const auto& c : A) r.push_back(c.Courante);
  return r;
}

TEST(QLSelectionListeColonnes, AjustementPartageLaPlaceDesColonnesProportionnelles) {
  TypeParametresAjustement p;
  p.Largeur = 460;
  p.LargeurHorsColonnes = 10;
  // A fixed column keeps its width (at the DPI); the others share the rest.
  p.AuDPI = [](int32_t v) { return v * 3 / 2; };
  std::vector<TypeColonneAjustement> c = {{100, 1}, {-20, -30}, {300, 1}};
  EXPECT_EQ(AjusterLargeursColonnesSelec(c, p), 420);
  EXPECT_EQ(Exterieures(c), (std::vector<int32_t>{105, -30, 315}));
  EXPECT_EQ(Stockees(c), Exterieures(c));

  // The frame's minimum width constraint holds the room up.
  p.Largeur = 50;
  p.ContrainteLargeurMin = 130;
  c = {{10, 7}, {10, 7}};
  EXPECT_EQ(AjusterLargeursColonnesSelec(c, p), 120);
  EXPECT_EQ(Exterieures(c), (std::vector<int32_t>{60, 60}));
}

TEST(QLSelectionListeColonnes, AjustementArrondiAuPairEtDerniereColonnePrendLeReste) {
  TypeParametresAjustement p;
  p.EstLargeurColonnes = true;
  const struct { int32_t Largeur, Premiere, Seconde; } cas[] = {{25, 12, 13}, {27, 14, 13}, {24, 12, 12}};
  for (const auto& k : cas) {
    p.Largeur = k.Largeur;
    std::vector<TypeColonneAjustement> c = {{10, 0}, {10, 0}};
    AjusterLargeursColonnesSelec(c, p);
    EXPECT_EQ(Exterieures(c), (std::vector<int32_t>{k.Premiere, k.Seconde})) << k.Largeur;
  }
}

TEST(QLSelectionListeColonnes, AjustementTropEtroitSArreteALaPremiereColonneSousLeMinimum) {
  TypeParametresAjustement p;
  p.Largeur = 60;
  p.EstLargeurColonnes = true;
  std::vector<TypeColonneAjustement> c = {{100, 80}, {10, 44}, {100, 90}};
  AjusterLargeursColonnesSelec(c, p);
  // 60 × 100 / 210 gives 29; the second would get 3: it and the third keep
  // their widths, and the first one's stored width takes the room left.
  EXPECT_EQ(Exterieures(c), (std::vector<int32_t>{29, 44, 90}));
  EXPECT_EQ(Stockees(c), (std::vector<int32_t>{60, 44, 90}));
  EXPECT_TRUE(c[0].Ajustee);
  EXPECT_FALSE(c[1].Ajustee);
  EXPECT_FALSE(c[2].Ajustee);
}

TEST(QLSelectionListeColonnes, AjustementDesColonnesManuellesSelonLeursLargeursCourantes) {
  TypeParametresAjustement p;
  p.Largeur = 300;
  p.EstLargeurColonnes = true;
  p.ColonnesManuelles = true;
  std::vector<TypeColonneAjustement> c = {{50, 40}, {-30, -100}, {50, 160}};
  AjusterLargeursColonnesSelec(c, p);
  EXPECT_EQ(Exterieures(c), (std::vector<int32_t>{40, -100, 160}));
}

TEST(QLSelectionListeColonnes, DerniereColonneApresRedimensionnement) {
  const struct { int32_t Total, Autres, Actuelle, Largeur; bool Recalculer; } cas[] = {
      {300, 200, 50, 100, false},
      {300, 290, 50, 20, true},   // 10 px left: 20 and a new layout
      {300, 283, 15, 20, false},  // 17 px, no narrower than it was: 20 without a new layout
      {300, 280, 60, 20, false},
  };
  for (const auto& c : cas) {
    const TypeDerniereColonne r = LargeurDerniereColonneApresRedimensionnement(c.Total, c.Autres, c.Actuelle);
    EXPECT_EQ(r.Largeur, c.Largeur) << c.Autres;
    EXPECT_EQ(r.Recalculer, c.Recalculer) << c.Autres;
  }
}

TEST(QLSelectionListeColonnes, TaillesIdeales) {
  const std::vector<int32_t> l = {100, -50};
  EXPECT_EQ(CalculerLargeurIdealeSelec(24, l, 0), 174);
  EXPECT_EQ(CalculerLargeurIdealeSelec(24, l, 300), 300); // the sort combo's right edge
  EXPECT_EQ(CalculerHauteurMinSelec({0, 0, 4, 18, 1, 2}), 42);
  EXPECT_EQ(CalculerHauteurMinSelec({25, 17, 4, 27, 1, 2}), 25 + 17 + 4 + 56);
}

TEST(QLSelectionListeColonnes, DeplacementDeColonnes) {
  // Grid positions 0..4 without a check column; positions 0 and 1 group,
  // position 2 may not group, 3 may.
  const auto peutGrouper = [](int32_t APos) { return APos != 2; };
  const struct { int32_t De, Vers; bool AvecCheck; int32_t Groupes; bool Attendu; } cas[] = {
      {0, 2, true, 0, false}, // the "Check" column never moves
      {2, 0, true, 0, false}, // nor receives one
      {2, 1, true, 0, true},
      {2, 0, false, 2, false}, // a column that may not group stays out
      {2, 1, false, 2, false},
      {2, 4, false, 2, true},
      {3, 0, false, 2, true},
      {0, 3, false, 2, false}, // position 2 would slide into the groups
      {0, 1, false, 2, true},
      {1, 3, true, 2, true},   // with the check column position 3 slides in
  };
  for (const auto& c : cas)
    EXPECT_EQ(AutoriserDeplacementColonneSelec(c.De, c.Vers, c.AvecCheck, c.Groupes, peutGrouper), c.Attendu)
        << c.De << " -> " << c.Vers << " check " << c.AvecCheck << " groupes " << c.Groupes;
}

TEST(QLSelectionListeColonnes, TriRepareQuandSaColonneDisparait) {
  const std::vector<int32_t> rangs = {1, 2, 3};
  const auto visibles = [](int32_t c) { return c == 1 || c == 2; };
  int32_t t1 = 3, t2 = -1;
  EXPECT_EQ(ReparerColonnesTri(t1, t2, rangs, visibles), 1);
  EXPECT_EQ(t1, 1);
  EXPECT_EQ(t2, -1);
  t1 = 3, t2 = 5;
  EXPECT_EQ(ReparerColonnesTri(t1, t2, rangs, visibles), 3);
  EXPECT_EQ(t1, 1);
  EXPECT_EQ(t2, 2); // not the first sort's column again
  t1 = 2, t2 = 1;
  EXPECT_EQ(ReparerColonnesTri(t1, t2, rangs, visibles), 0);
  const std::vector<int32_t> seule = {1};
  t1 = 4, t2 = 6;
  EXPECT_EQ(ReparerColonnesTri(t1, t2, seule, [](int32_t c) { return c == 1; }), 3);
  EXPECT_EQ(t1, 1);
  EXPECT_EQ(t2, -1);

  const std::vector<int32_t> refusees = {4};
  EXPECT_FALSE(EstColonneTriableSelec(-1, refusees)); // "Check"
  EXPECT_FALSE(EstColonneTriableSelec(4, refusees));
  EXPECT_TRUE(EstColonneTriableSelec(0, refusees));
}

} // namespace QuorlinTest::QLSelectionListeColonnesTest
