#include "platform/crypto/Crypto.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/crypto/Secrets.h"

#include <atomic>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstring>
#include <limits>
#include <memory>

namespace Quorlin {

// An opened provider: a fetched digest, or the block cipher fetched for each
// key length the algorithm takes.
struct TAlgoCrypto {
  TypeHandleAlgo PseudoHandle = 0;
  EVP_MD* Empreinte = nullptr;
  struct TVariante {
    size_t LongueurCle;
    EVP_CIPHER* Chiffre;
    // Contexts of each direction set up once without a key (padding off),
    // which a new key's contexts are copied from: setting one up anew looks
    // its parameters up by name.
    EVP_CIPHER_CTX* Modeles[2] = {};
  };
  TVariante Variantes[3] = {};
  uint32_t TailleBloc = 0;

  ~TAlgoCrypto() {
    EVP_MD_free(Empreinte);
    for (auto& v : Variantes) {
      EVP_CIPHER_free(v.Chiffre);
      for (EVP_CIPHER_CTX* m : v.Modeles) EVP_CIPHER_CTX_free(m);
    }
  }
};

namespace {

struct TErreurCrypto {
  uint32_t Code;
  String Texte;
};

TErreurCrypto ExtraireErreur() {
  TErreurCrypto e{};
  ErreurCryptoCourante(e.Code, e.Texte);
  return e;
}

TAlgoCrypto* Algo(TypeHandleAlgo AHandle) {
  if (AHandle == 0 || EstPseudoHandle(AHandle)) AHandle = ResoudreHandleBCrypt(AHandle);
  return reinterpret_cast<TAlgoCrypto*>(AHandle);
}

EVP_MD* ChercherEmpreinte(const char* ANom) {
  EVP_MD* md = EVP_MD_fetch(nullptr, ANom, nullptr);
  if (!md) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_MD_fetch");
  return md;
}

EVP_CIPHER* ChercherChiffre(const char* ANom) {
  EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, ANom, nullptr);
  if (!c) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_CIPHER_fetch");
  return c;
}

TAlgoCrypto* Ouvrir(TypeHandleAlgo AHandle) {
  auto a = std::make_unique<TAlgoCrypto>();
  a->PseudoHandle = AHandle;
  switch (AHandle) {
    case BCRYPT_MD5_ALG_HANDLE: a->Empreinte = ChercherEmpreinte("MD5"); break;
    case BCRYPT_SHA1_ALG_HANDLE: a->Empreinte = ChercherEmpreinte("SHA1"); break;
    case BCRYPT_SHA256_ALG_HANDLE: a->Empreinte = ChercherEmpreinte("SHA256"); break;
    case BCRYPT_SHA384_ALG_HANDLE: a->Empreinte = ChercherEmpreinte("SHA384"); break;
    case BCRYPT_AES_CBC_ALG_HANDLE:
      a->TailleBloc = 16;
      a->Variantes[0] = {16, ChercherChiffre("AES-128-CBC")};
      a->Variantes[1] = {24, ChercherChiffre("AES-192-CBC")};
      a->Variantes[2] = {32, ChercherChiffre("AES-256-CBC")};
      break;
    case BCRYPT_3DES_CBC_ALG_HANDLE:
      a->TailleBloc = 8;
      a->Variantes[0] = {24, ChercherChiffre("DES-EDE3-CBC")};
      break;
    default:
      throw Exception(Res(RS_PseudoHandleNonGere_X), {static_cast<uint64_t>(AHandle)});
  }
  return a.release();
}

thread_local std::unique_ptr<TCacheHandlesBCrypt> GCacheThread;

} // namespace

void LeverErreurCrypto(const TChaineRessource& AFormat, StringView AFonction) {
  TErreurCrypto e = ExtraireErreur();
  throw Exception(Res(AFormat), {e.Code, e.Texte, AFonction});
}

void LeverErreurChiffrement(const TChaineRessource& AFormat, StringView AFonction) {
  TErreurCrypto e = ExtraireErreur();
  throw EExceptionChiffrement(Res(AFormat), {e.Code, e.Texte, AFonction});
}

void OublierErreursCrypto() { ERR_clear_error(); }

