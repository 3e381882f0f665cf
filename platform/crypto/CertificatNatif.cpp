/*
 * Wraps the cryptographic library's X.509 objects in a counted certificate context, reads them
 * from DER, PEM or PKCS#12, and does RSA work with their keys. A context owns a small data block
 * holding one library reference to the certificate and, at times, one to its private key; the
 * methods read through that block. Failures go two ways: some calls raise through
 * LeverErreurCrypto or LeverErreurChiffrement, which empty the library's error queue, others
 * return null, false or an empty result. The last part turns name text into DER and feeds the
 * machine's certificate folders to a trust store.
 */
#include "platform/crypto/CertificatNatif.h"

#include "platform/crypto/Crypto.h"
#include "platform/crypto/ErreursOpenSsl.h"
#include "platform/systeme/DossierSur.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace Quorlin {

// Owns one library reference to each object it points to, so whoever fills it hands over a
// reference and must not free it. Cle may stay null, which the library's free functions accept;
// Certificat must be set, since the methods use it unchecked.
struct TCertificatNatifDonnees {
  X509* Certificat = nullptr;
  EVP_PKEY* Cle = nullptr;
  ~TCertificatNatifDonnees() {
    X509_free(Certificat);
    EVP_PKEY_free(Cle);
  }
};

