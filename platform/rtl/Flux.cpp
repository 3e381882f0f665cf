#include "platform/rtl/Flux.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/PositionFlux.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

QL_RESSOURCE(Flux, RS_PositionFlux_D, u"Position de flux invalide : %d")

namespace {

[[noreturn]] void ErreurPosition(int64_t APosition) {
  throw EStreamError(Res(RS_PositionFlux_D), {APosition});
}

// Keeps single system calls within what read()/write() accept.
constexpr int64_t MorceauMax = int64_t(1) << 30;

} // namespace

int64_t NouvellePosition(int64_t AOffset, TSeekOrigin AOrigine, int64_t APosition, int64_t ATaille) {
  int64_t base = AOrigine == TSeekOrigin::soBeginning ? 0 : AOrigine == TSeekOrigin::soCurrent ? APosition : ATaille;
  int64_t position = base + AOffset;
  if (position < 0) ErreurPosition(position);
  return position;
}

// ---------------------------------------------------------------------------
// TStream

int64_t TStream::GetSize() {
  int64_t position = Seek(0, TSeekOrigin::soCurrent);
  int64_t taille = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return taille;
}

void TStream::ReadBuffer(void* ABuffer, int64_t ACount) {
  if (ACount <= 0) return;
  if (Read(ABuffer, ACount) != ACount) throw EReadError(Res(RS_ErreurLectureFlux));
}

void TStream::WriteBuffer(const void* ABuffer, int64_t ACount) {
  if (ACount <= 0) return;
  if (Write(ABuffer, ACount) != ACount) throw EWriteError(Res(RS_ErreurEcritureFlux));
}

int64_t TStream::Read(TBytes& ABuffer, int64_t AOffset, int64_t ACount) {
  int64_t taille = static_cast<int64_t>(ABuffer.size());
  if (AOffset < 0 || AOffset >= taille || ACount <= 0) return 0;
  return Read(ABuffer.data() + AOffset, std::min(ACount, taille - AOffset));
}

int64_t TStream::Write(const TBytes& ABuffer, int64_t AOffset, int64_t ACount) {
  int64_t taille = static_cast<int64_t>(ABuffer.size());
  if (AOffset < 0 || AOffset >= taille || ACount <= 0) return 0;
  return Write(ABuffer.data() + AOffset, std::min(ACount, taille - AOffset));
}

int64_t TStream::CopyFrom(TStream& ASource, int64_t ACount) {
  if (ACount <= 0) {
    ASource.SetPosition(0);
    ACount = ASource.Size();
  }
  constexpr int64_t TailleTampon = 1 << 16;
  TBytes tampon(static_cast<size_t>(std::min(ACount, TailleTampon)));
  int64_t reste = ACount;
  while (reste > 0) {
    int64_t n = std::min(reste, TailleTampon);
    ASource.ReadBuffer(tampon.data(), n);
    WriteBuffer(tampon.data(), n);
    reste -= n;
  }
  return ACount;
}

// ---------------------------------------------------------------------------
// TMemoryStream

namespace {
constexpr size_t KCapaciteInitialeFlux = 64;
}

