// Cost of checking a password and of deriving the login challenge cipher,
// beside the raw digests they are built on (same input lengths), the digest
// with the AES-256 keying a challenge cipher adds to it, and a
// PBKDF2-HMAC-SHA256 at 600,000 iterations, the cost a slow key derivation
// would add to every login.  Compare the rates within one run.
#include "sessions/login/Type_SecretAuthentification.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

using namespace Quorlin;

namespace {

const String MotDePasse = u"Tr0ub4dor&3x";

TypeSecretAuthentification SecretPersonnalise() {
  TypeSecretAuthentification s;
  s.SurNouvelUtilisateur(TypeLoginOffusque::Create(u"jean.dupont"));
  s.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(MotDePasse));
  return s;
}

void BM_VerifierMotDePasse(benchmark::State& AEtat) {
  const TypeSecretAuthentification s = SecretPersonnalise();
  const TypeMotDePasseOffusque offert = TypeMotDePasseOffusque::Create(MotDePasse);
  for (auto _ : AEtat) benchmark::DoNotOptimize(s.VerifierMotDePasse(offert));
}
BENCHMARK(BM_VerifierMotDePasse);

void BM_CreerChiffreurDefiAuthentification(benchmark::State& AEtat) {
  const TypeSecretAuthentification s = SecretPersonnalise();
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(
        CreerChiffreurDefiAuthentification(s.Login, s.GetModeComparaisonMotDePasse(), s.GetEmpreinteMotDePasse()));
}
BENCHMARK(BM_CreerChiffreurDefiAuthentification);

// Algorithms fetched once, as the system's own hashing does.
void Digerer(benchmark::State& AEtat, const char* ANom, size_t ALongueur) {
  static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  static EVP_MD* const sha384 = EVP_MD_fetch(nullptr, "SHA384", nullptr);
  const EVP_MD* AAlgo = std::string(ANom) == "SHA256" ? sha256 : sha384;
  const std::string entree(ALongueur, 'a');
  unsigned char sortie[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  for (auto _ : AEtat) {
    EVP_Digest(entree.data(), entree.size(), sortie, &n, AAlgo, nullptr);
    benchmark::DoNotOptimize(sortie);
  }
}

// Salt (38) + password (12): what one check hashes.
void BM_SHA256Brut(benchmark::State& AEtat) { Digerer(AEtat, "SHA256", 38 + MotDePasse.size()); }
BENCHMARK(BM_SHA256Brut);

// Marker, login, separator, 64-digit fingerprint, marker.
void BM_SHA384Brut(benchmark::State& AEtat) { Digerer(AEtat, "SHA384", 3 + 11 + 64); }
BENCHMARK(BM_SHA384Brut);

// What a challenge cipher costs the library: the SHA-384 digest of its text,
// whose first 32 bytes key AES-256-CBC in both directions, each on a context
// set up once with its algorithm and given the new key only.
void BM_SHA384EtClesAes256(benchmark::State& AEtat) {
  static EVP_MD* const sha384 = EVP_MD_fetch(nullptr, "SHA384", nullptr);
  static EVP_CIPHER* const aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  EVP_CIPHER_CTX* chiffrement = EVP_CIPHER_CTX_new();
  EVP_CIPHER_CTX* dechiffrement = EVP_CIPHER_CTX_new();
  if (!EVP_EncryptInit_ex2(chiffrement, aes, nullptr, nullptr, nullptr) ||
      !EVP_DecryptInit_ex2(dechiffrement, aes, nullptr, nullptr, nullptr)) {
    AEtat.SkipWithError("AES-256-CBC unavailable");
  } else {
    const std::string entree(3 + 11 + 64, 'a');
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    for (auto _ : AEtat) {
      EVP_Digest(entree.data(), entree.size(), empreinte, &n, sha384, nullptr);
      EVP_EncryptInit_ex2(chiffrement, nullptr, empreinte, nullptr, nullptr);
      EVP_DecryptInit_ex2(dechiffrement, nullptr, empreinte, nullptr, nullptr);
      benchmark::DoNotOptimize(empreinte);
    }
  }
  EVP_CIPHER_CTX_free(chiffrement);
  EVP_CIPHER_CTX_free(dechiffrement);
}
BENCHMARK(BM_SHA384EtClesAes256);

// What every check pays before hashing: reading back one obfuscated value (the
// password, the salt and the stored fingerprint are three).
void BM_DesoffuscationFingerprint(benchmark::State& AEtat) {
  const TBytes bloc = ObfusquerOctets(TBytes(64, 'A'));
  for (auto _ : AEtat) benchmark::DoNotOptimize(DesoffusquerOctets(bloc));
}
BENCHMARK(BM_DesoffuscationFingerprint);

void BM_PBKDF2_SHA256_600000(benchmark::State& AEtat) {
  const std::string sel(38, 's');
  unsigned char cle[32];
  for (auto _ : AEtat) {
    PKCS5_PBKDF2_HMAC("Tr0ub4dor&3x", 12, reinterpret_cast<const unsigned char*>(sel.data()),
                      static_cast<int>(sel.size()), 600000, EVP_sha256(), sizeof cle, cle);
    benchmark::DoNotOptimize(cle);
  }
}
BENCHMARK(BM_PBKDF2_SHA256_600000)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(3));

} // namespace