namespace {

struct TLibererBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
using TBio = std::unique_ptr<BIO, TLibererBio>;

// Copies the bytes out because the pointer obtained belongs to the BIO and dies with it. The
// length is explicit, so content with zero bytes survives.
std::string ContenuBio(BIO* ABio) {
  char* p = nullptr;
  long n = BIO_get_mem_data(ABio, &p);
  return n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// A null pointer means the extension is absent and gives an empty result, so callers need no test
// of their own.
TBytes OctetsDe(const ASN1_OCTET_STRING* AChaine) {
  if (!AChaine) return {};
  const uint8_t* d = ASN1_STRING_get0_data(AChaine);
  return TBytes(d, d + ASN1_STRING_length(AChaine));
}

// timegm reads the broken-down time as UTC; mktime would shift it by the local zone. A missing or
// unreadable time gives 0, which can't be told from 1970-01-01 itself.
int64_t Secondes(const ASN1_TIME* ATemps) {
  struct tm t {};
  if (!ATemps || ASN1_TIME_to_tm(ATemps, &t) != 1) return 0;
  return static_cast<int64_t>(timegm(&t));
}

// Runs an operation on the key with the padding asked for.
bool PreparerRsa(EVP_PKEY_CTX* AContexte, bool AOaep, const char* AHashOaep) {
  // The context must already be initialised for encryption or decryption, as both callers do just
  // before. AHashOaep is not looked at in this mode.
  if (!AOaep) return EVP_PKEY_CTX_set_rsa_padding(AContexte, RSA_PKCS1_PADDING) > 0;
  // One hash serves both the OAEP label and the MGF1 mask. Both sides must agree on the two, so
  // changing either alone makes existing ciphertexts undecipherable.
  return EVP_PKEY_CTX_set_rsa_padding(AContexte, RSA_PKCS1_OAEP_PADDING) > 0 &&
         EVP_PKEY_CTX_set_rsa_oaep_md_name(AContexte, AHashOaep, nullptr) > 0 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md_name(AContexte, AHashOaep, nullptr) > 0;
}

struct TLibererContexte {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using TContexteCle = std::unique_ptr<EVP_PKEY_CTX, TLibererContexte>;

} // namespace

// Takes the oldest error, usually nearest the cause, then drops the rest so that a later failure
// isn't explained by a leftover. An empty queue gives code 0 and a general text.
void ErreurCryptoCourante(uint32_t& ACode, String& ATexte) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  ACode = static_cast<uint32_t>(code);
  ATexte = code == 0 ? Res(RS_ErreurCryptoSansDetail) : TexteErreurOpenSsl(code);
}

TCertificatNatif* TCertificatNatif::DepuisOctets(const uint8_t* AOctets, size_t ATaille) {
  X509* x = nullptr;
  const std::string_view texte(reinterpret_cast<const char*>(AOctets), ATaille);
  // The marker is sought anywhere, not just at the start, because PEM files may carry text before
  // the block. Only the first certificate is read from such a file.
  if (texte.find("-----BEGIN") != std::string_view::npos) {
    TBio bio(BIO_new_mem_buf(AOctets, static_cast<int>(ATaille)));
    x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
  } else {
    const uint8_t* p = AOctets;
    x = d2i_X509(nullptr, &p, static_cast<long>(ATaille));
  }
  // The error queue is left alone here so that the caller can still fetch the reason with
  // ErreurCryptoCourante.
  if (!x) return nullptr;
  auto d = new TCertificatNatifDonnees;
  d->Certificat = x;
  return new TCertificatNatif(d);
}

// The copy shares the library objects by raising their counts, but has its own data block and its
// own count starting at 1. Giving one context a new key later therefore leaves the other's key in
// place.
TCertificatNatif* TCertificatNatif::Dupliquer() const {
  auto d = new TCertificatNatifDonnees;
  X509_up_ref(FDonnees->Certificat);
  d->Certificat = FDonnees->Certificat;
  if (FDonnees->Cle) {
    EVP_PKEY_up_ref(FDonnees->Cle);
    d->Cle = FDonnees->Cle;
  }
  auto c = new TCertificatNatif(d);
  c->NomConvivial = NomConvivial;
  c->FichierCle = FichierCle;
  return c;
}

TCertificatNatif::~TCertificatNatif() { delete FDonnees; }

void TCertificatNatif::Relacher() {
  // fetch_sub returns the value before the decrease, so 1 marks the last holder: with two holders
  // the calls see 2, then 1, and the second deletes. The acquire-release order makes the other
  // threads' earlier work on the object visible before it is destroyed. The object must not be
  // touched after this call.
  if (FReferences.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

TBytes TCertificatNatif::Der() const {
  uint8_t* p = nullptr;
  // With a null pointer passed in, the library allocates the buffer itself, hence the copy and the
  // OPENSSL_free below.
  int n = i2d_X509(FDonnees->Certificat, &p);
  if (n <= 0) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"i2d_X509");
  TBytes r(p, p + n);
  OPENSSL_free(p);
  return r;
}

std::string TCertificatNatif::Pem() const {
  TBio bio(BIO_new(BIO_s_mem()));
  if (!PEM_write_bio_X509(bio.get(), FDonnees->Certificat)) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"PEM_write_bio_X509");
  return ContenuBio(bio.get());
}

TBytes TCertificatNatif::Empreinte(const char* ANomAlgo) const {
  EVP_MD* md = EVP_MD_fetch(nullptr, ANomAlgo, nullptr);
  if (!md) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_MD_fetch");
  uint8_t tampon[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  const int ok = X509_digest(FDonnees->Certificat, md, tampon, &n);
  // Freed before the result is tested, since the raise on the next line would otherwise leak the
  // fetched digest.
  EVP_MD_free(md);
  if (!ok) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"X509_digest");
  return TBytes(tampon, tampon + n);
}

String TCertificatNatif::Nom(bool AEmetteur, uint32_t AForme, bool AInverse) const {
  const X509_NAME* nom = AEmetteur ? X509_get_issuer_name(FDonnees->Certificat) : X509_get_subject_name(FDonnees->Certificat);
  // Components are parted by ", " and the values of a multiple one by " + ". Special characters
  // are escaped, so a comma inside a value can't pass for a separator, and values are converted to
  // UTF-8, which the final conversion to String relies on.
  unsigned long drapeaux = XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_ESC_2253 | ASN1_STRFLGS_UTF8_CONVERT |
                           ASN1_STRFLGS_ESC_CTRL;
  // Any form other than 1 or 2 falls back to short names, as in "CN=a, O=b"; form 1 would give "a,
  // b".
  drapeaux |= AForme == 1 ? XN_FLAG_FN_NONE : (AForme == 2 ? XN_FLAG_FN_OID : XN_FLAG_FN_SN);
  if (AInverse) drapeaux |= XN_FLAG_DN_REV;
  TBio bio(BIO_new(BIO_s_mem()));
  if (X509_NAME_print_ex(bio.get(), nom, 0, drapeaux) < 0) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"X509_NAME_print_ex");
  return Utf8VersChaine(ContenuBio(bio.get()));
}

TBytes TCertificatNatif::NumeroSerie() const {
  const ASN1_INTEGER* serie = X509_get0_serialNumber(FDonnees->Certificat);
  const uint8_t* d = ASN1_STRING_get0_data(serie);
  TBytes r(d, d + ASN1_STRING_length(serie));
  // The library stores the magnitude most significant byte first: serial 0x0102 is held as 01 02
  // and returned as 02 01.
  std::reverse(r.begin(), r.end());
  return r;
}