// --- Providers per thread -------------------------------------------------------

TCacheHandlesBCrypt::~TCacheHandlesBCrypt() {
  for (TAlgoCrypto* a : {FMd5, FSha1, FSha256, FSha384, FAesCbc, F3DesCbc}) delete a;
}

TypeHandleAlgo TCacheHandlesBCrypt::Substituer(TypeHandleAlgo AHandle) {
  TAlgoCrypto** champ = nullptr;
  switch (AHandle) {
    case BCRYPT_MD5_ALG_HANDLE: champ = &FMd5; break;
    case BCRYPT_SHA1_ALG_HANDLE: champ = &FSha1; break;
    case BCRYPT_SHA256_ALG_HANDLE: champ = &FSha256; break;
    case BCRYPT_SHA384_ALG_HANDLE: champ = &FSha384; break;
    case BCRYPT_AES_CBC_ALG_HANDLE: champ = &FAesCbc; break;
    case BCRYPT_3DES_CBC_ALG_HANDLE: champ = &F3DesCbc; break;
    default: throw Exception(Res(RS_PseudoHandleNonGere_X), {static_cast<uint64_t>(AHandle)});
  }
  if (!*champ) *champ = Ouvrir(AHandle);
  return reinterpret_cast<TypeHandleAlgo>(*champ);
}

int32_t TCacheHandlesBCrypt::NombreOuverts() const {
  int32_t n = 0;
  for (TAlgoCrypto* a : {FMd5, FSha1, FSha256, FSha384, FAesCbc, F3DesCbc}) n += a != nullptr;
  return n;
}

TypeHandleAlgo TSingletonCacheHandlesBCrypt::Substituer(TypeHandleAlgo AHandle) {
  if (!GCacheThread) GCacheThread = std::make_unique<TCacheHandlesBCrypt>();
  return GCacheThread->Substituer(AHandle);
}

TCacheHandlesBCrypt* TSingletonCacheHandlesBCrypt::CacheDuThread() { return GCacheThread.get(); }

TypeHandleAlgo ResoudreHandleBCrypt(TypeHandleAlgo AHandle) {
  if (EstPseudoHandle(AHandle)) return TSingletonCacheHandlesBCrypt::Substituer(AHandle);
  return AHandle;
}

// --- Digests ----------------------------------------------------------------------

namespace {
const EVP_MD* EmpreinteDe(TypeHandleAlgo AAlgo) {
  TAlgoCrypto* a = Algo(AAlgo);
  if (!a || !a->Empreinte) {
    ERR_raise(ERR_LIB_EVP, EVP_R_NO_DIGEST_SET);
    LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_DigestInit_ex2");
  }
  return a->Empreinte;
}
} // namespace

uint32_t LongueurEmpreinteAlgo(TypeHandleAlgo AAlgo) {
  int n = EVP_MD_get_size(EmpreinteDe(AAlgo));
  if (n <= 0) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_MD_get_size");
  return static_cast<uint32_t>(n);
}

void HacherEnUneFois(TypeHandleAlgo AAlgo, const void* ADonnees, size_t ALongueur, uint8_t* ASortie,
                     uint32_t ATailleSortie) {
  const EVP_MD* md = EmpreinteDe(AAlgo);
  if (static_cast<int>(ATailleSortie) != EVP_MD_get_size(md)) {
    ERR_raise(ERR_LIB_EVP, EVP_R_FINAL_ERROR);
    LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_Digest");
  }
  static const uint8_t vide = 0;
  unsigned int ecrits = 0;
  if (!EVP_Digest(ALongueur ? ADonnees : &vide, ALongueur, ASortie, &ecrits, md, nullptr))
    LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_Digest");
}

TEmpreinteEnCours::TEmpreinteEnCours(TypeHandleAlgo AAlgo) {
  const EVP_MD* md = EmpreinteDe(AAlgo);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx) LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_MD_CTX_new");
  if (!EVP_DigestInit_ex2(ctx, md, nullptr)) {
    EVP_MD_CTX_free(ctx);
    LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_DigestInit_ex2");
  }
  FContexte = ctx;
}

TEmpreinteEnCours::~TEmpreinteEnCours() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(FContexte)); }

