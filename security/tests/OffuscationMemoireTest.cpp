#include "security/OffuscationMemoire.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/OffuscationEnsemble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorlin;

namespace OffuscationMemoireTest {

namespace {

TBytes Octets(size_t ANombre) {
  TBytes o(ANombre);
  for (size_t i = 0; i < ANombre; ++i) o[i] = static_cast<uint8_t>(i * 7 + 1);
  return o;
}

// A block whose 16 scrambled bytes hold, once unscrambled, exactly AClair:
// built from a valid block by XORing the difference into it.
TBytes BlocDeContenu(const TBytes& AClair) {
  TBytes bloc = ObfusquerOctets(TBytes(15, 0));  // clear part: 15 zeros, then 1
  TBytes attendu(16, 0);
  attendu[15] = 1;
  for (size_t i = 0; i < 16; ++i) bloc[4 + i] ^= attendu[i] ^ AClair[i];
  return bloc;
}

} // namespace

TEST(OffuscationMemoire, TailleDesBlocsEtAllerRetour) {
  struct { size_t clair; size_t bloc; } cas[] = {{0, 20}, {1, 20}, {15, 20}, {16, 36}, {31, 36}, {32, 52}};
  for (const auto& c : cas) {
    const TBytes clair = Octets(c.clair);
    const TBytes bloc = ObfusquerOctets(clair);
    EXPECT_EQ(bloc.size(), c.bloc) << c.clair;
    EXPECT_EQ(DesoffusquerOctets(bloc), clair) << c.clair;
  }
}

// Settings files and bases hold blocks written by earlier versions: the key
// stream of a seed never changes.  One block of one line, one of three, a
// password fingerprint, and one long enough that its table entries are all
// taken and refilled several times.  Each reads back alone and, all
// together, side by side.
TEST(OffuscationMemoire, LesBlocsDejaEcritsSeRelisent) {
  std::string longue;
  for (int i = 0; i < 300; ++i) longue += static_cast<char>('!' + (i * 37) % 90);
  struct { const char* bloc; std::string clair; } cas[] = {
      {"123456789DF573AD0E49C2C1186FBC89EEA989E4", "Quorlin-2026"},
      {"FE01807FD796F54F99E8B6D67A96413075084BE8E5100B0223ADE1067319729480450D328401360E3180F20036CD5E5D5929979D",
       "{0F3A9C2E-5B71-4D08-9E6A-1C2B3D4E5F60}x"},
      {"B979379ED52B13089B90976EF1A766A5CFCE6E9891EADD5B46CE52C192C5616D5E9A57AFA04F20CFF814CECBC435B8553BE42475"
       "C72618564A93159B921B02F4CA9DCD82ADCEC377A7521996F06AAC4157C3A941",
       "3F7A2C9E0B1D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F6071829304A5B6C7"},
      {"04030201DFA1330F34C4716E1FF409402F7F000FA5AF88CFF5FB8CDCCEBBA1F4FB63D539C39AD939D029AAFAFB464E08C292E8C0"
       "77A2E3E3D3ED89F5BCC61B5D45545BF066DDC78FAD8A0BE7C02622305E02D994320B994E7F7BCD1AF5F12FCB67DD9F0C97C57ADF"
       "C90CC0DC386DE7E594248D73D7932B046B32BA990F417A641FA2D78041AA6AE52EB18FCC4E0F1741EAE3B968ED3F4ABC4B3B7733"
       "FA56812192E35060F5BA0B7F3D890F4A2729834A5D98C555ED548F1C9B753652CF2ED65D466AEE631D2B5D1669CEE3585F39C790"
       "F6A6054EF6CAA0CABE76973F739AC380F75D6007205371C148164777E55E2F7459B9CA86CEB9BA8AE934026F310EB4E5D0BA5D6A"
       "23792FC894D1C396CE4CFF2045448DCEF72B19604FEEB60EC3517A3CC0F33B222C02F89584640E527B88BF9B07E2D2EF",
       longue},
  };
  std::vector<TBytes> blocs;
  for (const auto& c : cas) {
    TBytes bloc;
    for (size_t i = 0; c.bloc[i]; i += 2) bloc.push_back(static_cast<uint8_t>(std::stoi(std::string(c.bloc + i, 2), nullptr, 16)));
    EXPECT_EQ(DesoffusquerOctets(bloc), TBytes(c.clair.begin(), c.clair.end())) << c.clair;
    std::vector<uint8_t> clair(bloc.size() - 4);
    ASSERT_EQ(DesoffusquerDans(bloc, clair.data()), static_cast<int64_t>(c.clair.size()));
    EXPECT_EQ(std::string(clair.begin(), clair.begin() + c.clair.size()), c.clair);
    blocs.push_back(bloc);
  }
  std::vector<std::vector<uint8_t>> places;
  std::vector<const TBytes*> pointeurs;
  std::vector<uint8_t*> sorties;
  for (const TBytes& b : blocs) {
    places.emplace_back(b.size() - 4);
    pointeurs.push_back(&b);
  }
  for (auto& p : places) sorties.push_back(p.data());
  int64_t longueurs[std::size(cas)];
  DesoffusquerEnsembleDans(pointeurs.data(), sorties.data(), longueurs, std::size(cas));
  for (size_t i = 0; i < std::size(cas); ++i) {
    ASSERT_EQ(longueurs[i], static_cast<int64_t>(cas[i].clair.size())) << i;
    EXPECT_EQ(std::string(places[i].begin(), places[i].begin() + longueurs[i]), cas[i].clair) << i;
  }
}

// Several blocks read back at once give each what it gives alone, a damaged
// or malformed one among them refused alone.
TEST(OffuscationMemoire, PlusieursBlocsALaFois) {
  for (size_t nombre = 1; nombre <= 6; ++nombre) {
    std::vector<TBytes> blocs, clairs;
    std::vector<std::vector<uint8_t>> places;
    for (size_t i = 0; i < nombre; ++i) {
      clairs.push_back(Octets(i * 13));
      blocs.push_back(ObfusquerOctets(clairs.back()));
    }
    if (nombre >= 3) blocs[1].back() ^= 0x40;  // the padding changed
    if (nombre >= 4) blocs[2].resize(7);       // not a block
    std::vector<const TBytes*> pointeurs;
    std::vector<uint8_t*> sorties;
    for (const TBytes& b : blocs) {
      places.emplace_back(b.size(), 0xEE);
      pointeurs.push_back(&b);
    }
    for (auto& p : places) sorties.push_back(p.data());
    std::vector<int64_t> longueurs(nombre, 99);
    DesoffusquerEnsembleDans(pointeurs.data(), sorties.data(), longueurs.data(), nombre);
    for (size_t i = 0; i < nombre; ++i) {
      const bool abime = (nombre >= 3 && i == 1) || (nombre >= 4 && i == 2);
      if (abime) {
        EXPECT_EQ(longueurs[i], -1) << nombre << " " << i;
        continue;
      }
      ASSERT_EQ(longueurs[i], static_cast<int64_t>(clairs[i].size())) << nombre << " " << i;
      EXPECT_EQ(TBytes(places[i].begin(), places[i].begin() + longueurs[i]), clairs[i]) << nombre << " " << i;
    }
  }
}

TEST(OffuscationMemoire, DeuxEcrituresDifferentesDuMemeTexte) {
  const TBytes a = ObfusquerTexte(u"Élève secret");
  const TBytes b = ObfusquerTexte(u"Élève secret");
  EXPECT_NE(a, b);
  EXPECT_EQ(DesoffusquerTexte(a), u"Élève secret");
  EXPECT_EQ(ComparerOffusques(a, b, {}), 0);
  // The clear text does not show in the block.
  const std::string clair = "secret";
  EXPECT_EQ(std::search(a.begin(), a.end(), clair.begin(), clair.end()), a.end());
}

TEST(OffuscationMemoire, BlocsEndommagesRefuses) {
  TBytes bloc = ObfusquerOctets(Octets(10));  // 6 padding bytes of value 6
  TBytes resultat{1};
  bloc[4 + 11] ^= 0x01;  // one padding byte changed
  EXPECT_FALSE(TenterDesoffusquerOctets(bloc, resultat));
  EXPECT_TRUE(resultat.empty());

  TBytes padding0(16, 0x41), padding17(16, 0x41), padding16(16, 16);
  padding0[15] = 0;
  padding17[15] = 17;
  struct { TBytes bloc; bool valide; } cas[] = {
      {TBytes(), false},
      {TBytes(19, 0), false},
      {TBytes(21, 0), false},
      {BlocDeContenu(padding0), false},
      {BlocDeContenu(padding17), false},
      {BlocDeContenu(padding16), true},  // a whole block of padding: no clear byte
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    EXPECT_EQ(TenterDesoffusquerOctets(cas[i].bloc, resultat), cas[i].valide) << i;
    EXPECT_TRUE(resultat.empty()) << i;
  }
  try {
    DesoffusquerOctets(TBytes(21, 0));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de déssoffuscation.");
  }
}

// Texts are unscrambled on the stack up to 256 bytes, on the heap beyond:
// both sides of the limit, multi-byte characters across it, and damaged
// blocks of either size.
TEST(OffuscationMemoire, TextesAutourDeLaLimiteDeLaPile) {
  const String e = u"é";  // two bytes in UTF-8
  struct { size_t nbA; size_t nbE; } cas[] = {{0, 0}, {1, 0}, {239, 0}, {240, 0}, {255, 0}, {256, 0}, {257, 0},
                                              {0, 120}, {15, 120}, {16, 120}, {1, 200}, {3000, 0}};
  for (const auto& c : cas) {
    String texte(c.nbA, u'a');
    for (size_t i = 0; i < c.nbE; ++i) texte += e;
    TBytes bloc = ObfusquerTexte(texte);
    String lu = u"x";
    ASSERT_TRUE(TenterDesoffusquerTexte(bloc, lu)) << c.nbA << " " << c.nbE;
    EXPECT_EQ(lu, texte) << c.nbA << " " << c.nbE;
    TBytes octets;
    ASSERT_TRUE(TenterDesoffusquerOctets(bloc, octets));
    EXPECT_EQ(DesoffusquerTexte(bloc), Utf8VersChaine(std::string(octets.begin(), octets.end())));
    bloc.back() ^= 0x20;  // the padding's last byte
    EXPECT_FALSE(TenterDesoffusquerTexte(bloc, lu)) << c.nbA << " " << c.nbE;
    EXPECT_TRUE(lu.empty());
  }
}

TEST(OffuscationMemoire, LoginSansCasseMotDePasseAvecCasse) {
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"  Dupont ");
  EXPECT_TRUE(login.MemeValeurQue(TypeLoginOffusque::Create(u"dupont")));
  EXPECT_TRUE(login.MemeValeurQue(u" DUPONT"));
  EXPECT_FALSE(login.MemeValeurQue(u"Dupond"));
  EXPECT_EQ(login.GetEnClair(), u"Dupont");