int64_t TCertificatNatif::DebutValidite() const { return Secondes(X509_get0_notBefore(FDonnees->Certificat)); }
int64_t TCertificatNatif::FinValidite() const { return Secondes(X509_get0_notAfter(FDonnees->Certificat)); }

// Bit 0 of the extension is the top bit of the first byte: digital signature (0x80) with key
// encipherment (0x20) gives 0xA0, or 160. An extension present but empty gives 0, distinct from
// the -1 of a missing one. Usages beyond the eighth bit, such as decipher only, lie in the second
// byte and are not returned.
int32_t TCertificatNatif::OctetUsageCle() const {
  auto* usage = static_cast<ASN1_BIT_STRING*>(X509_get_ext_d2i(FDonnees->Certificat, NID_key_usage, nullptr, nullptr));
  if (!usage) return -1;
  const int32_t octet = ASN1_STRING_length(usage) > 0 ? ASN1_STRING_get0_data(usage)[0] : 0;
  ASN1_BIT_STRING_free(usage);
  return octet;
}

std::vector<std::string> TCertificatNatif::UsagesEtendus() const {
  std::vector<std::string> oids;
  auto* usages = static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(FDonnees->Certificat, NID_ext_key_usage, nullptr, nullptr));
  if (!usages) return oids;
  for (int i = 0; i < sk_ASN1_OBJECT_num(usages); ++i) {
    char tampon[128];
    // The final 1 asks for dotted numbers even when the library knows a name, so server
    // authentication comes out as "1.3.6.1.5.5.7.3.1". The text is cut to fit the buffer,
    // terminator included.
    OBJ_obj2txt(tampon, sizeof tampon, sk_ASN1_OBJECT_value(usages, i), 1);
    oids.emplace_back(tampon);
  }
  sk_ASN1_OBJECT_pop_free(usages, ASN1_OBJECT_free);
  return oids;
}

std::vector<String> TCertificatNatif::NomsDns() const {
  std::vector<String> noms;
  auto* alt = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(FDonnees->Certificat, NID_subject_alt_name, nullptr, nullptr));
  if (!alt) return noms;
  for (int i = 0; i < sk_GENERAL_NAME_num(alt); ++i) {
    const GENERAL_NAME* g = sk_GENERAL_NAME_value(alt, i);
    // Alternative names also hold addresses, mail names and others in the same union; the type
    // must be checked before dNSName is read.
    if (g->type != GEN_DNS) continue;
    const uint8_t* d = ASN1_STRING_get0_data(g->d.dNSName);
    noms.push_back(Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(d), ASN1_STRING_length(g->d.dNSName))));
  }
  GENERAL_NAMES_free(alt);
  return noms;
}

TBytes TCertificatNatif::IdentifiantCleSujet() const { return OctetsDe(X509_get0_subject_key_id(FDonnees->Certificat)); }
TBytes TCertificatNatif::IdentifiantCleAutorite() const { return OctetsDe(X509_get0_authority_key_id(FDonnees->Certificat)); }

String TCertificatNatif::UrlCertificatEmetteur() const {
  String url;
  auto* acces = static_cast<AUTHORITY_INFO_ACCESS*>(X509_get_ext_d2i(FDonnees->Certificat, NID_info_access, nullptr, nullptr));
  if (!acces) return url;
  for (int i = 0; i < sk_ACCESS_DESCRIPTION_num(acces); ++i) {
    const ACCESS_DESCRIPTION* a = sk_ACCESS_DESCRIPTION_value(acces, i);
    // The same extension lists OCSP responders too, and a location need not be a URL; both tests
    // must pass before the union member is read.
    if (OBJ_obj2nid(a->method) != NID_ad_ca_issuers || a->location->type != GEN_URI) continue;
    const uint8_t* d = ASN1_STRING_get0_data(a->location->d.uniformResourceIdentifier);
    url = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(d),
                                          ASN1_STRING_length(a->location->d.uniformResourceIdentifier)));
    break;
  }
  AUTHORITY_INFO_ACCESS_free(acces);
  return url;
}

