/*
 * Opens, reads, rewrites, extends and copies the file of a persisted base. Opening takes a lock on
 * a companion file, then opens the base and gives back batches kept in its journal. Reading picks
 * a formatter from the file, then goes through header, blocks and recorded commands, which are
 * executed again. A full write builds a new image and renames it over the base, while a commit
 * appends a batch at FFinValide, the end of the last whole record. FFichierReseauPropre is the
 * file opened here; FFichierReseau is the one in use, which may be an image or a view for a while.
 */
#include "database/persistence/FichierNetBase.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/JournalAjoutsNetBase.h"
#include "database/persistence/NetBase.h"
#include "database/store/AccesDisqueMft.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/Path.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Erreur.h"
#include "serialisation/FichierReseau.h"
#include "foundation/FinDePortee.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>

namespace Quorlin {

namespace {

constexpr int64_t TailleMorceauCopie = 1024 * 1024;
constexpr int32_t NbMaxEssaisVerrou = 8;
constexpr int32_t PauseInitialeVerrouMs = 25;
constexpr int32_t PauseMaxVerrouMs = 1000;

// A stream's position after a seek; one before the start is refused.  The
// size is asked only of a seek from the end: on a disk file it costs a query
// of the file's state, which a commit's seeks must not pay.
template <typename FTaille>
int64_t PositionApresSeek(int64_t AOffset, TSeekOrigin AOrigine, int64_t APosition, FTaille ATaille) {
  int64_t p = AOffset;
  if (AOrigine == TSeekOrigin::soCurrent) p += APosition;
  else if (AOrigine == TSeekOrigin::soEnd) p += ATaille();
  // A position past the end is accepted. An offset of -4 from the end of a 100-byte stream gives
  // 96; from a 3-byte one it gives -1 and throws.
  if (p < 0) throw EStreamError(Res(RS_ErreurLectureFlux));
  return p;
}

// At most ACount bytes of a file of the disk layer ATaille long, from the
// position, which moves past them.
int64_t LireFichierDisque(TFichierDisqueMft& AFichier, int64_t ATaille, int64_t& APosition, void* ABuffer,
                          int64_t ACount) {
  // With 100 bytes, position 96 and 16 asked, n is 4 and the position ends at 100. A position at
  // or past the end gives zero or less, hence a read of 0 bytes.
  const int64_t n = std::min(ACount, ATaille - APosition);
  if (n <= 0) return 0;
  AFichier.LireA(APosition, ABuffer, n);
  APosition += n;
  return n;
}

// A stream over a file of the disk layer: every read and write goes to it.
class TFluxDisque final : public TStream {
  QL_CLASSE(TFluxDisque, TStream)
public:
  explicit TFluxDisque(std::unique_ptr<TFichierDisqueMft> AFichier) : FFichier(std::move(AFichier)) {}
  using TStream::Read;
  using TStream::Write;

  int64_t Read(void* ABuffer, int64_t ACount) override {
    // The size is asked again at each read, because the file can also be changed through
    // Fichier().
    return LireFichierDisque(*FFichier, FFichier->Taille(), FPosition, ABuffer, ACount);
  }
  int64_t Write(const void* ABuffer, int64_t ACount) override {
    if (ACount <= 0) return 0;
    FFichier->EcrireA(FPosition, ABuffer, ACount);
    FPosition += ACount;
    return ACount;
  }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override {
    return FPosition = PositionApresSeek(AOffset, AOrigine, FPosition, [this] { return FFichier->Taille(); });
  }
  int64_t GetSize() override { return FFichier->Taille(); }
  void SetSize(int64_t ANouvelleTaille) override {
    FFichier->Redimensionner(ANouvelleTaille);
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    FPosition = std::min(FPosition, ANouvelleTaille);
  }

  // Writes made through this reference carry their own offsets and do not move FPosition, which is
  // why EcrireCommandes seeks once it has finished.
  TFichierDisqueMft& Fichier() { return *FFichier; }

private:
  std::unique_ptr<TFichierDisqueMft> FFichier;
  int64_t FPosition = 0;
};

String Dossier(const String& ANom) {
  const size_t p = ANom.find_last_of(u'/');
  // "a/b.dat" gives "a"; a bare "b.dat" gives an empty folder.
  return p == String::npos ? String() : ANom.substr(0, p);
}

// The image of a whole write, going straight into the temporary file that
// will replace the base through a buffer of its own, so that no copy of the
// whole base is built in fresh memory first.  A write the disk refuses is
// kept and raised when the image is finished, as the one write of an image
// held in memory raised it.  Destroyed unfinished, it removes the temporary
// file: the base itself is never touched before the rename.
class TFluxImageTemporaire final : public TStream {
  QL_CLASSE(TFluxImageTemporaire, TStream)
public:
  static constexpr int64_t TailleTampon = 256 * 1024;

  TFluxImageTemporaire(TAccesDisqueMft& AAcces, const String& ANom)
      : FAcces(AAcces), FTemporaire(ANom + u".tmp"),
        FFichier(AAcces.Ouvrir(FTemporaire, TypeOuvertureDisqueMft::odCreation)), FTampon(new uint8_t[TailleTampon]) {}
  ~TFluxImageTemporaire() override {
    if (FAchevee) return;
    // The handle is closed before the deletion, so the file is removed with nothing of this stream
    // open on it. A failed deletion is swallowed because a destructor must not throw.
    FFichier.reset();
    try {
      FAcces.Supprimer(FTemporaire);
    } catch (...) {
    }
  }
  using TStream::Read;
  using TStream::Write;

  int64_t Read(void* ABuffer, int64_t ACount) override {
    // The file must hold the buffered bytes before it is read. A refused write is raised here
    // rather than later, since the file would lack those bytes.
    Vidanger();
    VerifierEcritures();
    return LireFichierDisque(*FFichier, FTaille, FPosition, ABuffer, ACount);
  }
  int64_t Write(const void* ABuffer, int64_t ACount) override {
    if (ACount <= 0) return 0;
    const auto* octets = static_cast<const uint8_t*>(ABuffer);
    // Bytes rewritten inside what the buffer holds (a size patched at the
    // head of a short section) stay in it.
    if (FPosition >= FDebutTampon && FPosition + ACount <= FDebutTampon + FRempli) {
      // With a buffer that starts at 1000 and holds 500 bytes, a 4-byte size patched at 1100 lands
      // at offset 100 of the buffer. FRempli does not change, so a later write at 1500 still
      // continues the same run.
      std::memcpy(FTampon.get() + (FPosition - FDebutTampon), octets, static_cast<size_t>(ACount));
      FPosition += ACount;
      return ACount;
    }
    int64_t reste = ACount;
    while (reste > 0) {
      // The buffer holds one unbroken run of bytes. A write that does not start at its end, or
      // that finds it full, flushes it and begins a new run. From position 0, a write of 300000
      // bytes fills 262144, flushes them, and leaves 37856 in a run that starts at 262144.
      if (FRempli == 0) FDebutTampon = FPosition;
      else if (FPosition != FDebutTampon + FRempli || FRempli == TailleTampon) {
        Vidanger();
        FDebutTampon = FPosition;
      }
      const int64_t n = std::min(reste, TailleTampon - FRempli);
      std::memcpy(FTampon.get() + FRempli, octets, static_cast<size_t>(n));
      FRempli += n;
      FPosition += n;
      octets += n;
      reste -= n;
    }
    return ACount;
  }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override {
    return FPosition = PositionApresSeek(AOffset, AOrigine, FPosition, [this] { return GetSize(); });
  }
  int64_t GetSize() override { return std::max(FTaille, FDebutTampon + FRempli); }
  void SetSize(int64_t ANouvelleTaille) override {
    Vidanger();
    VerifierEcritures();
    FFichier->Redimensionner(ANouvelleTaille);
    FTaille = ANouvelleTaille;
    FPosition = std::min(FPosition, ANouvelleTaille);
  }

