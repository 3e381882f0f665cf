// The column chooser's decisions: cumul levels and their combo, moves and
// passages refused or allowed, columns shown again in their place, super-
// columns and the results handed back.
#include "platform/rtl/Exception.h"
#include "ui/printing/ModeleChoixColonne.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ModeleChoixColonneTest {

// A column by key; its long label is the key, so elements follow the keys.
TypeDescriptifColonne Col(const String& ANom, bool AVisible = true, bool ACumulable = false) {
  // The key serves as all three name arguments, so two columns built with the same ANom collide in
  // a model.
  TypeDescriptifColonne d = TypeDescriptifColonne::Create(ANom, ANom, ANom, u"", AVisible, false, false, 0, 0);
  d.Cumulable = ACumulable;
  return d;
}

// Element numbers are given out by the model, so the tests turn them back into keys before
// comparing a list.
std::vector<String> Cles(const TModeleChoixColonne& AModele, const std::vector<uint32_t>& AElements) {
  std::vector<String> cles;
  for (uint32_t e : AElements) cles.push_back(AModele.Cle(e));
  return cles;
}

TEST(ModeleChoixColonne, LeComboDesCumulsSuitSaBorneEtLeMaximum) {
  struct TCas {
    int32_t Borne, Max;
    bool Zero;
    int32_t Premier, Dernier;
  };
  // The last entry is the smaller of the bound and the maximum, and a bound outside 1 to 8 counts
  // as 8: -1, 0 and 9 with a maximum of 10 end at 8, while 8 with a maximum of 3 ends at 3. The
  // first entry is 0 or 1 depending on Zero.
  for (const TCas& k : {TCas{0, 10, true, 0, 8}, TCas{-1, 10, true, 0, 8}, TCas{9, 10, false, 1, 8},
                        TCas{8, 3, true, 0, 3}, TCas{2, 10, false, 1, 2}}) {
    TModeleChoixColonne m;
    // After the columns come the bound, whether zero levels are allowed, the levels wanted at the
    // start and the maximum. Two columns are enough for a combo that reaches 8: their number does
    // not shorten it.
    m.Construire({Col(u"a", true, true), Col(u"b", true, true)}, k.Borne, k.Zero, 1, k.Max);
    const std::vector<int32_t> e = m.EntreesCombo();
    // Stops the test here, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(e.empty()) << k.Borne;
    EXPECT_EQ(k.Premier, e.front()) << k.Borne;
    EXPECT_EQ(k.Dernier, e.back()) << k.Borne << "/" << k.Max;
  }
}

TEST(ModeleChoixColonne, SansMaximumPasDeCumulEtSansZeroAutoriseUnNiveau) {
  TModeleChoixColonne m;
  // Two levels are asked for, but a maximum of 0 wins and leaves none.
  m.Construire({Col(u"a", true, true)}, 8, true, 2, 0);
  EXPECT_EQ(0, m.NbCumuls());
  EXPECT_FALSE(m.AvecDefinitionCumuls());
  EXPECT_TRUE(m.ClesCumulees().empty());

  // The reverse case: no level is asked for, but zero is not allowed, so the count is raised to 1.
  m.Construire({Col(u"a", true, true), Col(u"b")}, 8, false, 0, 3);
  EXPECT_EQ(1, m.NbCumuls());
  // The index is a position in the combo, not a level. Without a zero entry the combo starts at 1,
  // so level 1 sits at index 0.
  EXPECT_EQ(0, m.IndexCombo());
  EXPECT_EQ(std::vector<String>{u"a"}, m.ClesCumulees());
}

TEST(ModeleChoixColonne, LeNombreDeCumulsPossibleSelonLeMode) {
  TModeleChoixColonne m;
  m.Construire({Col(u"a", true, true), Col(u"b"), Col(u"c", true, true)}, 8, true, 0, 8);
  // By position: the first columns must all be cumulable.
  EXPECT_TRUE(m.NombreCumulsPossible(1));
  // Two levels by position would take a and b, and b is not cumulable.
  EXPECT_FALSE(m.NombreCumulsPossible(2));
  EXPECT_FALSE(m.SetNombreCumuls(2));
  EXPECT_EQ(0, m.NbCumuls());
  // By mark: any cumulable columns among those displayed.
  m.CumulsParMarque = true;
  // The same count refused above now passes, since b is skipped and the levels go to a and c.
  EXPECT_TRUE(m.SetNombreCumuls(2));
  EXPECT_EQ((std::vector<String>{u"a", u"c"}), m.ClesCumulees());
  EXPECT_FALSE(m.NombreCumulsPossible(3));

  // By mark with nothing displayed: no count at all, not even 0.
  TModeleChoixColonne vide;
  vide.CumulsParMarque = true;
  // The only cumulable column is hidden, so the displayed list the marks are looked for in is
  // empty.
  vide.Construire({Col(u"a", false, true)}, 8, true, 0, 8);
  EXPECT_FALSE(vide.NombreCumulsPossible(0));
}

