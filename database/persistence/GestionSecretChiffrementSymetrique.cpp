/*
 * Manages the ciphers of an encrypted base and the block that stores their secret inside the
 * base's stream. A block holds a version, a flag, two byte arrays, a SHA-256 digest of all that
 * precedes it, and padding up to a fixed size. LireBloc parses and verifies it, then obtains the
 * read ciphers from a cache or the asymmetric manager; ConstruireBloc writes it back from the
 * members. Read and write ciphers are kept apart so that a renewed base can still be read with its
 * old keys. The stream methods find the block just after a marker GUID and replace it with one of
 * equal length, so the data around it stay as they were.
 */
#include "database/persistence/GestionSecretChiffrementSymetrique.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "security/Hachage.h"
#include "security/OffuscationMemoire.h"
#include "serialisation/BinaryFormatter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Quorlin {

namespace {

// Length in bytes of a SHA-256 digest, which both LireBloc and ConstruireBloc rely on.
constexpr int32_t TailleEmpreinteSecret = 32;
constexpr int64_t TailleMorceauCopieSecret = 1024 * 1024;

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TFormateurBinaire NouveauFormateur(TStream* AFlux) {
  return TFormateurBinaire(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false));
}

TypeStrategieCertificatChiffrement Strategie(uint8_t AGenre) {
  return static_cast<TypeStrategieCertificatChiffrement>(AGenre);
}

// ACount bytes (all that is left when negative) from the source's position.
void Copier(TStream& ASource, TStream& ACible, int64_t ACount) {
  TBytes tampon(static_cast<size_t>(TailleMorceauCopieSecret));
  // A negative count becomes a limit that is never reached, so the loop then ends when the source
  // has no more to give.
  int64_t reste = ACount < 0 ? INT64_MAX : ACount;
  while (reste > 0) {
    const int64_t n = ASource.Read(tampon.data(), std::min(reste, TailleMorceauCopieSecret));
    if (n <= 0) {
      // Running out of data is the normal end of an open copy, but an error when an exact count
      // was asked for.
      if (ACount < 0) return;
      throw EReadError(Res(RS_ErreurLectureDuFlux));
    }
    ACible.WriteBuffer(tampon.data(), n);
    reste -= n;
  }
}

} // namespace

TGestionSecretChiffrementSymetrique::TGestionSecretChiffrementSymetrique(
    IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym)
    : FGestionAsym(AGestionAsym) {
  if (FGestionAsym) FGestionAsym->GetRotationClesSymetriques(FRenouvellementActif, FPeriodeRenouvellement);
  // The period has the last word: whatever flag the manager returned, renewal is active only with
  // a period above zero.
  FRenouvellementActif = FPeriodeRenouvellement > 0;
}

// The supplied key serves for reading only, as slot 0; fresh write keys are generated at once. A
// null manager therefore raises in GenererSecret.
TRef<IGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerDepuisCle(
    IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym, const TBytes& ACleOffusquee,
    const TBytes& AVecteurOffusque, bool AHacherCle) {
  TRef<TGestionSecretChiffrementSymetrique> g(Nouveau<TGestionSecretChiffrementSymetrique>(AGestionAsym));
  TBytes cle = DesoffusquerOctets(ACleOffusquee);
  if (AHacherCle) {
    // MD5 turns a key of any length into 16 bytes, a valid AES key size.
    TBytes condensat = HacherMD5(cle);
    // Must come before the move below, which lets go of this buffer and would leave the plain key
    // in freed memory.
    EffacerSecret(cle.data(), cle.size());
    cle = std::move(condensat);
  }
  TBytes vecteur = DesoffusquerOctets(AVecteurOffusque);
  g->FChiffreursLecture[0] = CreerChiffreurAesCbc(cle, vecteur);
  // Both buffers are wiped only now, because the cipher was built from them just above.
  EffacerSecret(cle.data(), cle.size());
  EffacerSecret(vecteur.data(), vecteur.size());
  g->GenererSecret(0);
  return TRef<IGestionSecretChiffrementSymetrique>(g.Get());
}