// The comparison uses the library's canonical form, which ignores case and repeated spaces in text
// values: "My  CA" equals "my ca". Undecodable bytes simply mean "not equal", so the queue is
// cleared and nothing is left to be reported by a later call.
bool TCertificatNatif::EmetteurEgal(const TBytes& ANomDer) const {
  const uint8_t* p = ANomDer.data();
  X509_NAME* nom = d2i_X509_NAME(nullptr, &p, static_cast<long>(ANomDer.size()));
  if (!nom) {
    ERR_clear_error();
    return false;
  }
  const bool egal = X509_NAME_cmp(nom, X509_get_issuer_name(FDonnees->Certificat)) == 0;
  X509_NAME_free(nom);
  return egal;
}

bool TCertificatNatif::AClePrivee() const { return FDonnees->Cle != nullptr; }

std::string TCertificatNatif::ClePriveePem() const {
  if (!FDonnees->Cle) return {};
  TBio bio(BIO_new(BIO_s_mem()));
  // No cipher is passed, so the key is written unencrypted and the caller has to protect the text.
  if (!PEM_write_bio_PrivateKey(bio.get(), FDonnees->Cle, nullptr, nullptr, 0, nullptr, nullptr))
    LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"PEM_write_bio_PrivateKey");
  return ContenuBio(bio.get());
}

bool TCertificatNatif::DefinirClePriveePem(const std::string& APem) {
  TBio bio(BIO_new_mem_buf(APem.data(), static_cast<int>(APem.size())));
  EVP_PKEY* cle = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(""));
  if (!cle) return false;
  // The match is checked before anything is replaced, so a refused key leaves the previous one in
  // place. On success the context takes over the reference and frees the old key.
  if (X509_check_private_key(FDonnees->Certificat, cle) != 1) {
    EVP_PKEY_free(cle);
    return false;
  }
  EVP_PKEY_free(FDonnees->Cle);
  FDonnees->Cle = cle;
  return true;
}

TBytes TCertificatNatif::ChiffrerClePublique(const void* ADonnees, size_t ALongueur, bool AOaep,
                                             const char* AHashOaep) const {
  // A borrowed pointer that lives as long as the certificate; it must not be freed here.
  EVP_PKEY* publique = X509_get0_pubkey(FDonnees->Certificat);
  if (!publique) LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"X509_get0_pubkey");
  TContexteCle ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, publique, nullptr));
  // Gives an empty message a valid address, whatever pointer the caller passed with length 0.
  static const uint8_t vide = 0;
  const uint8_t* entree = ALongueur ? static_cast<const uint8_t*>(ADonnees) : &vide;
  size_t taille = 0;
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || !PreparerRsa(ctx.get(), AOaep, AHashOaep) ||
      EVP_PKEY_encrypt(ctx.get(), nullptr, &taille, entree, ALongueur) <= 0)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_PKEY_encrypt");
  TBytes r(taille);
  size_t ecrits = taille;
  if (EVP_PKEY_encrypt(ctx.get(), r.data(), &ecrits, entree, ALongueur) <= 0)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_PKEY_encrypt");
  // An RSA ciphertext fills the whole modulus, so a shorter count means something went wrong.
  if (ecrits != taille) throw EExceptionChiffrement();
  return r;
}

bool TCertificatNatif::DechiffrerClePrivee(const void* ADonnees, size_t ALongueur, bool AOaep, const char* AHashOaep,
                                           TBytes& AResultat) const {
  AResultat.clear();
  if (!FDonnees->Cle || ALongueur == 0) return false;
  TContexteCle ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, FDonnees->Cle, nullptr));
  // An RSA ciphertext is as long as the modulus and the plaintext is shorter, so the input's
  // length is enough room; the real length is set after success.
  TBytes r(ALongueur);
  size_t ecrits = r.size();
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 || !PreparerRsa(ctx.get(), AOaep, AHashOaep) ||
      EVP_PKEY_decrypt(ctx.get(), r.data(), &ecrits, static_cast<const uint8_t*>(ADonnees), ALongueur) <= 0) {
    // Failures all look alike to the caller: the queue is emptied, the buffer wiped and AResultat
    // stays empty. No cause can be fetched afterwards.
    ERR_clear_error();
    EffacerSecret(r.data(), r.size());
    return false;
  }
  r.resize(ecrits);
  AResultat = std::move(r);
  return true;
}