  const TypeMotDePasseOffusque mdp = TypeMotDePasseOffusque::Create(u" Secret");
  EXPECT_FALSE(mdp.MemeValeurQue(TypeMotDePasseOffusque::Create(u"secret")));
  EXPECT_TRUE(mdp.MemeValeurQue(TypeMotDePasseOffusque::Create(u"Secret")));
  EXPECT_FALSE(mdp.MemeValeurQue(u"SECRET"));

  // Orders: the mode's rank first, then the texts.
  EXPECT_LT(TypeMotDePasseOffusque::ComparerAvecMode(TypeMotDePasseOffusque::Create(u"z"),
                                                     TypeMotDePasseOffusque::CreateHexa(
                                                         TypeLoginOffusque::Create(u"a").GetHexa())),
            0);
  EXPECT_LT(TypeLoginOffusque::Comparer(TypeLoginOffusque::Create(u"a"), TypeLoginOffusque::Create(u"B")), 0);
  // Accents ignored only when asked.
  const TypeLoginOffusque e1 = TypeLoginOffusque::Create(u"élodie"), e2 = TypeLoginOffusque::Create(u"Elodie");
  EXPECT_NE(TypeLoginOffusque::Comparer(e1, e2), 0);
  EXPECT_EQ(TypeLoginOffusque::ComparerPourIndex(
                e1, e2, TCompareOptions{TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace}),
            0);
}