  // Raises the first write the disk refused.
  void VerifierEcritures() {
    if (FEchec) std::rethrow_exception(FEchec);
  }
  // The whole image on stable storage.
  void Terminer() {
    // The order matters: the buffer goes out first, a refused write is raised next, and only a
    // complete image is flushed and closed. Nothing can be written after this, but the size is
    // still answered from the counters, and RemplacerFichier uses it.
    Vidanger();
    VerifierEcritures();
    FFichier->Vider();
    FFichier.reset();
  }
  // Then under the base's name.
  void Achever(const String& ANom) {
    if (FFichier) Terminer();
    FAcces.Renommer(FTemporaire, ANom);
    // Set before the folder is flushed: the temporary name is gone by now, so if that flush
    // throws, the destructor has nothing to remove.
    FAchevee = true;
    FAcces.ViderDossier(Dossier(ANom));
  }

private:
  void Vidanger() {
    if (FRempli == 0) return;
    // After a first refusal the bytes are dropped, but the size still advances below. The
    // formatter therefore keeps seeing consistent positions and sizes until VerifierEcritures
    // raises the failure.
    if (!FEchec) {
      try {
        FFichier->EcrireA(FDebutTampon, FTampon.get(), FRempli);
      } catch (...) {
        FEchec = std::current_exception();
      }
    }
    FTaille = std::max(FTaille, FDebutTampon + FRempli);
    FRempli = 0;
  }

