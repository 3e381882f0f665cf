#include "security/Chiffreur.h"

#include "security/Hachage.h"

#include "security/tests/OutilsCrypto.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ChiffreurTest {

namespace {

const TBytes Cle16 = Octets("000102030405060708090a0b0c0d0e0f");
const TBytes Vecteur16 = Octets("f0e0d0c0b0a090807060504030201000");

TBytes Motif(size_t ATaille) {
  TBytes r(ATaille);
  for (size_t i = 0; i < ATaille; ++i) r[i] = uint8_t(0x41 + i % 26);
  return r;
}

template <class E, class F> String MessageDe(F AFonction) {
  try {
    AFonction();
  } catch (const E& e) {
    return e.Message();
  }
  return u"(rien)";
}

} // namespace

// Output lengths, and the bytes themselves against `openssl enc` with the same
// key and vector, for each algorithm and key length.
TEST(Chiffreur, BlocsCbcEgauxAOpensslEnc) {
  QL_EXIGER_OPENSSL();
  struct TCas {
    const char* Chiffre;
    TBytes Cle;
    TBytes Vecteur;
    bool Aes;
  };
  const TCas cas[] = {
      {"aes-128-cbc", Cle16, Vecteur16, true},
      {"aes-192-cbc", Octets("101112131415161718191a1b1c1d1e1f2021222324252627"), Vecteur16, true},
      {"aes-256-cbc", Octets("303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f"), Vecteur16, true},
      {"des-ede3-cbc", Octets("0123456789abcdeffedcba987654321089abcdef01234567"), Octets("1122334455667788"),
       false},
  };
  TDossierTemporaire dossier;
  for (const auto& c : cas) {
    size_t b = c.Aes ? 16 : 8;
    TRef<IChiffreur> chiffreur = c.Aes ? CreerChiffreurAesCbc(c.Cle, c.Vecteur) : CreerChiffreur3DesCbc(c.Cle, c.Vecteur);
    for (size_t n : {size_t(0), b - 1, b, size_t(100)}) {
      SCOPED_TRACE(std::string(c.Chiffre) + " sur " + std::to_string(n) + " octets");
      TBytes clair = Motif(n);
      TBytes chiffre = chiffreur->Chiffrer(clair);
      EXPECT_EQ(chiffre.size(), b * (n / b + 1));  // padding always adds 1 to b bytes

      auto chemin = dossier.Chemin() / "clair.bin";
      { std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(clair.data()), std::streamsize(n)); }
      TBytes reference;
      ASSERT_TRUE(Openssl(std::string("enc -") + c.Chiffre + " -K " + Hexa(c.Cle) + " -iv " + Hexa(c.Vecteur) +
                              " -in '" + chemin.string() + "'",
                          reference));
      EXPECT_EQ(Hexa(chiffre), Hexa(reference));
      EXPECT_EQ(chiffreur->Dechiffrer(chiffre), clair);
    }
  }
  // Spelled out for AES: 0, 15, 16 bytes give 16, 16, 32.
  TRef<IChiffreur> aes = CreerChiffreurAesCbc(Cle16, Vecteur16);
  EXPECT_EQ(aes->Chiffrer(Motif(0)).size(), 16u);
  EXPECT_EQ(aes->Chiffrer(Motif(15)).size(), 16u);
  EXPECT_EQ(aes->Chiffrer(Motif(16)).size(), 32u);
}

TEST(Chiffreur, ChaqueOperationRepartDuVecteurInitial) {
  TRef<IChiffreur> c = CreerChiffreurAesCbc(Cle16, Vecteur16);
  TBytes premier = c->Chiffrer(Motif(40));
  c->Chiffrer(Motif(7));  // no chaining from one call to the next
  EXPECT_EQ(c->Chiffrer(Motif(40)), premier);
  EXPECT_TRUE(c->EstChiffrementDe(Motif(40), premier));
  EXPECT_FALSE(c->EstChiffrementDe(Motif(41), premier));
  EXPECT_NO_THROW(c->VerifierChiffrementDe(Motif(40), premier));
  // Nor from a decryption, even one that failed on its padding, to the next.
  TBytes abime = premier, r;
  abime.back() ^= 0x5A;
  EXPECT_FALSE(c->TenterDechiffrer(abime, r));
  EXPECT_EQ(c->Dechiffrer(c->Chiffrer(Motif(7))), Motif(7));
  EXPECT_EQ(c->Dechiffrer(premier), Motif(40));

  // Without a vector the vector is all zero.
  EXPECT_EQ(CreerChiffreurAesCbc(Cle16)->Chiffrer(Motif(20)),
            CreerChiffreurAesCbc(Cle16, TBytes(16, 0))->Chiffrer(Motif(20)));
}