TRef<IGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerDepuisBloc(
    IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym, const TBytes& ABloc,
    uint8_t AModeRenouvellement, IGestionSecretChiffrementSymetrique* ACache) {
  TRef<TGestionSecretChiffrementSymetrique> g(Nouveau<TGestionSecretChiffrementSymetrique>(AGestionAsym));
  bool perime = false;
  if (!ABloc.empty()) g->LireBloc(ABloc, ACache, perime);
  // Mode 2 always renews, mode 1 only when the block is out of date, and other modes keep the
  // keys; without an active period none of them renews. An empty block is not read, so it never
  // counts as out of date.
  if (g->FRenouvellementActif && (AModeRenouvellement == 2 || (AModeRenouvellement == 1 && perime))) {
    g->GenererSecret(0);
  } else {
    // The base keeps its keys.
    for (size_t i = 0; i < g->FChiffreursEcriture.size(); ++i)
      if (!g->FChiffreursEcriture[i]) g->FChiffreursEcriture[i] = g->FChiffreursLecture[i];
  }
  return TRef<IGestionSecretChiffrementSymetrique>(g.Get());
}

// No read cipher is set here, so ChangementDeCle answers false for a brand-new secret.
TRef<IGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerNouveau(
    IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionAsym, uint8_t AGenre) {
  TRef<TGestionSecretChiffrementSymetrique> g(Nouveau<TGestionSecretChiffrementSymetrique>(AGestionAsym));
  g->GenererSecret(AGenre);
  return TRef<IGestionSecretChiffrementSymetrique>(g.Get());
}

void TGestionSecretChiffrementSymetrique::GenererSecret(uint8_t AGenre) {
  // A file may ask for keys a base without encryption cannot make.
  if (!FGestionAsym) throw Exception(Res(RS_ChiffrementSansGestionnaire));
  // The read ciphers stay: after a renewal the old keys must still read.
  FRefCertificat.clear();
  // The old write ciphers, certificate reference and block data are dropped together, so nothing
  // of the former secret is mixed with what the manager fills in.
  FChiffreursEcriture = {};
  FA.clear();
  FB.clear();
  FGestionAsym->GenererSecretChiffrementSymetrique(TaillesClesBase, TailleVecteurBase, Strategie(AGenre),
                                                   FRefCertificat, FChiffreursEcriture, FA, FB);
}

