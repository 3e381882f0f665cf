/*
 * Checks the drawing of random passwords by character class, the verification of a password
 * against rules, and the splitting of a text at a separator. As the draws are random, the tests
 * look at properties that hold for any draw (length, classes present, no repetition, bounds) and
 * repeat them many times; exact strings are expected only where the rules leave a single possible
 * set of characters. The class pools come from TCustomCodage itself, through CaracteresGeneres.
 */
#include "foundation/CustomCodage.h"
#include "foundation/MethodesConversionChaine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Quorlin;

namespace CustomCodageTest {

namespace {

using T = TypePwdChar;

// Membership is asked of the generator's own pool, so the tests follow it if a class changes.
bool DeLaClasse(char16_t c, TypePwdChar AClasse) {
  return TCustomCodage::CaracteresGeneres(AClasse).find(c) != StringView::npos;
}

// Gives "(rien)" when nothing is thrown, so a missing error shows up as a wrong message. An
// exception of another type is not caught and fails the test.
String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EArgumentOutOfRangeException& e) {
    return e.Message();
  }
  return u"(rien)";
}

} // namespace

TEST(CustomCodage, TirageSansRepetitionDeTousLesChiffres) {
  for (int i = 0; i < 20; ++i) {
    // Eight draws without repetition from a pool of eight must use each character once; sorting
    // removes the random order and leaves the pool itself.
    String s = TCustomCodage::GetRandomString(8, true, {T::tcNum}, {});
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, u"23456789");
  }
  EXPECT_EQ(MessageDe([] { TCustomCodage::GetRandomString(9, true, {T::tcNum}, {}); }),
            u"Le nombre de caractères demandé sans doublons (9) dépasse l'ensemble des caractères disponibles (8)");
  // The same pool counted with a required class.
  EXPECT_EQ(MessageDe([] { TCustomCodage::GetRandomString(11, true, {T::tcNum}, {T::tcNum}); }),
            u"Le nombre de caractères demandé sans doublons (11) dépasse l'ensemble des caractères disponibles (8)");
}

TEST(CustomCodage, ClassesObligatoiresEnDernier) {
  // Each required class needs a place of its own, so three classes cannot fit in two characters.
  EXPECT_EQ(MessageDe([] { TCustomCodage::GetRandomString(2, false, {}, {T::tcNum, T::tcMaj, T::tcSpe}); }),
            u"Le nombre de caractères demandé (2) doit être supérieur ou égal aux nombres d'éléments obligatoires à insérer (3)");
  for (int i = 0; i < 20; ++i) {
    // With no optional class and as many characters as required classes, all three places are
    // reserved, and they are filled in the order digit, capital, special.
    String s = TCustomCodage::GetRandomString(3, false, {}, {T::tcNum, T::tcMaj, T::tcSpe});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(DeLaClasse(s[0], T::tcNum) && DeLaClasse(s[1], T::tcMaj) && DeLaClasse(s[2], T::tcSpe)) << U8(s);
  }
}

TEST(CustomCodage, TiragesDansLesClassesDemandees) {
  struct Cas { int32_t nombre; bool sansRepetition; TypesPwdChar possibles, obligatoires; };
  const Cas cas[] = {
      {12, false, {T::tcNum, T::tcLet, T::tcMin, T::tcMaj, T::tcSpe}, {}},
      {12, false, {T::tcLet}, {T::tcNum, T::tcSpe}},
      {8, true, {T::tcNum, T::tcMin, T::tcMaj}, {T::tcNum, T::tcMin, T::tcMaj}},
      {30, true, {T::tcMin}, {T::tcSpe}},
      {6, false, {T::tcNum}, {}},
  };
  for (const Cas& c : cas) {
    for (int essai = 0; essai < 50; ++essai) {
      String s = TCustomCodage::GetRandomString(c.nombre, c.sansRepetition, c.possibles, c.obligatoires);
      ASSERT_EQ(static_cast<int32_t>(s.size()), c.nombre);
      // Required classes are also allowed ones, even when they are not among the possible ones, as
      // in the second and fourth cases.
      const TypesPwdChar toutes = c.possibles + c.obligatoires;
      TypesPwdChar vues;
      for (char16_t ch : s) {
        bool connu = false;
        // The loop does not stop at the first match: a character found in several requested
        // classes counts for each of them.
        for (T classe : {T::tcNum, T::tcLet, T::tcMin, T::tcMaj, T::tcSpe})
          if (toutes.Contient(classe) && DeLaClasse(ch, classe)) {
            connu = true;
            vues.Inclure(classe);
          }
        EXPECT_TRUE(connu) << U8(s);
        // These eight characters must not be drawn, whatever the class.
        EXPECT_EQ(String(u"01ilo" u"ILO").find(ch), String::npos) << U8(s);
      }
      // The intersection equals the required set only if each required class was seen at least
      // once.
      EXPECT_EQ(vues * c.obligatoires, c.obligatoires) << U8(s);
      if (c.sansRepetition) {
        std::sort(s.begin(), s.end());
        // Once sorted, equal characters would be neighbours.
        EXPECT_EQ(std::adjacent_find(s.begin(), s.end()), s.end());
      }
    }
  }
}

