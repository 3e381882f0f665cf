// Checked bindings to the cryptographic library (OpenSSL 3, EVP).  The rest of
// the system designates algorithms by the small published handle values below
// and resolves them here into providers fetched once per thread; every call
// into the library is checked and a failure raises with the function's name,
// the library's error code and its reason in French (ErreursOpenSsl.h).  The
// library's headers stay in the .cpp files of this folder.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(Crypto, RS_EchecOperationChiffrement, u"Échec de l'opération de chiffrement")
// Arguments: 0 the code, 1 the library's text, 2 the function.
QL_RESSOURCE(Crypto, RS_ErreurInterneCrypto_DSS, u"Erreur interne : %1:s")
QL_RESSOURCE(Crypto, RS_ChiffrementImpossible_DSS, u"Chiffrement impossible : %1:s")
QL_RESSOURCE(Crypto, RS_VerificationSignature_DSS,
             u"La vérification de la signature a échoué : %1:s")
QL_RESSOURCE(Crypto, RS_EchecHachage_DSS, u"Échec de l'opération de hachage : %1:s")
QL_RESSOURCE(Crypto, RS_SignatureImpossible_DSS, u"Signature impossible : %1:s")
QL_RESSOURCE(Crypto, RS_PseudoHandleNonGere_X, u"Le pseudo-handle cryptographique %x n'est pas géré sur ce système")
QL_RESSOURCE(Crypto, RS_ErreurCryptoSansDetail, u"aucun détail")