// Everything is parsed into locals and verified first, so a wrong version or digest raises while
// the members still hold their former values.
void TGestionSecretChiffrementSymetrique::LireBloc(const TBytes& ABloc, IGestionSecretChiffrementSymetrique* ACache,
                                                   bool& APerime) {
  APerime = false;
  TBytesStream flux(ABloc);
  TFormateurBinaire f = NouveauFormateur(&flux);
  const int32_t version = f->LireInt32();
  if (version != VersionBlocSecret) throw Exception(Res(RS_VersionSecretInconnue_D), {version});
  const bool sav = f->LireByte() != 0;
  TBytes a = f->LireBytes();
  TBytes b = f->LireBytes();
  // Marks the end of what the digest covers. If it is 163, the digest takes bytes 163 to 194 and
  // the padding starts at 195.
  const int64_t finContenu = flux.Position();
  TBytes empreinte(TailleEmpreinteSecret);
  f->LireBloc(empreinte.data(), TailleEmpreinteSecret);
  // The fingerprint names the block (cache keys, comparisons): it must be
  // the block's own before anything is looked up or opened with it.
  if (!OctetsIdentiques(HacherTampon(BCRYPT_SHA256_ALG_HANDLE, ABloc.data(), static_cast<size_t>(finContenu)),
                        empreinte))
    throw Exception(Res(RS_EmpreinteSecretIncorrecte));
  FSAV = sav;
  FA = std::move(a);
  FB = std::move(b);
  FEmpreinte = std::move(empreinte);
  // The padding is kept so that ConstruireBloc can reuse it when the new block needs the same
  // length.
  FBourrage.assign(ABloc.begin() + flux.Position(), ABloc.end());

  // An equal digest means the same block, so the cache's ciphers are shared and nothing is
  // decrypted. GetDonneesBloc also replaces the arrays just parsed. The age is not examined on
  // this path, so APerime stays false.
  if (ACache && OctetsIdentiques(ACache->GetEmpreinte(), FEmpreinte)) {
    for (int32_t i = 0; i < 2; ++i) {
      FChiffreursLecture[i] = ACache->GetChiffreurLecture(i);
      FChiffreursEcriture[i] = ACache->GetChiffreurEcriture(i);
    }
    ACache->GetDonneesBloc(FA, FB, FBourrage, FRefCertificat);
    return;
  }
  // Without a manager the block's data are kept but no cipher is opened.
  if (!FGestionAsym) return;
  // This path yields no generation date, so APerime stays false here too.
  if (FSAV && FGestionAsym->EstDansUnContexteEmploye()) {
    FGestionAsym->DechiffrerBlocSAV(VersionBlocSecret, FB, TaillesClesBase, TailleVecteurBase, FChiffreursLecture);
    return;
  }
  TDateTime dateGeneration = 0;
  FGestionAsym->DechiffrerBlocClient(VersionBlocSecret, FEmpreinte, FA, TaillesClesBase, TailleVecteurBase,
                                     FRefCertificat, dateGeneration, FChiffreursLecture);
  if (FPeriodeRenouvellement > 0) {
    const TDateTime maintenant = UtcMsVersDateTime(MaintenantUtcMs(), false);
    // Dates count in days, hence the factor 86400: an age of 1.5 days gives 129600 seconds. A
    // period of 129600 is then not yet exceeded; the next whole second exceeds it.
    const double secondes = std::floor((maintenant - dateGeneration) * 86400.0);
    APerime = secondes > FPeriodeRenouvellement;
  }
}

// Besides returning the bytes, this updates FSAV, FEmpreinte, FBourrage and sometimes FA, so the
// object describes the block it last built.
TBytes TGestionSecretChiffrementSymetrique::ConstruireBloc(TDateTime ADateSAV, uint8_t AGenre, uint8_t AOptions) {
  TBytesStream flux;
  TFormateurBinaire f = NouveauFormateur(&flux);
  f->EcrireInt32(VersionBlocSecret);
  // The reference date clears the flag; failing that, zero keeps its present value and any other
  // date sets it.
  FSAV = ADateSAV != DateReferenceSecret && (ADateSAV != 0 || FSAV);
  f->EcrireByte(FSAV ? 1 : 0);

  TBytes a;
  // FA is written unchanged for kind 2, without a manager, or for kind 0 when the flag is set in
  // an employee context. Otherwise kinds 0 and 1 have the manager encrypt it again, and the result
  // replaces FA.
  if (AGenre == 2 || !FGestionAsym || (FSAV && AGenre == 0 && FGestionAsym->EstDansUnContexteEmploye())) {
    a = FA;
  } else if (AGenre <= 1) {
    FA = FGestionAsym->ChiffrerBlocClient(Strategie(AGenre), FA,
                                          (AOptions & OptionTransmettreDonneesSAV) ? FB : TBytes(), TaillesClesBase,
                                          TailleVecteurBase, FRefCertificat);
    a = FA;
  }
  f->EcrireBytes(a);
  // With a date and a manager, the second array is made anew from the first one just written. It
  // goes to the stream only; FB keeps its former bytes.
  f->EcrireBytes(ADateSAV != 0 && FGestionAsym
                     ? FGestionAsym->ChiffrerBlocSAVDureeLimitee(a, TaillesClesBase, TailleVecteurBase, ADateSAV)
                     : FB);

  const int64_t tailleContenu = flux.Position();
  // Content and digest may fill the block exactly, leaving no padding; one byte more raises, as
  // the padding size below would turn negative.
  if (tailleContenu + TailleEmpreinteSecret > TailleBlocSecret) throw Exception(Res(RS_SecretTropGrand));
  // Computed before the digest itself is written, so it covers the same range that LireBloc
  // hashes.
  FEmpreinte = HacherTampon(BCRYPT_SHA256_ALG_HANDLE, flux.Bytes().data(), static_cast<size_t>(tailleContenu));
  f->EcrireBloc(FEmpreinte.data(), TailleEmpreinteSecret);

  const size_t tailleBourrage = static_cast<size_t>(TailleBlocSecret - flux.Position());
  // With the option, the existing padding is cut or extended with zeros to fit. Without it,
  // padding of the right length is reused as it is, and any other length is replaced by random
  // bytes.
  if (AOptions & OptionConserverBourrage)
    FBourrage.resize(tailleBourrage, 0);
  else if (FBourrage.size() != tailleBourrage)
    FBourrage = OctetsAleatoires(static_cast<int32_t>(tailleBourrage));
  f->EcrireBloc(FBourrage.data(), static_cast<uint32_t>(FBourrage.size()));
  // The formatter works on this stream, so it is released before the bytes are taken out.
  f.reset();
  return flux.ExtraireBytes();
}

