/*
 * Turns an account's secret and address into a fingerprint and a wrapping key, then uses that key
 * to wrap or open the account's mail key. Deriver does the costly work, and the other methods
 * either consume its result or call it themselves. Nothing is kept between calls: intermediate
 * secrets live in locals that are erased on the way out, and failures leave as exceptions. The
 * iteration count, the salt recipe and the two labels are effectively part of the stored format,
 * because changing one would leave existing key articles neither findable nor openable.
 */
#include "outbox/UtilitaireBBBE.h"

#include "foundation/EntitesSgml.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Encodage.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>
#include <string>

namespace Quorlin {

namespace DetailUtilitaireBBBE {

// UTF-8 copy of a clear text, wiped when it goes.
struct TTexteSecretUtf8 {
  std::string Octets;
  // The text is taken by value so that the parameter's own characters can be erased after
  // conversion; the size is doubled because each UTF-16 unit takes two bytes.
  explicit TTexteSecretUtf8(String ATexte) : Octets(U8(ATexte)) { EffacerSecret(ATexte.data(), ATexte.size() * 2); }
  ~TTexteSecretUtf8() { EffacerSecret(Octets.data(), Octets.size()); }
};

// One deleter serves three OpenSSL types: the pointer's type selects the overload, so each object
// goes to its matching free function.
struct TLibereKdf {
  void operator()(EVP_KDF* A) const { EVP_KDF_free(A); }
  void operator()(EVP_KDF_CTX* A) const { EVP_KDF_CTX_free(A); }
  void operator()(EVP_CIPHER_CTX* A) const { EVP_CIPHER_CTX_free(A); }
};

// The parameter array must end with the OpenSSL end marker, and the buffers it points to must stay
// alive until the derivation returns. Any result other than 1 counts as a failure.
void DeriverKdf(const char* AAlgo, OSSL_PARAM* AParametres, uint8_t* ASortie, size_t ALongueur) {
  std::unique_ptr<EVP_KDF, TLibereKdf> kdf(EVP_KDF_fetch(nullptr, AAlgo, nullptr));
  if (!kdf) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_KDF_fetch");
  std::unique_ptr<EVP_KDF_CTX, TLibereKdf> contexte(EVP_KDF_CTX_new(kdf.get()));
  if (!contexte) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_KDF_CTX_new");
  if (EVP_KDF_derive(contexte.get(), ASortie, ALongueur, AParametres) != 1)
    LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_KDF_derive");
}

// Only the expand step of HKDF runs, as the input is already a uniform key from PBKDF2. Different
// labels over one master give independent values, so knowing the stored fingerprint does not
// reveal the wrapping key. The label is passed without its final zero: "cle" counts for 3 bytes.
void ExpansionHkdf(const uint8_t* AMaitre, size_t ALongueurMaitre, const char* AInfo,
                   std::array<uint8_t, 32>& ASortie) {
  int mode = EVP_KDF_HKDF_MODE_EXPAND_ONLY;
  OSSL_PARAM parametres[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_MODE, &mode),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t*>(AMaitre), ALongueurMaitre),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(AInfo),
                                        std::char_traits<char>::length(AInfo)),
      OSSL_PARAM_construct_end()};
  DeriverKdf("HKDF", parametres, ASortie.data(), ASortie.size());
}

} // namespace DetailUtilitaireBBBE

using namespace DetailUtilitaireBBBE;

// Copies are allowed, and each one erases its own two arrays here.
TypeDerivationSecretBBBE::~TypeDerivationSecretBBBE() {
  EffacerSecret(Empreinte.data(), Empreinte.size());
  EffacerSecret(CleInterne.data(), CleInterne.size());
}

