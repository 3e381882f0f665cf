// Encrypted archives of journal files: each file is cut into blocks that are
// encrypted with AES-128-CBC under a key drawn once per writer; that key is
// itself encrypted for a certificate, so only the holder of its private key
// can read the archive.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Flux.h"
#include "security/Chiffreur.h"
#include "security/GestionChiffrementAsymServeur.h"

namespace Quorlin {

QL_RESSOURCE(GestionArchiveSecurisee, RS_ErreurCopieFichier_SSS, u"Impossible de copier %s vers %s (%s)")
QL_RESSOURCE(GestionArchiveSecurisee, RS_ErreurFichierTemporaire_S, u"Impossible de créer un fichier temporaire (%s)")

// The clear blocks the transfer of journals encrypts one by one.
inline constexpr int32_t KTailleBlocArchive = 0x500000;

struct TypeCacheClesAES {
  TBytes CleAES;                 // 16 bytes
  TBytes VecteurInitialisation;  // 16 bytes
  TBytes CleChiffree;            // key, IV and their MD5, encrypted for the certificate
  TBytes EmpreinteSha1CertificatUtilise;
};

class TChiffrementArchive {
public:
  // Temporary archives are written in a private folder (0700) made under
  // ADossierTemporaire (the system's when empty) and removed with the writer.
  TChiffrementArchive(IGestionChiffrementAsymCertificatBasNiveau* AGestionChiffrement, int32_t ATailleBlocChiffrement,
                      TypeProduitQuorlin AProduitEcrivain, const String& ADossierTemporaire = String());
  ~TChiffrementArchive();
  TChiffrementArchive(const TChiffrementArchive&) = delete;
  TChiffrementArchive& operator=(const TChiffrementArchive&) = delete;

  // The archive of the clear file into the stream.  The first call draws the
  // key and has it encrypted for the certificate; later calls reuse both.
  void ChiffrerDansStream(const String& AFichierArchiveEnClair, const String& ACarteIdentite, TStream& AFlux,
                          TypeStrategieCertificatChiffrement AStrategie);
  // The archive into a temporary file, then copied onto the target; the
  // temporary file is deleted in every case.
  void Chiffrer(const String& AFichierArchiveEnClair, const String& ACarteIdentite,
                const String& AFichierArchiveChiffree, TypeStrategieCertificatChiffrement AStrategie);

  const TypeCacheClesAES& CacheCleAES() const { return FCacheCleAES; }

  // A new empty file (0600) with the extension in the writer's private folder;
  // the caller deletes it.
  std::string NouveauFichierTemporaire(const std::string& AExtension);

private:
  void PreparerCle(TypeStrategieCertificatChiffrement AStrategie);

  TRef<IGestionChiffrementAsymCertificatBasNiveau> FGestionChiffrementAsymCertificatBasNiveau;
  TRef<IChiffreur> FChiffreur;
  int32_t FTailleBlocChiffrement;
  TypeCacheClesAES FCacheCleAES;
  TypeProduitQuorlin FProduitEcrivain;
  std::string FDossierPrive;  // created on first use
  std::string FDossierTemporaire;
};

} // namespace Quorlin
