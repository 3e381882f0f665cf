// Encryption through one interface, IChiffreur: AES-CBC and 3DES-CBC block
// ciphers (deterministic for a given key and vector: callers and stored
// formats choose their vectors), and RSA with a certificate's keys.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/crypto/Crypto.h"

#include <memory>
#include <optional>

namespace Quorlin {

struct ICertificat;

QL_RESSOURCE(Chiffreur, RS_DechiffrementImpossible, u"Ce chiffreur ne permet pas le déchiffrement.")
QL_RESSOURCE(Chiffreur, RS_PasCertificatChiffrement, u"Ce certificat n'est pas un certificat de chiffrement.")

struct IChiffreur : IInterface {
  QL_INTERFACE(IChiffreur, IInterface, "{AEFB2AB8-A4F1-437F-9E91-6694BBEFD430}")
  virtual TBytes ChiffrerTampon(const void* ATampon, int32_t ALongueur) = 0;
  virtual TBytes Chiffrer(const TBytes& AOctets) = 0;
  virtual bool PeutDechiffrer() = 0;
  // False, never an exception, when the data does not decrypt (wrong key,
  // damaged data); the result is then empty or partial.
  virtual bool TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) = 0;
  virtual bool TenterDechiffrer(const TBytes& AOctets, TBytes& AResultat) = 0;
  // "Ce chiffreur ne permet pas le déchiffrement." when PeutDechiffrer is
  // false; EExceptionChiffrement when the data does not decrypt.
  virtual TBytes DechiffrerTampon(const void* ATampon, int32_t ALongueur) = 0;
  virtual TBytes Dechiffrer(const TBytes& AOctets) = 0;
  virtual bool EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) = 0;
  // EExceptionChiffrement when EstChiffrementDe is false.
  virtual void VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) = 0;
};

// Padding flags of the public-key operations.
constexpr uint32_t BCRYPT_PAD_PKCS1 = 0x2;
constexpr uint32_t BCRYPT_PAD_OAEP = 0x4;
constexpr uint32_t CRYPT_OAEP = 0x40;

// What the OAEP padding hashes with (the information handed to the public-key
// operations together with BCRYPT_PAD_OAEP); no label.
struct TInfoBourrageOaep {
  String NomAlgoHachage;  // "SHA1", "SHA256"…
};

struct IGestionBourrageChiffrementCertificat : IInterface {
  QL_INTERFACE(IGestionBourrageChiffrementCertificat, IInterface, "{075709C0-709E-4434-ABD0-F0883B687BAF}")
  // nullptr or a TInfoBourrageOaep, alive as long as the policy.
  virtual const void* InfoBourrageChiffrement() = 0;
  virtual uint32_t DrapeauxChiffrement() = 0;
  virtual const void* InfoBourrageDechiffrement() = 0;
  virtual uint32_t DrapeauxDechiffrement() = 0;
  virtual uint32_t DrapeauxCapi() = 0;
};

// Operations 2 and 5 to 9 written once on top of the three virtual ones.
class TChiffreur : public TImplemente<TObjetInterfacable, IChiffreur> {
  QL_CLASSE(TChiffreur, TObjetInterfacable)
public:
  TChiffreur() = default;

  TBytes ChiffrerTampon(const void* ATampon, int32_t ALongueur) override = 0;
  bool PeutDechiffrer() override = 0;
  bool TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) override = 0;

  TBytes Chiffrer(const TBytes& AOctets) override;
  bool TenterDechiffrer(const TBytes& AOctets, TBytes& AResultat) override;
  TBytes DechiffrerTampon(const void* ATampon, int32_t ALongueur) override;
  TBytes Dechiffrer(const TBytes& AOctets) override;
  bool EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;
  void VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;
};

// A block cipher in CBC mode with PKCS#7 padding.  Every operation starts
// again from VecteurInitial: no chaining between calls.  Not to be used by two
// threads at once (VecteurCourant is overwritten by each operation).
class TChiffreurSymetriqueCng : public TChiffreur {
  QL_CLASSE(TChiffreurSymetriqueCng, TChiffreur)
public:
  // AVecteur empty: all zero; otherwise exactly ATailleBloc bytes, else
  // EExceptionChiffrement.
  TChiffreurSymetriqueCng(TypeHandleAlgo AAlgo, const TBytes& ACle, const TBytes& AVecteur, int32_t ATailleBloc);
  // The same from raw bytes: AVecteur nullptr (all zero) or ATailleBloc bytes.
  TChiffreurSymetriqueCng(TypeHandleAlgo AAlgo, const uint8_t* ACle, size_t ALongueurCle, const uint8_t* AVecteur,
                          int32_t ATailleBloc);
  ~TChiffreurSymetriqueCng() override;