TypeDerivationSecretBBBE TUtilitaireBBBE::Deriver(const TypeMotDePasseOffusque& ASecret,
                                                  const TypeLoginOffusque& AAdresse) {
  // The salt ties the derivation to the account: one secret on two accounts
  // gives two unrelated fingerprints.
  TTexteSecretUtf8 sel(u"emails.bee" + AnsiLowerCase(Trim(AAdresse.GetEnClair())));
  // Hashing gives a salt of 32 bytes whatever the length of the address.
  std::array<uint8_t, 32> empreinteSel{};
  HacherEnUneFois(ResoudreHandleBCrypt(BCRYPT_SHA256_ALG_HANDLE), sel.Octets.data(), sel.Octets.size(),
                  empreinteSel.data(), static_cast<uint32_t>(empreinteSel.size()));

  TTexteSecretUtf8 secret(ASecret.GetEnClair());
  // OpenSSL's parameter keeps a pointer to the count, so it needs a modifiable local that outlives
  // the derivation.
  unsigned int iterations = NombreIterations;
  OSSL_PARAM parametres[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, secret.Octets.data(), secret.Octets.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, empreinteSel.data(), empreinteSel.size()),
      OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iterations),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
      OSSL_PARAM_construct_end()};
  std::array<uint8_t, 32> maitre{};
  TypeDerivationSecretBBBE resultat;
  // The master is a plain array with no destructor to erase it, so both the failing and the normal
  // exit must do so. The result structure erases itself.
  try {
    DeriverKdf("PBKDF2", parametres, maitre.data(), maitre.size());
    ExpansionHkdf(maitre.data(), maitre.size(), "empreinte", resultat.Empreinte);
    ExpansionHkdf(maitre.data(), maitre.size(), "cle", resultat.CleInterne);
  } catch (...) {
    EffacerSecret(maitre.data(), maitre.size());
    throw;
  }
  EffacerSecret(maitre.data(), maitre.size());
  return resultat;
}

TBytes TUtilitaireBBBE::CalculerEmpreinteCleRecuperation(const TypeMotDePasseOffusque& ASecret,
                                                         const TypeLoginOffusque& AAdresse) {
  // Runs the whole slow derivation for one half of its result; code that needs both values should
  // call Deriver once.
  const TypeDerivationSecretBBBE d = Deriver(ASecret, AAdresse);
  return TBytes(d.Empreinte.begin(), d.Empreinte.end());
}

TBytes TUtilitaireBBBE::CalculerCleChiffrementInterne(const TypeMotDePasseOffusque& ASecret,
                                                      const TypeLoginOffusque& AAdresse) {
  const TypeDerivationSecretBBBE d = Deriver(ASecret, AAdresse);
  return TBytes(d.CleInterne.begin(), d.CleInterne.end());
}

// The 32 bytes become 64 digits. Case matters, because fingerprints are compared exactly with
// those already stored.
TypeMotDePasseOffusque TUtilitaireBBBE::EmpreinteEnTexte(const TypeDerivationSecretBBBE& ADerivation) {
  return TypeMotDePasseOffusque::Create(
      TamponVersHexa(ADerivation.Empreinte.data(), static_cast<int32_t>(ADerivation.Empreinte.size()), true));
}