void TEmpreinteEnCours::Ajouter(const void* ADonnees, size_t ALongueur) {
  if (ALongueur && !EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(FContexte), ADonnees, ALongueur))
    LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_DigestUpdate");
}

void TEmpreinteEnCours::Terminer(uint8_t* ASortie, uint32_t ATailleSortie) {
  auto* ctx = static_cast<EVP_MD_CTX*>(FContexte);
  if (static_cast<int>(ATailleSortie) != EVP_MD_CTX_get_size(ctx)) {
    ERR_raise(ERR_LIB_EVP, EVP_R_FINAL_ERROR);
    LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_DigestFinal_ex");
  }
  unsigned int ecrits = 0;
  if (!EVP_DigestFinal_ex(ctx, ASortie, &ecrits)) LeverErreurCrypto(RS_EchecHachage_DSS, u"EVP_DigestFinal_ex");
}

// --- Symmetric ciphers ---------------------------------------------------------------

namespace {
// Each direction keeps one context, keyed once, without padding: the
// library's chaining value then runs on from message to message, and each
// message's own vector is put in by hand on its first block (see Chiffrer).
// Setting a vector through the library instead costs more than encrypting a
// small message.  The padding is turned off by the keying's own parameters
// and no vector is given at the first keying (the library's is zero from the
// start): each separate call costs a lookup of parameters by name.
bool InitialiserContexteCle(EVP_CIPHER_CTX* ACtx, const EVP_CIPHER* AChiffre, const uint8_t* ACle, bool AChiffrement,
                            const uint8_t* AVecteur = nullptr) {
  unsigned int sansRemplissage = 0;
  const OSSL_PARAM parametres[] = {OSSL_PARAM_construct_uint(OSSL_CIPHER_PARAM_PADDING, &sansRemplissage),
                                   OSSL_PARAM_construct_end()};
  const int ok = AChiffrement ? EVP_EncryptInit_ex2(ACtx, AChiffre, ACle, AVecteur, parametres)
                              : EVP_DecryptInit_ex2(ACtx, AChiffre, ACle, AVecteur, parametres);
  return ok != 0;
}

// What a context's chaining value must be XORed with on a message's first
// block so that the message is chained from AVecteur instead.
void CorrigerPremierBloc(uint8_t* ABloc, const uint8_t* AVecteur, const uint8_t* AChainage, uint32_t ATaille) {
  for (uint32_t i = 0; i < ATaille; ++i) ABloc[i] ^= AVecteur[i] ^ AChainage[i];
}

EVP_CIPHER_CTX* Contexte(void* AContexte) { return static_cast<EVP_CIPHER_CTX*>(AContexte); }

// Contexts of keys that are gone, kept by the thread for its next keys of the
// same algorithm and direction: keying a kept context costs less than copying
// a model and freeing the copy, and a login makes and drops a key.  A context
// is kept holding the schedule of an all-zero key, so that no key outlives its
// TCleSymetrique, and with the chaining value it had then (a cipher block, no
// secret), which the next key starts from.  Plain data, so that a key dropped
// while the thread ends finds the store closed rather than gone.
struct TContextesGardes {
  static constexpr size_t Capacite = 8;
  struct TGarde {
    EVP_CIPHER_CTX* Contexte;
    int Nid;
    bool Chiffrement;
    uint8_t Chainage[EVP_MAX_BLOCK_LENGTH];
  };
  TGarde Gardes[Capacite];
  size_t Nombre;
  bool Ouvert;
  bool Ferme;
};
thread_local TContextesGardes GContextesGardes;

// Frees the thread's kept contexts when it ends.
struct TFermetureContextesGardes {
  ~TFermetureContextesGardes() {
    TContextesGardes& g = GContextesGardes;
    for (size_t i = 0; i < g.Nombre; ++i) EVP_CIPHER_CTX_free(g.Gardes[i].Contexte);
    g.Nombre = 0;
    g.Ferme = true;
  }
};

// The store of the thread, nullptr once it is closed.
TContextesGardes* ContextesGardes() {
  TContextesGardes& g = GContextesGardes;
  if (g.Ferme) return nullptr;
  if (!g.Ouvert) {
    thread_local TFermetureContextesGardes fermeture;
    (void)fermeture;
    g.Ouvert = true;
  }
  return &g;
}

// A kept context of that algorithm and direction, its chaining value into
// AChainage; nullptr when the thread keeps none.
EVP_CIPHER_CTX* PrendreContexteGarde(int ANid, bool AChiffrement, uint8_t* AChainage) {
  TContextesGardes* g = ContextesGardes();
  if (!g) return nullptr;
  for (size_t i = g->Nombre; i-- > 0;) {
    TContextesGardes::TGarde& garde = g->Gardes[i];
    if (garde.Nid != ANid || garde.Chiffrement != AChiffrement) continue;
    EVP_CIPHER_CTX* ctx = garde.Contexte;
    std::memcpy(AChainage, garde.Chainage, EVP_MAX_BLOCK_LENGTH);
    garde = g->Gardes[--g->Nombre];
    return ctx;
  }
  return nullptr;
}

// The context of a key that goes: kept, its key schedule overwritten, or
// freed (which clears it) when the thread keeps enough or the overwriting
// fails.
void RendreContexte(EVP_CIPHER_CTX* ACtx, bool AChiffrement, const uint8_t* AChainage) {
  if (!ACtx) return;
  static const uint8_t zero[EVP_MAX_KEY_LENGTH] = {};
  TContextesGardes* g = ContextesGardes();
  if (!g || g->Nombre == TContextesGardes::Capacite) {
    EVP_CIPHER_CTX_free(ACtx);
    return;
  }
  if (!EVP_CipherInit_ex2(ACtx, nullptr, zero, nullptr, AChiffrement ? 1 : 0, nullptr)) {
    ERR_clear_error();
    EVP_CIPHER_CTX_free(ACtx);
    return;
  }
  TContextesGardes::TGarde& garde = g->Gardes[g->Nombre++];
  garde.Contexte = ACtx;
  garde.Nid = EVP_CIPHER_CTX_get_nid(ACtx);
  garde.Chiffrement = AChiffrement;
  std::memcpy(garde.Chainage, AChainage, EVP_MAX_BLOCK_LENGTH);
}

// A context of that direction keyed with ACle: one the thread kept, else a
// copy of the variant's model (made on first use); its chaining value into
// AChainage (EVP_MAX_BLOCK_LENGTH bytes).  nullptr on a failure, the
// library's error queued.
EVP_CIPHER_CTX* NouveauContexteCle(TAlgoCrypto::TVariante& AVariante, const uint8_t* ACle, bool AChiffrement,
                                   uint8_t* AChainage) {
  EVP_CIPHER_CTX* ctx = PrendreContexteGarde(EVP_CIPHER_get_nid(AVariante.Chiffre), AChiffrement, AChainage);
  if (!ctx) {
    EVP_CIPHER_CTX*& modele = AVariante.Modeles[AChiffrement ? 0 : 1];
    if (!modele) {
      EVP_CIPHER_CTX* m = EVP_CIPHER_CTX_new();
      if (!m || !InitialiserContexteCle(m, AVariante.Chiffre, nullptr, AChiffrement)) {
        EVP_CIPHER_CTX_free(m);
        return nullptr;
      }
      modele = m;
    }
    ctx = EVP_CIPHER_CTX_new();
    if (!ctx || !EVP_CIPHER_CTX_copy(ctx, modele)) {
      EVP_CIPHER_CTX_free(ctx);
      return nullptr;
    }
    std::memset(AChainage, 0, EVP_MAX_BLOCK_LENGTH);
  }
  const bool ok = AChiffrement ? EVP_EncryptInit_ex2(ctx, nullptr, ACle, nullptr, nullptr)
                               : EVP_DecryptInit_ex2(ctx, nullptr, ACle, nullptr, nullptr);
  if (!ok) {
    EVP_CIPHER_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}
} // namespace

TCleSymetrique::TCleSymetrique(TypeHandleAlgo AAlgo, const uint8_t* ACle, size_t ALongueurCle) : FAlgo(Algo(AAlgo)) {
  static_assert(sizeof FChainageChiffrement >= EVP_MAX_BLOCK_LENGTH);
  if (!FAlgo || FAlgo->TailleBloc == 0 || FAlgo->TailleBloc > EVP_MAX_BLOCK_LENGTH) {
    ERR_raise(ERR_LIB_EVP, EVP_R_NO_CIPHER_SET);
    LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_EncryptInit_ex2");
  }
  TAlgoCrypto::TVariante* variante = nullptr;
  for (auto& v : FAlgo->Variantes)
    if (v.Chiffre && v.LongueurCle == ALongueurCle) variante = &v;
  if (!variante) {
    ERR_raise(ERR_LIB_EVP, EVP_R_INVALID_KEY_LENGTH);
    LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_EncryptInit_ex2");
  }
  // The key schedules of both directions are made once, here.
  FChiffrement = NouveauContexteCle(*variante, ACle, true, FChainageChiffrement);
  if (!FChiffrement) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_EncryptInit_ex2");
  FDechiffrement = NouveauContexteCle(*variante, ACle, false, FChainageDechiffrement);
  if (!FDechiffrement) {
    EVP_CIPHER_CTX_free(Contexte(FChiffrement));
    LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"EVP_DecryptInit_ex2");
  }
}