TEST(Chiffreur, DonneesQuiNeSeDechiffrentPas) {
  TRef<IChiffreur> c = CreerChiffreurAesCbc(Cle16, Vecteur16);
  TBytes chiffre = c->Chiffrer(Motif(30));
  TBytes autreCle = Cle16;
  autreCle[0] ^= 1;
  TBytes tronque(chiffre.begin(), chiffre.begin() + 15);
  TBytes abime = chiffre;
  abime.back() ^= 0x5A;  // the padding no longer checks out
  struct TCas {
    const char* Nom;
    TRef<IChiffreur> Chiffreur;
    TBytes Donnees;
  };
  const TCas cas[] = {{"15 octets", c, Motif(15)},
                      {"vide", c, {}},
                      {"tronqué", c, tronque},
                      {"dernier bloc abîmé", c, abime},
                      {"autre clé", CreerChiffreurAesCbc(autreCle, Vecteur16), chiffre}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Nom);
    TBytes r;
    EXPECT_FALSE(k.Chiffreur->TenterDechiffrer(k.Donnees, r));
    EXPECT_EQ(MessageDe<EExceptionChiffrement>([&] { k.Chiffreur->Dechiffrer(k.Donnees); }),
              u"Échec de l'opération de chiffrement");
    EXPECT_THROW(k.Chiffreur->VerifierChiffrementDe(Motif(30), k.Donnees), EExceptionChiffrement);
  }
}

TEST(Chiffreur, CreationRefusee) {
  // A vector must be exactly one block.
  EXPECT_EQ(MessageDe<EExceptionChiffrement>([] { CreerChiffreurAesCbc(Cle16, Octets("0001")); }),
            u"Échec de l'opération de chiffrement");
  EXPECT_THROW(CreerChiffreur3DesCbc(Octets("0123456789abcdeffedcba987654321089abcdef01234567"), Vecteur16),
               EExceptionChiffrement);
  // A key length the algorithm does not take: the library's refusal, named
  // in French.
  for (size_t n : {0, 8, 20, 33}) {
    String m = MessageDe<Exception>([&] { CreerChiffreurAesCbc(Motif(n), Vecteur16); });
    EXPECT_TRUE(StartsStr(u"Erreur interne : ", m)) << U8(m);
    EXPECT_TRUE(EndsStr(u" : la longueur de la clé ne convient pas à l'algorithme", m)) << U8(m);
  }
  EXPECT_THROW(CreerChiffreur3DesCbc(Motif(16)), Exception);
}