  TBytes ChiffrerTampon(const void* ATampon, int32_t ALongueur) override;
  bool PeutDechiffrer() override { return true; }
  bool TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) override;

  int32_t TailleBloc() const { return FTailleBloc; }
  TBytes VecteurInitial() const { return TBytes(FVecteurInitial, FVecteurInitial + FTailleBloc); }
  // What ChiffrerTampon gives, written into ASortie, which has room for
  // ALongueur plus one block (for callers that put it inside a larger
  // message); the number of bytes written.
  size_t ChiffrerDans(const void* ATampon, size_t ALongueur, uint8_t* ASortie);

private:
  // Every login makes one of these: the key and the vectors live inside it.
  static constexpr int32_t TailleBlocMax = 16;
  int32_t FTailleBloc;
  std::optional<TCleSymetrique> FCle;
  uint8_t FVecteurInitial[TailleBlocMax] = {};
  uint8_t FVecteurCourant[TailleBlocMax] = {};
};

class TGestionBourragePkcs1 : public TImplemente<TObjetInterfacable, IGestionBourrageChiffrementCertificat> {
  QL_CLASSE(TGestionBourragePkcs1, TObjetInterfacable)
public:
  TGestionBourragePkcs1() = default;
  const void* InfoBourrageChiffrement() override { return nullptr; }
  uint32_t DrapeauxChiffrement() override { return BCRYPT_PAD_PKCS1; }
  const void* InfoBourrageDechiffrement() override { return nullptr; }
  uint32_t DrapeauxDechiffrement() override { return BCRYPT_PAD_PKCS1; }
  uint32_t DrapeauxCapi() override { return 0; }
};

class TGestionBourrageOaep : public TImplemente<TObjetInterfacable, IGestionBourrageChiffrementCertificat> {
  QL_CLASSE(TGestionBourrageOaep, TObjetInterfacable)
public:
  explicit TGestionBourrageOaep(String ANomAlgoHachage) { FInfo.NomAlgoHachage = std::move(ANomAlgoHachage); }
  const void* InfoBourrageChiffrement() override { return &FInfo; }
  uint32_t DrapeauxChiffrement() override { return BCRYPT_PAD_OAEP; }
  const void* InfoBourrageDechiffrement() override { return &FInfo; }
  uint32_t DrapeauxDechiffrement() override { return BCRYPT_PAD_OAEP; }
  uint32_t DrapeauxCapi() override { return CRYPT_OAEP; }

private:
  TInfoBourrageOaep FInfo;
};

// RSA with a certificate: the public key encrypts, the private key (when
// accessible) decrypts.
class TChiffreurCertificat : public TChiffreur {
  QL_CLASSE(TChiffreurCertificat, TChiffreur)
public:
  TChiffreurCertificat(ICertificat* ACertificat, IGestionBourrageChiffrementCertificat* ABourrage);
  ~TChiffreurCertificat() override;

  TBytes ChiffrerTampon(const void* ATampon, int32_t ALongueur) override;
  bool PeutDechiffrer() override;
  bool TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) override;

private:
  TRef<ICertificat> FCertificat;
  TRef<IGestionBourrageChiffrementCertificat> FBourrage;
};

// AVecteur empty: an all-zero vector.
TRef<IChiffreur> CreerChiffreurSymetrique(TypeHandleAlgo AAlgo, const TBytes& ACle, const TBytes& AVecteur,
                                          int32_t ATailleBloc);
TRef<IChiffreur> CreerChiffreurAesCbc(const TBytes& ACle, const TBytes& AVecteur = {});
TRef<IChiffreur> CreerChiffreur3DesCbc(const TBytes& ACle, const TBytes& AVecteur = {});
// AES-256-CBC whose key and vector are the SHA-384 digest of the secret.
TRef<IChiffreur> CreerChiffreurAesDepuisOctets(const TBytes& ASecret);
TRef<IChiffreur> CreerChiffreurAesDepuisTampon(const void* ASecret, size_t ALongueur);
TRef<IChiffreur> CreerChiffreurAesDepuisMotDePasse(StringView ASecret);
// AES-256-CBC with a random key and vector.
TRef<IChiffreur> CreerChiffreurAesAleatoire();

// From the cryptographically secure generator.
void RemplirOctetsAleatoires(void* ATampon, size_t ALongueur);
TBytes OctetsAleatoires(int32_t ANombre);

// The certificate's key usage must allow encryption, else "Ce certificat n'est
// pas un certificat de chiffrement.".
TRef<IChiffreur> CreerChiffreurCertificatPkcs1(ICertificat* ACertificat);
TRef<IChiffreur> CreerChiffreurCertificatOaepSha1(ICertificat* ACertificat);

} // namespace Quorlin