TEST(OffuscationMemoire, ValeursJamaisAffectees) {
  TypeLoginOffusque vide1, vide2;
  EXPECT_TRUE(vide1.MemeValeurQue(vide2));
  EXPECT_THROW(vide1.GetEnClair(), Exception);
  EXPECT_THROW(TypeLoginOffusque::Comparer(vide1, TypeLoginOffusque::Create(u"x")), Exception);
  const TypeLoginOffusque texteVide = TypeLoginOffusque::Create(u"");
  EXPECT_EQ(texteVide.ValeurOffusquee.size(), 20u);
  EXPECT_EQ(texteVide.GetEnClair(), u"");
}

TEST(OffuscationMemoire, FormeHexadecimale) {
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"Martin");
  const String hexa = login.GetHexa();
  EXPECT_EQ(hexa.size(), 2 * login.ValeurOffusquee.size() + 8);
  EXPECT_EQ(hexa.substr(hexa.size() - 8), u"01000000");
  EXPECT_EQ(TypeMotDePasseOffusque::Create(u"x").GetHexa().substr(40), u"00000000");
  for (char16_t c : hexa) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));

  const TypeLoginOffusque relu = TypeLoginOffusque::CreateHexa(hexa);
  EXPECT_EQ(relu.ModeComparaison, TCompareOptions{TCompareOption::coIgnoreCase});
  EXPECT_EQ(TypeLoginOffusque::Comparer(relu, TypeLoginOffusque::Create(u"MARTIN")), 0);

  try {
    TypeLoginOffusque::CreateHexa(u"XY01000000");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Valeur héxadécimale incorrecte");
  }
  // An odd last digit of the value is dropped; the value then fails to read.
  const TypeLoginOffusque impair = TypeLoginOffusque::CreateHexa(hexa.substr(0, 40) + u"A" + u"01000000");
  EXPECT_EQ(impair.ValeurOffusquee.size(), 20u);
  EXPECT_THROW(TypeLoginOffusque::CreateHexa(hexa.substr(0, 38) + u"A" + u"01000000").GetEnClair(), Exception);
}

}  // namespace OffuscationMemoireTest
