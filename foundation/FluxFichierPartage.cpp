#include "foundation/FluxFichierPartage.h"

#include "console/foundation/ExceptionSysteme.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(FluxFichierPartage, RS_PositionInvalide_D, u"Position de flux invalide : %d")

namespace {

constexpr int64_t MorceauMax = int64_t(1) << 30;

// One byte per fact, far beyond any data so that no reader or writer of the
// content ever meets them (some servers enforce byte-range locks on I/O).
// Every opener holds a shared lock on the bytes of what it does; a conflict
// is a shared lock held by another open file description.
constexpr off_t BaseVerrous = INT64_MAX - 255;
enum : off_t { AccesLecture = 0, AccesEcriture = 1, RefusLecture = 2, RefusEcriture = 3 };

struct TPartage {
  bool Lire, Ecrire, RefuserLecture, RefuserEcriture;
};

TPartage PartageDuMode(uint16_t AMode) {
  TPartage p{};
  switch (AMode & 3) {
    case fmOpenWrite: p.Ecrire = true; break;
    case fmOpenReadWrite: p.Lire = p.Ecrire = true; break;
    default: p.Lire = true; break;
  }
  switch (AMode & 0xF0) {
    case fmShareExclusive: p.RefuserLecture = p.RefuserEcriture = true; break;
    case fmShareDenyRead: p.RefuserLecture = true; break;
    case fmShareDenyNone: break;
    default: p.RefuserEcriture = true; break;  // deny write, and the compatibility mode
  }
  return p;
}

// 0, or the errno of the failure.
int Verrouiller(int AFd, off_t AOctet) {
  struct flock v{};
  v.l_type = F_RDLCK;
  v.l_whence = SEEK_SET;
  v.l_start = BaseVerrous + AOctet;
  v.l_len = 1;
  int r;
  do r = ::fcntl(AFd, F_OFD_SETLK, &v); while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : errno;
}

// 1 when another opener holds the byte, 0 when none, -errno on failure.
int EstTenuAilleurs(int AFd, off_t AOctet) {
  struct flock v{};
  v.l_type = F_WRLCK;
  v.l_whence = SEEK_SET;
  v.l_start = BaseVerrous + AOctet;
  v.l_len = 1;
  if (::fcntl(AFd, F_OFD_GETLK, &v) != 0) return -errno;
  return v.l_type != F_UNLCK ? 1 : 0;
}

bool SansVerrous(int ACode) { return ACode == ENOLCK || ACode == EOPNOTSUPP || ACode == ENOSYS || ACode == EINVAL; }

} // namespace

uint16_t ModeDOuverture(TypeModeOuvertureFichier AMode) {
  switch (AMode) {
    case TypeModeOuvertureFichier::GOF_Aucun: return fmOpenRead | fmShareDenyWrite;
    case TypeModeOuvertureFichier::GOF_LectureSeule: return fmOpenRead | fmShareDenyNone;
    case TypeModeOuvertureFichier::GOF_LectureEcriture: return fmOpenReadWrite | fmShareDenyWrite;
    case TypeModeOuvertureFichier::GOF_LectureEcritureExclusive: return fmOpenReadWrite | fmShareExclusive;
    case TypeModeOuvertureFichier::GOF_LectureSeuleExclusive: return fmOpenRead | fmShareDenyWrite;
  }
  return fmOpenRead | fmShareDenyWrite;
}