  // Held by reference: the disk layer must outlive the image, so DefinirAccesDisque must not
  // replace it during a write.
  TAccesDisqueMft& FAcces;
  const String FTemporaire;
  std::unique_ptr<TFichierDisqueMft> FFichier;
  std::unique_ptr<uint8_t[]> FTampon;
  int64_t FDebutTampon = 0;
  int64_t FRempli = 0;
  int64_t FPosition = 0;
  int64_t FTaille = 0;
  std::exception_ptr FEchec;
  bool FAchevee = false;
};

TFluxDisque* FluxDisque(TFichierReseau* AFichier) {
  // Null also for a file over a memory image or another kind of stream. Callers use this to tell
  // whether they can work on the disk file directly.
  return AFichier ? dynamic_cast<TFluxDisque*>(AFichier->Flux()) : nullptr;
}

bool EstLectureSeule(TypeModeOuvertureFichier AMode) {
  return AMode == TypeModeOuvertureFichier::GOF_LectureSeule ||
         AMode == TypeModeOuvertureFichier::GOF_LectureSeuleExclusive;
}

TRef<IResultat> Erreur(const String& AMessage) { return TRef<IResultat>(CreerErreur(AMessage).Get()); }

// An exception raised with the gathered result itself adds nothing to it.
void AjouterResultatException(IResultat* AResultatException, TRef<IResultat>& AResultat, const String& ATitre) {
  if (AResultatException != AResultat.Get()) AjouterSousResultatAvecTitre(AResultatException, AResultat, ATitre);
}

} // namespace

String ExtensionFichier(const String& ANom) {
  const size_t barre = ANom.find_last_of(u'/');
  const size_t point = ANom.find_last_of(u'.');
  // The dot is part of the result: "x/base.old" gives ".old". In "a.b/base" the dot belongs to the
  // folder, so the result is empty.
  if (point == String::npos || (barre != String::npos && point < barre)) return String();
  return ANom.substr(point);
}

String ChangerExtension(const String& ANom, const String& AExtension) {
  const String ext = ExtensionFichier(ANom);
  // "x/base.old" with ".new" becomes "x/base.new"; a name without an extension just has it
  // appended.
  return ANom.substr(0, ANom.size() - ext.size()) + AExtension;
}

// --- writing a file by renaming ------------------------------------------------------------

void EcrireFichierParRenommage(TAccesDisqueMft& AAcces, const String& ANom, TStream& ASource) {
  // The content goes to a neighbouring name and is flushed before the rename, so an interruption
  // while writing leaves the file at ANom as it was.
  const String temporaire = ANom + u".tmp";
  try {
    {
      // This block closes the temporary file before it is renamed.
      auto f = AAcces.Ouvrir(temporaire, TypeOuvertureDisqueMft::odCreation);
      if (auto* memoire = dynamic_cast<TMemoryStream*>(&ASource)) {
        // An image in memory goes in one write.
        if (memoire->Size() > 0) f->EcrireA(0, memoire->Memory(), memoire->Size());
      } else {
        ASource.SetPosition(0);
        // The buffer is between 1 byte and 1 MiB: a 300-byte source gets 300 bytes, an empty one
        // gets 1 so that a read can still be asked for and answer 0.
        TBytes tampon(static_cast<size_t>(std::min<int64_t>(TailleMorceauCopie, std::max<int64_t>(ASource.Size(), 1))));
        int64_t position = 0;
        for (;;) {
          const int64_t n = ASource.Read(tampon.data(), static_cast<int64_t>(tampon.size()));
          if (n <= 0) break;
          f->EcrireA(position, tampon.data(), n);
          position += n;
        }
      }
      f->Vider();
    }
    AAcces.Renommer(temporaire, ANom);
  } catch (...) {
    // A failed clean-up is ignored so that the caller receives the exception that stopped the
    // write.
    try {
      AAcces.Supprimer(temporaire);
    } catch (...) {
    }
    throw;
  }
  // Outside the try block, because the new file is already in place and there is no temporary left
  // to remove.
  AAcces.ViderDossier(Dossier(ANom));
}

// --- the user database's opening observer ----------------------------------------------------

void TGestionResultatVerrouillageFichierProfils::EchecOuverture(TNetBase*, TypeModeOuvertureFichier,
                                                                TypeModeOuvertureFichier AModeSuivant,
                                                                IFichierNetBase* AFichier) {
  // While another opening mode remains to be tried, the failure is not final and nothing is
  // raised.
  if (AModeSuivant != TypeModeOuvertureFichier::GOF_Aucun || !AFichier) return;
  const String nom = AFichier->GetNomFichier();
  const std::filesystem::path chemin(U8(nom));
  std::error_code ec;
  if (std::filesystem::exists(chemin, ec)) {
    const auto droits = std::filesystem::status(chemin, ec).permissions();
    // Read-only means that owner, group and others all lack the write bit: r--r--r-- is reported
    // as read-only, rw-r--r-- as in use.
    const bool lectureSeule =
        (droits & (std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                   std::filesystem::perms::others_write)) == std::filesystem::perms::none;
    throw EExceptionVerrouillageFichier(
        CreerErreur(Format(Res(lectureSeule ? RS_LectureSeule_S : RS_EnCoursUtilisation_S), {nom})).Get());
  }
  throw EExceptionVerrouillageFichier(CreerErreur(Format(Res(RS_DroitsEcriture_S), {nom})).Get());
}

// --- construction --------------------------------------------------------------------------

TFichierNetBase::TFichierNetBase(TNetBase* ABase, const String& AExtension)
    : FNetBase(ABase), FExtension(AExtension), FAcces(AccesDisqueMftSysteme()) {
  // Without a base the formatter list stays unset here; Lire then raises the unknown-format error
  // and EcrireImage returns the one for a missing write class.
  if (ABase) {
    FListeFormatters = ABase->ListeFormatters();
    FContexteSerialisation = ABase->ContexteSerialisation();
  }
}

TFichierNetBase::~TFichierNetBase() {
  // The blocks belong to the base and may outlive this object, so their subscriptions are removed
  // before the method they call disappears.
  for (TCustomNetDonnee* d : FNetDonnees)
    d->SurDestruction()->Desabonner(TOnDeleteCustomNetDonnee::De<&TFichierNetBase::SurDestructionDonnee>(this));
  if (FFormateurLecture) FFormateurLecture->Liberer();
  if (FFormateurEcriture) FFormateurEcriture->Liberer();
  Fermer();
}

void TFichierNetBase::DefinirAccesDisque(std::shared_ptr<TAccesDisqueMft> AAcces) { FAcces = std::move(AAcces); }

// --- partial sending -------------------------------------------------------------------------

void TFichierNetBase::DebutEnvoiPartiel() {
  for (TCustomNetDonnee* d : FNetDonnees) d->SetEnvoiPartiel(true);
}

void TFichierNetBase::FinEnvoiPartiel() {
  for (TCustomNetDonnee* d : FNetDonnees) d->SetEnvoiPartiel(false);
}

void TFichierNetBase::SetEnvoiPartiel(bool AValeur) {
  if (AValeur == FEnvoiPartiel) return;
  FEnvoiPartiel = AValeur;
  if (AValeur) DebutEnvoiPartiel();
  else FinEnvoiPartiel();
}

// --- names ---------------------------------------------------------------------------------

void TFichierNetBase::SetExtension(const String& AExtension) {
  FExtension = AExtension;
  // An empty name stays empty; otherwise it would become a bare extension and pass for a file
  // name.
  if (!FNomFichier.empty()) FNomFichier = ChangerExtension(FNomFichier, FExtension);
}

void TFichierNetBase::SetNomFichier(TRef<IResultat>& AResultat, const String& ANom, bool APrendreExtension) {
  AResultat = nullptr;
  if (ANom.empty()) {
    FNomFichier.clear();
    return;
  }
  // With FExtension ".a", the name "x/base.b" stays as it is and makes ".b" the extension if
  // APrendreExtension is true; if false, it becomes "x/base.a".
  if (APrendreExtension) {
    const String ext = ExtensionFichier(ANom);
    if (!ext.empty()) FExtension = ext;
  }
  FNomFichier = ChangerExtension(ANom, FExtension);
}

bool TFichierNetBase::Existe() { return !FNomFichier.empty() && FAcces->Existe(FNomFichier); }

bool TFichierNetBase::Supprimer() {
  // A file that is already absent counts as deleted. The second Existe below does the same for one
  // that vanished in the meantime.
  if (!Existe()) return true;
  try {
    const bool supprime = FAcces->Supprimer(FNomFichier) || !Existe();
    // The copy of its appended batches goes with it.
    if (supprime) {
      // A failure on the copy is ignored: the answer concerns the base file alone.
      try {
        FAcces->Supprimer(TJournalAjoutsNetBase::NomPour(FNomFichier));
      } catch (const std::exception&) {
      }
    }
    return supprime;
  } catch (const std::exception&) {
    return false;
  }
}

// --- opening -------------------------------------------------------------------------------

void TFichierNetBase::Verrouiller(TypeModeOuvertureFichier AMode, bool AReessayer) {
  // The lock is on a companion file because a full write replaces the base by renaming. A lock on
  // the base itself would stay with the replaced file.
  const String nomVerrou = FNomFichier + u".verrou";
  if (!FAcces->Existe(nomVerrou)) {
    try {
      // The handle is dropped at once; the call is there to make the lock file exist before it is
      // opened in sharing mode below.
      FAcces->Ouvrir(nomVerrou, TypeOuvertureDisqueMft::odEcriture);
    } catch (const std::exception&) {
      // A reader in a folder it cannot write to shares the file without a
      // lock; a writer could not write the base there either.
      if (EstLectureSeule(AMode)) return;
      throw;
    }
  }
  int32_t pause = PauseInitialeVerrouMs;
  for (int32_t essai = 1;; ++essai) {
    try {
      FVerrou = new TFluxFichierPartage(nomVerrou, ModeDOuverture(AMode));
      return;
    } catch (const EFOpenError&) {
      // With retries, the waits are 25, 50, 100, 200, 400, 800 and 1000 ms, about 2.6 seconds in
      // all, and the eighth failure is thrown. Without them the first failure is. An exception of
      // another type leaves the loop immediately.
      if (!AReessayer || essai >= NbMaxEssaisVerrou) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
      pause = std::min(pause * 2, PauseMaxVerrouMs);
    }
  }
}

void TFichierNetBase::OuvrirFichierReseau(TypeModeOuvertureFichier AMode, bool ACreer, bool AVider,
                                          bool AReessayer) {
  Fermer();
  if (ACreer) {
    const String dossier = Dossier(FNomFichier);
    if (!dossier.empty()) TDirectory::CreateDirectory(dossier);
  }
  // The lock is taken before the file is touched, so a base held by someone else is not emptied by
  // a creation.
  Verrouiller(AMode, AReessayer);
  try {
    FAjouts.reset();
    const TypeOuvertureDisqueMft mode = AVider ? TypeOuvertureDisqueMft::odCreation
                                        : EstLectureSeule(AMode) ? TypeOuvertureDisqueMft::odLecture
                                                                 : TypeOuvertureDisqueMft::odEcriture;
    // The unique_ptr keeps the stream until the file object has been built. Released earlier, it
    // would leak if that construction threw.
    auto flux = std::make_unique<TFluxDisque>(FAcces->Ouvrir(FNomFichier, mode));
    FFichierReseauPropre = Nouveau<TFichierReseau>(flux.get(), true);
    flux.release();
  } catch (...) {
    // The lock is given back when the file cannot be opened, or this object would keep others out
    // of a base it does not use.
    delete std::exchange(FVerrou, nullptr);
    throw;
  }
  FFichierReseau = FFichierReseauPropre;
  FModeOuverture = AMode;
  // An emptied file ends at 0; for an existing one, -1 means that the valid end is unknown until
  // LireCommandes finds it. The -1 below makes the next append ask for the real size.
  FFinValide = AVider ? 0 : -1;
  FTailleApresAjout = -1;
  if (!EstLectureSeule(AMode)) {
    FAjouts = std::make_unique<TJournalAjoutsNetBase>(FAcces, FNomFichier);
    // After a crash the file gets back the commits that returned.
    if (!AVider) {
      try {
        FAjouts->Retablir(FluxDisque(FFichierReseauPropre)->Fichier());
      } catch (...) {
        // Not opened: the copy stays as it is for the next attempt.
        FAjouts.reset();
        // FAjouts is already gone, so Fermer skips its call to Annuler, which would void the copy
        // that the next attempt needs.
        Fermer();
        throw;
      }
    }
  }
}

void TFichierNetBase::Ouvrir(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode, bool AReessayer) {
  AResultat = nullptr;
  // A file already open is kept as it is, without an error, even if AMode differs from its current
  // mode.
  if (FFichierReseau) return;
  if (!Existe()) {
    AResultat = Erreur(Format(Res(RS_FichierNExistePas_S), {FNomFichier}));
    return;
  }
  try {
    OuvrirFichierReseau(AMode, false, false, AReessayer);
  } catch (const EDisquePlein&) {
    // The disk's refusal (the commits of a run that crashed given back to
    // the file, say), not the file's: the caller says it as it is.
    throw;
  } catch (const std::exception&) {
    AResultat = Erreur(Format(Res(RS_OuvertureFichierImpossible_S), {FNomFichier}));
  }
}

void TFichierNetBase::Creer(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode) {
  AResultat = nullptr;
  try {
    // There is no existence check as in Ouvrir: a file already there is emptied. The lock is tried
    // once.
    OuvrirFichierReseau(AMode, true, true, false);
  } catch (const EDisquePlein&) {
    throw;
  } catch (const std::exception&) {
    AResultat = Erreur(Format(Res(RS_OuvertureFichierImpossible_S), {FNomFichier}));
  }
}

void TFichierNetBase::Fermer() {
  if (FAjouts) {
    // Closed with everything on the disk, the copy has nothing left to
    // give back.
    if (TFluxDisque* disque = FluxDisque(FFichierReseauPropre)) {
      try {
        FAjouts->Annuler(disque->Fichier());
      } catch (const std::exception&) {
      }
    }
    FAjouts.reset();
  }
  // FFichierReseau is cleared only when it is the file owned here; a view or image set by someone
  // else is left alone. Cleared members let Fermer run again without harm, as the openings and the
  // destructor need.
  if (FFichierReseau == FFichierReseauPropre) FFichierReseau = nullptr;
  if (FFichierReseauPropre) std::exchange(FFichierReseauPropre, nullptr)->Liberer();
  delete std::exchange(FVerrou, nullptr);
  FModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  FFinValide = -1;
  FTailleApresAjout = -1;
}

bool TFichierNetBase::EstOuvertValide() {
  TFluxDisque* flux = FluxDisque(FFichierReseauPropre);
  if (!flux) return false;
  try {
    // The size is asked as a probe: a handle that no longer works throws here, and the file then
    // counts as not open.
    flux->Fichier().Taille();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TFichierNetBase::VerifierOuverture(bool ARouvrir) {
  if (EstOuvertValide()) return;
  if (!ARouvrir) throw EExceptionEcritureFichier(CreerErreur(Res(RS_FichierOuvertInvalide)).Get());
  // The mode is chosen before Fermer, which resets FModeOuverture. The base's last mode comes
  // first, then the file's own, then read-write.
  TypeModeOuvertureFichier mode = FNetBase ? FNetBase->DernierModeOuverture() : FModeOuverture;
  if (mode == TypeModeOuvertureFichier::GOF_Aucun) mode = FModeOuverture;
  if (mode == TypeModeOuvertureFichier::GOF_Aucun) mode = TypeModeOuvertureFichier::GOF_LectureEcriture;
  Fermer();
  TRef<IResultat> resultat;
  try {
    Ouvrir(resultat, mode, false);
  } catch (const EDisquePlein& e) {
    // Ouvrir lets a full disk through as an exception; turned into a result here, it ends in the
    // same reopening error as the other failures.
    resultat = Erreur(e.Message());
  }
  if (resultat) {
    TRef<IResultat> erreur = Erreur(Res(RS_ReouvertureImpossible));
    erreur->AjouterSousResultat(resultat.Get());
    throw EExceptionEcritureFichier(erreur.Get());
  }
}

void TFichierNetBase::Flush() {
  // Cleared before the flush is tried, so the flag is down even if the flush fails.
  FCommandesEcrites = false;
  if (TFluxDisque* flux = FluxDisque(FFichierReseau)) {
    try {
      // The appended batches are durable in their copy; nothing else is
      // written in place without being flushed.
      if (FAjouts && FAjouts->AViderEnAttente() && flux == FluxDisque(FFichierReseauPropre)) FAjouts->Vider();
      else flux->Fichier().Vider();
    } catch (const std::exception&) {
      throw EExceptionEcritureFichierPhysique(CreerErreur(Res(RS_ErreurFlush)).Get());
    }
  }
}

int64_t TFichierNetBase::GetTaille() {
  // During a write FFichierReseau is the image being built, so this gives the size of the image
  // and not that of the file it will replace.
  if (FFichierReseau) return FFichierReseau->Flux()->Size();
  return TFile::GetSize(FNomFichier);
}

bool TFichierNetBase::GetIndicateurClasseEcriture() {
  TypeClasseNetFormatter classe = FListeFormatters ? FListeFormatters->GetClasseEcriture() : nullptr;
  return classe && classe->IndicateurClasse();
}

// --- blocks --------------------------------------------------------------------------------

int32_t TFichierNetBase::AjouterNetDonnee(TCustomNetDonnee* ADonnee) {
  auto it = std::find(FNetDonnees.begin(), FNetDonnees.end(), ADonnee);
  // Registering a block twice gives back its index and does not subscribe a second time. An index
  // holds until a removal or PermuterNetDonnees moves the blocks; the order of the list is the
  // order in which they are written.
  if (it != FNetDonnees.end()) return static_cast<int32_t>(it - FNetDonnees.begin());
  FNetDonnees.push_back(ADonnee);
  ADonnee->SurDestruction()->Abonner(TOnDeleteCustomNetDonnee::De<&TFichierNetBase::SurDestructionDonnee>(this), false);
  return static_cast<int32_t>(FNetDonnees.size()) - 1;
}

void TFichierNetBase::SurDestructionDonnee(TCustomNetDonnee* ADonnee) {
  // Runs from the block's destructor, when its derived part no longer exists: only the pointer's
  // value and SurDestruction are used.
  auto it = std::find(FNetDonnees.begin(), FNetDonnees.end(), ADonnee);
  if (it == FNetDonnees.end()) return;
  FNetDonnees.erase(it);
  ADonnee->SurDestruction()->Desabonner(TOnDeleteCustomNetDonnee::De<&TFichierNetBase::SurDestructionDonnee>(this));
}

TCustomNetDonnee* TFichierNetBase::PermuterNetDonnees(TRef<IResultat>& AResultat, const String& APremier,
                                                      const String& ASecond) {
  AResultat = nullptr;
  auto chercher = [&](const String& ANom) {
    return std::find_if(FNetDonnees.begin(), FNetDonnees.end(), [&](TCustomNetDonnee* d) { return d->Nom() == ANom; });
  };
  auto a = chercher(APremier), b = chercher(ASecond);
  if (a == FNetDonnees.end() || b == FNetDonnees.end()) {
    AResultat = Erreur(Format(Res(RS_NetDonneeNonRecensee_S), {a == FNetDonnees.end() ? APremier : ASecond}));
    return nullptr;
  }
  // Read before the swap, this is the block that came first until now. With A, B, C, swapping "C"
  // and "A" gives C, B, A and returns A.
  TCustomNetDonnee* premier = a < b ? *a : *b;
  std::iter_swap(a, b);
  return premier;
}

// --- reading -------------------------------------------------------------------------------

// Raises the exception being handled again in the form the file's callers
// expect, its result gathered under ATitre.
void TFichierNetBase::RelancerEnLecture(const String& ATitre, TRef<IResultat>& AResultat) {
  try {
    // Rethrows the exception in flight so that the handlers below can sort it by type. This works
    // only when called from a catch block; anywhere else the program would terminate. The first
    // three types pass untouched, an abandoned read or an unknown format keeps its type with the
    // errors gathered, and the rest become EExceptionLectureFichier.
    throw;
  } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
    throw;
  } catch (const EExceptionLectureCommandesSurConversion&) {
    throw;
  } catch (const EExceptionFichierManquant&) {
    throw;
  } catch (EExceptionAbandonLecture& e) {
    AjouterResultatException(e.GetResultat().Get(), AResultat, ATitre);
    throw;
  } catch (EExceptionFormatFichierInconnu& e) {
    AjouterResultatException(e.GetResultat().Get(), AResultat, ATitre);
    throw EExceptionFormatFichierInconnu(AResultat.Get());
  } catch (EExceptionNet& e) {
    AjouterResultatException(e.GetResultat().Get(), AResultat, ATitre);
    throw EExceptionLectureFichier(AResultat.Get());
  } catch (const std::exception& e) {
    AjouterSousResultatAvecTitre(CreerErreur(MessageException(e)).Get(), AResultat, ATitre);
    throw EExceptionLectureFichier(AResultat.Get());
  }
}

void TFichierNetBase::Lire(TRef<IResultat>& AResultat, uint8_t AModeSecret, ICibleMessagesLecture* ACible,
                           IProgression* AProgression) {
  AResultat = nullptr;
  const String message = Format(Res(RS_ErreurLecture_S), {FNomFichier});
  TRef<IResultat> resultat;
  const bool ouverture = FNetBase && FNetBase->EstEtat(EtatLectureFlux);
  const bool traduire = FNetBase && !FNetBase->EstLectureDepuisFlux();
  try {
    TypeClasseNetFormatter classe = FListeFormatters ? FListeFormatters->GetClasseLecture(this) : nullptr;
    // A class that cannot create a file formatter is treated like no class at all.
    if (!classe || !classe->CreerFichier)
      throw EExceptionFormatFichierInconnu(CreerErreur(Res(RS_FormatInconnu)).Get());
    if (ouverture) FNetBase->DefinirGenreFichier(static_cast<uint8_t>(classe->GetProduitEcrivain()));
    FFormateurLecture = classe->CreerFichier(this, FListeFormatters->GetContexte().Get());
    FFormateurLecture->SetContexte(FContexteSerialisation.Get());
    if (traduire) FNetBase->DefinirTraductionLecture(FFormateurLecture);
    // Runs on success and on failure, before the handler below. The base drops its pointer to the
    // formatter first, so it does not keep one to a freed object.
    TFinDePortee fin([this, traduire] {
      if (traduire) FNetBase->DefinirTraductionLecture(nullptr);
      if (FFormateurLecture) std::exchange(FFormateurLecture, nullptr)->Liberer();
    });

    TRef<IResultat> r;
    LireEntete(r, AModeSecret);
    AjouterSousResultatAvecTitre(r.Get(), resultat, message);
    if (AProgression && ouverture && FNetBase) {
      // One step for each table and one more; LireDonnees advances by one for each block.
      AProgression->SetMax(static_cast<int32_t>(FNetBase->Tables().size()) + 1);
    }
    LireDonnees(r, ACible, AProgression);
    AjouterSousResultatAvecTitre(r.Get(), resultat, message);
    LireCommandes(r);
    AjouterSousResultatAvecTitre(r.Get(), resultat, message);
  } catch (...) {
    RelancerEnLecture(message, resultat);
  }
  AResultat = resultat;
}

void TFichierNetBase::LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret) {
  FFormateurLecture->LireEntete(AResultat, AModeSecret);
  // Fired after the header and before the first block, even if the header returned an error, but
  // not if it threw.
  if (FNetBase) FNetBase->DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureParametresBase);
}

