// The selection lists' vocabulary: coordinates compare on both fields, in
// order; option sets keep one bit per option, at its value.
#include "ui/list/Type_ListeSelec.h"

#include <gtest/gtest.h>

namespace QuorlinTest::Type_ListeSelecTest {

using namespace Quorlin;

TEST(CoordListeSelec, ComparaisonSurLesDeuxChamps) {
  constexpr TypeCoordListeSelec c = TypeCoordListeSelec::Create(2, 5);
  EXPECT_EQ(c.Colonne, 2);
  EXPECT_EQ(c.Rang, 5);
  EXPECT_TRUE(c == TypeCoordListeSelec::Create(2, 5));
  EXPECT_TRUE(c != TypeCoordListeSelec::Create(5, 2));
  EXPECT_TRUE(c != TypeCoordListeSelec::Create(2, 6));
}

TEST(OptionsListeSelec, UnBitParOption) {
  TypeOptionsListeSelec options{TypeOptionListeSelec::cSelecAvecMultiSelection,
                                TypeOptionListeSelec::cSelecParseurSurColonneDeTri};
  EXPECT_TRUE(options.Bit(0));
  EXPECT_TRUE(options.Bit(27));
  EXPECT_FALSE(options.Bit(26));
  EXPECT_EQ(static_cast<int>(TypeOptionListeSelec::cSansAjusterLargeurAuto), 18);
  EXPECT_EQ(InfoType<TypeOptionListeSelec>().NomsValeurs.size(), 28u);
  EXPECT_EQ(NomValeur(TypeEtatCoche::cEtatPseudoMixte), u"cEtatPseudoMixte");
}

} // namespace QuorlinTest::Type_ListeSelecTest