TBytes TCertificatNatif::Signer(const void* ADonnees, size_t ALongueur, const char* AHash) const {
  if (!FDonnees->Cle) throw EExceptionChiffrement();
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  size_t taille = 0;
  if (!ctx || EVP_DigestSignInit_ex(ctx.get(), nullptr, AHash, nullptr, nullptr, FDonnees->Cle, nullptr) <= 0 ||
      EVP_DigestSign(ctx.get(), nullptr, &taille, static_cast<const uint8_t*>(ADonnees), ALongueur) <= 0)
    LeverErreurChiffrement(RS_SignatureImpossible_DSS, u"EVP_DigestSign");
  TBytes r(taille);
  size_t ecrits = taille;
  if (EVP_DigestSign(ctx.get(), r.data(), &ecrits, static_cast<const uint8_t*>(ADonnees), ALongueur) <= 0)
    LeverErreurChiffrement(RS_SignatureImpossible_DSS, u"EVP_DigestSign");
  // Holds for RSA, whose signature has a fixed length, 256 bytes for a 2048-bit key.
  if (ecrits != taille) throw EExceptionChiffrement();
  return r;
}

void TCertificatNatif::VerifierSignature(const void* ADonnees, size_t ALongueur, const TBytes& ASignature,
                                         const char* AHash) const {
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestVerifyInit_ex(ctx.get(), nullptr, AHash, nullptr, nullptr,
                                      X509_get0_pubkey(FDonnees->Certificat), nullptr) <= 0 ||
      EVP_DigestVerify(ctx.get(), ASignature.data(), ASignature.size(), static_cast<const uint8_t*>(ADonnees),
                       ALongueur) != 1)
    LeverErreurChiffrement(RS_VerificationSignature_DSS, u"EVP_DigestVerify");
}

bool LirePkcs12(const TBytes& AConteneur, const std::string& AMotDePasse, std::vector<TCertificatNatif*>& ACertificats) {
  // Only the pointers are dropped: references the caller still held through this vector must be
  // released beforehand.
  ACertificats.clear();
  const uint8_t* p = AConteneur.data();
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(AConteneur.size()));
  if (!p12) return false;
  EVP_PKEY* cle = nullptr;
  X509* certificat = nullptr;
  STACK_OF(X509)* autres = nullptr;
  // When the container has a key, the certificate matching it comes back apart and the remaining
  // ones in the stack.
  const int ok = PKCS12_parse(p12, AMotDePasse.c_str(), &cle, &certificat, &autres);
  PKCS12_free(p12);
  if (!ok) return false;
  // Takes over the references to x and k. The alias is the friendly name that the library attached
  // while parsing; the name stays empty without one.
  auto ajouter = [&](X509* x, EVP_PKEY* k) {
    auto d = new TCertificatNatifDonnees;
    d->Certificat = x;
    d->Cle = k;
    auto c = new TCertificatNatif(d);
    int n = 0;
    if (const unsigned char* alias = X509_alias_get0(x, &n))
      c->NomConvivial = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(alias), n));
    ACertificats.push_back(c);
  };
  if (certificat) ajouter(certificat, cle);
  else EVP_PKEY_free(cle);
  for (int i = 0; autres && i < sk_X509_num(autres); ++i) ajouter(sk_X509_value(autres, i), nullptr);
  // Frees the stack alone; its certificates now belong to the contexts, and freeing them with it
  // would leave those dangling.
  sk_X509_free(autres);
  return true;
}

// Splits, cleans, optionally reverses, then encodes. For example O="a, b"; C=FR gives the pairs
// (O, a, b) and (C, FR), the quoted comma staying in the value.
TBytes EncoderNomX500(StringView ATexte, bool AInverse) {
  // Components split at commas outside quotes.
  std::vector<std::pair<std::string, std::string>> composants;
  const std::string texte = ChaineVersUtf8(ATexte);
  std::string courant;
  bool guillemets = false;
  auto terminer = [&]() {
    // Only the first equals sign separates, so a value may contain others.
    const size_t egal = courant.find('=');
    auto nettoyer = [](std::string s) {
      const size_t d = s.find_first_not_of(" \t"), f = s.find_last_not_of(" \t");
      s = d == std::string::npos ? std::string() : s.substr(d, f - d + 1);
      if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
      return s;
    };
    if (egal != std::string::npos) composants.emplace_back(nettoyer(courant.substr(0, egal)), nettoyer(courant.substr(egal + 1)));
    else composants.emplace_back(std::string(), std::string());
    courant.clear();
  };
  for (char c : texte) {
    // The quote also stays in the current part, which lets the cleaning step recognise and strip
    // the enclosing pair.
    if (c == '"') guillemets = !guillemets;
    if ((c == ',' || c == ';') && !guillemets) terminer();
    else courant += c;
  }
  terminer();
  if (AInverse) std::reverse(composants.begin(), composants.end());
  X509_NAME* nom = X509_NAME_new();
  for (const auto& [type, valeur] : composants) {
    // The three last arguments mean: measure the value up to its terminator, append at the end,
    // and start a new component rather than join the previous one.
    if (type.empty() || !X509_NAME_add_entry_by_txt(nom, type.c_str(), MBSTRING_UTF8,
                                                    reinterpret_cast<const uint8_t*>(valeur.c_str()), -1, -1, 0)) {
      X509_NAME_free(nom);
      return {};
    }
  }
  uint8_t* der = nullptr;
  const int n = i2d_X509_NAME(nom, &der);
  X509_NAME_free(nom);
  if (n <= 0) return {};
  TBytes r(der, der + n);
  OPENSSL_free(der);
  return r;
}