void TFichierNetBase::LireDonnees(TRef<IResultat>& AResultat, ICibleMessagesLecture* ACible,
                                  IProgression* AProgression) {
  AResultat = nullptr;
  const String titre = Res(RS_ErreurLectureDonnees);
  TRef<IResultat> resultat;
  try {
    while (FFormateurLecture->LireSignatureDonnee()) {
      TRef<IResultat> r;
      TCustomNetDonnee* donnee = nullptr;
      FFormateurLecture->LireNetDonnee(r, donnee);
      if (donnee && ACible) {
        const String texte = donnee->GetNomClasseTable();
        if (!texte.empty()) ACible->AfficherMessage(texte);
      }
      // A block that returns an error is recorded and the loop goes on to the next one; an
      // exception ends the reading of the blocks.
      AjouterSousResultatAvecTitre(r.Get(), resultat, titre);
      if (AProgression) AProgression->Avancer(1);
    }
  } catch (...) {
    RelancerEnLecture(titre, resultat);
  }
  AResultat = resultat;
}

void TFichierNetBase::LireCommandes(TRef<IResultat>& AResultat) {
  AResultat = nullptr;
  const String titre = Format(Res(RS_ErreurLectureNom_S), {FNomFichier});
  TRef<IResultat> resultat;
  try {
    TStream* flux = FFormateurLecture->Flux();
    // finLue is the end of the last whole record, and starts where the commands begin. If it is
    // 5000 and the file ends inside the next record, reading goes back to 5000 and the next append
    // starts there.
    int64_t finLue = flux->Position();
    bool premiere = true;
    bool dechire = false;
    while (FFormateurLecture->LireSignatureCommande()) {
      // An append cut short (crash, full disk, partial copy) leaves a last
      // record that the file ends inside: it never committed.
      if (!EnregistrementComplet(*flux)) {
        SignalerEnregistrementDechire(finLue, flux->Size());
        if (FNetBase) FNetBase->EntrerEtat(EtatCommandesJournalisees);
        flux->SetPosition(finLue);
        dechire = true;
        break;
      }
      if (premiere && FNetBase) {
        // Checked at the first record, before any command has run: commands recorded under an
        // older version are refused unless the base accepts them during a conversion.
        if (TypeVersion::Create(FNetBase->GetVersion(), 2, true) <
                TypeVersion::Create(FNetBase->GetVersionLogiciel(), 2, true) &&
            !FNetBase->AccepteCommandesSurConversion())
          throw EExceptionLectureCommandesSurConversion();
        FNetBase->EntrerEtat(EtatCommandesJournalisees);
      }
      premiere = false;
      TRef<IResultat> r;
      TCommandeModification* commande = nullptr;
      FFormateurLecture->LireCommande(r, commande);
      AjouterSousResultatAvecTitre(r.Get(), resultat, titre);
      if (!commande) continue;
      // Frees the command even if Executer throws. An error it returns is gathered, and the
      // following commands are still executed.
      std::unique_ptr<TCommandeModification, TLibereurObjet> garde(commande);
      AjouterSousResultatAvecTitre(commande->Executer().Get(), resultat, titre);
      finLue = flux->Position();
    }
    // A torn record has already explained why the sequence does not end normally, so the end check
    // is skipped for it.
    if (!dechire && !FFormateurLecture->FinCommandesValide())
      throw EExceptionLectureStream(CreerErreur(Res(RS_SuiteCommandesInvalide)).Get());
    // Read from the file itself or a view of it: what follows the last whole
    // record is a torn append, which the next append replaces.
    if (FFichierReseau && (FFichierReseau == FCopieLue || FFichierReseau == FFichierReseauPropre)) {
      FFinValide = finLue;
      // Forces the next append to ask for the file's size, and so to cut what lies after finLue.
      FTailleApresAjout = -1;
    }
  } catch (...) {
    RelancerEnLecture(titre, resultat);
  }
  AResultat = resultat;
}