// A thread keeps the contexts of the keys it drops and keys them again for
// its next keys, each context with the chaining it was left with.  Whatever
// contexts a key gets (new ones, kept ones that encrypted, decrypted or failed
// before, more keys alive than the thread keeps, a key dropped by another
// thread), it gives the known bytes of its algorithm and reads them back.
TEST(Chiffreur, ClesSuccessivesDonnentLesOctetsConnus) {
  struct TCas {
    const char* Nom;
    TBytes Cle;
    TBytes Vecteur;
    TBytes Clair;
    std::string Attendu;  // the cipher text's blocks before the padding's
  };
  // AES: the CBC examples of NIST SP 800-38A; 3DES: `openssl enc`'s output.
  const TBytes vecteurNist = Octets("000102030405060708090a0b0c0d0e0f");
  const TBytes clairNist = Octets(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const TCas cas[] = {
      {"AES-128", Octets("2b7e151628aed2a6abf7158809cf4f3c"), vecteurNist, clairNist,
       "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
       "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
      {"AES-192", Octets("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b"), vecteurNist, clairNist,
       "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
       "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
      {"AES-256", Octets("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"), vecteurNist, clairNist,
       "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
       "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
      {"3DES", Octets("0123456789abcdeff1e0d3c2b5a49786fedcba9876543210"), Octets("1234567890abcdef"),
       OctetsTexte("Now is the time for all "), "4028574611073912081f878167d6698bcb0e79e4c47fb187"},
  };
  auto creer = [](const TCas& c) {
    return c.Vecteur.size() == 16 ? CreerChiffreurAesCbc(c.Cle, c.Vecteur) : CreerChiffreur3DesCbc(c.Cle, c.Vecteur);
  };
  // The known bytes, read back, then the contexts left chained elsewhere: by
  // another message, and by a decryption refused on its padding.
  auto verifier = [](const TCas& c, IChiffreur* AChiffreur) {
    SCOPED_TRACE(c.Nom);
    const TBytes chiffre = AChiffreur->Chiffrer(c.Clair);
    ASSERT_EQ(chiffre.size(), c.Clair.size() + c.Vecteur.size());
    EXPECT_EQ(Hexa(TBytes(chiffre.begin(), chiffre.begin() + static_cast<ptrdiff_t>(c.Clair.size()))), c.Attendu);
    EXPECT_EQ(AChiffreur->Dechiffrer(chiffre), c.Clair);
    AChiffreur->Chiffrer(Motif(37));
    TBytes abime = chiffre, r;
    abime.back() ^= 0x5A;
    EXPECT_FALSE(AChiffreur->TenterDechiffrer(abime, r));
    AChiffreur->Dechiffrer(AChiffreur->Chiffrer(Motif(5)));
  };
  auto tournee = [&] {
    for (int tour = 0; tour < 3; ++tour)
      for (const TCas& c : cas) {
        TRef<IChiffreur> k = creer(c);
        verifier(c, k.Get());
      }
    // More keys alive at once than the thread keeps contexts of, checked
    // twice over, so that their contexts are kept and freed in turn.
    for (int tour = 0; tour < 2; ++tour) {
      std::vector<TRef<IChiffreur>> vivants;
      for (int i = 0; i < 12; ++i) vivants.push_back(creer(cas[i % 4]));
      for (size_t i = 0; i < vivants.size(); ++i) verifier(cas[i % 4], vivants[i].Get());
    }
  };
  tournee();
  // Two threads at once, and keys made in one thread dropped in another.
  std::vector<TRef<IChiffreur>> passes;
  for (const TCas& c : cas) passes.push_back(creer(c));
  std::thread autre([&] {
    tournee();
    passes.clear();
    tournee();
  });
  tournee();
  autre.join();
  tournee();
}

TEST(Chiffreur, CleDeriveeDUnSecret) {
  // Key and vector are the two parts of the SHA-384 digest of the secret's
  // UTF-8 bytes (é is C3 A9 below).
  TBytes secret = Octets("6d6f7420646520706173736520c3a974c3a9");
  TBytes d = HacherOctets(BCRYPT_SHA384_ALG_HANDLE, secret);
  TRef<IChiffreur> attendu = CreerChiffreurAesCbc(TBytes(d.begin(), d.begin() + 32), TBytes(d.begin() + 32, d.end()));
  TBytes chiffre = CreerChiffreurAesDepuisMotDePasse(u"mot de passe été")->Chiffrer(Motif(50));
  EXPECT_EQ(chiffre, attendu->Chiffrer(Motif(50)));
  EXPECT_EQ(CreerChiffreurAesDepuisOctets(secret)->Chiffrer(Motif(50)), chiffre);
  // One text always gives ciphers that read each other's output; another does not.
  EXPECT_EQ(CreerChiffreurAesDepuisMotDePasse(u"mot de passe été")->Dechiffrer(chiffre), Motif(50));
  EXPECT_NE(CreerChiffreurAesDepuisMotDePasse(u"mot de passe ete")->Chiffrer(Motif(50)), chiffre);
}

TEST(Chiffreur, CleEtVecteurAleatoires) {
  EXPECT_TRUE(OctetsAleatoires(0).empty());
  EXPECT_EQ(OctetsAleatoires(32).size(), 32u);
  EXPECT_NE(OctetsAleatoires(32), OctetsAleatoires(32));
  TRef<IChiffreur> a = CreerChiffreurAesAleatoire();
  TRef<IChiffreur> b = CreerChiffreurAesAleatoire();
  TBytes chiffre = a->Chiffrer(Motif(20));
  EXPECT_NE(b->Chiffrer(Motif(20)), chiffre);
  EXPECT_EQ(a->Dechiffrer(chiffre), Motif(20));
}

}  // namespace ChiffreurTest
