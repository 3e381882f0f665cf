#include "foundation/FluxFichierPartage.h"

#include "foundation/ExceptionSysteme.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace Quorlin {


namespace {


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

namespace {

// Opens the file and takes the sharing locks; the descriptor, or an
// EFOpenError with nothing left open.
int OuvrirAvecPartage(const String& ANomFichier, uint16_t AMode) {
  int descripteur = -1;
  auto echec = [&](const String& ARaison) {
    if (descripteur >= 0) ::close(descripteur);  // drops the locks taken so far
    descripteur = -1;
    throw EFOpenError(Res(RS_OuvertureFichier_SS), {ANomFichier, ARaison});
  };
  auto echecSysteme = [&](int ACode) { echec(TexteErreurSysteme(static_cast<uint32_t>(ACode))); };

  if ((AMode & fmCreate) == fmCreate) echecSysteme(EINVAL);
  const TPartage partage = PartageDuMode(AMode);
  int drapeaux = O_CLOEXEC | (partage.Lire && partage.Ecrire ? O_RDWR : partage.Ecrire ? O_WRONLY : O_RDONLY);
  const std::string chemin = U8(ANomFichier);
  if (chemin.empty()) echecSysteme(ENOENT);
  do descripteur = ::open(chemin.c_str(), drapeaux); while (descripteur < 0 && errno == EINTR);
  if (descripteur < 0) echecSysteme(errno);
  struct stat etat;
  if (::fstat(descripteur, &etat) != 0) echecSysteme(errno);
  if (S_ISDIR(etat.st_mode)) echecSysteme(EISDIR);

  // Shared locks need a readable descriptor; a write-only opening keeps no
  // sharing rules.
  if (!partage.Lire) return descripteur;
  // Announce first, check second: two openings racing both see each other
  // and both fail (the caller may retry), never both succeed.
  const std::pair<bool, off_t> annonces[] = {{partage.Lire, AccesLecture},
                                             {partage.Ecrire, AccesEcriture},
                                             {partage.RefuserLecture, RefusLecture},
                                             {partage.RefuserEcriture, RefusEcriture}};
  for (auto [actif, octet] : annonces) {
    if (!actif) continue;
    if (int code = Verrouiller(descripteur, octet)) {
      if (SansVerrous(code)) return descripteur;
      echecSysteme(code);
    }
  }
  const std::pair<bool, off_t> conflits[] = {{partage.Lire, RefusLecture},
                                             {partage.Ecrire, RefusEcriture},
                                             {partage.RefuserLecture, AccesLecture},
                                             {partage.RefuserEcriture, AccesEcriture}};
  for (auto [actif, octet] : conflits) {
    if (!actif) continue;
    int r = EstTenuAilleurs(descripteur, octet);
    if (r < 0) echecSysteme(-r);
    if (r > 0) echec(Res(RS_ViolationPartage));
  }
  return descripteur;
}

} // namespace

TFluxFichierPartage::TFluxFichierPartage(const String& ANomFichier, uint16_t AMode)
    : TFileStream(ANomFichier, TDescripteurOuvert{OuvrirAvecPartage(ANomFichier, AMode)}) {}


} // namespace Quorlin