TEST(ModeleChoixColonne, UneColonneNonCumulableAfficheeAvantLeDernierNiveauLeRetire) {
  TModeleChoixColonne m;
  // With b hidden, a and c are neighbours and hold the two levels.
  m.Construire({Col(u"a", true, true), Col(u"b", false), Col(u"c", true, true)}, 8, true, 2, 8);
  ASSERT_EQ(2, m.NbCumuls());
  // b comes back between a and c, where the second level would fall on it. The count drops to 1
  // instead of the level jumping over b to c.
  m.Passer({m.Element(u"b")}, true);
  EXPECT_EQ((std::vector<String>{u"a", u"b", u"c"}), m.ClesAffichees());
  EXPECT_EQ(1, m.NbCumuls());
  EXPECT_EQ(1, m.IndexCombo());
  EXPECT_EQ(std::vector<String>{u"a"}, m.ClesCumulees());
}

TEST(ModeleChoixColonne, UneColonneRemontreeRetrouveSaPlace) {
  TModeleChoixColonne m;
  m.Construire({Col(u"d"), Col(u"b", false), Col(u"a"), Col(u"c", false)}, 8, true, 0, 0);
  // Hidden columns list in label order.
  EXPECT_EQ((std::vector<String>{u"b", u"c"}), Cles(m, {m.Cachees().begin(), m.Cachees().end()}));
  m.Passer({m.Element(u"b")}, true);
  EXPECT_EQ((std::vector<String>{u"d", u"b", u"a"}), m.ClesAffichees());
  EXPECT_TRUE(m.Descriptifs().at(u"b").Visible);
  m.Passer({m.Element(u"d")}, false);
  // c is given before d, yet d returns first: the place comes from the order kept by the model,
  // not from the order of the call.
  m.Passer({m.Element(u"c"), m.Element(u"d")}, true);
  EXPECT_EQ((std::vector<String>{u"d", u"b", u"a", u"c"}), m.ClesAffichees());
}

TEST(ModeleChoixColonne, LesColonnesFixeesNeSeCachentNiNeBougent) {
  TypeDescriptifColonne total = Col(u"z", false);
  total.FixedRight = true;
  TypeDescriptifColonne toujours = Col(u"t");
  toujours.ToujoursVisible = true;
  TModeleChoixColonne m;
  m.Construire({Col(u"a"), toujours, Col(u"b"), total}, 8, true, 0, 0);
  // Fixed on the right: displayed though not visible.
  EXPECT_EQ((std::vector<String>{u"a", u"t", u"b", u"z"}), m.ClesAffichees());
  EXPECT_FALSE(m.PassageAutorise(m.Element(u"z"), TModeleChoixColonne::SensSelectionAffichee, {}));
  EXPECT_FALSE(m.PassageAutorise(m.Element(u"t"), TModeleChoixColonne::SensSelectionAffichee, {}));
  EXPECT_TRUE(m.PassageAutorise(m.Element(u"a"), TModeleChoixColonne::SensSelectionAffichee, {}));
  // Not moved, nor overtaken.
  EXPECT_FALSE(m.DeplacementAutorise(4, 3, {4}));
  EXPECT_FALSE(m.DeplacementAutorise(3, 4, {3}));
  // Positions count from 1, so 3 is b. Below it stands the fixed z, which blocks the way down;
  // above it t, which cannot be hidden but can be passed.
  EXPECT_FALSE(m.BoutonBasAutorise({3}));
  EXPECT_TRUE(m.BoutonHautAutorise({3}));
  EXPECT_FALSE(m.BoutonHautAutorise({}));
  // The first element takes the place of the second: b lands before a, and the overall order
  // follows the displayed one.
  EXPECT_TRUE(m.Deplacer(m.Element(u"b"), m.Element(u"a")));
  EXPECT_EQ((std::vector<String>{u"b", u"a", u"t", u"z"}), m.ClesAffichees());
  EXPECT_EQ(u"b", m.Ordre().front());
  // By mark every move is allowed.
  m.CumulsParMarque = true;
  EXPECT_TRUE(m.DeplacementAutorise(4, 3, {4}));
}

TEST(ModeleChoixColonne, CacherLePremierNiveauDeCumulSelonLaColonneSuivante) {
  for (const bool suivanteCumulable : {false, true}) {
    TModeleChoixColonne m;
    m.Construire({Col(u"a", true, true), Col(u"b", true, suivanteCumulable)}, 8, true, 1, 8);
    ASSERT_EQ(std::vector<String>{u"a"}, m.ClesCumulees());
    // The selection tells the model which columns leave together, which decides who can inherit
    // the level.
    const std::set<String> selection{u"a"};
    EXPECT_EQ(suivanteCumulable,
              m.PassageAutorise(m.Element(u"a"), TModeleChoixColonne::SensSelectionAffichee, selection));
    if (!suivanteCumulable) continue;
    m.Passer({m.Element(u"a")}, false);
    // The level belongs to the first position, so b takes it over and the count stays at 1.
    EXPECT_EQ(std::vector<String>{u"b"}, m.ClesCumulees());
    EXPECT_EQ(1, m.NbCumuls());
  }
  // The next cumulable column hidden with it cannot take the level over.
  TModeleChoixColonne m;
  m.Construire({Col(u"a", true, true), Col(u"b", true, true)}, 8, true, 1, 8);
  EXPECT_FALSE(m.PassageAutorise(m.Element(u"a"), TModeleChoixColonne::SensSelectionAffichee, {u"a", u"b"}));
}