TEST(CustomCodage, BornesParClasse) {
  TypeOccurences max = OccurencesSansBorne;
  // Digits are both possible and required: at least one must appear and at most two, and capitals
  // make up the rest of the ten.
  max[static_cast<int>(T::tcNum)] = 2;
  for (int i = 0; i < 50; ++i) {
    String s = TCustomCodage::GetRandomString(10, false, {T::tcNum, T::tcMaj}, {T::tcNum}, max);
    auto chiffres = std::count_if(s.begin(), s.end(), [](char16_t c) { return DeLaClasse(c, T::tcNum); });
    EXPECT_TRUE(chiffres >= 1 && chiffres <= 2) << U8(s);
  }
  // A bound does not lift the ban on repetition.
  max[static_cast<int>(T::tcNum)] = 8;
  for (int i = 0; i < 20; ++i) {
    String s = TCustomCodage::GetRandomString(8, true, {T::tcNum}, {T::tcNum}, max);
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, u"23456789");
  }
  // Nothing left to draw from: a clear error rather than a short string.
  EXPECT_THROW(TCustomCodage::GetRandomString(3, false, {}, {}), EArgumentOutOfRangeException);
  // The single digit allowed is used by the required place, leaving no class for the other two
  // characters.
  max[static_cast<int>(T::tcNum)] = 1;
  EXPECT_THROW(TCustomCodage::GetRandomString(3, false, {}, {T::tcNum}, max), EArgumentOutOfRangeException);
  // Asking for nothing is not an error, even with no class to draw from.
  EXPECT_EQ(TCustomCodage::GetRandomString(0, false, {}, {}), u"");
}

TEST(CustomCodage, TirageUniforme) {
  std::map<char16_t, int> nombres;
  // 8000 draws over 8 digits give a mean of 1000 and a standard deviation of about 29.6 (the root
  // of 8000 × 1/8 × 7/8), so a margin of 200 is some 6.8 deviations.
  const String s = TCustomCodage::GetRandomString(8000, false, {T::tcNum}, {});
  for (char16_t c : s) ++nombres[c];
  ASSERT_EQ(nombres.size(), 8u);
  // About 1000 each; the bounds lie more than six standard deviations away.
  for (auto [c, n] : nombres) EXPECT_TRUE(n > 800 && n < 1200) << char(c) << " " << n;
}

