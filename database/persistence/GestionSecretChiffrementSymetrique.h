// The two symmetric ciphers of a persisted base and the 1024-byte secret block
// that keeps them, sealed by the asymmetric manager, in the base file's header.
//
// Block (binary formatter, little-endian), exactly 1024 bytes:
//   version       Int32, 1
//   support flag  1 byte
//   A             byte array: the keys sealed for the server's certificate
//   B             byte array: the keys in after-sales support form (may be empty)
//   fingerprint   32 bytes: SHA-256 of every block byte before it
//   filler        up to 1024 bytes
// In the file the block is a byte array (length 1024) right after the 16-byte
// check value GUIDCanaryChiffrementBase.
//
// After a renewal of the keys the read ciphers (old keys, what the file was
// written with) differ from the write ciphers (new keys); once the base has
// been read and written again the read ciphers are forgotten.
#pragma once

#include "database/persistence/I_GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

class TStream;

QL_RESSOURCE(GestionSecretChiffrementSymetrique, RS_VersionSecretInconnue_D,
             u"La version du secret de chiffrement (%d) est inconnue")
QL_RESSOURCE(GestionSecretChiffrementSymetrique, RS_EmpreinteSecretIncorrecte,
             u"L'empreinte du secret de chiffrement ne correspond pas à son contenu")
QL_RESSOURCE(GestionSecretChiffrementSymetrique, RS_SecretTropGrand,
             u"Le secret de chiffrement ne tient pas dans son bloc")
QL_RESSOURCE(GestionSecretChiffrementSymetrique, RS_CanaryChiffrementIntrouvable, u"Canary chiffrement introuvable")
QL_RESSOURCE(GestionSecretChiffrementSymetrique, RS_ChiffrementSansGestionnaire,
             u"Aucune gestion du chiffrement n'est disponible pour cette base.")
QL_RESSOURCE(GestionSecretChiffrementSymetrique, RS_IncoherenceTaillesBloc,
             u"Incohérence entre les tailles de bloc de chiffrement")

// The check value in front of the secret block, the same in every base file.
inline constexpr TGUID GUIDCanaryChiffrementBase = TGUID::De("{7D91A51C-854D-4E43-B104-BBA71DB50D9C}");

inline constexpr int32_t TailleBlocSecret = 1024;
inline constexpr int32_t VersionBlocSecret = 1;
inline constexpr TypeTableauTailleCles TaillesClesBase = {16, 32};
inline constexpr int32_t TailleVecteurBase = 16;
// The support date that turns a support copy back into a client copy.
inline constexpr TDateTime DateReferenceSecret = 1.0;

// Options of ConstruireBloc.
inline constexpr uint8_t OptionConserverBourrage = 1;      // keep the filler's bytes (only resized)
inline constexpr uint8_t OptionTransmettreDonneesSAV = 2;  // hand B to the resealing

// "Genre" arguments are the certificate strategies of the asymmetric manager
// (TypeStrategieCertificatChiffrement) as a byte: 0, 1 or 2.
struct IGestionSecretChiffrementSymetrique : IInterface {
  QL_INTERFACE(IGestionSecretChiffrementSymetrique, IInterface, "{6E3761ED-F75D-447E-80AA-0B34C8B151A7}")
  // A new 1024-byte block; ADateSAV not 0 adds support data valid until then.
  virtual TBytes ConstruireBloc(TDateTime ADateSAV, uint8_t AGenre, uint8_t AOptions) = 0;
  virtual TBytes GetEmpreinte() = 0;
  // Nil when there is none.
  virtual TRef<IChiffreur> GetChiffreurLecture(int32_t AIndice) = 0;
  virtual TRef<IChiffreur> GetChiffreurEcriture(int32_t AIndice) = 0;
  // The keys were renewed: what is read must be enciphered again.
  virtual bool ChangementDeCle() = 0;
  virtual void OublierChiffreursLecture() = 0;
  virtual void GetDonneesBloc(TBytes& AA, TBytes& AB, TBytes& ABourrage, TBytes& ARefCertificat) = 0;
  virtual bool NecessiteRechiffrement(uint8_t AGenre) = 0;
  // The whole base file from ASource into ACible with a new block in place
  // of the old one.
  virtual void RemplacerBlocDansFlux(TStream& ASource, TStream& ACible, uint8_t AGenre, TDateTime ADateSAV) = 0;
  // Rewrites the block in place when it must be resealed or given support
  // data; true when it did.
  virtual bool MettreAJourBlocDansFlux(TStream& AFlux, uint8_t AGenre, TDateTime ADateSAV, bool ACanaryOptionnel,
                                       bool AConserverDonneesSAV) = 0;
};