// Failures of encryption proper (a cipher that produced a wrong length, a
// failed encryption or signature, an inaccessible key).  Without a message it
// says "Échec de l'opération de chiffrement".
class EExceptionChiffrement : public Exception {
  QL_CLASSE(EExceptionChiffrement, Exception)
public:
  EExceptionChiffrement() : Exception(Res(RS_EchecOperationChiffrement)) {}
  explicit EExceptionChiffrement(String AMessage) : Exception(std::move(AMessage)) {}
  EExceptionChiffrement(const String& AFormat, std::initializer_list<TArgFormat> AArgs)
      : Exception(AFormat, AArgs) {}
  Exception* Cloner() const override { return new EExceptionChiffrement(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// An algorithm as the system's code passes it: one of the pseudo-handles below,
// or what ResoudreHandleBCrypt gave for one.
using TypeHandleAlgo = uintptr_t;

constexpr TypeHandleAlgo BCRYPT_MD5_ALG_HANDLE = 0x21;
constexpr TypeHandleAlgo BCRYPT_SHA1_ALG_HANDLE = 0x31;
constexpr TypeHandleAlgo BCRYPT_SHA256_ALG_HANDLE = 0x41;
constexpr TypeHandleAlgo BCRYPT_SHA384_ALG_HANDLE = 0x51;
constexpr TypeHandleAlgo BCRYPT_3DES_CBC_ALG_HANDLE = 0x141;
constexpr TypeHandleAlgo BCRYPT_AES_CBC_ALG_HANDLE = 0x1A1;

// A pseudo-handle carries 1 in its lowest 4 bits; a resolved provider never
// does (it is an aligned address).
constexpr bool EstPseudoHandle(TypeHandleAlgo AHandle) { return (AHandle & 0xF) == 1; }

// Raise the failure of the library function AFonction, with the oldest error
// of the thread's queue as code and text (the queue is emptied).  The
// EExceptionChiffrement variant serves encryption proper.
[[noreturn]] void LeverErreurCrypto(const TChaineRessource& AFormat, StringView AFonction);
[[noreturn]] void LeverErreurChiffrement(const TChaineRessource& AFormat, StringView AFonction);
// Forgets the errors queued by a failed call that is not reported.
void OublierErreursCrypto();

struct TAlgoCrypto;  // an opened provider, private to the binding

// Providers opened by one thread, each on first request; the cache owns them
// and frees them in this order.
class TCacheHandlesBCrypt {
public:
  TCacheHandlesBCrypt() = default;
  ~TCacheHandlesBCrypt();
  TCacheHandlesBCrypt(const TCacheHandlesBCrypt&) = delete;
  TCacheHandlesBCrypt& operator=(const TCacheHandlesBCrypt&) = delete;

  // The provider for a pseudo-handle; raises the unknown-pseudo-handle
  // message for any other value.  A failed opening caches nothing.
  TypeHandleAlgo Substituer(TypeHandleAlgo AHandle);
  // Number of providers opened so far.
  int32_t NombreOuverts() const;

private:
  TAlgoCrypto* FMd5 = nullptr;
  TAlgoCrypto* FSha1 = nullptr;
  TAlgoCrypto* FSha256 = nullptr;
  TAlgoCrypto* FSha384 = nullptr;
  TAlgoCrypto* FAesCbc = nullptr;
  TAlgoCrypto* F3DesCbc = nullptr;
};

// The calling thread's cache, created on first use and freed when the thread
// ends: providers are never handed from one thread to another.
class TSingletonCacheHandlesBCrypt {
public:
  TSingletonCacheHandlesBCrypt() = delete;
  static TypeHandleAlgo Substituer(TypeHandleAlgo AHandle);
  // The calling thread's cache; nullptr before its first substitution.
  static TCacheHandlesBCrypt* CacheDuThread();
};

// What to pass to the operations below: the thread's provider for a
// pseudo-handle, any other value unchanged (the library has no pseudo-handles
// of its own, so every pseudo-handle is substituted).
TypeHandleAlgo ResoudreHandleBCrypt(TypeHandleAlgo AHandle);

// --- Digests -----------------------------------------------------------------

// Digest length of a resolved hash algorithm ("EVP_MD_get_size").
uint32_t LongueurEmpreinteAlgo(TypeHandleAlgo AAlgo);
// One-call digest of a block into ASortie (ATailleSortie bytes, the digest
// length).
void HacherEnUneFois(TypeHandleAlgo AAlgo, const void* ADonnees, size_t ALongueur, uint8_t* ASortie,
                     uint32_t ATailleSortie);

// A digest computed in steps.
class TEmpreinteEnCours {
public:
  explicit TEmpreinteEnCours(TypeHandleAlgo AAlgo);
  ~TEmpreinteEnCours();
  TEmpreinteEnCours(const TEmpreinteEnCours&) = delete;
  TEmpreinteEnCours& operator=(const TEmpreinteEnCours&) = delete;
  void Ajouter(const void* ADonnees, size_t ALongueur);
  // ATailleSortie must be the digest length.
  void Terminer(uint8_t* ASortie, uint32_t ATailleSortie);

private:
  void* FContexte = nullptr;
};

// --- Symmetric block ciphers in CBC mode with PKCS#7 padding ---------------------

class TCleSymetrique {
public:
  // A key for a resolved block cipher; a key length the algorithm does not
  // take raises the library's error.
  TCleSymetrique(TypeHandleAlgo AAlgo, const uint8_t* ACle, size_t ALongueurCle);
  ~TCleSymetrique();  // the key schedules are overwritten
  TCleSymetrique(const TCleSymetrique&) = delete;
  TCleSymetrique& operator=(const TCleSymetrique&) = delete;

  uint32_t TailleBloc() const;
  // Encrypts ALongueur bytes with the vector AVecteur (TailleBloc() bytes, left
  // as the last cipher block) into ASortie, which has room for ALongueur plus
  // one block; the number of bytes written.  Raises EExceptionChiffrement.
  size_t Chiffrer(const void* AEntree, size_t ALongueur, uint8_t* AVecteur, uint8_t* ASortie);
  // The converse, never raising: false on a length that is not whole blocks,
  // on bad padding (a wrong key) or any failure.  ASortie has room for
  // ALongueur plus one block.
  bool Dechiffrer(const void* AEntree, size_t ALongueur, const uint8_t* AVecteur, uint8_t* ASortie,
                  size_t& AEcrits);

private:
  void Recommencer(bool AChiffrement);

  TAlgoCrypto* FAlgo;
  // The library's contexts of both directions, each keyed once, and the
  // chaining value each holds now: the last cipher block it went through
  // (zero for a new context; a context the thread kept from a former key
  // comes with its own).  Kept here rather than on the heap of their own: a
  // login makes one such key.
  void* FChiffrement = nullptr;
  void* FDechiffrement = nullptr;
  uint8_t FChainageChiffrement[32] = {};
  uint8_t FChainageDechiffrement[32] = {};
};

// --- Authenticated encryption: AES-256-GCM ---------------------------------------

inline constexpr size_t TailleCleAesGcm = 32;
inline constexpr size_t TailleNonceAesGcm = 12;
inline constexpr size_t TailleTagAesGcm = 16;

// Encrypts AClair under a 32-byte key (16 bytes: AES-128) and a 12-byte
// nonce, authenticating AAssocie too; the cipher text followed by its
// 16-byte tag.  Raises EExceptionChiffrement.
std::vector<uint8_t> ChiffrerAesGcm(const uint8_t* ACle, const uint8_t* ANonce, const void* AClair, size_t ALongueur,
                                    const void* AAssocie, size_t ALongueurAssocie,
                                    size_t ATailleCle = TailleCleAesGcm);
// The converse, never raising: false when the tag does not match (another
// key, nonce or associated data, or a changed byte) or on any failure.
bool DechiffrerAesGcm(const uint8_t* ACle, const uint8_t* ANonce, const void* AChiffre, size_t ALongueur,
                      const void* AAssocie, size_t ALongueurAssocie, std::vector<uint8_t>& AClair,
                      size_t ATailleCle = TailleCleAesGcm);

// --- Random bytes and helpers ----------------------------------------------------

// From the library's cryptographically secure generator ("RAND_bytes").
void RemplirAleatoireCrypto(void* ADestination, size_t ALongueur);
// Standard Base64 with padding, no line breaks.
std::string EncoderBase64(const uint8_t* ADonnees, size_t ALongueur);
// Zeros that the compiler keeps.
void EffacerSecret(void* ADonnees, size_t ALongueur);

} // namespace Quorlin
