/*
 * Pins down the runtime layer by exact results: UTF-16 and UTF-8 conversion, number parsing,
 * formatting, GUIDs, type descriptions, sets and exceptions. Most tests walk a table of inputs and
 * expected outputs and print the failing input. The type description and set tests use an
 * enumeration of three values, one of seventy and a record, declared halfway down in namespace
 * Quorlin; the record's field list and the checks on it follow the same order. Apart from a short
 * switch of the numeric locale, which is undone, the tests share no state.
 */
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/InfoType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <set>

using namespace Quorlin;

namespace RtlTest {

TEST(Chaine, Utf8AllerRetour) {
  // Holds characters of one, two, three and four UTF-8 bytes; the last one is a surrogate pair in
  // UTF-16.
  const String texte = u"Élève à l'école – 😀";
  EXPECT_EQ(Utf8VersChaine(ChaineVersUtf8(texte)), texte);
  // A round trip alone would also pass if both directions were wrong in the same way, so one
  // encoding is checked byte by byte.
  EXPECT_EQ(ChaineVersUtf8(u"é"), "\xC3\xA9");
}

// Each encoded length at its bounds, pairs, and lone surrogates (anywhere,
// the last unit included) as U+FFFD.
TEST(Chaine, Utf8DesLimitesDeChaqueLongueur) {
  struct Cas { std::u16string entree; std::string attendu; };
  // Traced for the unpaired row: DC00 has no high half before it and gives U+FFFD, the first D800
  // is followed by another high half and gives U+FFFD, then D800 DC00 form U+10000, encoded F0 90
  // 80 80. In the last row the literal is split before the b, because \xAC would otherwise take it
  // as a further hexadecimal digit.
  const Cas cas[] = {
      {u"", ""},
      {u"\u007F", "\x7F"},
      {u"\u0080", "\xC2\x80"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\uD7FF\uE000\uFFFF", "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
      {u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {{u'a', char16_t(0xDC00), char16_t(0xD800), char16_t(0xD800), char16_t(0xDC00)},
       "a\xEF\xBF\xBD\xEF\xBF\xBD\xF0\x90\x80\x80"},
      {{u'z', char16_t(0xDBFF)}, "z\xEF\xBF\xBD"},
      {{char16_t(0xD83D), u'\u00E9', char16_t(0xDE00)}, "\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD"},  // split by a letter
      {u"login a\u20ACb", "login a\xE2\x82\xAC" "b"},
  };
  for (const auto& c : cas) EXPECT_EQ(ChaineVersUtf8(c.entree), c.attendu) << c.attendu;
}

// ASCII runs go eight units at a time: every other unit, a pair or a lone
// surrogate lands at each place in and around those blocks.
TEST(Chaine, Utf8AutourDesBlocsAscii) {
  struct Cas { std::u16string unite; std::string attendu; };
  const Cas cas[] = {
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {{char16_t(0xD83D)}, "\xEF\xBF\xBD"},
      {{char16_t(0xDE00)}, "\xEF\xBF\xBD"},
      {{char16_t(0x80)}, "\xC2\x80"},
  };
  for (const auto& c : cas)
    for (size_t avant = 0; avant <= 17; ++avant)
      for (size_t apres : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9)}) {
        // The tail uses 7F, the highest ASCII value, and the table has 80, the lowest one outside
        // it, so a test for ASCII that is off by one shows on either side.
        const std::u16string texte = std::u16string(avant, u'a') + c.unite + std::u16string(apres, u'\x7F');
        const std::string attendu = std::string(avant, 'a') + c.attendu + std::string(apres, '\x7F');
        EXPECT_EQ(ChaineVersUtf8(texte), attendu) << c.attendu << " after " << avant << ", before " << apres;
      }
  for (size_t n = 0; n <= 17; ++n) EXPECT_EQ(ChaineVersUtf8(std::u16string(n, u'z')), std::string(n, 'z'));
}

TEST(Chaine, Utf8MalFormeDevientCaractereDeRemplacement) {
  struct Cas { std::string entree; String attendu; };
  // Each byte that cannot be used gives its own U+FFFD: E0 80 80 and ED A0 80 give three, not one
  // for the whole sequence. Decoding then resumes, so the b after FF is kept.
  const Cas cas[] = {
      {"a\xFF" "b", u"a\uFFFDb"},            // byte that starts nothing
      {"\xC3", u"\uFFFD"},                    // truncated sequence
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},// over-long form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},// encoded surrogate
  };
  for (const auto& c : cas) EXPECT_EQ(Utf8VersChaine(c.entree), c.attendu) << c.entree;
  const char16_t seul[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(ChaineVersUtf8(seul), "a\xEF\xBF\xBD" "b");
}

TEST(Chaine, ConversionsEntieres) {
  int32_t v = 0;
  // Spaces around the number are accepted and $ introduces hexadecimal, but a trailing letter or
  // an empty text is refused.
  EXPECT_TRUE(TryStrToInt(u" 42 ", v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(TryStrToInt(u"$FF", v));
  EXPECT_EQ(v, 255);
  EXPECT_TRUE(TryStrToInt(u"-2147483648", v));
  EXPECT_EQ(v, INT32_MIN);
  // One more than INT32_MAX must be refused and not wrap to INT32_MIN, the value just read
  // successfully.
  EXPECT_FALSE(TryStrToInt(u"2147483648", v));
  EXPECT_FALSE(TryStrToInt(u"12a", v));
  EXPECT_FALSE(TryStrToInt(u"", v));
  EXPECT_THROW(StrToInt(u"x"), EConvertError);
  EXPECT_EQ(StrToIntDef(u"x", 7), 7);
}

TEST(Chaine, RoutinesDeBase) {
  // Positions count from 1, which leaves 0 free for not found. The optional third argument is
  // where the search starts, so 3 skips the b at position 2.
  EXPECT_EQ(Pos(u"b", u"abcb"), 2);
  EXPECT_EQ(Pos(u"b", u"abcb", 3), 4);
  EXPECT_EQ(Pos(u"z", u"abc"), 0);
  EXPECT_EQ(Copy(u"abcdef", 2, 3), u"bcd");
  // A count that runs past the end is cut to what is there, and a start past the end gives an
  // empty text, with no error.
  EXPECT_EQ(Copy(u"abc", 3, 10), u"c");
  EXPECT_EQ(Copy(u"abc", 4, 1), u"");
  EXPECT_EQ(Trim(u"\t a b \r\n"), u"a b");
  EXPECT_TRUE(SameText(u"Abc", u"aBC"));
  // SameText ignores case for ASCII letters alone, whereas AnsiUpperCase also converts accented
  // ones.
  EXPECT_FALSE(SameText(u"é", u"É"));
  EXPECT_EQ(AnsiUpperCase(u"élève"), u"ÉLÈVE");
  // The last argument asks for case to be ignored; left out, the capital X stays.
  EXPECT_EQ(StringReplaceTout(u"aXbxc", u"x", u"-", true), u"a-b-c");
  EXPECT_EQ(StringReplaceTout(u"aXbxc", u"x", u"-"), u"aXb-c");
}

TEST(Format, RespecteLesReglesDuRunTime) {
  struct Cas { const char16_t* format; std::vector<TArgFormat> args; const char16_t* attendu; };
  // An index moves the argument cursor: in %1:s %0:s %s the last field follows index 0 and takes b
  // again. Precision on integers counts digits without the sign (-0007), and on text it cuts
  // before the width pads. %x shows -1 at the width of its argument, eight digits for 32 bits, and
  // * takes the width from the arguments. A negative value that rounds to zero loses its sign.
  const std::vector<Cas> cas = {
      {u"%s et %s", {u"a", u"b"}, u"a et b"},
      {u"%1:s %0:s %s", {u"a", u"b"}, u"b a b"},
      {u"%d", {-42}, u"-42"},
      {u"%5d|", {42}, u"   42|"},
      {u"%-5d|", {42}, u"42   |"},
      {u"%.4d", {-7}, u"-0007"},
      {u"%.8x", {255}, u"000000FF"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%x", {int64_t(-1) << 40}, u"FFFFFF0000000000"},
      {u"%u", {-1}, u"4294967295"},
      {u"%-10s|", {u"ab"}, u"ab        |"},
      {u"%10s|", {u"ab"}, u"        ab|"},
      {u"%.2s", {u"abcd"}, u"ab"},
      {u"%5.2s|", {u"abcd"}, u"   ab|"},
      {u"%-4.3s|", {u"abcdef"}, u"abc |"},
      {u"%2s|%s", {u"abc", u""}, u"abc|"},
      {u"sans champ", {}, u"sans champ"},
      {u"", {}, u""},
      {u"100%%", {}, u"100%"},
      {u"%*d", {4, 7}, u"   7"},
      {u"%f", {1.5}, u"1.50"},
      {u"%.3f", {-0.0004}, u"0.000"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%e", {1234.5}, u"1.23450000000000E+003"},
      {u"%g", {0.5}, u"0.5"},
      {u"%g", {1e20}, u"1E20"},
      {u"Erreur interne (%2:s, 0x%0:.8x) : %1:s", {5, u"Accès refusé", u"open"},
       u"Erreur interne (open, 0x00000005) : Accès refusé"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Format(c.format, c.args.data(), c.args.size()), String(c.attendu)) << ChaineVersUtf8(c.format);
}

TEST(Format, ReelsIndependantsDeLaLocaleEtTexteExact) {
  // A program that switches to a French locale keeps '.' as decimal mark.
  const char* ancienne = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the next setlocale call may overwrite the text that the returned pointer refers
  // to.
  std::string sauvegarde = ancienne ? ancienne : "C";
  // setlocale returns null when the French locale is not installed, and the check is then skipped.
  // Otherwise the former locale is put back, as it applies to the whole process and stod below
  // depends on it.
  if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    EXPECT_EQ(Format(u"%.1f", {0.5}), u"0.5");
    std::setlocale(LC_NUMERIC, sauvegarde.c_str());
  }
  struct Cas { double valeur; const char16_t* attendu; };
  const Cas cas[] = {{0.1, u"0.1"}, {1e20, u"1E20"}, {2.5e-7, u"2.5E-7"}, {1.0 / 3, u"0.3333333333333333"},
                     {123456789012345678.0, u"1.2345678901234568E17"}, {-0.0, u"0"}};
  for (const Cas& c : cas) {
    EXPECT_EQ(FloatToStrExact(c.valeur), c.attendu) << c.valeur;
    // The text must read back as the very same double: 1/3 needs sixteen digits here, while
    // FloatToStr stops at fifteen. The -0.0 case passes because the two zeros compare equal.
    EXPECT_EQ(std::stod(ChaineVersUtf8(FloatToStrExact(c.valeur))), c.valeur);
  }
  EXPECT_EQ(FloatToStr(1.0 / 3), u"0.333333333333333");
}

TEST(Format, ArgumentManquantOuIncompatibleLeve) {
  // Arguments are not converted to suit the field: an integer for %s is refused just like a text
  // for %d.
  EXPECT_THROW(Format(u"%s %s", {u"a"}), EConvertError);
  EXPECT_THROW(Format(u"%d", {u"a"}), EConvertError);
  EXPECT_THROW(Format(u"%s", {1}), EConvertError);
  EXPECT_THROW(Format(u"%", {1}), EConvertError);
  EXPECT_THROW(Format(u"%k", {1}), EConvertError);
  // Caught by hand to check that the message quotes the whole field, index included.
  try {
    Format(u"%3:s", {u"a"});
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"No argument for format '%3:s'");
  }
}

TEST(Guid, TexteEtOctets) {
  // constexpr makes the compiler parse the text, so this also checks that De works at compile
  // time.
  constexpr TGUID g = TGUID::De("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  EXPECT_EQ(g.EnChaine(), u"{9F05F894-1D75-4419-9290-49726A62FAA8}");
  TGUID lu;
  ASSERT_TRUE(TGUID::Lire(u"{9f05f894-1d75-4419-9290-49726a62faa8}", lu));
  EXPECT_EQ(lu, g);
  // The braces are required, and G is not a hexadecimal digit. Lower case is accepted on reading,
  // but the text is written in upper case.
  EXPECT_FALSE(TGUID::Lire(u"9F05F894-1D75-4419-9290-49726A62FAA8", lu));
  EXPECT_FALSE(TGUID::Lire(u"{9F05F894-1D75-4419-9290-49726A62FAAG}", lu));
  auto o = g.Octets();
  // 9F05F894 is stored as 94 F8 05 9F and 1D75 as 75 1D, so index 4 holds 75. The last eight bytes
  // keep the order of the text and start at index 8 with 92.
  EXPECT_EQ(o[0], 0x94);  // D1 little-endian
  EXPECT_EQ(o[4], 0x75);
  EXPECT_EQ(o[8], 0x92);  // D4 as is
  EXPECT_EQ(TGUID::DepuisOctets(o.data()), g);
}

TEST(Guid, NouveauxSontAleatoiresEtDeVersion4) {
  std::set<String> vus;
  for (int i = 0; i < 100; ++i) {
    TGUID g = TGUID::Nouveau();
    // The top four bits of D3 carry the version, and the top two bits of D4[0] must be 10, the
    // usual variant.
    EXPECT_EQ(g.D3 >> 12, 4);
    EXPECT_EQ(g.D4[0] & 0xC0, 0x80);
    vus.insert(g.EnChaine());
  }
  EXPECT_EQ(vus.size(), 100u);
}

}  // namespace RtlTest

namespace Quorlin {
QL_ENUMERATION(TypeCouleurTest, coRouge, coVert, coBleu)
// More values than one 64-bit word holds.
QL_ENUMERATION(TypeSoixanteDix, v00, v01, v02, v03, v04, v05, v06, v07, v08, v09, v10, v11, v12, v13, v14, v15, v16,
               v17, v18, v19, v20, v21, v22, v23, v24, v25, v26, v27, v28, v29, v30, v31, v32, v33, v34, v35, v36,
               v37, v38, v39, v40, v41, v42, v43, v44, v45, v46, v47, v48, v49, v50, v51, v52, v53, v54, v55, v56,
               v57, v58, v59, v60, v61, v62, v63, v64, v65, v66, v67, v68, v69)
struct TypeEnregistrementTest {
  // The fields cover an integer, a text, an enumeration, a dynamic array and a set, one of each
  // kind the test compares.
  int32_t Numero = 0;
  String Nom;
  TypeCouleurTest Couleur = TypeCouleurTest::coRouge;
  std::vector<TGUID> Identifiants;
  TEnsemble<TypeCouleurTest> Couleurs;
};
// The test below reaches fields by position, so changing this order means changing its indexes
// too.
QL_CHAMPS(TypeEnregistrementTest, Numero, Nom, Couleur, Identifiants, Couleurs)
} // namespace Quorlin

namespace RtlTest {

TEST(InfoType, ListeLesChampsDUnEnregistrement) {
  const TInfoType& t = InfoType<TypeEnregistrementTest>();
  EXPECT_EQ(t.Nom, u"TypeEnregistrementTest");
  EXPECT_EQ(t.Genre, TypeGenreType::tkRecord);
  // Asserted, not merely expected, because the loop below indexes five fields.
  ASSERT_EQ(t.Champs.size(), 5u);
  const std::pair<const char16_t*, TypeGenreType> attendus[] = {
      {u"Numero", TypeGenreType::tkInteger}, {u"Nom", TypeGenreType::tkUString},
      {u"Couleur", TypeGenreType::tkEnumeration}, {u"Identifiants", TypeGenreType::tkDynArray},
      {u"Couleurs", TypeGenreType::tkSet}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.Champs[i].Nom, attendus[i].first);
    EXPECT_EQ(t.Champs[i].Type->Genre, attendus[i].second);
  }
  EXPECT_EQ(t.Champs[2].Type->NomsValeurs, (std::vector<String>{u"coRouge", u"coVert", u"coBleu"}));
  EXPECT_EQ(t.Champs[3].Type->Element->Nom, u"TGUID");
  EXPECT_EQ(t.Champs[3].Type->Element->Champs.size(), 4u);

  // Fields are reached through the record's address alone.
  TypeEnregistrementTest e;
  *static_cast<String*>(t.ChercherChamp(u"nom")->Adresse(&e)) = u"x";
  *static_cast<int32_t*>(t.Champs[0].Adresse(&e)) = 12;
  // The field was looked up as nom in lower case, so finding Nom shows that the search ignores
  // case.
  EXPECT_EQ(e.Nom, u"x");
  EXPECT_EQ(e.Numero, 12);
  void* tableau = t.Champs[3].Adresse(&e);
  // The array is resized through an untyped pointer; the description alone knows that its elements
  // are TGUID.
  t.Champs[3].Type->Redimensionner(tableau, 2);
  EXPECT_EQ(e.Identifiants.size(), 2u);

  // Generic copy through the type description.
  TypeEnregistrementTest copie;
  t.Copier(&copie, &e);
  EXPECT_EQ(copie.Nom, u"x");
  EXPECT_EQ(NomValeur(TypeCouleurTest::coBleu), u"coBleu");
  // Name lookup ignores case here as well, and coVert is the second value, hence 1.
  EXPECT_EQ(InfoType<TypeCouleurTest>().ValeurDuNom(u"COVERT"), 1);
}

// Whatever its storage, a set keeps every value of its type, its operations
// see every word, and its storage begins with the whole image the
// formatters read and write (bit v of byte v/8).
template <class E> void VerifierEnsemble(const std::vector<unsigned>& AValeurs) {
  SCOPED_TRACE(U8(InfoType<TEnsemble<E>>().Nom));
  const TInfoType& t = InfoType<TEnsemble<E>>();
  ASSERT_GE(sizeof(TEnsemble<E>), t.TailleImageEnsemble());
  for (unsigned v : AValeurs) {
    SCOPED_TRACE(v);
    TEnsemble<E> seul;
    seul.Inclure(static_cast<E>(v));
    EXPECT_FALSE(seul.EstVide());
    EXPECT_TRUE(seul.Contient(static_cast<E>(v)));
    EXPECT_TRUE(seul.Bit(v));
    // 32 bytes hold 256 bits, enough for a set over uint8_t. The copy stops at the smaller of the
    // two sizes, and the rest stays zero.
    uint8_t image[32] = {};
    std::memcpy(image, &seul, std::min(sizeof seul, sizeof image));
    // Every bit of the image is compared, so a stray bit fails as surely as an absent one. For v =
    // 69 the one bit set is bit 5 of byte 8.
    for (unsigned b = 0; b < 8 * t.TailleImageEnsemble(); ++b)
      EXPECT_EQ((image[b / 8] >> (b % 8)) & 1, b == v ? 1 : 0) << "bit " << b;

    TEnsemble<E> autre;
    autre.Inclure(static_cast<E>(0));
    const TEnsemble<E> union_ = seul + autre;
    EXPECT_TRUE(union_.Contient(static_cast<E>(v)) && union_.Contient(static_cast<E>(0)));
    // For v = 0 both sets are {0}, so the difference is empty and unlike seul; for other values
    // removing 0 gives seul back. The outer != covers both cases in one check.
    EXPECT_TRUE(((union_ - autre) == seul) != (v == 0));
    EXPECT_TRUE(((union_ * seul) == seul));
    EXPECT_FALSE((seul == TEnsemble<E>()));
    seul.Exclure(static_cast<E>(v));
    EXPECT_TRUE(seul.EstVide());
    EXPECT_TRUE((seul == TEnsemble<E>()));
  }
}

TEST(Ensemble, ChaqueValeurEstGardeeDansLImage) {
  VerifierEnsemble<TypeCouleurTest>({0, 1, 2});
  // 63 and 64 lie on either side of the first word's end, and 69 is the last value of the type.
  VerifierEnsemble<TypeSoixanteDix>({0, 1, 63, 64, 69});
  VerifierEnsemble<uint8_t>({0, 63, 64, 127, 128, 200, 255});
}

TEST(Exception, ClasseEtMessage) {
  EConvertError e(u"x %d", {3});
  EXPECT_EQ(e.Message(), u"x 3");
  EXPECT_EQ(e.ClassName(), u"EConvertError");
  EXPECT_TRUE(e.InheritsFrom(Exception::Classe()));
  EXPECT_STREQ(e.what(), "x 3");
  std::unique_ptr<Exception> clone(e.Cloner());
  // The clone is held as a plain Exception, yet rethrowing it must give its real class. The caller
  // owns the clone, hence the unique_ptr.
  EXPECT_THROW(clone->Relancer(), EConvertError);
}

}  // namespace RtlTest
