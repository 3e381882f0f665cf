/*
 * Checks the password rules from three sides: which policies are acceptable, whether a given
 * password meets a policy, and whether generated passwords keep to the options asked for.
 * Verification and generation are mostly driven by tables whose rows hold the options and the
 * expected outcome. Generation runs first on the ordinary random source, over many draws, then on
 * the recording source, whose repeatable bytes show that a password depends on what was drawn. The
 * last checks cover lengths that cannot be met, where the exact message of the exception counts.
 */
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "sessions/tests/SourceAleatoireEssai.h"

#include <gtest/gtest.h>

#include <set>

using namespace Quorlin;

namespace UtilitaireMotDePasseTest {

namespace {

using O = TypeOptionGenerationMotDePasse;
using C = TypePwdChar;
using Options = TypeOptionsGenerationMotDePasse;

const Options Lettre{O::OGMDP_AvecAuMoinsUneLettre};
const Options Chiffre{O::OGMDP_AvecAuMoinsUnChiffre};
const Options Special{O::OGMDP_AvecAuMoinsUnCaractereSpecial};
const Options Melange{O::OGMDP_AvecMelangeMinusculeMajuscule};
const Options Identifiant{O::OGMDP_AvecControleIdentifiantDifferent};
// The union of the five options above, used wherever a policy with everything on is needed.
const Options Toutes = Lettre + Chiffre + Special + Melange + Identifiant;

} // namespace

TEST(UtilitaireMotDePasse, ConformiteDesPolitiques) {
  EXPECT_FALSE(TailleMinMotDePasseConforme(11));
  EXPECT_TRUE(TailleMinMotDePasseConforme(12));
  // Past what a password field takes, nobody could type one.
  EXPECT_TRUE(TailleMinMotDePasseConforme(TailleMaxMotDePasse));
  // The upper limit is inclusive: the maximum itself passes and one more is refused, just as 12
  // passes and 11 does not.
  EXPECT_FALSE(TailleMinMotDePasseConforme(TailleMaxMotDePasse + 1));
  EXPECT_TRUE(OptionsMotDePasseConformes(Lettre + Chiffre + Identifiant));
  // The same options as the line before without Identifiant: a letter and a digit alone do not
  // make the options acceptable.
  EXPECT_FALSE(OptionsMotDePasseConformes(Lettre + Chiffre));
  EXPECT_TRUE(PolitiqueMotDePasseConforme(12, Toutes));
  EXPECT_FALSE(PolitiqueMotDePasseConforme(11, Toutes));
  // Length and options must both pass. Here 26 is long enough and the options are what fails,
  // while the line above has the reverse.
  EXPECT_FALSE(PolitiqueMotDePasseConforme(26, Special + Melange));
  EXPECT_EQ(TUtilitaireMotDePasse::TaillesPossiblesMinMotDePasse(),
            (std::vector<int32_t>{12, 14, 16, 18, 20, 22, 24, 26}));
}

TEST(UtilitaireMotDePasse, VerificationDesContraintes) {
  // One entry appears twice and one has an upper-case letter. Neither may disturb the lookup,
  // which ignores case and compares whole passwords: "password1" is refused, "azerty2024" is not.
  const std::vector<String> interdites{u"azerty", u"Password1", u"azerty", u"dupont"};
  struct Cas {
    const char* Nom;
    int32_t TailleMin;
    Options Options_;
    String MotDePasse;
    bool Identique;
    bool Resultat;
    TypesPwdChar Manquants;
    bool TropCourt, Chaines;
  };
  // Some rows fix less obvious rules. An accented letter counts as special and not as a letter;
  // the missing classes are still listed when the password is too short; and a password equal to
  // the login is refused with no class missing and no flag raised, so the result alone tells it.
  const Cas cas[] = {
      {"three classes at length 3", 3, Lettre + Chiffre + Melange, u"Ab1", false, true, {}, false, false},
      {"no upper case", 3, Lettre + Chiffre + Melange, u"ab1", false, false, {C::tcMaj}, false, false},
      {"no lower case", 3, Melange, u"AB1", false, false, {C::tcMin}, false, false},
      {"no letter", 3, Lettre, u"123", false, false, {C::tcLet}, false, false},
      {"no digit", 3, Chiffre, u"abc", false, false, {C::tcNum}, false, false},
      {"no special", 3, Special, u"abc1", false, false, {C::tcSpe}, false, false},
      {"special", 3, Special, u"ab#", false, true, {}, false, false},
      {"accent counts as special", 3, Special, u"abé", false, true, {}, false, false},
      {"space counts as special", 3, Special, u"a b", false, true, {}, false, false},
      {"accent is no letter", 1, Lettre, u"é", false, false, {C::tcLet}, false, false},
      {"too short", 8, {}, u"abcdefg", false, false, {}, true, false},
      {"exactly long enough", 8, {}, u"abcdefgh", false, true, {}, false, false},
      {"too short and missing", 8, Chiffre + Special, u"abc", false, false, {C::tcNum, C::tcSpe}, true, false},
      {"forbidden, case aside", 1, {}, u"AZERTY", false, false, {}, false, true},
      {"forbidden, mixed case", 1, {}, u"password1", false, false, {}, false, true},
      {"forbidden inside is allowed", 1, {}, u"azerty2024", false, true, {}, false, false},
      {"same as login refused", 1, Identifiant, u"Kx9#kx9#", true, false, {}, false, false},
      {"differs from login", 1, Identifiant, u"Kx9#kx9#", false, true, {}, false, false},
      {"repeats allowed", 4, {}, u"aaaa", false, true, {}, false, false},
      {"empty password, no rule", 0, {}, u"", false, true, {}, false, false},
      {"all rules met", 12, Toutes, u"Tr0ub4dor&3x", false, true, {}, false, false},
  };
  for (const Cas& c : cas) {
    // The outputs start with the wrong values on purpose. If the check left one untouched, the
    // stale tcNum or true would show, for instance in the rows that expect nothing missing.
    TypesPwdChar manquants{C::tcNum};
    bool tropCourt = true, repetitions = true, chaines = true;
    const bool identiqueInterdit = c.Options_.Contient(O::OGMDP_AvecControleIdentifiantDifferent);
    EXPECT_EQ(TUtilitaireMotDePasse::VerifContrainte(c.TailleMin, c.Options_, c.MotDePasse, interdites,
                                                     identiqueInterdit, c.Identique, manquants, tropCourt,
                                                     repetitions, chaines),
              c.Resultat)
        << c.Nom;
    EXPECT_TRUE(manquants == c.Manquants) << c.Nom;
    EXPECT_EQ(tropCourt, c.TropCourt) << c.Nom;
    EXPECT_EQ(chaines, c.Chaines) << c.Nom;
    // Expected false for every row, "aaaa" included: repeated characters are not held against a
    // password.
    EXPECT_FALSE(repetitions) << c.Nom;
    // The shorter overload, without the detailed outputs, must reach the same verdict.
    EXPECT_EQ(TUtilitaireMotDePasse::VerifContrainte(c.TailleMin, c.Options_, c.MotDePasse, interdites,
                                                     identiqueInterdit, c.Identique),
              c.Resultat)
        << c.Nom;
  }
}

TEST(UtilitaireMotDePasse, MotsDePasseGeneresConformesAuxOptions) {
  const String confondus = u"01ilo ILO";
  struct Cas {
    Options Options_;
    int32_t Taille;
    String Permis;        // every character drawn comes from here
    TypesPwdChar Requis;  // classes that must all appear
  };
  // The sets leave out characters easily mistaken for one another. There remain 8 digits, 23
  // letters in each case and 10 special characters; 8 + 23 gives the 31 characters available when
  // no option is set.
  const String chiffres = u"23456789", minuscules = u"abcdefghjkmnpqrstuvwxyz",
               majuscules = u"ABCDEFGHJKMNPQRSTUVWXYZ", speciaux = u"&$*%!?#@+=";
  // Permis and Requis differ: with no option, digits and lower-case letters may be drawn but
  // neither has to appear. Upper case becomes possible with Lettre or Melange, and only Melange
  // demands both cases.
  const Cas cas[] = {
      {{}, 8, chiffres + minuscules, {}},
      {Lettre, 10, chiffres + minuscules + majuscules, {C::tcLet}},
      {Chiffre + Special, 12, chiffres + minuscules + speciaux, {C::tcNum, C::tcSpe}},
      {Melange, 8, chiffres + minuscules + majuscules, {C::tcMin, C::tcMaj}},
      {Toutes, 12, chiffres + minuscules + majuscules + speciaux, {C::tcNum, C::tcMin, C::tcMaj, C::tcSpe}},
  };
  for (const Cas& c : cas) {
    // The draws are random, so a class left out now and then would escape a few tries. ASSERT
    // stops at the first bad password, which is printed, instead of repeating the failure.
    for (int i = 0; i < 100000; ++i) {
      const String mdp = TUtilitaireMotDePasse::GenererMotDePasseAleatoire({c.Taille, c.Options_}).GetEnClair();
      ASSERT_EQ(mdp.size(), static_cast<size_t>(c.Taille));
      bool num = false, min = false, maj = false, spe = false;
      std::set<char16_t> vus;
      for (char16_t ch : mdp) {
        ASSERT_NE(c.Permis.find(ch), String::npos) << U8(mdp);
        ASSERT_EQ(confondus.find(ch), String::npos) << U8(mdp);
        // insert reports false for a character already in the set, so this refuses a repeat
        // anywhere in the password, not just side by side.
        ASSERT_TRUE(vus.insert(ch).second) << "repeat in " << U8(mdp);
        num |= chiffres.find(ch) != String::npos;
        min |= minuscules.find(ch) != String::npos;
        maj |= majuscules.find(ch) != String::npos;
        spe |= speciaux.find(ch) != String::npos;
      }
      if (c.Requis.Contient(C::tcNum)) {
        ASSERT_TRUE(num) << U8(mdp);
      }
      if (c.Requis.Contient(C::tcMin)) {
        ASSERT_TRUE(min) << U8(mdp);
      }
      if (c.Requis.Contient(C::tcMaj)) {
        ASSERT_TRUE(maj) << U8(mdp);
      }
      if (c.Requis.Contient(C::tcSpe)) {
        ASSERT_TRUE(spe) << U8(mdp);
      }
      // One letter of either case is enough for tcLet.
      if (c.Requis.Contient(C::tcLet)) {
        ASSERT_TRUE(min || maj) << U8(mdp);
      }
    }
  }
}

TEST(UtilitaireMotDePasse, GenerationTireDuGenerateurCryptographique) {
  TSourceAleatoireEnregistreuse source;
  const String a = TUtilitaireMotDePasse::GenererMotDePasseAleatoire({12, Toutes}).GetEnClair();
  // At least 4 bytes of the generator per character.
  EXPECT_GE(source.OctetsTires(), 12u * 4);
  // The count is taken between the two passwords, so the next check shows that the second one drew
  // bytes of its own.
  const size_t tirages = source.Tirages().size();
  const String b = TUtilitaireMotDePasse::GenererMotDePasseAleatoire({12, Toutes}).GetEnClair();
  EXPECT_GT(source.Tirages().size(), tirages);
  EXPECT_NE(a, b);
  // The characters follow from the bytes drawn: the same bytes again give the
  // same password.
  TSourceAleatoireEnregistreuse rejeu;
  // Building rejeu put the shared state back to its starting value, so this password is made from
  // the same bytes as the first and not from those that follow the second.
  EXPECT_EQ(TUtilitaireMotDePasse::GenererMotDePasseAleatoire({12, Toutes}).GetEnClair(), a);
}

// Both refusals are checked by type and by full text. ADD_FAILURE is reached only if no exception
// is thrown.
TEST(UtilitaireMotDePasse, LongueursImpossiblesRefusees) {
  // 31 characters without repeats exist with no option; 32 do not.
  EXPECT_EQ(TUtilitaireMotDePasse::GenererMotDePasseAleatoire({31, {}}).GetEnClair().size(), 31u);
  try {
    TUtilitaireMotDePasse::GenererMotDePasseAleatoire({32, {}});
    ADD_FAILURE();
  } catch (const EArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.Message(), u"Le nombre de caractères demandé sans doublons (32) dépasse l'ensemble des caractères "
                           u"disponibles (31)");
  }
  try {
    // Toutes requires four characters: a digit, a special one, a lower-case and an upper-case
    // letter. The letter option adds none, since the last two already satisfy it, so 3 is one
    // short.
    TUtilitaireMotDePasse::GenererMotDePasseAleatoire({3, Toutes});
    ADD_FAILURE();
  } catch (const EArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.Message(), u"Le nombre de caractères demandé (3) doit être supérieur ou égal aux nombres "
                           u"d'éléments obligatoires à insérer (4)");
  }
}

}  // namespace UtilitaireMotDePasseTest
