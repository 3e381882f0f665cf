/*
 * Encrypts two files with one TChiffrementArchive and undoes the work by other means, so that the
 * format is checked apart from the code that writes it. The certificate helper has the openssl
 * command encrypt the archive key; LireArchive then cuts the written bytes into fields, and
 * openssl decrypts first the key, then each block with it.
 */
#include "operations/archive/GestionArchiveSecurisee.h"
#include "foundation/EntitesSgml.h"
#include "security/Hachage.h"
#include "tests/support/Support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;
namespace fs = std::filesystem;

namespace ArchiveSecuriseeTest {

std::string LireOctetsArchive(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The temporary stream is destroyed at the end of the statement, which closes the file: an openssl
// command started next reads it whole.
void EcrireOctetsArchive(const fs::path& AChemin, const std::string& AOctets) {
  std::ofstream(AChemin, std::ios::binary | std::ios::trunc) << AOctets;
}

// ASSERT_EQ needs a function returning void, which ChiffrerAsym is not; a failure leaves only this
// helper.
void Commande(const std::string& ACommande) {
  ASSERT_EQ(std::system((ACommande + " 2>/dev/null").c_str()), 0) << ACommande << " (is the openssl command installed?)";
}

// Encrypts for a certificate with the openssl command, as a certificate
// service would; counts its calls.
class TChiffrementCertificatOpenssl : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymCertificatBasNiveau> {
public:
  explicit TChiffrementCertificatOpenssl(fs::path ADossier) : FDossier(std::move(ADossier)) {}
  TBytes ChiffrerAsym(const TBytes& ADonnees, TypeStrategieCertificatChiffrement, TBytes& AEmpreinte) override {
    ++Appels;
    EcrireOctetsArchive(FDossier / "cle.bin", std::string(ADonnees.begin(), ADonnees.end()));
    Commande("openssl pkeyutl -encrypt -certin -inkey '" + (FDossier / "cert.pem").string() + "' -in '" +
             (FDossier / "cle.bin").string() + "' -out '" + (FDossier / "cle.chiffree").string() + "'");
    AEmpreinte = TBytes(20, 0xA5);
    const std::string c = LireOctetsArchive(FDossier / "cle.chiffree");
    return TBytes(c.begin(), c.end());
  }
  TBytes DechiffrerAsym(const TBytes&, const TBytes&) override { return {}; }
  int Appels = 0;

private:
  fs::path FDossier;
};

struct TArchiveLue {
  uint32_t Debut = 0, V1 = 0, V2 = 0, Produit = 0, Fin = 0;
  std::string Carte, Empreinte, Sha256;
  std::string CleChiffree;
  std::vector<std::string> Blocs;
};

// Reads the fields in the order they lie in the file and throws on a short, mislabelled or surplus
// part, so that a wrong layout fails the test.
TArchiveLue LireArchive(const std::string& AOctets) {
  TArchiveLue a;
  size_t p = 0;
  auto entier = [&] {
    if (p + 4 > AOctets.size()) throw std::runtime_error("archive tronquée");
    uint32_t v = 0;
    // Least significant byte first: the loop goes down from the fourth byte, so 10 00 50 00 gives
    // 0x00500010, or 5242896.
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(AOctets[p + size_t(i)]);
    p += 4;
    return v;
  };
  auto bloc = [&] {
    const uint32_t n = entier();
    if (p + n > AOctets.size()) throw std::runtime_error("bloc tronqué");
    std::string b = AOctets.substr(p, n);
    p += n;
    return b;
  };
  a.Debut = entier();
  a.V1 = entier();
  a.V2 = entier();
  a.Produit = entier();
  a.Carte = bloc();
  a.Empreinte = bloc();
  a.CleChiffree = bloc();
  a.Sha256 = bloc();
  // Stops when just the four bytes of the closing number are left; until then each turn takes a
  // label and its data.
  while (p + 4 < AOctets.size()) {
    if (bloc() != "BLOC") throw std::runtime_error("BLOC attendu");
    a.Blocs.push_back(bloc());
  }
  a.Fin = entier();
  if (p != AOctets.size()) throw std::runtime_error("octets en trop");
  return a;
}

std::string Hexa(const std::string& AOctets) {
  return U8(OctetsVersHexa(TBytes(AOctets.begin(), AOctets.end()), false));
}

TEST(ChiffrementArchive, TheOpensslCommandRecoversTheKeyTheFileAndItsDigest) {
  TDossierTemporaire dossier;
  const fs::path d = dossier.Chemin();
  Commande("openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + (d / "cle.pem").string() + "' -out '" +
           (d / "cert.pem").string() + "' -subj /CN=archive -days 2");
  std::string clair(12000000, '\0');
  for (size_t i = 0; i < clair.size(); ++i) clair[i] = char((i * 7919) >> 5);
  EcrireOctetsArchive(d / "2024-03-06.log", clair);
  EcrireOctetsArchive(d / "petit.log", "une ligne\r\n");
  TRef<TChiffrementCertificatOpenssl> certificats = Nouveau<TChiffrementCertificatOpenssl>(d);
  {
    TChiffrementArchive archive(certificats.Get(), KTailleBlocArchive, TypeProduitQuorlin::PQL_VN,
                                U(d.string()));
    archive.Chiffrer(U((d / "2024-03-06.log").string()), u"", U((d / "2024-03-06.logs").string()),
                     TypeStrategieCertificatChiffrement::SCC_CertificatConfigure);
    archive.Chiffrer(U((d / "petit.log").string()), u"carte", U((d / "petit.logs").string()),
                     TypeStrategieCertificatChiffrement::SCC_CertificatConfigure);
  }
  // Two files, one call: the key is encrypted once and the result goes into both archives. The RSA
  // padding openssl applies by default is random, so a second encryption would give other bytes
  // and the CleChiffree fields would differ.
  EXPECT_EQ(certificats->Appels, 1);
  for (const auto& e : fs::directory_iterator(d))  // no temporary file left behind
    EXPECT_FALSE(e.is_directory()) << e.path();

  const TArchiveLue a = LireArchive(LireOctetsArchive(d / "2024-03-06.logs"));
  const TArchiveLue b = LireArchive(LireOctetsArchive(d / "petit.logs"));
  EXPECT_EQ(a.Debut, 0x53414653u);
  EXPECT_EQ(a.Fin, 0x53414746u);
  EXPECT_EQ(a.V1, 1u);
  EXPECT_EQ(a.V2, 1u);
  EXPECT_EQ(a.Produit, uint32_t(TypeProduitQuorlin::PQL_VN));
  EXPECT_EQ(a.Carte, "");
  EXPECT_EQ(b.Carte, "carte");
  EXPECT_EQ(a.Empreinte, "A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5");
  EXPECT_EQ(a.Empreinte, b.Empreinte);
  EXPECT_EQ(a.CleChiffree, b.CleChiffree);
  ASSERT_EQ(a.Blocs.size(), 3u);
  // The clear text is cut every 5242880 bytes and each piece is padded by itself to a multiple of
  // 16: 5242880 + 16 = 5242896. The rest, 12000000 - 2 x 5242880 = 1514240, is already such a
  // multiple and still gains 16, hence 1514256. The small file's 11 bytes become 16.
  EXPECT_EQ(a.Blocs[0].size(), 5242896u);
  EXPECT_EQ(a.Blocs[1].size(), 5242896u);
  EXPECT_EQ(a.Blocs[2].size(), 1514256u);
  ASSERT_EQ(b.Blocs.size(), 1u);
  EXPECT_EQ(b.Blocs[0].size(), 16u);

  EcrireOctetsArchive(d / "bloc-cle", a.CleChiffree);
  Commande("openssl pkeyutl -decrypt -inkey '" + (d / "cle.pem").string() + "' -in '" + (d / "bloc-cle").string() +
           "' -out '" + (d / "bloc-cle.clair").string() + "'");
  const std::string cle = LireOctetsArchive(d / "bloc-cle.clair");
  ASSERT_EQ(cle.size(), 48u);
  // The decrypted key block is 32 bytes followed by their MD5; of the 32, the first 16 are the AES
  // key and the others the initialisation vector.
  const TBytes md5 = HacherMD5(TBytes(cle.begin(), cle.begin() + 32));
  EXPECT_EQ(std::string(md5.begin(), md5.end()), cle.substr(32));
  std::string relu;
  for (size_t i = 0; i < a.Blocs.size(); ++i) {
    // Each block is decrypted alone with the same vector: the chaining starts afresh at every
    // block.
    EcrireOctetsArchive(d / "bloc", a.Blocs[i]);
    Commande("openssl enc -d -aes-128-cbc -K " + Hexa(cle.substr(0, 16)) + " -iv " + Hexa(cle.substr(16, 16)) +
             " -in '" + (d / "bloc").string() + "' -out '" + (d / "bloc.clair").string() + "'");
    relu += LireOctetsArchive(d / "bloc.clair");
  }
  // Compared as a boolean, so that a failure does not print two texts of 12 million bytes.
  EXPECT_TRUE(relu == clair);
  const TBytes sha = HacherSHA256(TBytes(clair.begin(), clair.end()));
  EXPECT_EQ(a.Sha256, U8(OctetsVersHexa(sha, true)));
}

} // namespace ArchiveSecuriseeTest