TCleSymetrique::~TCleSymetrique() {
  RendreContexte(Contexte(FChiffrement), true, FChainageChiffrement);
  RendreContexte(Contexte(FDechiffrement), false, FChainageDechiffrement);
}

uint32_t TCleSymetrique::TailleBloc() const { return FAlgo->TailleBloc; }

size_t TCleSymetrique::Chiffrer(const void* AEntree, size_t ALongueur, uint8_t* AVecteur, uint8_t* ASortie) {
  const uint32_t b = FAlgo->TailleBloc;
  if (ALongueur > static_cast<size_t>(std::numeric_limits<int>::max()) - b) {
    ERR_raise(ERR_LIB_EVP, EVP_R_INVALID_LENGTH);
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptUpdate");
  }
  // PKCS#7: 1 to b bytes, each holding their count.
  const size_t total = b * (ALongueur / b + 1);
  if (ALongueur) std::memmove(ASortie, AEntree, ALongueur);
  std::memset(ASortie + ALongueur, static_cast<int>(total - ALongueur), total - ALongueur);
  // The context chains from its last block; C1 = E(P1 ^ vector) all the same.
  CorrigerPremierBloc(ASortie, AVecteur, FChainageChiffrement, b);
  int n = 0;
  if (!EVP_EncryptUpdate(Contexte(FChiffrement), ASortie, &n, ASortie, static_cast<int>(total)) ||
      static_cast<size_t>(n) != total) {
    EffacerSecret(ASortie, total);
    Recommencer(true);
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptUpdate");
  }
  // The vector is left as CBC leaves it: the last cipher block; so is the context.
  std::memcpy(FChainageChiffrement, ASortie + total - b, b);
  std::memcpy(AVecteur, ASortie + total - b, b);
  return total;
}