TFluxFichierPartage::TFluxFichierPartage(const String& ANomFichier, uint16_t AMode) : FNomFichier(ANomFichier) {
  auto echec = [&](const String& ARaison) {
    if (FDescripteur >= 0) ::close(FDescripteur);  // drops the locks taken so far
    FDescripteur = -1;
    throw EFOpenError(Res(RS_OuvertureFichier_SS), {ANomFichier, ARaison});
  };
  auto echecSysteme = [&](int ACode) { echec(TexteErreurSysteme(static_cast<uint32_t>(ACode))); };

  if ((AMode & fmCreate) == fmCreate) echecSysteme(EINVAL);
  const TPartage partage = PartageDuMode(AMode);
  int drapeaux = O_CLOEXEC | (partage.Lire && partage.Ecrire ? O_RDWR : partage.Ecrire ? O_WRONLY : O_RDONLY);
  const std::string chemin = U8(ANomFichier);
  if (chemin.empty()) echecSysteme(ENOENT);
  do FDescripteur = ::open(chemin.c_str(), drapeaux); while (FDescripteur < 0 && errno == EINTR);
  if (FDescripteur < 0) echecSysteme(errno);
  struct stat etat;
  if (::fstat(FDescripteur, &etat) != 0) echecSysteme(errno);
  if (S_ISDIR(etat.st_mode)) echecSysteme(EISDIR);

  // Shared locks need a readable descriptor; a write-only opening keeps no
  // sharing rules.
  if (!partage.Lire) return;
  // Announce first, check second: two openings racing both see each other
  // and both fail (the caller may retry), never both succeed.
  const std::pair<bool, off_t> annonces[] = {{partage.Lire, AccesLecture},
                                             {partage.Ecrire, AccesEcriture},
                                             {partage.RefuserLecture, RefusLecture},
                                             {partage.RefuserEcriture, RefusEcriture}};
  for (auto [actif, octet] : annonces) {
    if (!actif) continue;
    if (int code = Verrouiller(FDescripteur, octet)) {
      if (SansVerrous(code)) return;
      echecSysteme(code);
    }
  }
  const std::pair<bool, off_t> conflits[] = {{partage.Lire, RefusLecture},
                                             {partage.Ecrire, RefusEcriture},
                                             {partage.RefuserLecture, AccesLecture},
                                             {partage.RefuserEcriture, AccesEcriture}};
  for (auto [actif, octet] : conflits) {
    if (!actif) continue;
    int r = EstTenuAilleurs(FDescripteur, octet);
    if (r < 0) echecSysteme(-r);
    if (r > 0) echec(Res(RS_ViolationPartage));
  }
}

TFluxFichierPartage::~TFluxFichierPartage() {
  if (FDescripteur >= 0) ::close(FDescripteur);
}

int64_t TFluxFichierPartage::Read(void* ABuffer, int64_t ACount) {
  auto* p = static_cast<uint8_t*>(ABuffer);
  int64_t total = 0;
  while (total < ACount) {
    ssize_t r = ::read(FDescripteur, p + total, static_cast<size_t>(std::min(ACount - total, MorceauMax)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    total += r;
  }
  return total;
}

int64_t TFluxFichierPartage::Write(const void* ABuffer, int64_t ACount) {
  auto* p = static_cast<const uint8_t*>(ABuffer);
  int64_t total = 0;
  while (total < ACount) {
    ssize_t r = ::write(FDescripteur, p + total, static_cast<size_t>(std::min(ACount - total, MorceauMax)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    total += r;
  }
  return total;
}

int64_t TFluxFichierPartage::Seek(int64_t AOffset, TSeekOrigin AOrigine) {
  int origine = AOrigine == TSeekOrigin::soBeginning ? SEEK_SET : AOrigine == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(FDescripteur, static_cast<off_t>(AOffset), origine);
  if (r < 0) throw EStreamError(Res(RS_PositionInvalide_D), {AOffset});
  return static_cast<int64_t>(r);
}

int64_t TFluxFichierPartage::GetSize() {
  struct stat etat;
  if (::fstat(FDescripteur, &etat) != 0) return TStream::GetSize();
  return static_cast<int64_t>(etat.st_size);
}

void TFluxFichierPartage::SetSize(int64_t ANouvelleTaille) {
  if (ANouvelleTaille < 0) throw EStreamError(Res(RS_TailleFlux_S), {IntToStr(ANouvelleTaille)});
  int r;
  do r = ::ftruncate(FDescripteur, static_cast<off_t>(ANouvelleTaille)); while (r != 0 && errno == EINTR);
  if (r != 0) throw EStreamError(Res(RS_TailleFlux_S), {TexteErreurSysteme(static_cast<uint32_t>(errno))});
  Seek(ANouvelleTaille, TSeekOrigin::soBeginning);
}

} // namespace Quorlin