TEST(CustomCodage, VerifierString) {
  struct Cas {
    const char16_t* motDePasse;
    int32_t longueurMin;
    bool sansRepetition;
    TypesPwdChar obligatoires;
    TypesPwdChar manquants;
    bool tropCourt, repetitions, interdite;
  };
  const String interdites[] = {u"Secret", u"Motdepasse"};
  // Forbidden words are compared whole and without regard to case: sECRET is refused, Secret1 is
  // not. An accented letter satisfies the special class, a repetition is reported only when it is
  // banned, and a length equal to the minimum is enough (Bon-Vue2, 8 characters).
  const Cas cas[] = {
      {u"lettresSeules", 4, false, {T::tcNum}, {T::tcNum}, false, false, false},
      {u"sECRET", 4, false, {}, {}, false, false, true},
      {u"Secret1", 4, false, {}, {}, false, false, false},
      {u"abc", 4, false, {}, {}, true, false, false},
      {u"abca", 2, true, {}, {}, false, true, false},
      {u"abca", 2, false, {}, {}, false, false, false},
      {u"abcé", 2, false, {T::tcSpe, T::tcMin}, {}, false, false, false},
      {u"ABC1", 2, false, {T::tcMin, T::tcLet, T::tcNum, T::tcSpe}, {T::tcMin, T::tcSpe}, false, false, false},
      {u"Bon-Vue2", 8, true, {T::tcNum, T::tcMaj, T::tcSpe}, {}, false, false, false},
  };
  for (const Cas& c : cas) {
    TypesPwdChar manquants;
    // Left without a value on purpose of the checks below: the call has to set all three, whatever
    // it finds.
    bool tropCourt, repetitions, interdite;
    bool ok = TCustomCodage::VerifierString(c.motDePasse, c.longueurMin, c.sansRepetition, c.obligatoires, interdites,
                                            OccurencesSansBorne, manquants, tropCourt, repetitions, interdite);
    const String nom = c.motDePasse;
    EXPECT_EQ(manquants, c.manquants) << U8(nom);
    EXPECT_EQ(tropCourt, c.tropCourt) << U8(nom);
    EXPECT_EQ(repetitions, c.repetitions) << U8(nom);
    EXPECT_EQ(interdite, c.interdite) << U8(nom);
    // The overall result is true only when none of the four findings is raised.
    EXPECT_EQ(ok, c.manquants.EstVide() && !c.tropCourt && !c.repetitions && !c.interdite) << U8(nom);
  }

  // A minimum count per class.
  TypeOccurences min = OccurencesSansBorne;
  // The array that served as maximum for drawing is a minimum here. abc1 has one digit out of two,
  // so the digit class is reported missing although no class is listed as required.
  min[static_cast<int>(T::tcNum)] = 2;
  TypesPwdChar manquants;
  bool tropCourt, repetitions, interdite;
  EXPECT_FALSE(TCustomCodage::VerifierString(u"abc1", 0, false, {}, {}, min, manquants, tropCourt, repetitions,
                                             interdite));
  EXPECT_EQ(manquants, TypesPwdChar{T::tcNum});
  EXPECT_TRUE(TCustomCodage::VerifierString(u"abc12", 0, false, {}, {}, min, manquants, tropCourt, repetitions,
                                            interdite));
}

TEST(MethodesConversionChaine, DecodeTexte) {
  // The call returns the text before the first separator and leaves the remainder in its argument.
  // Without a separator in the text the remainder is empty; an empty separator returns everything
  // but leaves the text as it was, so a loop like the one below would not end with it.
  struct Cas { const char16_t *texte, *separateur, *resultat, *reste; };
  const Cas cas[] = {
      {u"a;b;c", u";", u"a", u"b;c"},
      {u"abc", u";", u"abc", u""},
      {u";a", u";", u"", u"a"},
      {u"a;", u";", u"a", u""},
      {u"a::b::c", u"::", u"a", u"b::c"},
      {u"a;b", u"", u"a;b", u"a;b"},
      {u"", u";", u"", u""},
  };
  for (const Cas& c : cas) {
    String texte = c.texte;
    EXPECT_EQ(TMethodesConversionChaine::DecodeTexte(texte, c.separateur), c.resultat) << U8(c.texte);
    EXPECT_EQ(texte, c.reste) << U8(c.texte);
  }

  // The doubled separator yields an empty field. A trailing one would not, since the loop stops as
  // soon as the remainder is empty.
  String liste = u"un|deux||trois";
  std::vector<String> champs;
  while (!liste.empty()) champs.push_back(TMethodesConversionChaine::DecodeTexte(liste, u"|"));
  EXPECT_EQ(champs, (std::vector<String>{u"un", u"deux", u"", u"trois"}));
}

}  // namespace CustomCodageTest
