/*
 * Writes a clear file as an encrypted archive: a header, blocks encrypted one by one, then an end
 * tag. Chiffrer builds the archive in a private temporary file through ChiffrerDansStream and
 * copies it to the target once complete. The key and IV are drawn at the first archive and shared
 * by the later ones of the same writer, and so is the folder of temporary files, which the
 * destructor removes. Failures come out as exceptions.
 */
#include "operations/archive/GestionArchiveSecurisee.h"

#include "foundation/EntitesSgml.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "security/Hachage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace Quorlin {

namespace DetailArchiveSecurisee {

// EcrireEntier writes the low byte first, so 0x53414653 lands in the file as 53 46 41 53, which
// reads "SFAS".
constexpr uint32_t KBaliseDebut = 0x53414653;  // "SFAS"
constexpr uint32_t KBaliseFin = 0x53414746;    // "FGAS"

void EcrireTout(TStream& AFlux, const void* ADonnees, size_t ATaille) {
  // A short write counts as a failure, since a truncated field would shift everything after it.
  if (AFlux.Write(ADonnees, static_cast<int64_t>(ATaille)) != static_cast<int64_t>(ATaille))
    throw EWriteError(u"Erreur d'écriture dans le flux");
}

void EcrireEntier(TStream& AFlux, uint32_t AValeur) {
  const uint8_t o[4] = {uint8_t(AValeur), uint8_t(AValeur >> 8), uint8_t(AValeur >> 16), uint8_t(AValeur >> 24)};
  EcrireTout(AFlux, o, 4);
}

// The length goes first, on four bytes, so a reader knows where the field ends. The text "BLOC"
// gives 04 00 00 00 then its four letters; an empty field is just four zero bytes.
void EcrireBlocArchive(TStream& AFlux, const void* ADonnees, size_t ATaille) {
  EcrireEntier(AFlux, static_cast<uint32_t>(ATaille));
  if (ATaille) EcrireTout(AFlux, ADonnees, ATaille);
}

void EcrireTexteArchive(TStream& AFlux, StringView ATexte) {
  const std::string utf8 = U8(ATexte);
  EcrireBlocArchive(AFlux, utf8.data(), utf8.size());
}

// Closes a descriptor and removes its file on every way out.
struct TFichierTemporaireArchive {
  int Fd = -1;
  std::string Chemin;
  ~TFichierTemporaireArchive() {
    if (Fd >= 0) ::close(Fd);
    if (!Chemin.empty()) ::unlink(Chemin.c_str());
  }
};

} // namespace DetailArchiveSecurisee

using namespace DetailArchiveSecurisee;

// A block size of zero or less falls back to KTailleBlocArchive, because the read loop needs a
// positive size to make progress.
TChiffrementArchive::TChiffrementArchive(IGestionChiffrementAsymCertificatBasNiveau* AGestionChiffrement,
                                         int32_t ATailleBlocChiffrement, TypeProduitQuorlin AProduitEcrivain,
                                         const String& ADossierTemporaire)
    : FGestionChiffrementAsymCertificatBasNiveau(AGestionChiffrement),
      FTailleBlocChiffrement(ATailleBlocChiffrement > 0 ? ATailleBlocChiffrement : KTailleBlocArchive),
      FProduitEcrivain(AProduitEcrivain),
      FDossierTemporaire(ADossierTemporaire.empty() ? std::filesystem::temp_directory_path().string()
                                                    : U8(ADossierTemporaire)) {}

TChiffrementArchive::~TChiffrementArchive() {
  if (!FDossierPrive.empty()) {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code e;
    std::filesystem::remove_all(FDossierPrive, e);
  }
}

// FChiffreur marks the key as ready, so the strategy of the first successful call holds for the
// writer's lifetime. The block handed to the certificate is 16 bytes of key, 16 of IV and 16 of
// MD5 over those 32, 48 in all. If its encryption throws, no member has changed and the next call
// draws a new key.
void TChiffrementArchive::PreparerCle(TypeStrategieCertificatChiffrement AStrategie) {
  if (FChiffreur) return;
  TypeCacheClesAES cache;
  cache.CleAES = OctetsAleatoires(16);
  cache.VecteurInitialisation = OctetsAleatoires(16);
  TBytes bloc = cache.CleAES;
  bloc.insert(bloc.end(), cache.VecteurInitialisation.begin(), cache.VecteurInitialisation.end());
  const TBytes md5 = HacherMD5(bloc);
  bloc.insert(bloc.end(), md5.begin(), md5.end());
  cache.CleChiffree =
      FGestionChiffrementAsymCertificatBasNiveau->ChiffrerAsym(bloc, AStrategie, cache.EmpreinteSha1CertificatUtilise);
  FChiffreur = CreerChiffreurAesCbc(cache.CleAES, cache.VecteurInitialisation);
  FCacheCleAES = std::move(cache);
}