TypeMotDePasseOffusque TUtilitaireBBBE::OffusquerCleChiffrement(const TypeDerivationSecretBBBE& ADerivation,
                                                                const TBytes& ACleMail) {
  std::unique_ptr<EVP_CIPHER_CTX, TLibereKdf> contexte(EVP_CIPHER_CTX_new());
  if (!contexte) LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_CIPHER_CTX_new");
  // OpenSSL expects this flag before a key-wrap cipher is initialised through the EVP calls.
  EVP_CIPHER_CTX_set_flags(contexte.get(), EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
  if (EVP_EncryptInit_ex(contexte.get(), EVP_aes_256_wrap_pad(), nullptr, ADerivation.CleInterne.data(), nullptr) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptInit_ex");
  // Padded to 8 bytes, plus the 8-byte integrity block.
  TBytes sortie(((ACleMail.size() + 7) / 8) * 8 + 16);
  int ecrits = 0, fin = 0;
  if (EVP_EncryptUpdate(contexte.get(), sortie.data(), &ecrits, ACleMail.data(), static_cast<int>(ACleMail.size())) !=
          1 ||
      EVP_EncryptFinal_ex(contexte.get(), sortie.data() + ecrits, &fin) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptUpdate");
  // The buffer is larger than the output, so it is cut to the bytes written. A 20-byte key is
  // padded to 24 and gives 32 bytes, from a 40-byte buffer.
  sortie.resize(static_cast<size_t>(ecrits + fin));
  return TypeMotDePasseOffusque::Create(OctetsVersHexa(sortie, true));
}

TBytes TUtilitaireBBBE::DesoffusquerCleChiffrement(const TypeDerivationSecretBBBE& ADerivation,
                                                   const TypeMotDePasseOffusque& ACleChiffrement) {
  TBytes enveloppe;
  // The shortest valid envelope is 16 bytes, one padded block plus the integrity block, and its
  // length is a multiple of 8: 40 bytes pass, 20 are refused before any decryption.
  if (!TryHexaVersOctets(ACleChiffrement.GetEnClair(), enveloppe) || enveloppe.size() < 16 || enveloppe.size() % 8 != 0)
    throw Exception(Res(RS_CleChiffrementIllisible));
  std::unique_ptr<EVP_CIPHER_CTX, TLibereKdf> contexte(EVP_CIPHER_CTX_new());
  if (!contexte) LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_CIPHER_CTX_new");
  EVP_CIPHER_CTX_set_flags(contexte.get(), EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
  if (EVP_DecryptInit_ex(contexte.get(), EVP_aes_256_wrap_pad(), nullptr, ADerivation.CleInterne.data(), nullptr) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_DecryptInit_ex");
  TBytes cle(enveloppe.size());
  int ecrits = 0, fin = 0;
  // The final call is made only if the update succeeded, and both must return 1 before the bytes
  // count as a key.
  const bool ouvert = EVP_DecryptUpdate(contexte.get(), cle.data(), &ecrits, enveloppe.data(),
                                        static_cast<int>(enveloppe.size())) == 1 &&
                      EVP_DecryptFinal_ex(contexte.get(), cle.data() + ecrits, &fin) == 1;
  if (!ouvert) {
    // A wrong secret fails the integrity check: nothing to report but that.
    OublierErreursCrypto();
    EffacerSecret(cle.data(), cle.size());
    throw Exception(Res(RS_CleChiffrementIllisible));
  }
  // Unwrapping also removes the padding, so the key regains its original length: a 32-byte
  // envelope made from a 20-byte key gives back 20 bytes.
  cle.resize(static_cast<size_t>(ecrits + fin));
  return cle;
}

TBytes TUtilitaireBBBE::DesoffusquerCleChiffrement(const TypeMotDePasseOffusque& ASecret,
                                                   const TypeLoginOffusque& AAdresse,
                                                   const TypeMotDePasseOffusque& ACleChiffrement) {
  // Pays for a full derivation at each call; with a derivation already at hand, the other overload
  // avoids it.
  return DesoffusquerCleChiffrement(Deriver(ASecret, AAdresse), ACleChiffrement);
}

// Must be applied both when an answer is recorded and when it is checked, or the fingerprints will
// differ. " Paris " becomes "paris"; inner spaces are kept, and a blank answer becomes an empty
// text without an error.
TypeMotDePasseOffusque TUtilitaireBBBE::NormaliserReponse(const TypeMotDePasseOffusque& AReponse) {
  String clair = AReponse.GetEnClair();
  TypeMotDePasseOffusque resultat = TypeMotDePasseOffusque::Create(AnsiLowerCase(Trim(clair)));
  EffacerSecret(clair.data(), clair.size() * 2);
  return resultat;
}

} // namespace Quorlin
