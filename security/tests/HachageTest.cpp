#include "security/Hachage.h"

#include "platform/crypto/Secrets.h"
#include "platform/rtl/Flux.h"
#include "security/tests/OutilsCrypto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace HachageTest {

namespace {

// A stream that is not in memory: it records the size of every read and can
// be told to fail from a given read on.
class TFluxEspion : public TStream {
public:
  explicit TFluxEspion(TBytes AContenu) : FContenu(std::move(AContenu)) {}
  using TStream::Read;
  using TStream::Write;
  int64_t Read(void* ABuffer, int64_t ACount) override {
    Lectures.push_back(ACount);
    if (EchecALaLecture && int(Lectures.size()) >= EchecALaLecture) return 0;
    int64_t n = std::min<int64_t>(ACount, int64_t(FContenu.size()) - FPosition);
    std::memcpy(ABuffer, FContenu.data() + FPosition, size_t(n));
    FPosition += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override {
    if (AOrigine == TSeekOrigin::soCurrent) AOffset += FPosition;
    if (AOrigine == TSeekOrigin::soEnd) AOffset += int64_t(FContenu.size());
    return FPosition = AOffset;
  }
  int64_t GetSize() override { return int64_t(FContenu.size()); }
  void SetSize(int64_t) override {}

  std::vector<int64_t> Lectures;
  int EchecALaLecture = 0;

private:
  TBytes FContenu;
  int64_t FPosition = 0;
};

struct TAlgoReference {
  TypeHandleAlgo Algo;
  const char* NomOpenssl;
  uint32_t Longueur;
};
const TAlgoReference Algos[] = {{BCRYPT_MD5_ALG_HANDLE, "md5", 16},
                                {BCRYPT_SHA1_ALG_HANDLE, "sha1", 20},
                                {BCRYPT_SHA256_ALG_HANDLE, "sha256", 32},
                                {BCRYPT_SHA384_ALG_HANDLE, "sha384", 48}};

TBytes Motif(size_t ATaille) {
  TBytes r(ATaille);
  for (size_t i = 0; i < ATaille; ++i) r[i] = uint8_t(i * 7 + (i >> 8));
  return r;
}

} // namespace

// Every algorithm, every input form, against the openssl command on the same files.
TEST(Hachage, EmpreintesEgalesAOpensslDgst) {
  QL_EXIGER_OPENSSL();
  for (const char* fichier : {"vide.bin", "texte.txt", "binaire.bin"}) {
    std::string chemin = Donnee(fichier).string();
    TBytes contenu = LireFichier(chemin);
    for (const auto& a : Algos) {
      SCOPED_TRACE(std::string(fichier) + " " + a.NomOpenssl);
      TBytes sortie;
      ASSERT_TRUE(Openssl(std::string("dgst -") + a.NomOpenssl + " -r '" + chemin + "'", sortie));
      std::string attendu(sortie.begin(), sortie.begin() + 2 * a.Longueur);

      EXPECT_EQ(LongueurEmpreinte(a.Algo), a.Longueur);
      EXPECT_EQ(Hexa(HacherOctets(a.Algo, contenu)), attendu);
      TFileStream fichierFlux(Utf8VersChaine(chemin), fmOpenRead);
      EXPECT_EQ(Hexa(HacherFlux(a.Algo, fichierFlux)), attendu);
      TBytesStream memoire(contenu);
      EXPECT_EQ(Hexa(HacherFlux(a.Algo, memoire)), attendu);
    }
  }
}

TEST(Hachage, FluxHorsMemoireParMorceauxEtPositionRendue) {
  TBytes contenu = Motif(40000);
  TFluxEspion flux(contenu);
  flux.SetPosition(1234);
  flux.Lectures.clear();
  EXPECT_EQ(HacherFlux(BCRYPT_SHA256_ALG_HANDLE, flux), HacherOctets(BCRYPT_SHA256_ALG_HANDLE, contenu));
  EXPECT_EQ(flux.Lectures, (std::vector<int64_t>{16384, 16384, 7232}));
  EXPECT_EQ(flux.Position(), 1234);

  // A read that fails midway raises and still puts the stream back.
  TFluxEspion panne(contenu);
  panne.SetPosition(99);
  panne.EchecALaLecture = 2;
  EXPECT_THROW(HacherFluxMD5(panne), EReadError);
  EXPECT_EQ(panne.Position(), 99);
}

TEST(Hachage, FonctionsAAlgorithmeFixe) {
  struct TCas {
    const char* Nom;
    TBytes Empreinte;
    std::string Attendu;
  };
  const TCas cas[] = {
      {"SHA-256 du texte vide", HacherTexteSHA256(u""),
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"SHA-256 de abc", HacherSHA256(OctetsTexte("abc")),
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"MD5 du texte abc", HacherTexteMD5(u"abc"), "900150983cd24fb0d6963f7d28e17f72"},
      {"MD5 des octets 61 62 63", HacherMD5(Octets("616263")), "900150983cd24fb0d6963f7d28e17f72"},
      {"MD5 d'un tampon", HacherTamponMD5("abc", 3), "900150983cd24fb0d6963f7d28e17f72"},
      {"SHA-1 de abc", HacherTexteSHA1(u"abc"), "a9993e364706816aba3e25717850c26c9cd0d89d"},
      // The text is hashed as UTF-8: é is C3 A9.
      {"SHA-1 de é", HacherTexteSHA1(u"é"), "bf15be717ac1b080b4f1c456692825891ff5073d"},
  };
  for (const auto& c : cas) EXPECT_EQ(Hexa(c.Empreinte), c.Attendu) << c.Nom;
}

// The per-thread context must give, call after call, the digest the generic
// path gives of the whole input: pieces end to end, texts longer than its
// conversion buffer, every UTF-8 length and the replacement of lone surrogates.
TEST(Hachage, SHA256DansUnTableauCommeLesFonctionsQuiAllouent) {
  String long1, long2;
  for (int i = 0; i < 150; ++i) long1 += u"a\u00E9\u20AC\U0001F600";
  for (int i = 0; i < 300; ++i) long2.push_back(static_cast<char16_t>(u'A' + i % 26));
  const std::vector<std::vector<String>> cas = {{},
                                                {u""},
                                                {u"abc"},
                                                {u"a", u"", u"bc"},
                                                {u"$", u"jean.dupont", u"$"},
                                                {u"{00000000-0000-0000-0000-0000000000AB}", u"Tr0ub4dor&3x"},
                                                {u"\u00E9l\u00E8ve", u"\u20AC"},
                                                {u"x\U0001D400y"},
                                                {u"a\xD800" u"b", u"\xDC00"},
                                                {long1},
                                                {long2, long1, long2}};
  for (const auto& morceaux : cas) {
    String tout;
    for (const String& m : morceaux) tout += m;
    TEmpreinteSHA256 empreinte{};
    switch (morceaux.size()) {
      case 0: HacherTextesSHA256Dans({}, empreinte); break;
      case 1: HacherTextesSHA256Dans({morceaux[0]}, empreinte); break;
      case 2: HacherTextesSHA256Dans({morceaux[0], morceaux[1]}, empreinte); break;
      default: HacherTextesSHA256Dans({morceaux[0], morceaux[1], morceaux[2]}, empreinte); break;
    }
    const TBytes attendu = HacherTexte(BCRYPT_SHA256_ALG_HANDLE, tout);
    EXPECT_EQ(TBytes(empreinte.begin(), empreinte.end()), attendu) << U8(tout);
    EXPECT_EQ(HacherTexteSHA256(tout), attendu) << U8(tout);
    const std::string utf8 = U8(tout);
    HacherSHA256Dans(utf8.data(), utf8.size(), empreinte);
    EXPECT_EQ(TBytes(empreinte.begin(), empreinte.end()), attendu) << U8(tout);
    EXPECT_EQ(HacherSHA256(TBytes(utf8.begin(), utf8.end())), attendu) << U8(tout);
  }
  TEmpreinteSHA256 abc{};
  HacherSHA256Dans("abc", 3, abc);
  EXPECT_EQ(Hexa(TBytes(abc.begin(), abc.end())), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Each thread has its own context.
  TEmpreinteSHA256 autre{};
  std::thread([&] { HacherSHA256Dans("abc", 3, autre); }).join();
  EXPECT_EQ(autre, abc);
}

TEST(Hachage, OctetsIdentiquesEtBase64Ansi) {
  EXPECT_TRUE(OctetsIdentiques({}, {}));
  EXPECT_TRUE(OctetsIdentiques(Octets("0102"), Octets("0102")));
  EXPECT_FALSE(OctetsIdentiques(Octets("0102"), Octets("010203")));  // a prefix is not enough
  EXPECT_FALSE(OctetsIdentiques(Octets("0102"), Octets("0103")));

  EXPECT_EQ(Base64TexteAnsi(u"abc"), u"YWJj");
  EXPECT_EQ(Base64TexteAnsi(u""), u"");
  EXPECT_EQ(Base64TexteAnsi(u"utilisateur:mot de passe"), u"dXRpbGlzYXRldXI6bW90IGRlIHBhc3Nl");
  // é and € are single bytes (E9, 80) in the 8-bit code page, not UTF-8.
  EXPECT_EQ(Base64TexteAnsi(u"é€"), u"6YA=");
}

// Secrets are compared by parts of 16 bytes and a rest: a difference in any
// part, at its first or last byte, tells them apart; so does the length.
TEST(Hachage, SecretsIdentiquesQuelleQueSoitLaPlaceDeLaDifference) {
  for (size_t longueur : {0, 1, 15, 16, 17, 31, 32, 33, 64, 70}) {
    SCOPED_TRACE(longueur);
    std::vector<uint8_t> a(longueur), b(longueur);
    for (size_t i = 0; i < longueur; ++i) a[i] = b[i] = static_cast<uint8_t>(i * 29 + 3);
    EXPECT_TRUE(SecretsIdentiques(a.data(), a.size(), b.data(), b.size()));
    for (size_t place = 0; place < longueur; ++place) {
      if (place % 16 != 0 && place % 16 != 15 && place + 1 != longueur) continue;
      std::vector<uint8_t> c = b;
      c[place] ^= 0x80;
      EXPECT_FALSE(SecretsIdentiques(a.data(), a.size(), c.data(), c.size())) << place;
    }
    if (longueur > 0) {
      EXPECT_FALSE(SecretsIdentiques(a.data(), a.size(), b.data(), b.size() - 1));
    }
  }
}

TEST(Hachage, PseudoHandlesResolusParThread) {
  // An unknown pseudo-handle is refused, naming it in hexadecimal.
  try {
    ResoudreHandleBCrypt(0x61);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le pseudo-handle cryptographique 61 n'est pas géré sur ce système");
  }

  TypeHandleAlgo h = ResoudreHandleBCrypt(BCRYPT_SHA256_ALG_HANDLE);
  EXPECT_FALSE(EstPseudoHandle(h));
  EXPECT_EQ(ResoudreHandleBCrypt(BCRYPT_SHA256_ALG_HANDLE), h);  // opened once per thread
  EXPECT_EQ(ResoudreHandleBCrypt(h), h);                         // a provider is never substituted
  TCacheHandlesBCrypt* cache = TSingletonCacheHandlesBCrypt::CacheDuThread();
  ASSERT_NE(cache, nullptr);
  int32_t ouverts = cache->NombreOuverts();
  ResoudreHandleBCrypt(BCRYPT_SHA256_ALG_HANDLE);
  EXPECT_EQ(cache->NombreOuverts(), ouverts);

  // Another thread opens its own provider, and hashes alike.
  TypeHandleAlgo autre = 0;
  TCacheHandlesBCrypt* autreCache = nullptr;
  TBytes empreinte;
  std::thread t([&] {
    autre = ResoudreHandleBCrypt(BCRYPT_SHA256_ALG_HANDLE);
    autreCache = TSingletonCacheHandlesBCrypt::CacheDuThread();
    empreinte = HacherTexteSHA256(u"abc");
  });
  t.join();
  EXPECT_NE(autre, h);
  EXPECT_NE(autreCache, cache);
  EXPECT_EQ(empreinte, HacherSHA256(OctetsTexte("abc")));
}

TEST(Hachage, AlgorithmeQuiNeHachePas) {
  try {
    HacherTexte(BCRYPT_AES_CBC_ALG_HANDLE, u"abc");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_FALSE(Est<EExceptionChiffrement>(&e));
    EXPECT_TRUE(StartsStr(u"Échec de l'opération de hachage : ", e.Message()))
        << U8(e.Message());
  }
}

}  // namespace HachageTest