void TChiffrementArchive::ChiffrerDansStream(const String& AFichierArchiveEnClair, const String& ACarteIdentite,
                                             TStream& AFlux, TypeStrategieCertificatChiffrement AStrategie) {
  PreparerCle(AStrategie);
  // Read only, writers kept out while the archive is built.
  TFileStream flux(AFichierArchiveEnClair, fmOpenRead | fmShareDenyWrite);
  // The hash of the clear content belongs in the header, before the blocks, so the file is read
  // twice and has to be rewound in between.
  const TBytes sha256 = HacherFluxSHA256(flux);
  flux.Seek(0, TSeekOrigin::soBeginning);

  EcrireEntier(AFlux, KBaliseDebut);
  EcrireEntier(AFlux, 1);
  EcrireEntier(AFlux, 1);
  EcrireEntier(AFlux, static_cast<uint32_t>(FProduitEcrivain));
  EcrireTexteArchive(AFlux, ACarteIdentite);
  EcrireTexteArchive(AFlux, OctetsVersHexa(FCacheCleAES.EmpreinteSha1CertificatUtilise, true));
  EcrireBlocArchive(AFlux, FCacheCleAES.CleChiffree.data(), FCacheCleAES.CleChiffree.size());
  EcrireTexteArchive(AFlux, OctetsVersHexa(sha256, true));
  TBytes tampon(static_cast<size_t>(FTailleBlocChiffrement));
  for (;;) {
    int64_t lus = 0;
    // Read may return less than asked; the block is filled up before encryption so that a short
    // block means the end of the file.
    while (lus < FTailleBlocChiffrement) {
      const int64_t n = flux.Read(tampon.data() + lus, FTailleBlocChiffrement - lus);
      if (n <= 0) break;
      lus += n;
    }
    if (lus == 0) break;
    // Each block starts again from the IV: the chain does not run on.
    const TBytes chiffre = CreerChiffreurAesCbc(FCacheCleAES.CleAES, FCacheCleAES.VecteurInitialisation)
                               ->ChiffrerTampon(tampon.data(), static_cast<int32_t>(lus));
    EcrireTexteArchive(AFlux, u"BLOC");
    EcrireBlocArchive(AFlux, chiffre.data(), chiffre.size());
    // With blocks of 5242880 bytes, a file of 12000000 gives two full blocks and one of 1514240,
    // which stops here. A file that is an exact multiple stops at the next pass, on lus == 0, and
    // an empty file has no block at all.
    if (lus < FTailleBlocChiffrement) break;
  }
  EcrireEntier(AFlux, KBaliseFin);
}

std::string TChiffrementArchive::NouveauFichierTemporaire(const std::string& AExtension) {
  if (FDossierPrive.empty()) {
    std::string modele = FDossierTemporaire + "/archive-XXXXXX";
    if (!::mkdtemp(modele.data())) throw EInOutError(Format(Res(RS_ErreurFichierTemporaire_S), {TexteErreurSysteme(errno)}));
    FDossierPrive = modele;
  }
  std::string modele = FDossierPrive + "/archive-XXXXXX" + AExtension;
  // mkstemps replaces the X's in place and must be told the length of the suffix that follows
  // them, here the extension.
  const int fd = ::mkstemps(modele.data(), static_cast<int>(AExtension.size()));
  if (fd < 0) throw EInOutError(Format(Res(RS_ErreurFichierTemporaire_S), {TexteErreurSysteme(errno)}));
  ::close(fd);
  return modele;
}

void TChiffrementArchive::Chiffrer(const String& AFichierArchiveEnClair, const String& ACarteIdentite,
                                   const String& AFichierArchiveChiffree,
                                   TypeStrategieCertificatChiffrement AStrategie) {
  TFichierTemporaireArchive temporaire;
  temporaire.Chemin = NouveauFichierTemporaire(".tmp");
  {
    // The inner scope closes the stream before the copy below reads the file. If encryption
    // throws, the target has not been touched.
    TFileStream sortie(U(temporaire.Chemin), fmOpenWrite | fmShareExclusive);
    ChiffrerDansStream(AFichierArchiveEnClair, ACarteIdentite, sortie, AStrategie);
  }
  std::error_code e;
  std::filesystem::copy_file(temporaire.Chemin, std::filesystem::path(U8(AFichierArchiveChiffree)),
                             std::filesystem::copy_options::overwrite_existing, e);
  if (e)
    throw EInOutError(Format(Res(RS_ErreurCopieFichier_SSS),
                             {U(temporaire.Chemin), AFichierArchiveChiffree, TexteErreurSysteme(e)}));
}

} // namespace Quorlin