bool TCleSymetrique::Dechiffrer(const void* AEntree, size_t ALongueur, const uint8_t* AVecteur,
                                uint8_t* ASortie, size_t& AEcrits) {
  AEcrits = 0;
  const uint32_t b = FAlgo->TailleBloc;
  if (ALongueur == 0 || ALongueur % b != 0 || ALongueur > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;
  uint8_t dernier[EVP_MAX_BLOCK_LENGTH];
  std::memcpy(dernier, static_cast<const uint8_t*>(AEntree) + ALongueur - b, b);
  int n = 0;
  if (!EVP_DecryptUpdate(Contexte(FDechiffrement), ASortie, &n, static_cast<const uint8_t*>(AEntree),
                         static_cast<int>(ALongueur)) ||
      static_cast<size_t>(n) != ALongueur) {
    ERR_clear_error();
    EffacerSecret(ASortie, ALongueur);
    Recommencer(false);
    return false;
  }
  // P1 = D(C1) ^ vector, where the context XORed its own chaining value.
  CorrigerPremierBloc(ASortie, AVecteur, FChainageDechiffrement, b);
  std::memcpy(FChainageDechiffrement, dernier, b);
  // The padding's checks are the library's: 1 to b bytes, all equal to their count.
  const uint8_t p = ASortie[ALongueur - 1];
  bool ok = p != 0 && p <= b;
  for (size_t i = 0; ok && i < p; ++i) ok = ASortie[ALongueur - 1 - i] == p;
  if (!ok) {
    EffacerSecret(ASortie, ALongueur);
    return false;
  }
  AEcrits = ALongueur - p;
  return true;
}

void TCleSymetrique::Recommencer(bool AChiffrement) {
  // A failed call leaves the context's chaining unknown: it starts again
  // from a zero vector.
  static const uint8_t zero[EVP_MAX_IV_LENGTH] = {};
  InitialiserContexteCle(Contexte(AChiffrement ? FChiffrement : FDechiffrement), nullptr, nullptr, AChiffrement, zero);
  uint8_t* chainage = AChiffrement ? FChainageChiffrement : FChainageDechiffrement;
  std::memset(chainage, 0, sizeof FChainageChiffrement);
  ERR_clear_error();
}

// --- Random bytes and helpers ----------------------------------------------------------

namespace {
std::atomic<TypeSourceAleatoireCrypto> GSourceAleatoireCrypto{nullptr};
}

namespace DetailCryptoGcm {

struct TContexteGcm {
  EVP_CIPHER_CTX* Ctx = EVP_CIPHER_CTX_new();
  ~TContexteGcm() { EVP_CIPHER_CTX_free(Ctx); }
};

// Fetched once: an implicit fetch on every call costs more than the
// encryption of a login block.  Cipher objects may be shared by threads.
const EVP_CIPHER* AlgoAes256Gcm() {
  static EVP_CIPHER* const algo = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
  if (!algo) LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_CIPHER_fetch");
  return algo;
}

const EVP_CIPHER* AlgoAes128Gcm() {
  static EVP_CIPHER* const algo = EVP_CIPHER_fetch(nullptr, "AES-128-GCM", nullptr);
  if (!algo) LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_CIPHER_fetch");
  return algo;
}

// 16 bytes: AES-128; any other size is taken for AES-256's.
const EVP_CIPHER* AlgoAesGcm(size_t ATailleCle) { return ATailleCle == 16 ? AlgoAes128Gcm() : AlgoAes256Gcm(); }

} // namespace DetailCryptoGcm

std::vector<uint8_t> ChiffrerAesGcm(const uint8_t* ACle, const uint8_t* ANonce, const void* AClair, size_t ALongueur,
                                    const void* AAssocie, size_t ALongueurAssocie, size_t ATailleCle) {
  DetailCryptoGcm::TContexteGcm c;
  if (!c.Ctx) LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_CIPHER_CTX_new");
  if (ALongueur > size_t(std::numeric_limits<int>::max()) || ALongueurAssocie > size_t(std::numeric_limits<int>::max()))
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptUpdate");
  if (EVP_EncryptInit_ex2(c.Ctx, DetailCryptoGcm::AlgoAesGcm(ATailleCle), ACle, ANonce, nullptr) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptInit_ex2");
  int n = 0;
  if (ALongueurAssocie &&
      EVP_EncryptUpdate(c.Ctx, nullptr, &n, static_cast<const unsigned char*>(AAssocie), int(ALongueurAssocie)) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptUpdate");
  std::vector<uint8_t> sortie(ALongueur + TailleTagAesGcm);
  int ecrits = 0;
  if (ALongueur &&
      EVP_EncryptUpdate(c.Ctx, sortie.data(), &ecrits, static_cast<const unsigned char*>(AClair), int(ALongueur)) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptUpdate");
  if (EVP_EncryptFinal_ex(c.Ctx, sortie.data() + ecrits, &n) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_EncryptFinal_ex");
  if (EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_GET_TAG, int(TailleTagAesGcm), sortie.data() + ALongueur) != 1)
    LeverErreurChiffrement(RS_ChiffrementImpossible_DSS, u"EVP_CIPHER_CTX_ctrl");
  return sortie;
}

bool DechiffrerAesGcm(const uint8_t* ACle, const uint8_t* ANonce, const void* AChiffre, size_t ALongueur,
                      const void* AAssocie, size_t ALongueurAssocie, std::vector<uint8_t>& AClair,
                      size_t ATailleCle) {
  AClair.clear();
  if (ALongueur < TailleTagAesGcm || ALongueur > size_t(std::numeric_limits<int>::max()) ||
      ALongueurAssocie > size_t(std::numeric_limits<int>::max()))
    return false;
  DetailCryptoGcm::TContexteGcm c;
  const size_t longueur = ALongueur - TailleTagAesGcm;
  const auto* chiffre = static_cast<const unsigned char*>(AChiffre);
  std::vector<uint8_t> tag(chiffre + longueur, chiffre + ALongueur);
  std::vector<uint8_t> clair(longueur);
  int n = 0, ecrits = 0;
  bool ok = c.Ctx && EVP_DecryptInit_ex2(c.Ctx, DetailCryptoGcm::AlgoAesGcm(ATailleCle), ACle, ANonce, nullptr) == 1 &&
            (!ALongueurAssocie || EVP_DecryptUpdate(c.Ctx, nullptr, &n, static_cast<const unsigned char*>(AAssocie),
                                                    int(ALongueurAssocie)) == 1) &&
            (!longueur || EVP_DecryptUpdate(c.Ctx, clair.data(), &ecrits, chiffre, int(longueur)) == 1) &&
            EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_TAG, int(TailleTagAesGcm), tag.data()) == 1 &&
            EVP_DecryptFinal_ex(c.Ctx, clair.data() + ecrits, &n) == 1;
  if (!ok) {
    OublierErreursCrypto();
    EffacerSecret(clair.data(), clair.size());
    return false;
  }
  AClair = std::move(clair);
  return true;
}

TypeSourceAleatoireCrypto RemplacerSourceAleatoireCrypto(TypeSourceAleatoireCrypto ASource) {
  return GSourceAleatoireCrypto.exchange(ASource);
}

void RemplirAleatoireCrypto(void* ADestination, size_t ALongueur) {
  if (TypeSourceAleatoireCrypto source = GSourceAleatoireCrypto.load(std::memory_order_acquire)) {
    source(ADestination, ALongueur);
    return;
  }
  auto* p = static_cast<unsigned char*>(ADestination);
  while (ALongueur > 0) {
    int n = ALongueur > 1u << 30 ? 1 << 30 : static_cast<int>(ALongueur);
    if (RAND_bytes(p, n) != 1) LeverErreurCrypto(RS_ErreurInterneCrypto_DSS, u"RAND_bytes");
    p += n;
    ALongueur -= static_cast<size_t>(n);
  }
}

std::string EncoderBase64(const uint8_t* ADonnees, size_t ALongueur) {
  std::string r;
  // EVP_EncodeBlock takes an int count: encode in slices of whole 3-byte groups.
  constexpr size_t Tranche = 3u << 20;
  while (ALongueur > 0) {
    size_t n = ALongueur < Tranche ? ALongueur : Tranche;
    size_t debut = r.size();
    r.resize(debut + 4 * ((n + 2) / 3) + 1);
    int ecrits = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&r[debut]), ADonnees, static_cast<int>(n));
    r.resize(debut + static_cast<size_t>(ecrits));
    ADonnees += n;
    ALongueur -= n;
  }
  return r;
}

void EffacerSecret(void* ADonnees, size_t ALongueur) {
  // The C library's wipe: a memset the compiler keeps, quicker on the
  // short secrets of a login than the cryptographic library's own.
  if (ADonnees && ALongueur) explicit_bzero(ADonnees, ALongueur);
}

bool SecretsIdentiques(const uint8_t* A, size_t ALongueurA, const uint8_t* B, size_t ALongueurB) {
  if (ALongueurA != ALongueurB) return false;
  // By 16 bytes, the length OpenSSL compares as two words instead of byte
  // after byte, then the rest; every part is compared, whatever the
  // previous ones gave.
  int differences = 0;
  size_t i = 0;
  for (; i + 16 <= ALongueurA; i += 16) differences |= CRYPTO_memcmp(A + i, B + i, 16);
  if (i < ALongueurA) differences |= CRYPTO_memcmp(A + i, B + i, ALongueurA - i);
  return differences == 0;
}

} // namespace Quorlin