// After a record's marker: true when its size and its whole body are in the
// stream.  The position is left where it was.
bool TFichierNetBase::EnregistrementComplet(TStream& AFlux) {
  const int64_t position = AFlux.Position();
  int32_t taille = 0;
  // The size is read first, so Position is then just after it. From position 100 in a 140-byte
  // stream, a size of 40 finds 36 bytes left and the record is incomplete. A negative size counts
  // as complete and is left to the command reader to judge.
  const bool complet = AFlux.Read(&taille, 4) == 4 && (taille < 0 || taille <= AFlux.Size() - AFlux.Position());
  AFlux.SetPosition(position);
  return complet;
}

void TFichierNetBase::SignalerEnregistrementDechire(int64_t APosition, int64_t ATaille) {
  TypeEvenementSysteme evenement;
  evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
  // The last figure is the number of bytes left over: a tear at 5000 in a file of 5124 bytes
  // reports 124.
  evenement.Message = Format(Res(RS_EnregistrementDechire_SDD), {FNomFichier, APosition, ATaille - APosition});
  EcrireEvenementSysteme(evenement);
}

// --- writing -------------------------------------------------------------------------------

void TFichierNetBase::RelancerEnEcriture(const String& ATitre, TRef<IResultat>& AResultat) {
  try {
    throw;
  } catch (const EExceptionEcritureFichierPhysique&) {
    // Passed on unchanged, because Ecrire catches this very type to decide on a second attempt.
    // This method too must be called from a catch block.
    throw;
  } catch (EExceptionNet& e) {
    AjouterResultatException(e.GetResultat().Get(), AResultat, ATitre);
    throw EExceptionEcritureFichier(AResultat.Get());
  } catch (const std::exception& e) {
    AjouterSousResultatAvecTitre(CreerErreur(MessageException(e)).Get(), AResultat, ATitre);
    throw EExceptionEcritureFichier(AResultat.Get());
  }
}

