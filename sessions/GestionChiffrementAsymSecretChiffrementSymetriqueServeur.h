// The controller's holder of the record bases' key blocks: it draws the two
// AES keys of a base, seals them with a certificate's public key, opens sealed
// blocks with the private key the controller holds (keeping what it opened),
// reseals a block when the sealing certificate must change, and makes and
// opens after-sales support blocks, sealed for the support certificate with a
// deadline.
//
// Key block: the sealing certificate's 20-byte SHA-1 thumbprint, then the
// sealed bytes as a byte array (binary formatter).  Clear content: key 0,
// vector 0, key 1, vector 1, then a TDateTime (the local sealing time of a
// client block, the UTC deadline of a support block).
#pragma once

#include "database/persistence/I_GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "foundation/ObjetInterfacable.h"

#include <functional>
#include <vector>

namespace Quorlin {

struct ICertificat;

struct TypeCleAES {
  TBytes Cle;
  TBytes IV;
};
using TypeClesAES = std::array<TypeCleAES, 2>;

struct TypeCacheDechiffrementBlocClient {
  TBytes EmpreinteSecret;
  TBytes ContenuChiffre;
  TBytes EmpreinteCertificatClient;
  TDateTime DateGenerationClesSym = 0;
  TypeTableauChiffreurs ChiffreursSymetrique;
  // Order of last use: the least recent entry leaves a full cache.
  uint64_t DernierUsage = 0;
};

// Blocks kept opened at most; each entry holds two working ciphers.
inline constexpr size_t TailleMaxCacheBlocsClient = 256;

class TGestionChiffrementAsymSecretChiffrementSymetriqueServeur
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique> {
  QL_CLASSE(TGestionChiffrementAsymSecretChiffrementSymetriqueServeur, TObjetInterfacable)
public:
  // ACertificatSAV: the support certificate (public key only); nil when the
  // program carries none, support blocks are then left empty.
  TGestionChiffrementAsymSecretChiffrementSymetriqueServeur(IGestionChiffrementAsymCertificatBasNiveauLocal* ACertificats,
                                                            ICertificat* ACertificatSAV);

  void GetRotationClesSymetriques(bool& AActive, int32_t& APeriode) override;
  void GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                          TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                          TBytes& AEmpreinteSha1CertificatUtilise,
                                          TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                          TBytes& ABlocSAV) override;
  // The cache answers only for the very block it opened under that
  // fingerprint: a fingerprint alone never gives keys.
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override;
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) override;
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                     int32_t ATailleIV, TDateTime ADateFinValidite) override;
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                            const TBytes& AContenuChiffreClient, const TBytes& ABlocSAV,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override;
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                       TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) override;
  // The controller never opens a base in support context.
  bool EstDansUnContexteEmploye() override { return false; }

  size_t NombreEntreesCache() const { return FCaches.size(); }
  // The UTC time in milliseconds since the epoch that dates client blocks and
  // judges support deadlines (a test's clock).
  void DefinirHorloge(std::function<int64_t()> AHorlogeUtcMs) { FHorlogeUtcMs = std::move(AHorlogeUtcMs); }

private:
  static TBytes ConcatenerCles(const TypeClesAES& ACles);
  TBytes ChiffrerBloc(const TypeClesAES& ACles, TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte);
  TBytes ChiffrerBlocSAV(const TypeClesAES& ACles, TDateTime ADate);
  // Refuses a clear content shorter than the keys, vectors and date.
  TypeClesAES LireBlocDate(const TBytes& ABloc, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                           TBytes& AEmpreinte, TDateTime& ADate);
  TypeClesAES LireBlocSAV(const TBytes& ABloc, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV);
  static TypeTableauChiffreurs Chiffreurs(const TypeClesAES& ACles);

  TRef<IGestionChiffrementAsymCertificatBasNiveauLocal> FCertificats;
  TRef<IChiffreur> FChiffreurSAV;
  TBytes FEmpreinteSAV;
  std::vector<TypeCacheDechiffrementBlocClient> FCaches;
  uint64_t FUsages = 0;
  std::function<int64_t()> FHorlogeUtcMs;
};

} // namespace Quorlin