TEST(ModeleChoixColonne, UnNiveauDeCumulNeQuittePasSaPlacePourUneColonneNonCumulable) {
  TModeleChoixColonne m;
  m.Construire({Col(u"a", true, true), Col(u"b"), Col(u"c")}, 8, false, 1, 8);
  // a is the cumul level and b, after it, is not cumulable.
  EXPECT_FALSE(m.DeplacementAutorise(1, 2, {1}));
  // The same exchange asked from the other side: moving b up would push a out of the level just as
  // well.
  EXPECT_FALSE(m.DeplacementAutorise(2, 1, {2}));
  EXPECT_TRUE(m.DeplacementAutorise(3, 2, {3}));
}

TEST(ModeleChoixColonne, QuandToutEstFixeLesDeplacementsSontIgnores) {
  TypeDescriptifColonne a = Col(u"a"), b = Col(u"b");
  a.Fixe = b.Fixe = true;
  TModeleChoixColonne m;
  m.Construire({a, b}, 8, true, 0, 0);
  EXPECT_TRUE(m.ToutesFixes());
  EXPECT_EQ(String(u"MFichePersoListeSaufOrdre"), m.ContexteAide());
  // Marks lift the limits on moves, so the refusal below can only come from all the columns being
  // fixed.
  m.CumulsParMarque = true;
  EXPECT_FALSE(m.Deplacer(m.Element(u"b"), m.Element(u"a")));
  EXPECT_EQ((std::vector<String>{u"a", u"b"}), m.ClesAffichees());

  // One free column is enough to bring the ordinary help context back.
  m.Construire({Col(u"a"), b}, 8, true, 0, 0);
  EXPECT_EQ(String(u"MFichePersonnaliserLaListe"), m.ContexteAide());
}

TEST(ModeleChoixColonne, LesSurcolonnesRegroupentLeursColonnesEtLesRendentALaSuite) {
  TypeDescriptifColonne x = Col(u"x"), y = Col(u"y");
  x.LibelleCourt = u"X";
  x.IndexSurcolonne = y.IndexSurcolonne = 3;
  TModeleChoixColonne m;
  // Set before Construire, which does the grouping.
  m.AvecSurcolonnes = true;
  m.Construire({Col(u"a"), x, y, Col(u"b", false)}, 8, true, 0, 0);
  ASSERT_EQ((std::vector<String>{u"a", u"Surcol_3", u"b"}), m.Ordre());
  const TypeDescriptifColonne& s = m.Descriptifs().at(u"Surcol_3");
  EXPECT_EQ(u"X / y", s.LibelleCourt);
  // The long label is built from the short ones too: x has the long label x, but X is what shows
  // here.
  EXPECT_EQ(u"X / y", s.LibelleLong);

  // The group is opened again for the caller: three elements give four descriptors, ranked from 1
  // without a gap, and x and y take the visibility of their group.
  const std::vector<TypeDescriptifColonne> r = m.DescriptifsResultat();
  ASSERT_EQ(4u, r.size());
  const char16_t* noms[] = {u"a", u"x", u"y", u"b"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(String(noms[i]), r[size_t(i)].Nom);
    EXPECT_EQ(i + 1, r[size_t(i)].Rang);
  }
  EXPECT_TRUE(r[1].Visible && r[2].Visible);
  EXPECT_FALSE(r[3].Visible);
}

TEST(ModeleChoixColonne, EtatDesColonnesEtCleEnDouble) {
  TModeleChoixColonne m;
  int changements = 0;
  m.OnChange = [&] { ++changements; };
  m.Construire({Col(u"b"), Col(u"a", false), Col(u"c")}, 8, true, 0, 0);
  EXPECT_EQ(1, changements);
  TypeResultatChoixColonnes etat;
  // The return value counts the displayed columns, b and c, while the list filled in also holds
  // the hidden a, in the overall order.
  EXPECT_EQ(2, m.GetEtatColonnes(etat));
  EXPECT_EQ((TypeResultatChoixColonnes{{u"b", true}, {u"a", false}, {u"c", true}}), etat);
  // The first argument picks the list, 1 for displayed and 0 for hidden, and the second is a row
  // counted from 1. A row past the end gives an empty key.
  EXPECT_EQ(u"c", m.CleLigne(1, 2));
  EXPECT_EQ(u"a", m.CleLigne(0, 1));
  EXPECT_EQ(u"", m.CleLigne(0, 2));
  EXPECT_THROW(m.Construire({Col(u"a"), Col(u"a")}, 8, true, 0, 0), EListError);
}

} // namespace ModeleChoixColonneTest
