// The sharing of a list's spare width among its growing columns, on a table
// of columns held in a map (name, shown, width).
#include "ui/listframework/ElargissementColonne.h"

#include <gtest/gtest.h>

#include <map>

namespace QuorlinTest::ElargissementColonneTest {

using namespace Quorlin;

// A Maximum of 0 means no cap, as the case "plafonds 5 et 0" shows: B takes 95 there.
struct TRegle {
  const char16_t* Nom;
  int32_t Coeff;
  int32_t Maximum;
};

// Resultat is the width really handed out, which falls below Espace when caps or missing rules
// leave some over. Gains lists only the columns to check.
struct TCas {
  const char* Libelle;
  std::vector<TRegle> Regles;
  std::vector<const char16_t*> Masquees;
  int32_t Espace;
  int32_t Resultat;
  std::map<String, int32_t> Gains;
};

class TColonnes {
public:
  explicit TColonnes(const std::vector<const char16_t*>& AMasquees) {
    for (const char16_t* n : {u"A", u"B", u"C"}) FLargeurs[n] = 50;
    for (const char16_t* n : AMasquees) FMasquees[n] = true;
  }
  // The callbacks capture this, so the TColonnes must outlive the access structure it returns.
  TTableElargissementsColonnes::TypeAccesColonnes Acces() {
    TTableElargissementsColonnes::TypeAccesColonnes a;
    // A column must be both known and not hidden; a name outside A, B and C is not shown.
    a.EstAffichee = [this](const String& N) { return FLargeurs.count(N) && !FMasquees.count(N); };
    a.Largeur = [this](const String& N) { return FLargeurs[N]; };
    a.SetLargeur = [this](const String& N, int32_t W) { FLargeurs[N] = W; };
    return a;
  }
  // Relative to the starting width of 50 set in the constructor; the two must change together. A
  // column shrunk to 40 gives -10.
  int32_t Gain(const String& N) { return FLargeurs[N] - 50; }

private:
  std::map<String, int32_t> FLargeurs;
  std::map<String, bool> FMasquees;
};

TEST(ElargissementColonne, PartageDeLEspaceLibre) {
  // Rounding leaves nothing unshared: 10 at weights 1 and 3 gives A 2 (2.5 truncated) and B the
  // other 8. What a cap refuses goes to the other column, even one declared earlier: A stops at 5
  // and B gets 95.
  const std::vector<TCas> cas = {
      {"une regle de poids 1", {{u"A", 1, 0}}, {}, 100, 100, {{u"A", 100}}},
      {"poids 1 et 3", {{u"A", 1, 0}, {u"B", 3, 0}}, {}, 10, 10, {{u"A", 2}, {u"B", 8}}},
      {"plafonds 5 et 0", {{u"B", 1, 0}, {u"A", 1, 5}}, {}, 100, 100, {{u"A", 5}, {u"B", 95}}},
      {"tout plafonne", {{u"A", 1, 5}, {u"B", 2, 7}}, {}, 100, 12, {{u"A", 5}, {u"B", 7}}},
      {"colonne non affichee", {{u"A", 1, 0}, {u"C", 1, 0}}, {u"C"}, 40, 40, {{u"A", 40}, {u"C", 0}}},
      {"poids 0", {{u"A", 0, 0}}, {}, 100, 0, {{u"A", 0}}},
      {"aucune regle", {}, {}, 100, 0, {}},
      // Shares truncated toward zero; the cap only limits a gain.
      {"espace negatif", {{u"A", 1, 5}, {u"B", 2, 0}}, {}, -30, -30, {{u"A", -10}, {u"B", -20}}},
      {"negatif tronque", {{u"A", 1, 0}, {u"B", 2, 0}}, {}, -31, -31, {{u"A", -10}, {u"B", -21}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    TTableElargissementsColonnes t;
    for (const TRegle& r : c.Regles) t.DefinirElargissement(r.Nom, r.Coeff, r.Maximum);
    // New columns for each case, so that gains start from zero.
    TColonnes colonnes(c.Masquees);
    EXPECT_EQ(t.Elargir(colonnes.Acces(), c.Espace), c.Resultat);
    for (const auto& [nom, gain] : c.Gains) EXPECT_EQ(colonnes.Gain(nom), gain) << ChaineVersUtf8(nom);
  }
}

TEST(ElargissementColonne, ReglesNonFusionneesEtCapaciteParCinq) {
  TTableElargissementsColonnes t;
  t.DefinirElargissement(u"A", 0, 3);
  // A rule of weight 0 is not kept, whatever its cap.
  EXPECT_EQ(t.Count(), 0);
  for (int32_t i = 0; i < 7; ++i) t.DefinirElargissement(u"A", 1, 0);
  EXPECT_EQ(t.Count(), 7);
  TColonnes colonnes({});
  // Seven rules on one column: seven shares of the same column.
  EXPECT_EQ(t.Elargir(colonnes.Acces(), 70), 70);
  // Each share of 10 must add to the width already reached; computed from the starting width, they
  // would leave a gain of 10 only.
  EXPECT_EQ(colonnes.Gain(u"A"), 70);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  // Without rules nothing is shared, though the columns keep the 70 gained before.
  EXPECT_EQ(t.Elargir(colonnes.Acces(), 70), 0);
}

} // namespace QuorlinTest::ElargissementColonneTest