int64_t TMemoryStream::Read(void* ABuffer, int64_t ACount) {
  const auto taille = static_cast<int64_t>(FDonnees.size());
  if (ACount <= 0 || FPosition >= taille) return 0;
  int64_t n = std::min(ACount, taille - FPosition);
  std::memcpy(ABuffer, FDonnees.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* ABuffer, int64_t ACount) {
  if (ACount <= 0) return 0;
  const int64_t fin = FPosition + ACount;
  const auto taille = static_cast<int64_t>(FDonnees.size());
  // A record written field by field appends a few bytes at a time where
  // there is room: byte by byte in place, without the general insertion.
  if (FPosition == taille && ACount <= 16 && static_cast<uint64_t>(fin) <= FDonnees.capacity()) {
    const auto* octets = static_cast<const uint8_t*>(ABuffer);
    for (int64_t i = 0; i < ACount; ++i) FDonnees.push_back(octets[i]);
    FPosition = fin;
    return ACount;
  }
  if (fin <= taille) {
    std::memcpy(FDonnees.data() + FPosition, ABuffer, static_cast<size_t>(ACount));
  } else {
    // What lies past the end is appended as it comes, not zero-filled first
    // then overwritten; a gap left by a seek past the end reads as zeros.
    if (FPosition > taille) SetSize(FPosition);
    const auto* octets = static_cast<const uint8_t*>(ABuffer);
    const int64_t dedans = GetSize() - FPosition;
    try {
      // A stream grows by doubling from a first block that holds the usual
      // small content whole: a few small writes do not reallocate each time.
      if (static_cast<uint64_t>(fin) > FDonnees.capacity())
        FDonnees.reserve(std::max({static_cast<size_t>(fin), 2 * FDonnees.capacity(), KCapaciteInitialeFlux}));
      FDonnees.insert(FDonnees.end(), octets + dedans, octets + ACount);
    } catch (const std::bad_alloc&) {
      throw EStreamError(Res(RS_MemoireInsuffisanteFlux));
    } catch (const std::length_error&) {
      throw EStreamError(Res(RS_MemoireInsuffisanteFlux));
    }
    if (dedans > 0) std::memcpy(FDonnees.data() + FPosition, octets, static_cast<size_t>(dedans));
  }
  FPosition = fin;
  return ACount;
}

int64_t TMemoryStream::Seek(int64_t AOffset, TSeekOrigin AOrigine) {
  FPosition = NouvellePosition(AOffset, AOrigine, FPosition, GetSize());
  return FPosition;
}

void TMemoryStream::SetSize(int64_t ANouvelleTaille) {
  if (ANouvelleTaille < 0) throw EStreamError(Res(RS_TailleFlux_S), {IntToStr(ANouvelleTaille)});
  try {
    FDonnees.resize(static_cast<size_t>(ANouvelleTaille));
  } catch (const std::bad_alloc&) {
    throw EStreamError(Res(RS_MemoireInsuffisanteFlux));
  } catch (const std::length_error&) {
    throw EStreamError(Res(RS_MemoireInsuffisanteFlux));
  }
  if (FPosition > ANouvelleTaille) FPosition = ANouvelleTaille;
}

void TMemoryStream::Clear() {
  TBytes().swap(FDonnees);
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& ASource) {
  ASource.SetPosition(0);
  int64_t taille = ASource.Size();
  SetSize(taille);
  if (taille > 0) ASource.ReadBuffer(FDonnees.data(), taille);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& ADestination) {
  ADestination.WriteBuffer(FDonnees.data(), GetSize());
}

void TMemoryStream::LoadFromFile(const String& ANomFichier) {
  TFileStream fichier(ANomFichier, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fichier);
}

void TMemoryStream::SaveToFile(const String& ANomFichier) {
  TFileStream fichier(ANomFichier, fmCreate);
  SaveToStream(fichier);
}

TBytes TBytesStream::ExtraireBytes() {
  TBytes octets = std::move(FDonnees);
  FDonnees.clear();
  FPosition = 0;
  return octets;
}

// ---------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const String& ANomFichier, uint16_t AMode, uint32_t ADroits)
    : FNomFichier(ANomFichier) {
  const bool creer = (AMode & fmCreate) == fmCreate;
  int drapeaux = O_CLOEXEC;
  if (creer) {
    drapeaux |= O_RDWR | O_CREAT;
    if (AMode & fmExclusive) drapeaux |= O_EXCL;
  } else {
    switch (AMode & 3) {
      case fmOpenWrite: drapeaux |= O_WRONLY; break;
      case fmOpenReadWrite: drapeaux |= O_RDWR; break;
      default: drapeaux |= O_RDONLY; break;
    }
  }
  const std::string chemin = U8(ANomFichier);
  auto echec = [&](int ACode) {
    if (FDescripteur >= 0) ::close(FDescripteur);
    FDescripteur = -1;
    if (creer) throw EFCreateError(Res(RS_CreationFichier_SS), {ANomFichier, TexteErreurSysteme(ACode)});
    throw EFOpenError(Res(RS_OuvertureFichier_SS), {ANomFichier, TexteErreurSysteme(ACode)});
  };
  if (chemin.empty()) echec(ENOENT);
  do {
    FDescripteur = ::open(chemin.c_str(), drapeaux, static_cast<mode_t>(ADroits));
  } while (FDescripteur < 0 && errno == EINTR);
  if (FDescripteur < 0) echec(errno);

  struct stat etat;
  if (::fstat(FDescripteur, &etat) != 0) echec(errno);
  if (S_ISDIR(etat.st_mode)) echec(EISDIR);

  const int partage = AMode & 0xF0;
  int verrou = partage == fmShareExclusive ? LOCK_EX : partage == fmShareDenyWrite ? LOCK_SH : 0;
  if (verrou) {
    int r;
    do r = ::flock(FDescripteur, verrou | LOCK_NB); while (r != 0 && errno == EINTR);
    if (r != 0) echec(errno);
  }
  // Truncate only once the lock is held, so a refused open leaves the file alone.
  if (creer && S_ISREG(etat.st_mode) && etat.st_size != 0 && ::ftruncate(FDescripteur, 0) != 0)
    echec(errno);
}

TFileStream::~TFileStream() {
  if (FDescripteur >= 0) ::close(FDescripteur);
}

namespace {
// Repeats a read or write call until ACount bytes are done, the call reports
// the end (0) or fails; interrupted calls are retried.
template <class TAppel> int64_t EnBoucle(int64_t ACount, TAppel AAppel) {
  int64_t total = 0;
  while (total < ACount) {
    ssize_t r = AAppel(total, static_cast<size_t>(std::min(ACount - total, MorceauMax)));
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (r == 0) break;
    total += r;
  }
  return total;
}
} // namespace

int64_t TFileStream::Read(void* ABuffer, int64_t ACount) {
  auto* p = static_cast<uint8_t*>(ABuffer);
  return EnBoucle(ACount, [&](int64_t AFait, size_t ATaille) { return ::read(FDescripteur, p + AFait, ATaille); });
}

int64_t TFileStream::Write(const void* ABuffer, int64_t ACount) {
  auto* p = static_cast<const uint8_t*>(ABuffer);
  return EnBoucle(ACount, [&](int64_t AFait, size_t ATaille) { return ::write(FDescripteur, p + AFait, ATaille); });
}

int64_t TFileStream::Seek(int64_t AOffset, TSeekOrigin AOrigine) {
  int origine = AOrigine == TSeekOrigin::soBeginning ? SEEK_SET
              : AOrigine == TSeekOrigin::soCurrent  ? SEEK_CUR
                                                    : SEEK_END;
  off_t r = ::lseek(FDescripteur, static_cast<off_t>(AOffset), origine);
  if (r < 0) ErreurPosition(AOffset);
  return static_cast<int64_t>(r);
}

int64_t TFileStream::GetSize() {
  struct stat etat;
  if (::fstat(FDescripteur, &etat) != 0) return TStream::GetSize();
  return static_cast<int64_t>(etat.st_size);
}

void TFileStream::SetSize(int64_t ANouvelleTaille) {
  if (ANouvelleTaille < 0) throw EStreamError(Res(RS_TailleFlux_S), {IntToStr(ANouvelleTaille)});
  int r;
  do r = ::ftruncate(FDescripteur, static_cast<off_t>(ANouvelleTaille)); while (r != 0 && errno == EINTR);
  if (r != 0) throw EStreamError(Res(RS_TailleFlux_S), {TexteErreurSysteme(errno)});
  Seek(ANouvelleTaille, TSeekOrigin::soBeginning);
}

void TFileStream::Flush() {
  if (::fsync(FDescripteur) != 0) throw EWriteError(Res(RS_ErreurEcritureFlux));
}

// ---------------------------------------------------------------------------
// Embedded resources

namespace {

struct TRessource {
  const uint8_t* Donnees;
  size_t Taille;
};

struct TTableRessources {
  std::mutex Verrou;
  std::map<String, TRessource> Table;
};

TTableRessources& Ressources() {
  static TTableRessources* t = new TTableRessources();  // kept until the very end
  return *t;
}

String CleRessource(StringView ANom, StringView AType) {
  String cle = UpperCase(AType);
  cle += u'\0';
  cle += UpperCase(ANom);
  return cle;
}

} // namespace

void InscrireRessource(StringView ANom, StringView AType, const uint8_t* ADonnees, size_t ATaille) {
  auto& r = Ressources();
  std::lock_guard<std::mutex> verrou(r.Verrou);
  r.Table[CleRessource(ANom, AType)] = TRessource{ADonnees, ATaille};
}

bool ChercherRessource(StringView ANom, StringView AType, const uint8_t*& ADonnees, size_t& ATaille) {
  auto& r = Ressources();
  std::lock_guard<std::mutex> verrou(r.Verrou);
  auto it = r.Table.find(CleRessource(ANom, AType));
  if (it == r.Table.end()) return false;
  ADonnees = it->second.Donnees;
  ATaille = it->second.Taille;
  return true;
}

TResourceStream::TResourceStream(StringView ANom, StringView AType) {
  if (!ChercherRessource(ANom, AType, FDonnees, FTaille))
    throw EResNotFound(Res(RS_RessourceIntrouvable_S), {ANom});
}

int64_t TResourceStream::Read(void* ABuffer, int64_t ACount) {
  int64_t taille = GetSize();
  if (ACount <= 0 || FPosition >= taille) return 0;
  int64_t n = std::min(ACount, taille - FPosition);
  std::memcpy(ABuffer, FDonnees + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TResourceStream::Write(const void*, int64_t) {
  throw EStreamError(Res(RS_RessourceLectureSeule));
}

int64_t TResourceStream::Seek(int64_t AOffset, TSeekOrigin AOrigine) {
  FPosition = NouvellePosition(AOffset, AOrigine, FPosition, GetSize());
  return FPosition;
}

void TResourceStream::SetSize(int64_t) {
  throw EStreamError(Res(RS_RessourceLectureSeule));
}

} // namespace Quorlin
