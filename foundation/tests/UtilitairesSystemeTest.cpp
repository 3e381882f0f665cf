#include "foundation/UtilitairesSysteme.h"

#include "platform/securite/DescripteurSecurite.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <memory>
#include <random>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace UtilitairesSystemeTest {
using QuorlinTest::MessageDe;

namespace {

TBytes Octets(std::string_view A) { return TBytes(A.begin(), A.end()); }

TBytes Aleatoires(size_t ATaille) {
  std::mt19937 gen(42);
  TBytes r(ATaille);
  for (auto& o : r) o = static_cast<uint8_t>(gen() % 7);  // compressible but not trivial
  return r;
}

} // namespace

TEST(UtilitairesSysteme, RestrictionsCalculeesUneSeuleFois) {
  DefinirRestrictionsApiWindows();
  EXPECT_TRUE(RestrictionsApiWindows.Definies);
  // Facilities with a counterpart here are not reported missing.
  EXPECT_FALSE(RestrictionsApiWindows.UrlEscapeAnsi);
  EXPECT_FALSE(RestrictionsApiWindows.SansSupportSni);
  EXPECT_FALSE(RestrictionsApiWindows.WinhttpSansSupportTls1_3);
  EXPECT_TRUE(RestrictionsApiWindows.SansMasterkeyDPAPI);
  EXPECT_EQ(RestrictionsApiWindows.InformationsComplementairesUserAgent, u"");

  const TypeRestrictionsApiWindows avant = RestrictionsApiWindows;
  RestrictionsApiWindows.SansSupportSni = true;
  DefinirRestrictionsApiWindows();
  EXPECT_TRUE(RestrictionsApiWindows.SansSupportSni);
  RestrictionsApiWindows = avant;
  EXPECT_EQ(MessageRoduruzivaDomaineLectureSeule(), u"");
}

TEST(UtilitairesSysteme, DroitsDepuisSddl) {
  TRef<IDroitsWindows> libre = CreerDroitsWindows(u"D:NO_ACCESS_CONTROL", false);
  ASSERT_TRUE(libre);
  EXPECT_TRUE(libre->GetDescripteurSecurite()->SansControleAcces);
  EXPECT_EQ(libre->GetAttributsSecurite()->Descripteur, libre->GetDescripteurSecurite());
  EXPECT_FALSE(libre->GetAttributsSecurite()->HeriterHandle);
  EXPECT_GE(libre->GetTailleDescripteurSecurite(), sizeof(TDescripteurSecurite));

  TRef<IDroitsWindows> tube = CreerDroitsWindows(u"D:(D;;GA;;;NU)(A;;GA;;;WD)", true);
  EXPECT_TRUE(tube->GetAttributsSecurite()->HeriterHandle);
  EXPECT_EQ(tube->GetDescripteurSecurite()->Entrees.size(), 2u);
  EXPECT_EQ(ModeFichier(*tube->GetDescripteurSecurite(), 1000), 0777u);

  EXPECT_EQ(MessageDe([] { CreerDroitsWindows(u"D:(A;;GA;;;pas un compte)", false); }),
            u"Le descripteur de sécurité n'a pas pu être créé : Argument invalide");
}

TEST(UtilitairesSysteme, CompressionAllerRetour) {
  struct Cas { TypeFormatZLib compression, decompression; int entete0, entete1; };
  const Cas cas[] = {
      {TypeFormatZLib::fzDeflateBrut, TypeFormatZLib::fzDeflateBrut, -1, -1},
      {TypeFormatZLib::fzZLib, TypeFormatZLib::fzZLib, 0x78, 0x01},
      {TypeFormatZLib::fzZLib, TypeFormatZLib::fzDetection, 0x78, 0x01},
      {TypeFormatZLib::fzGZip, TypeFormatZLib::fzGZip, 0x1F, 0x8B},
      {TypeFormatZLib::fzGZip, TypeFormatZLib::fzDetection, 0x1F, 0x8B},
  };
  for (const TBytes& donnees : {TBytes(), Octets("a"), Aleatoires(100000)}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << int(c.compression) << "->" << int(c.decompression)
                                      << " taille " << donnees.size());
      TBytes b = donnees;
      CompresserOctets(b, c.compression);
      ASSERT_GE(b.size(), 2u);
      if (c.entete0 >= 0) {
        EXPECT_EQ(b[0], c.entete0);
        EXPECT_EQ(b[1], c.entete1);  // level 1 is marked in the zlib header
      }
      DecompresserOctets(b, c.decompression);
      EXPECT_EQ(b, donnees);
    }
  }
}