void TFichierNetBase::Ecrire(TRef<IResultat>& AResultat, IFormatter* ADestination, uint8_t AModeSecret,
                             double ADateSecret, bool AIntegrer, bool AObserverAvant, bool AObserverApres,
                             IProgression* AProgression, bool AReessayer) {
  AResultat = nullptr;
  try {
    EcrireImage(AResultat, ADestination, AModeSecret, ADateSecret, AIntegrer, AObserverAvant, AObserverApres,
                AProgression);
  } catch (const EExceptionEcritureFichierPhysique& e) {
    if (AReessayer) {
      // The file is reopened and the whole image is written again, once: the inner call passes
      // false, so a second physical failure is reported and thrown.
      VerifierOuverture(true);
      Ecrire(AResultat, ADestination, AModeSecret, ADateSecret, AIntegrer, AObserverAvant, AObserverApres,
             AProgression, false);
      return;
    }
    AResultat = Erreur(e.Message());
    throw;
  }
}

void TFichierNetBase::EcrireImage(TRef<IResultat>& AResultat, IFormatter* ADestination, uint8_t AModeSecret,
                                  double ADateSecret, bool AIntegrer, bool AObserverAvant, bool AObserverApres,
                                  IProgression* AProgression) {
  const String message = Format(Res(RS_ErreurEcriture_S), {FNomFichier});
  TRef<IResultat> resultat;
  try {
    if (!ADestination && !FFichierReseau) VerifierOuverture(true);
    // The base's own file, writable, with nobody to show the new image to:
    // the image goes straight into the temporary file that replaces it.
    // Otherwise it is built in memory, about the size of the file it
    // replaces: room for it is taken at once rather than grown write by write.
    TFluxImageTemporaire* temporaire = nullptr;
    if (!ADestination && FFichierReseau && FFichierReseau == FFichierReseauPropre &&
        !EstLectureSeule(FModeOuverture) && !(AObserverApres && FObservateurEcriture)) {
      try {
        temporaire = new TFluxImageTemporaire(*FAcces, FNomFichier);
      } catch (const std::exception&) {
        // The write in memory meets the same refusal when it replaces the file.
      }
    }
    TMemoryStream* memoire = nullptr;
    if (!temporaire) {
      TBytes reserve;
      // For an 8 MiB file the reserve is 9 MiB plus 64 KiB, and it does not exceed the largest
      // size allowed for a base file.
      reserve.reserve(static_cast<size_t>(std::min<int64_t>(
          TailleMaxFichierNetBase, (FFichierReseauPropre ? FFichierReseauPropre->Flux()->Size() : 0) * 9 / 8 + 65536)));
      memoire = new TBytesStream(std::move(reserve));
    }
    TStream* image = temporaire ? static_cast<TStream*>(temporaire) : memoire;
    TFichierReseau* fichierMemoire = Nouveau<TFichierReseau>(image, true);
    TFichierReseau* reel = FFichierReseau;
    TFichierReseau* proprePrecedent = FFichierReseauPropre;
    // The formatter is created on this object, so the current file becomes the image while it
    // writes. The previous one is kept in reel and put back by the guard below.
    FFichierReseau = fichierMemoire;
    TFinDePortee fin([this, fichierMemoire, reel, proprePrecedent] {
      if (FFormateurEcriture) std::exchange(FFormateurEcriture, nullptr)->Liberer();
      // A file reopened by the write takes the place of the one it replaced.
      FFichierReseau = reel == proprePrecedent ? FFichierReseauPropre : reel;
      // This comes after the formatter is freed and the real file is back in place. It frees the
      // image too, and an unfinished temporary image then removes its file.
      fichierMemoire->Liberer();
    });

    if (!ADestination && AObserverAvant && FObservateurEcriture && reel) {
      try {
        // The observer is shown the old content before it is replaced; if it fails, the write goes
        // on.
        FObservateurEcriture->SurImage(reel->Flux());
      } catch (...) {
      }
    }
    TypeClasseNetFormatter classe = FListeFormatters ? FListeFormatters->GetClasseEcriture() : nullptr;
    if (!classe || !classe->CreerFichier) {
      AResultat = Erreur(Res(RS_AucuneClasseEcriture));
      return;
    }
    FFormateurEcriture = classe->CreerFichier(this, FListeFormatters->GetContexte().Get());
    FFormateurEcriture->SetContexte(FContexteSerialisation.Get());
    image->SetPosition(0);
    TRef<IResultat> r;
    EcrireEntete(r, AModeSecret, ADateSecret);
    AjouterSousResultatAvecTitre(r.Get(), resultat, message);
    EcrireDonnees(r, AProgression);
    AjouterSousResultatAvecTitre(r.Get(), resultat, message);

    if (ADestination) {
      if (AIntegrer) {
        TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(ADestination);
        if (!binaire) throw EInvalidCast(u"Invalid class typecast");
        // memoire is set here, since the temporary file is chosen only when there is no
        // destination.
        binaire->EcrireFlux(memoire);
      } else {
        TStream* cible = ADestination->Flux();
        memoire->SetPosition(0);
        if (cible->CopyFrom(*memoire, 0) != memoire->Size())
          throw EExceptionEcritureFichierPhysique(CreerErreur(Res(RS_TailleEcriteNonValide)).Get());
      }
    } else {
      // Nothing reaches the file unless the whole image is sound and fits
      // the format.
      if (resultat) throw EExceptionEcritureFichier(resultat.Get());
      if (image->Size() > TailleMaxFichierNetBase)
        throw EExceptionEcritureFichier(CreerErreur(Res(RS_ImageTropGrande)).Get());
      // Only the file opened here, in a writable mode, can be replaced; a borrowed view or a
      // closed file ends in this error.
      if (!reel || EstLectureSeule(FModeOuverture) || reel != proprePrecedent)
        throw EExceptionEcritureFichierPhysique(CreerErreur(Res(RS_ErreurEcritureFlux)).Get());
      try {
        RemplacerFichier(*image);
      } catch (const EExceptionNet&) {
        throw;
      } catch (const std::exception& e) {
        // Marked as physical so that Ecrire can reopen the file and try again.
        throw EExceptionEcritureFichierPhysique(CreerErreur(MessageException(e)).Get());
      }
      if (AObserverApres && FObservateurEcriture && memoire) {
        try {
          FObservateurEcriture->SurImage(memoire);
        } catch (...) {
        }
      }
    }
  } catch (...) {
    RelancerEnEcriture(message, resultat);
  }
  // Outside the try block, so a flush failure keeps its physical type and can lead to the second
  // attempt.
  if (!ADestination) Flush();
  if (!AResultat) AResultat = resultat;
}

