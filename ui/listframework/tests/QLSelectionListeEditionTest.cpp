// The selection list's edition rules: its own text search, the swap of
// memberships after a move, the pencil's walk and the creation sequence.
#include "ui/listframework/QLSelectionListeEdition.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLSelectionListeEditionTest {

using namespace Quorlin;

TEST(QLSelectionListeEdition, RechercheDuTexteTape) {
  const std::vector<String> textes = {u"Alpha", u"beta", u"Délice", u"gamma"};
  const auto texte = [&](int32_t e) { return textes[size_t(e)]; };
  const auto sansDernier = [](int32_t e) { return e != 3; };
  const struct { const char16_t* Texte; bool Triee; int32_t Depart; bool Filtre; int32_t Attendu; } cas[] = {
      {u"c", true, 0, false, 2},   // the first not before it
      {u"B", true, 0, false, 1},   // without case
      {u"zz", true, 0, false, 3},  // all before it: the last
      {u"zz", true, 0, true, 2},   // the last the filter accepts
      {u"a", true, 2, false, 2},   // from the start given
      {u"GA", false, 0, false, 3}, // unsorted: the first that starts with it
      {u"x", false, 0, false, -1},
      {u"al", false, 1, false, -1},
  };
  for (const auto& c : cas) {
    const std::function<bool(int32_t)> filtre = c.Filtre ? std::function<bool(int32_t)>(sansDernier) : nullptr;
    EXPECT_EQ(RechercherTexteSelec(c.Texte, c.Triee, c.Depart, 4, texte, filtre), c.Attendu);
  }
  EXPECT_EQ(RechercherTexteSelec(u"a", true, 0, 0, texte, nullptr), -1);
}

TEST(QLSelectionListeEdition, EchangeDesAppartenancesApresUnDeplacement) {
  const struct { std::vector<int32_t> Avant, Apres; } cas[] = {
      {{1, 7}, {2, 7}}, {{2}, {1}}, {{1, 2}, {1, 2}}, {{}, {}}, {{7}, {7}}};
  for (const auto& c : cas) {
    TypeEnsemble<int32_t> e;
    for (int32_t v : c.Avant) e.Ajouter(v);
    EchangerDansEnsemble(e, 1, 2);
    std::vector<int32_t> r;
    for (int32_t i = 0; i < e.Nombre(); ++i) r.push_back(e[i]);
    EXPECT_EQ(r, c.Apres);
  }
}

struct TJournalCrayon {
  std::vector<int32_t> Edites;
  int32_t Actualisations = 0;
};

TEST(QLSelectionListeEdition, CrayonSArreteALaPremiereEditionRefusee) {
  TJournalCrayon j;
  const std::vector<int32_t> elements = {3, 5, 7};
  EnchainerEditionsCrayon(
      elements, false, [&](int32_t& e) { j.Edites.push_back(e); return e != 5; }, nullptr,
      [&] { ++j.Actualisations; });
  EXPECT_EQ(j.Edites, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(j.Actualisations, 1);

  j = {};
  EnchainerEditionsCrayon(
      elements, false, [&](int32_t& e) { j.Edites.push_back(e); return true; }, nullptr,
      [&] { ++j.Actualisations; });
  EXPECT_EQ(j.Edites, elements);
  EXPECT_EQ(j.Actualisations, 3);

  // The frame left the screen: no refresh, no next element.
  j = {};
  EnchainerEditionsCrayon(
      elements, false, [&](int32_t& e) { j.Edites.push_back(e); return true; }, [] { return false; },
      [&] { ++j.Actualisations; });
  EXPECT_EQ(j.Edites, (std::vector<int32_t>{3}));
  EXPECT_EQ(j.Actualisations, 0);
}

TEST(QLSelectionListeEdition, CrayonSuitLElementQuandUnSeulOuListeACocher) {
  for (bool aCocher : {false, true}) {
    TJournalCrayon j;
    const std::vector<int32_t> un = {3};
    const std::vector<int32_t> trois = {3, 5, 7};
    // The edition moves 3 to 4, then leaves 4 where it is.
    EnchainerEditionsCrayon(
        aCocher ? std::span<const int32_t>(trois) : std::span<const int32_t>(un), aCocher,
        [&](int32_t& e) {
          j.Edites.push_back(e);
          if (e == 3) e = 4;
          return true;
        },
        nullptr, [&] { ++j.Actualisations; });
    EXPECT_EQ(j.Edites, (std::vector<int32_t>{3, 4})) << aCocher;
    EXPECT_EQ(j.Actualisations, 2);
  }
}

TEST(QLSelectionListeEdition, SequenceDeLaLigneDeCreation) {
  const std::vector<int32_t> s = {2, 0, 5};
  EXPECT_EQ(ColonneSuivanteCreation(s, 2, false), 0);
  EXPECT_EQ(ColonneSuivanteCreation(s, 0, false), 5);
  EXPECT_EQ(ColonneSuivanteCreation(s, 5, false), -1);
  EXPECT_EQ(ColonneSuivanteCreation(s, 5, true), 2); // starts again at the first column
  EXPECT_EQ(ColonneSuivanteCreation(s, 1, true), -1);
}

} // namespace QuorlinTest::QLSelectionListeEditionTest