TEST(UtilitairesSysteme, CompressionLisibleParZlibEtReciproquement) {
  const TBytes donnees = Aleatoires(5000);
  TBytes b = donnees;
  CompresserOctets(b, TypeFormatZLib::fzZLib);
  TBytes lu(donnees.size());
  uLongf taille = lu.size();
  ASSERT_EQ(uncompress(lu.data(), &taille, b.data(), b.size()), Z_OK);
  EXPECT_EQ(lu, donnees);

  TBytes externe(compressBound(donnees.size()));
  uLongf tailleExterne = externe.size();
  ASSERT_EQ(compress2(externe.data(), &tailleExterne, donnees.data(), donnees.size(), 9), Z_OK);
  externe.resize(tailleExterne);
  DecompresserOctets(externe, TypeFormatZLib::fzDetection);
  EXPECT_EQ(externe, donnees);
}

TEST(UtilitairesSysteme, DecompressionDUneSortieBeaucoupPlusGrande) {
  const TBytes zeros(3 * 1024 * 1024 + 17, 0);
  TBytes b = zeros;
  CompresserOctets(b, TypeFormatZLib::fzDeflateBrut);
  ASSERT_LT(b.size() * 100, zeros.size());
  DecompresserOctets(b, TypeFormatZLib::fzDeflateBrut);
  EXPECT_EQ(b, zeros);
}

TEST(UtilitairesSysteme, BombeDeDecompressionRefusee) {
  // About 1 KiB of compressed data that expands to 1 MiB: refused past a
  // 64 KiB limit, the input left as it was.
  const TBytes zeros(1024 * 1024, 0);
  TBytes bombe(compressBound(zeros.size()));
  uLongf taille = bombe.size();
  ASSERT_EQ(compress2(bombe.data(), &taille, zeros.data(), zeros.size(), 9), Z_OK);
  bombe.resize(taille);
  ASSERT_LT(bombe.size(), 2048u);
  const TBytes avant = bombe;
  EXPECT_THROW(DecompresserOctets(bombe, TypeFormatZLib::fzDetection, 64 * 1024), Exception);
  EXPECT_EQ(bombe, avant);
  // Exactly at the limit is allowed.
  TBytes juste(4096, 7);
  CompresserOctets(juste, TypeFormatZLib::fzZLib);
  DecompresserOctets(juste, TypeFormatZLib::fzZLib, 4096);
  EXPECT_EQ(juste, TBytes(4096, 7));
}

TEST(UtilitairesSysteme, EchecsDeCompressionLaissentLesOctets) {
  TBytes zlib = Aleatoires(2000);
  CompresserOctets(zlib, TypeFormatZLib::fzZLib);
  TBytes tronque(zlib.begin(), zlib.begin() + zlib.size() / 2);

  // A zlib stream that needs a preset dictionary.
  TBytes avecDictionnaire(200);
  {
    z_stream f{};
    ASSERT_EQ(deflateInit(&f, 6), Z_OK);
    const std::string dico = "dictionnaire";
    deflateSetDictionary(&f, reinterpret_cast<const Bytef*>(dico.data()), dico.size());
    std::string texte = "dictionnaire dictionnaire";
    f.next_in = reinterpret_cast<Bytef*>(texte.data());
    f.avail_in = texte.size();
    f.next_out = avecDictionnaire.data();
    f.avail_out = avecDictionnaire.size();
    ASSERT_EQ(deflate(&f, Z_FINISH), Z_STREAM_END);
    avecDictionnaire.resize(f.total_out);
    deflateEnd(&f);
  }

  struct Cas { TBytes octets; TypeFormatZLib format; };
  const Cas cas[] = {
      {TBytes(), TypeFormatZLib::fzDeflateBrut},
      {tronque, TypeFormatZLib::fzZLib},
      {Octets("pas compressé du tout"), TypeFormatZLib::fzDetection},
      {zlib, TypeFormatZLib::fzGZip},
      {avecDictionnaire, TypeFormatZLib::fzZLib},
  };
  for (const Cas& c : cas) {
    TBytes b = c.octets;
    EXPECT_EQ(MessageDe([&] { DecompresserOctets(b, c.format); }), u"Erreur de Decompression.");
    EXPECT_EQ(b, c.octets);
  }
  // Detection only makes sense when reading.
  TBytes b = Octets("abc");
  EXPECT_EQ(MessageDe([&] { CompresserOctets(b, TypeFormatZLib::fzDetection); }), u"Erreur de compression.");
  EXPECT_EQ(b, Octets("abc"));
}

