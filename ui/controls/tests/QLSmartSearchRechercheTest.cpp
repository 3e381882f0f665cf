/*
 * Checks the ranking of candidates against a search text with no window involved. The table-driven
 * test sends each case through a helper that ranks with a new object, then compares text, level,
 * match type and character mask in ranking order. The other tests cover when scattered words are
 * looked for, how normalised forms follow edited candidates, and how many rows are to be shown.
 * The last two of these call the ranker directly, because they need one object kept between
 * searches or hand-made results.
 */
#include "ui/controls/QLSmartSearchRecherche.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorlinTest::QLSmartSearchRechercheTest {

using namespace Quorlin;

struct TAttendu {
  std::u16string Texte;
  int32_t Niveau;
  TMatchType Type;
  std::string Masque;  // one digit per character of the normalised candidate
};

struct TCas {
  const char* Nom;
  std::vector<std::u16string> Candidats;
  std::u16string Recherche;
  TypeSearchDepth Profondeur;
  std::vector<TAttendu> Attendus;  // in ranking order
};

// Turns the mask into text that lines up with the candidate. Each value must lie in 0 to 9 to give
// one digit.
std::string Masque(const std::vector<int32_t>& AMasque) {
  std::string s;
  for (int32_t v : AMasque) s += char('0' + v);
  return s;
}

TSearchResults Classer(const std::vector<std::u16string>& ACandidats, StringView ARecherche,
                       TypeSearchDepth AProfondeur, int32_t AMax = KMaxResultsDefaut) {
  // A new ranker per call keeps candidates and normalised forms of one case out of the next.
  TRechercheSmartSearch recherche;
  for (const auto& c : ACandidats) recherche.Candidats().push_back({c, nullptr});
  TSearchResults resultats;
  recherche.Classer(ARecherche, AProfondeur, AMax, resultats);
  return resultats;
}

TEST(QLSmartSearchRecherche, ClassementDesCandidats) {
  // 48 "x" and a "z" put "ab" at position 50 counted from 1, where 50 minus the position no longer
  // leaves a positive phrase level.
  const std::u16string loin = std::u16string(48, u'x') + u"zab";
  // Positions count from 1. A whole match gives 100, or 99 if only accent folding makes it equal.
  // A phrase gives 50 minus its position: "du pont" at 5 in "Rue du Pont" gives 45. Separate words
  // give minus the sum of their positions, with 50 more taken off when out of order: "du" at 6 and
  // "pont" at 1 give -(6 + 1) - 50 = -57.
  const std::vector<TCas> cas = {
      {"casse et accents repliés; le texte exact d'abord", {u"Été", u"ETE"}, u"ete", sdPosIndependant,
       {{u"ETE", 100, mtPerfect, "111"}, {u"Été", 99, mtPerfect, "111"}}},
      {"recherche accentuée", {u"ete"}, u"Été", sdPosIndependant, {{u"ete", 99, mtPerfect, "111"}}},
      {"phrase trouvée en position 5", {u"Rue du Pont"}, u"du pont", sdPosIndependant,
       {{u"Rue du Pont", 45, mtMediumPos, "00001111111"}}},
      {"mots dans le désordre", {u"Pont du Rhin"}, u"du pont", sdPosIndependant,
       {{u"Pont du Rhin", -57, mtLow, "111101100000"}}},
      {"désordre refusé", {u"Pont du Rhin"}, u"du pont", sdPosDependant, {}},
      {"phrase seule", {u"Pont du Rhin", u"Ponts du Rhin"}, u"du pont", sdExactContains, {}},
      {"mots dans l'ordre, séparés", {u"du grand pont"}, u"du pont", sdPosDependant,
       {{u"du grand pont", -(1 + 10), mtLow, "1100000001111"}}},
      {"un mot répété prend deux places", {u"lapin", u"la villa"}, u"la la", sdPosIndependant,
       {{u"la villa", -(1 + 7), mtLow, "11000011"}}},
      {"phrase au-delà de la position 49 : rangée par mots", {loin}, u"ab", sdPosIndependant,
       {{loin, -50, mtLow, std::string(49, '0') + "11"}}},
      {"les types entre eux", {u"Pont du Rhin", u"Rue du Pont", u"du  pont"}, u"du pont", sdPosIndependant,
       {{u"Rue du Pont", 45, mtMediumPos, "00001111111"},
        {u"du  pont", -(1 + 5), mtLow, "11001111"},
        {u"Pont du Rhin", -57, mtLow, "111101100000"}}},
      {"égalités : texte sans casse ASCII", {u"Cdu pont", u"bdu pont"}, u"du pont", sdPosIndependant,
       {{u"bdu pont", 48, mtMediumPos, "01111111"}, {u"Cdu pont", 48, mtMediumPos, "01111111"}}},
      {"des guillemets groupent les mots", {u"pont du diable", u"du grand diable pont"}, u"  \"du diable\"   pont",
       sdPosIndependant, {{u"pont du diable", -50 - (6 + 1), mtLow, "11110111111111"}}},
      {"mot absent", {u"Rue du Pont"}, u"du quai", sdPosIndependant, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TSearchResults r = Classer(c.Candidats, c.Recherche, c.Profondeur);
    // Must be fatal, since the loop indexes the expected rows by the result count. It also ends
    // the test, so later cases do not run.
    ASSERT_EQ(r.size(), c.Attendus.size());
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(U8(r[i].FString), U8(c.Attendus[i].Texte)) << i;
      EXPECT_EQ(r[i].FMatchLevel, c.Attendus[i].Niveau) << i;
      EXPECT_EQ(r[i].FMatchType, c.Attendus[i].Type) << i;
      EXPECT_EQ(Masque(r[i].FWordMask), c.Attendus[i].Masque) << i;
    }
  }
}