void TFichierNetBase::RemplacerFichier(TStream& AImage) {
  // The copy of the appended batches follows the file being replaced: void
  // before the new one can be seen.
  auto* temporaire = dynamic_cast<TFluxImageTemporaire*>(&AImage);
  // The new image is complete on disk before the copy is voided, so a full disk is raised while
  // the old file and its copy are both intact. Voiding the copy after the rename could leave old
  // batches beside the new file, for Retablir to find at the next opening.
  if (temporaire) temporaire->Terminer();
  if (TFluxDisque* disque = FluxDisque(FFichierReseauPropre); disque && FAjouts) FAjouts->Annuler(disque->Fichier());
  if (temporaire) temporaire->Achever(FNomFichier);
  else EcrireFichierParRenommage(*FAcces, FNomFichier, AImage);
  // The handle still reaches the old file: it moves to the new one, under
  // the same lock.
  const TypeOuvertureDisqueMft mode = EstLectureSeule(FModeOuverture) ? TypeOuvertureDisqueMft::odLecture
                                                                      : TypeOuvertureDisqueMft::odEcriture;
  // The new file is opened before the old handle is freed, so a failure here leaves the previous
  // file object in place.
  auto flux = std::make_unique<TFluxDisque>(FAcces->Ouvrir(FNomFichier, mode));
  TFichierReseau* nouveau = Nouveau<TFichierReseau>(flux.get(), true);
  flux.release();
  if (FFichierReseauPropre) FFichierReseauPropre->Liberer();
  FFichierReseauPropre = nouveau;
  // The whole image is valid, so the next batch goes right after it; the -1 below still has the
  // real size checked once.
  FFinValide = AImage.Size();
  FTailleApresAjout = -1;
}

void TFichierNetBase::EcrireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret, double ADateSecret) {
  FFormateurEcriture->EcrireEntete(AResultat, AModeSecret, ADateSecret);
}

void TFichierNetBase::EcrireDonnees(TRef<IResultat>& AResultat, IProgression* AProgression) {
  AResultat = nullptr;
  const String titre = Format(Res(RS_ErreurEcritureNom_S), {FNomFichier});
  TRef<IResultat> resultat;
  // The loop runs on a copy of the list, since a registration or a removal made while a block
  // writes would invalidate an iteration of FNetDonnees. Blocks in the copy must stay alive until
  // their turn.
  for (TCustomNetDonnee* donnee : std::vector<TCustomNetDonnee*>(FNetDonnees)) {
    TRef<IResultat> r;
    FFormateurEcriture->EcrireNetDonnee(r, donnee);
    AjouterSousResultatAvecTitre(r.Get(), resultat, titre);
    if (AProgression) AProgression->Avancer(1);
  }
  AResultat = resultat;
}