namespace detail_certificat_natif {

// Guards both root strings, which may be set by one thread while another reads them.
std::mutex GVerrouRacines;
String GRacineMachine, GRacineUtilisateur;

String RacineParDefaut(bool AMachine) {
  if (AMachine) {
    // A program started apart from the machine's own (a test bench) is
    // given its machine folders by its starter.
    if (const char* d = std::getenv("QUORLIN_CERTIFICATS_MACHINE"); d && *d == '/') return Utf8VersChaine(d);
    return Utf8VersChaine(CheminReglagesMachine("Certificats"));
  }
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    return Utf8VersChaine(xdg) + u"/Quorlin/Certificats";
  const char* home = std::getenv("HOME");
  return Utf8VersChaine(home ? home : "") + u"/.config/Quorlin/Certificats";
}

// Every certificate of a PEM file (several may follow one another), or the
// one of a DER file.
void AjouterCertificatsFichier(X509_STORE* AMagasin, const std::filesystem::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (octets.empty()) return;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(octets.data(), static_cast<int>(octets.size())),
                                                 &BIO_free);
  int lus = 0;
  // The loop ends when no further PEM block is found, which the library reports as an error. Zero
  // certificates read is what leads to the DER attempt below.
  while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(AMagasin, c);  // a certificate already there is not an error worth reporting
    // The store takes a reference of its own, so the one from reading is given back.
    X509_free(c);
    ++lus;
  }
  if (lus == 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
    if (X509* c = d2i_X509(nullptr, &p, static_cast<long>(octets.size()))) {
      X509_STORE_add_cert(AMagasin, c);
      X509_free(c);
    }
  }
  // Even a good PEM file leaves the end-of-input error queued; without this the next
  // ErreurCryptoCourante would report it as the oldest.
  ERR_clear_error();
}

} // namespace detail_certificat_natif

String RacineMagasinsNatifs(bool AMachine) {
  using namespace detail_certificat_natif;
  std::lock_guard<std::mutex> verrou(GVerrouRacines);
  const String& r = AMachine ? GRacineMachine : GRacineUtilisateur;
  // The string is copied into the result before the lock is released, so the reference never
  // outlives the guard.
  return r.empty() ? RacineParDefaut(AMachine) : r;
}

void DefinirRacineMagasinsNatifs(bool AMachine, const String& ADossier) {
  using namespace detail_certificat_natif;
  std::lock_guard<std::mutex> verrou(GVerrouRacines);
  (AMachine ? GRacineMachine : GRacineUtilisateur) = ADossier;
}

void AjouterConfianceMachine(x509_store_st* AMagasin) {
  namespace fs = std::filesystem;
  const fs::path racine = ChaineVersUtf8(RacineMagasinsNatifs(true));
  for (const char* nom : {"ROOT", "CA"}) {
    // With an error code a missing or unreadable folder ends the loop at once instead of throwing,
    // and the other folder is still tried.
    std::error_code ec;
    for (fs::directory_iterator it(racine / nom, ec), fin; !ec && it != fin; it.increment(ec)) {
      // Private keys sit beside the certificates under the extension ".key" and are not to be read
      // here.
      if (!it->is_regular_file(ec) || it->path().extension() == ".key") continue;
      detail_certificat_natif::AjouterCertificatsFichier(AMagasin, it->path());
    }
  }
}

} // namespace Quorlin