TEST(QLSmartSearchRecherche, AssezDeResultatsSansLesMotsEparsLaListeSArreteAuMaximum) {
  std::vector<std::u16string> candidats;
  // The letters wrap after 26, so "A" to "D" occur twice; the 30 results expected below include
  // these duplicates.
  for (int i = 0; i < 30; ++i) candidats.push_back(u"rue du pont " + std::u16string(1, char16_t(u'A' + i % 26)));
  candidats.push_back(u"pont du rhin");  // matched only by the loose pass
  const TSearchResults r = Classer(candidats, u"du pont", sdPosIndependant, 8);
  // All 30 phrase matches are kept although the maximum is 8; only the 31st candidate is left out.
  // The cut to 8 comes from LignesAffichees.
  EXPECT_EQ(r.size(), 30u);
  // Starts at the opposite of the expected value, so the call has to write it.
  bool toutesEgales = true;
  EXPECT_EQ(TRechercheSmartSearch::LignesAffichees(r, 8, u"du pont", toutesEgales), 8);
  EXPECT_FALSE(toutesEgales);

  // Fewer phrase matches than the maximum: the loose pass adds its own.
  candidats.resize(3);
  // The resize also dropped the earlier loose candidate, so it is added again: 3 phrase matches
  // and 1 loose one make 4.
  candidats.push_back(u"pont du rhin");
  EXPECT_EQ(Classer(candidats, u"du pont", sdPosIndependant, 8).size(), 4u);
}

TEST(QLSmartSearchRecherche, LesFormesNormaliseesSuiventLesCandidats) {
  TRechercheSmartSearch recherche;
  recherche.Candidats() = {{u"Été", nullptr}, {u"rue", nullptr}};
  TSearchResults r;
  recherche.Classer(u"ete", sdPosIndependant, 8, r);
  ASSERT_EQ(recherche.CandidatsNormalises(), (std::vector<String>{u"ETE", u"RUE"}));
  // Replaced candidates of the same count are normalised anew.
  recherche.Candidats()[1].Texte = u"Étang";
  // The count is still 2, so a refresh triggered by the count alone would keep "RUE" and find
  // nothing.
  recherche.Classer(u"etang", sdPosIndependant, 8, r);
  // The same result list held "Été" from the first search; a size of 1 shows that it is replaced,
  // not appended to.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(U8(r[0].FString), U8(u"Étang"));
}

TEST(QLSmartSearchRecherche, LignesAffichees) {
  TSearchResults r(3);
  r[0].FString = r[1].FString = r[2].FString = u"pont";
  bool egales = false;
  // Fewer results than the maximum: the row count is the smaller of 3 and 8.
  EXPECT_EQ(TRechercheSmartSearch::LignesAffichees(r, 8, u"pont", egales), 3);
  EXPECT_TRUE(egales);
  // A result beyond the rows shown still counts for the add-entry decision.
  r[2].FString = u"ponton";
  EXPECT_EQ(TRechercheSmartSearch::LignesAffichees(r, 2, u"pont", egales), 2);
  EXPECT_FALSE(egales);
}

} // namespace QuorlinTest::QLSmartSearchRechercheTest