TEST(UtilitairesSysteme, ExistenceDesProcessus) {
  const pid_t fils = fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) _exit(0);
  ASSERT_EQ(waitpid(fils, nullptr, 0), fils);  // reaped: the id is free now

  const uint32_t moi = static_cast<uint32_t>(getpid());
  EXPECT_TRUE(ProcessusExiste(moi));
  EXPECT_TRUE(ProcessusExisteParInstantane(moi));
  // init exists, and counts as existing even when it may not be signalled.
  EXPECT_TRUE(ProcessusExiste(1));
  EXPECT_TRUE(ProcessusExisteParInstantane(1));
  EXPECT_FALSE(ProcessusExiste(static_cast<uint32_t>(fils)));
  EXPECT_FALSE(ProcessusExisteParInstantane(static_cast<uint32_t>(fils)));
  // Ids that would address a group of processes.
  EXPECT_FALSE(ProcessusExiste(0));
  EXPECT_FALSE(ProcessusExiste(0xFFFFFFFFu));
}

TEST(UtilitairesSysteme, DescriptionDesAdresses) {
  const String dansLeProgramme = DescriptionAdresse(reinterpret_cast<const void*>(&DescriptionAdresse), false);
  EXPECT_TRUE(StartsStr(u"foundation_tests+", dansLeProgramme)) << U8(dansLeProgramme);

  auto tas = std::make_unique<int>(0);
  EXPECT_EQ(DescriptionAdresse(tas.get(), false), u"");
  const String hexa = DescriptionAdresse(tas.get(), true);
  EXPECT_EQ(hexa, AdresseEnHexa(reinterpret_cast<uintptr_t>(tas.get())));
  EXPECT_EQ(hexa.size(), 16u);
  EXPECT_EQ(AdresseEnHexa(0x1A2B3C), u"00000000001A2B3C");
}

TEST(UtilitairesSysteme, AdresseMac) {
  const uint8_t octets[6] = {0, 26, 43, 60, 77, 94};
  EXPECT_EQ(AdresseMacEnTexte(octets), u"00:1A:2B:3C:4D:5E");
}

TEST(UtilitairesSysteme, NomUtilisateurSelonLeFormat) {
  const String simple = NomUtilisateurCourant(TypeFormatNomEtendu::NameUniqueId);
  ASSERT_FALSE(simple.empty());
  const String sam = NomUtilisateurCourant(TypeFormatNomEtendu::NameSamCompatible);
  const size_t barre = sam.find(u'\\');
  ASSERT_NE(barre, String::npos) << U8(sam);
  EXPECT_GT(barre, 0u);
  EXPECT_EQ(sam.substr(barre + 1), simple);
  EXPECT_FALSE(NomUtilisateurCourant(TypeFormatNomEtendu::NameDisplay).empty());
}

TEST(UtilitairesSysteme, MemoirePriveeSuitLesAllocations) {
  const uint64_t avant = TMemory::ProcessMemory();
  EXPECT_GT(avant, 0u);
  constexpr size_t taille = 64u << 20;
  auto bloc = std::make_unique<uint8_t[]>(taille);
  for (size_t i = 0; i < taille; i += 4096) bloc[i] = 1;  // make the pages real
  EXPECT_GE(TMemory::ProcessMemory(), avant + taille / 2);
}

}  // namespace UtilitairesSystemeTest