// Any index other than 0 or 1 gives null instead of reading outside the array.
TRef<IChiffreur> TGestionSecretChiffrementSymetrique::GetChiffreurLecture(int32_t AIndice) {
  return AIndice == 0 || AIndice == 1 ? FChiffreursLecture[AIndice] : nullptr;
}

TRef<IChiffreur> TGestionSecretChiffrementSymetrique::GetChiffreurEcriture(int32_t AIndice) {
  return AIndice == 0 || AIndice == 1 ? FChiffreursEcriture[AIndice] : nullptr;
}

// Compares cipher objects, not keys. When CreerDepuisBloc keeps the keys, both slots hold the same
// object and the answer is false; after a renewal they differ. Without a read cipher it is false
// as well.
bool TGestionSecretChiffrementSymetrique::ChangementDeCle() {
  return FChiffreursLecture[0] && FChiffreursLecture[0] != FChiffreursEcriture[0];
}

void TGestionSecretChiffrementSymetrique::OublierChiffreursLecture() { FChiffreursLecture = {}; }

void TGestionSecretChiffrementSymetrique::GetDonneesBloc(TBytes& AA, TBytes& AB, TBytes& ABourrage,
                                                         TBytes& ARefCertificat) {
  AA = FA;
  AB = FB;
  ABourrage = FBourrage;
  ARefCertificat = FRefCertificat;
}

bool TGestionSecretChiffrementSymetrique::NecessiteRechiffrement(uint8_t AGenre) {
  return FGestionAsym && FGestionAsym->StrategieNecessiteRechiffrement(FRefCertificat, Strategie(AGenre));
}

// Returns the offset just after the first marker, where the block's length prefix begins, or -1.
// The guard puts the stream's position back on every exit.
int64_t TGestionSecretChiffrementSymetrique::ChercherBloc(TStream& AFlux) {
  TGardePositionFlux garde(AFlux);
  const auto canary = GUIDCanaryChiffrementBase.Octets();
  const int64_t taille = AFlux.Size();
  const int64_t n = static_cast<int64_t>(canary.size());
  // Windows that overlap by the check value's length less one byte, so that
  // a match across two reads is seen.
  TBytes tampon;
  // With a 16-byte marker each window spans 1048591 bytes and the next starts at 1048576. A marker
  // beginning at 1048570 ends before 1048586, so the first window holds it whole.
  for (int64_t debut = 0; debut < taille - n; debut += TailleMorceauCopieSecret) {
    const int64_t longueur = std::min(TailleMorceauCopieSecret + n - 1, taille - debut);
    tampon.resize(static_cast<size_t>(longueur));
    AFlux.SetPosition(debut);
    AFlux.ReadBuffer(tampon.data(), longueur);
    auto it = std::search(tampon.begin(), tampon.end(), canary.begin(), canary.end());
    if (it != tampon.end()) {
      const int64_t position = debut + (it - tampon.begin());
      // A marker that ends the stream has no block behind it and counts as not found.
      return position < taille - n ? position + n : -1;
    }
  }
  return -1;
}