class TGestionSecretChiffrementSymetrique
    : public TImplemente<TObjetInterfacable, IGestionSecretChiffrementSymetrique> {
  QL_CLASSE(TGestionSecretChiffrementSymetrique, TObjetInterfacable)
public:
  // Files of older layouts: their key and vector (memory-obfuscated) become
  // read cipher 0, the key replaced by its MD5 digest when AHacherCle; new
  // keys are generated for everything written.
  static TRef<IGestionSecretChiffrementSymetrique> CreerDepuisCle(
      IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym, const TBytes& ACleOffusquee,
      const TBytes& AVecteurOffusque, bool AHacherCle);
  // Current files: the block (may be empty) read, through ACache when it
  // holds the same verified block; new keys when renewal is on and
  // AModeRenouvellement is 2, or 1 with keys older than the period.
  static TRef<IGestionSecretChiffrementSymetrique> CreerDepuisBloc(
      IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym, const TBytes& ABloc,
      uint8_t AModeRenouvellement, IGestionSecretChiffrementSymetrique* ACache);
  // A new base.
  static TRef<IGestionSecretChiffrementSymetrique> CreerNouveau(
      IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym, uint8_t AGenre);

  explicit TGestionSecretChiffrementSymetrique(IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym);

  TBytes ConstruireBloc(TDateTime ADateSAV, uint8_t AGenre, uint8_t AOptions) override;
  TBytes GetEmpreinte() override { return FEmpreinte; }
  TRef<IChiffreur> GetChiffreurLecture(int32_t AIndice) override;
  TRef<IChiffreur> GetChiffreurEcriture(int32_t AIndice) override;
  bool ChangementDeCle() override;
  void OublierChiffreursLecture() override;
  void GetDonneesBloc(TBytes& AA, TBytes& AB, TBytes& ABourrage, TBytes& ARefCertificat) override;
  bool NecessiteRechiffrement(uint8_t AGenre) override;
  void RemplacerBlocDansFlux(TStream& ASource, TStream& ACible, uint8_t AGenre, TDateTime ADateSAV) override;
  bool MettreAJourBlocDansFlux(TStream& AFlux, uint8_t AGenre, TDateTime ADateSAV, bool ACanaryOptionnel,
                               bool AConserverDonneesSAV) override;

  // Position just after the first check value in the stream (where the
  // block's length field is), -1 when there is none; the position is kept.
  static int64_t ChercherBloc(TStream& AFlux);

private:
  void GenererSecret(uint8_t AGenre);
  // Refuses a block whose fingerprint is not that of its content.
  void LireBloc(const TBytes& ABloc, IGestionSecretChiffrementSymetrique* ACache, bool& APerime);

  bool FRenouvellementActif = false;
  int32_t FPeriodeRenouvellement = 0;
  bool FSAV = false;
  TBytes FEmpreinte;
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestionAsym;
  TBytes FA;
  TBytes FB;
  TBytes FBourrage;
  TBytes FRefCertificat;
  TypeTableauChiffreurs FChiffreursLecture;
  TypeTableauChiffreurs FChiffreursEcriture;
};

} // namespace Quorlin