void TFichierNetBase::EcrireCommandes(TRef<IResultat>& AResultat,
                                      const std::vector<TypeCommandeSerialisee>& ACommandes) {
  AResultat = nullptr;
  if (!FFichierReseau)
    throw EExceptionEcritureFichier(CreerErreur(Format(Res(RS_ErreurEcritureCommandes_S), {FNomFichier})).Get());
  TBytesStream ajout;
  // From here on the flag is raised however the method ends, even with an empty batch or an
  // exception. Flush and a full write lower it.
  TFinDePortee fin([this] { FCommandesEcrites = true; });
  try {
    // The commands meant for the file are joined into one run of bytes, so that they are appended
    // and shown together.
    for (const TypeCommandeSerialisee& c : ACommandes)
      if (c.Actions.Contient(TypeActionCommandeSerialisee::ACS_EcritureDansFichier)) ajout.WriteBuffer(c.Flux);
    TStream* flux = FFichierReseau->Flux();
    const TBytes& octets = ajout.Bytes();
    if (!octets.empty()) {
      TFluxDisque* disque = FluxDisque(FFichierReseau);
      // The size the last append left holds while the file object is the
      // same and nothing else moved its valid end.  The system is not asked
      // at each commit: a file whose dates were asked for gets an exact
      // date at its next write, and that gives every file written after it
      // (the batches' copy among them) a new date, so that each flush
      // would write an inode too.
      const bool tailleConnue = disque && FFinValide >= 0 && FTailleApresAjout == FFinValide &&
                                FFichierTailleConnue == FFichierReseau;
      // Forgotten before the first write: if one fails, the next append asks for the size again
      // and cuts what this one left.
      FTailleApresAjout = -1;
      // With a valid end of 5000 in a file of 5124 bytes, the batch starts at 5000 and 124 bytes
      // are cut. In a file of 4000 bytes it starts at 4000. With -1 it goes to the end of the
      // file.
      int64_t debut = tailleConnue       ? FFinValide
                      : FFinValide >= 0 ? std::min(FFinValide, flux->Size())
                                         : flux->Size();
      if (disque) {
        TFichierDisqueMft& f = disque->Fichier();
        // What follows the valid end (a batch that failed) is cut.
        if (!tailleConnue && f.Taille() > debut) f.Redimensionner(debut);
        const bool copie = FAjouts && disque == FluxDisque(FFichierReseauPropre);
        // The copy receives the batch before its bytes go into the file; Flush then has to flush
        // the copy alone.
        if (copie) FAjouts->Ajouter(f, debut, octets.data(), static_cast<int64_t>(octets.size()));
        // The records land unseen (first marker length 0), then are shown.
        if (octets.size() >= 4) {
          // For 200 bytes at 5000, all 200 are written with the first four zeroed, then those four
          // are written for real. Hiding the first marker hides the whole batch, since records are
          // read in order from there.
          TBytes masque(octets);
          std::fill(masque.begin(), masque.begin() + 4, 0);
          f.EcrireA(debut, masque.data(), static_cast<int64_t>(masque.size()));
          // Without a durable copy, the records reach the disk before the
          // marker that shows them.
          if (!copie) f.Vider();
          f.EcrireA(debut, octets.data(), 4);
        } else {
          f.EcrireA(debut, octets.data(), static_cast<int64_t>(octets.size()));
        }
      } else {
        // A stream that is not a disk file is extended at its end, whatever valid end was known.
        debut = flux->Size();
        flux->SetPosition(debut);
        if (flux->Write(octets.data(), static_cast<int64_t>(octets.size())) != static_cast<int64_t>(octets.size()))
          throw EExceptionEcritureFichier(CreerErreur(Res(RS_TailleEcriteNonValide)).Get());
      }
      if (FFinValide >= 0 || disque) FFinValide = debut + static_cast<int64_t>(octets.size());
      if (disque) {
        // The file was cut at the start of the batch: it ends with it.
        flux->Seek(FFinValide, TSeekOrigin::soBeginning);
        // Remembered together with the file object: the shortcut above holds only if both still
        // match at the next append.
        FTailleApresAjout = FFinValide;
        FFichierTailleConnue = FFichierReseau;
      } else {
        flux->Seek(0, TSeekOrigin::soEnd);
      }
    }
  } catch (const EExceptionEcritureFichier&) {
    throw;
  } catch (const std::exception& e) {
    throw EExceptionEcritureFichier(CreerErreur(MessageException(e)).Get());
  }
  if (FObservateurEcriture) {
    // Called once the batch is in the file, so a failure of the observer is dropped and does not
    // undo the commit. An empty batch is announced too.
    try {
      ajout.SetPosition(0);
      FObservateurEcriture->SurAjout(&ajout, FFichierReseau->Flux());
    } catch (...) {
    }
  }
}

// --- copies --------------------------------------------------------------------------------

void TFichierNetBase::ReinitialiserFichier(TRef<IResultat>& AResultat, const String& ANomFichier) {
  AResultat = nullptr;
  try {
    // Opening in creation mode empties the file, and the handle is closed at once. A missing file
    // is not created.
    if (FAcces->Existe(ANomFichier)) FAcces->Ouvrir(ANomFichier, TypeOuvertureDisqueMft::odCreation);
  } catch (const std::exception&) {
    AResultat = Erreur(Format(Res(RS_CopieFichierImpossible_SS), {FNomFichier, ANomFichier}));
  }
}

void TFichierNetBase::Copier(TRef<IResultat>& AResultat, const String& ADestination, bool ACopieFermee) {
  AResultat = nullptr;
  try {
    // A closed copy reads the file through a handle of its own and leaves the open stream alone.
    // If the file does not exist, the open stream below is tried instead.
    if (ACopieFermee && Existe()) {
      auto source = std::make_unique<TFluxDisque>(FAcces->Ouvrir(FNomFichier, TypeOuvertureDisqueMft::odLecture));
      EcrireFichierParRenommage(*FAcces, ADestination, *source);
      return;
    }
    if (FFichierReseau && FFichierReseau->Flux()) {
      TStream* source = FFichierReseau->Flux();
      // Puts the stream's position back after the copy, for whoever was reading or writing through
      // it.
      TGardePositionFlux garde(*source);
      EcrireFichierParRenommage(*FAcces, ADestination, *source);
      return;
    }
  } catch (const std::exception&) {
  }
  // Reached when there was nothing to copy from and when either copy threw; both give the same
  // error.
  AResultat = Erreur(Format(Res(RS_CopieFichierImpossible_SS), {FNomFichier, ADestination}));
}

void TFichierNetBase::Exporter(IFormatter* ADestination, bool AAvecLongueur) {
  std::unique_ptr<TFluxDisque> temporaire;
  TStream* source = FFichierReseau ? FFichierReseau->Flux() : nullptr;
  if (!source) {
    try {
      temporaire = std::make_unique<TFluxDisque>(FAcces->Ouvrir(FNomFichier, TypeOuvertureDisqueMft::odLecture));
    } catch (const std::exception&) {
      // A file that is not open and cannot be opened exports nothing and raises nothing.
      return;
    }
    source = temporaire.get();
  }
  // Declared after temporaire, so it is destroyed first, while the stream it refers to still
  // exists.
  TGardePositionFlux garde(*source);
  if (AAvecLongueur) {
    TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(ADestination);
    if (!binaire) throw EInvalidCast(u"Invalid class typecast");
    binaire->EcrireFlux(source);
  } else {
    source->SetPosition(0);
    ADestination->Flux()->CopyFrom(*source, 0);
  }
}

bool TFichierNetBase::Archiver(IEcrivainArchive* AArchive, ITransformateurFluxArchive* ATransformateur,
                               uint8_t AMode, double ADate, const String& ANomArchive) {
  if (!Existe()) return false;
  // False means that the file does not exist; true is also returned when the file is closed or no
  // archive is given, and nothing is added then.
  if (!FFichierReseau || !AArchive) return true;
  TStream* source = FFichierReseau->Flux();
  TGardePositionFlux garde(*source);
  // A date other than 0 asks for the transformation even if the mode does not. The transformed
  // stream is freed at the end of this block, so the archive must have taken its content by then.
  if (ATransformateur && (ATransformateur->DemandeMode(AMode) || ADate != 0)) {
    std::unique_ptr<TStream> transforme(ATransformateur->Transformer(source, AMode, ADate));
    AArchive->AjouterFlux(transforme.get(), FNomFichier, ANomArchive, 0);
  } else if (FluxDisque(FFichierReseau)) {
    AArchive->AjouterFlux(source, FNomFichier, ANomArchive, TFile::LastWriteTime(FNomFichier));
  }
  return true;
}

} // namespace Quorlin