void TGestionSecretChiffrementSymetrique::RemplacerBlocDansFlux(TStream& ASource, TStream& ACible, uint8_t AGenre,
                                                                TDateTime ADateSAV) {
  TGardePositionFlux garde(ASource);
  // The target is emptied before the search, so it must be a different stream from the source, and
  // it stays empty if no marker is found.
  ACible.SetSize(0);
  ACible.SetPosition(0);
  const int64_t position = ChercherBloc(ASource);
  if (position < 0) throw Exception(Res(RS_CanaryChiffrementIntrouvable));
  // The old block is skipped by its own length: it must be the new one's.
  ASource.SetPosition(position);
  int32_t tailleAncien = 0;
  ASource.ReadBuffer(&tailleAncien, 4);
  // Built from this object's own secret; of the old block, only the length is used.
  const TBytes bloc = ConstruireBloc(ADateSAV, AGenre, 0);
  if (static_cast<size_t>(tailleAncien) != bloc.size()) throw Exception(Res(RS_IncoherenceTaillesBloc));
  ASource.SetPosition(0);
  Copier(ASource, ACible, position);
  TFormateurBinaire f = NouveauFormateur(&ACible);
  f->EcrireBytes(bloc);
  // Skips the 4-byte length and the old block. With position 500 and a length of 4096, bytes 0 to
  // 499 were copied and the copy resumes at 4600.
  ASource.SetPosition(position + 4 + tailleAncien);
  Copier(ASource, ACible, -1);
}

// Rewrites the block in place and returns true only if it wrote something; an absent marker gives
// false or raises, depending on ACanaryOptionnel.
bool TGestionSecretChiffrementSymetrique::MettreAJourBlocDansFlux(TStream& AFlux, uint8_t AGenre,
                                                                  TDateTime ADateSAV, bool ACanaryOptionnel,
                                                                  bool AConserverDonneesSAV) {
  TGardePositionFlux garde(AFlux);
  const int64_t position = ChercherBloc(AFlux);
  if (position < 0) {
    if (ACanaryOptionnel) return false;
    throw Exception(Res(RS_CanaryChiffrementIntrouvable));
  }
  AFlux.SetPosition(position);
  TBytes ancien = NouveauFormateur(&AFlux)->LireBytes();
  bool perime = false;
  // Replaces this object's block data with the stream's, since the decision and the new block
  // below depend on them. No cache is passed, so a manager, if there is one, opens the block
  // itself.
  LireBloc(ancien, nullptr, perime);
  if (!NecessiteRechiffrement(AGenre) && ADateSAV == 0) return false;
  const TBytes bloc = ConstruireBloc(ADateSAV, AGenre, AConserverDonneesSAV ? OptionTransmettreDonneesSAV : 0);
  // Writing in place cannot move what follows, so a longer block would overwrite the base's data
  // and a shorter one would leave old bytes behind.
  if (bloc.size() != ancien.size()) throw Exception(Res(RS_IncoherenceTaillesBloc));
  // The length prefix stays as it is, since the sizes were just found equal; only the block's
  // bytes are written.
  AFlux.SetPosition(position + 4);
  AFlux.WriteBuffer(bloc);
  return true;
}

} // namespace Quorlin
