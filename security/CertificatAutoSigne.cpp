#include "security/CertificatAutoSigne.h"

#include "platform/crypto/CertificatNatif.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Format.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace Quorlin {

namespace detail_certificat_auto_signe {

constexpr long KDureeSecondes = 10L * 366 * 24 * 3600;

template <class T, void (*F)(T*)> struct TLibere {
  void operator()(T* A) const { F(A); }
};
using TCleAS = std::unique_ptr<EVP_PKEY, TLibere<EVP_PKEY, EVP_PKEY_free>>;
using TX509AS = std::unique_ptr<X509, TLibere<X509, X509_free>>;
using TBioAS = std::unique_ptr<BIO, TLibere<BIO, BIO_free_all>>;

[[noreturn]] void LeverErreurAutoSigne() {
  uint32_t code = 0;
  String texte;
  ErreurCryptoCourante(code, texte);
  throw Exception(texte);
}

void AjouterExtension(X509* ACertificat, int ANid, const std::string& AValeur) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, ACertificat, ACertificat, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, ANid, AValeur.c_str());
  if (!ext) LeverErreurAutoSigne();
  X509_add_ext(ACertificat, ext, -1);
  X509_EXTENSION_free(ext);
}

std::string EnPem(const std::function<int(BIO*)>& AEcrire) {
  TBioAS bio(BIO_new(BIO_s_mem()));
  if (!bio || AEcrire(bio.get()) != 1) LeverErreurAutoSigne();
  char* donnees = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &donnees);
  return std::string(donnees, static_cast<size_t>(n));
}

// Certificate then key, both PEM.
std::string NouveauCertificatPem(const std::string& ANomHote) {
  TCleAS cle(EVP_EC_gen("P-256"));
  TX509AS x509(X509_new());
  if (!cle || !x509) LeverErreurAutoSigne();
  X509_set_version(x509.get(), 2);
  unsigned char serie[16];
  if (RAND_bytes(serie, sizeof serie) != 1) LeverErreurAutoSigne();
  serie[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serie, sizeof serie, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x509.get()));
  BN_free(bn);
  X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x509.get()), KDureeSecondes);
  X509_set_pubkey(x509.get(), cle.get());
  X509_NAME* nom = X509_get_subject_name(x509.get());
  X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(ANomHote.c_str()), -1,
                             -1, 0);
  X509_set_issuer_name(x509.get(), nom);
  std::string noms = "DNS:localhost,IP:127.0.0.1,IP:::1";
  if (!ANomHote.empty() && ANomHote.find_first_of(",:") == std::string::npos) noms = "DNS:" + ANomHote + "," + noms;
  AjouterExtension(x509.get(), NID_subject_alt_name, noms);
  AjouterExtension(x509.get(), NID_basic_constraints, "critical,CA:FALSE");
  AjouterExtension(x509.get(), NID_key_usage, "critical,digitalSignature,keyAgreement");
  AjouterExtension(x509.get(), NID_ext_key_usage, "serverAuth");
  if (X509_sign(x509.get(), cle.get(), EVP_sha256()) <= 0) LeverErreurAutoSigne();
  return EnPem([&](BIO* b) { return PEM_write_bio_X509(b, x509.get()); }) +
         EnPem([&](BIO* b) { return PEM_write_bio_PKCS8PrivateKey(b, cle.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

} // namespace detail_certificat_auto_signe

TRef<ICertificat> CertificatServeurAutoSigne(const String& AFichier, const String& ANomHote) {
  using namespace detail_certificat_auto_signe;
  std::string pem;
  {
    std::ifstream f(ChaineVersUtf8(AFichier), std::ios::binary);
    if (f) pem.assign(std::istreambuf_iterator<char>(f), {});
  }
  if (pem.empty()) {
    pem = NouveauCertificatPem(ChaineVersUtf8(ANomHote));
    RemplacerFichierAtomique(AFichier, pem.data(), pem.size(), 0600);
  }
  const auto* octets = reinterpret_cast<const uint8_t*>(pem.data());
  TCertificatNatif* natif = TCertificatNatif::DepuisOctets(octets, pem.size());
  if (!natif) {
    ERR_clear_error();
    throw Exception(Format(Res(RS_CertificatAutoSigneIllisible_S), {AFichier}));
  }
  TRef<ICertificat> certificat = CreerCertificat(natif, false);
  const size_t debutCle = pem.find("-----BEGIN PRIVATE KEY-----");
  const bool cle = debutCle != std::string::npos && natif->DefinirClePriveePem(pem.substr(debutCle));
  std::fill(pem.begin(), pem.end(), '\0');
  if (!cle) {
    ERR_clear_error();
    throw Exception(Format(Res(RS_CertificatAutoSigneIllisible_S), {AFichier}));
  }
  return certificat;
}

TBytes EmpreinteEpinglage(ICertificat* ACertificat) {
  return ACertificat ? ACertificat->Contexte(false)->Empreinte("SHA256") : TBytes();
}

} // namespace Quorlin
