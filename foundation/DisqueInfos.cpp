#include "foundation/DisqueInfos.h"

#include "foundation/ExceptionSysteme.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace Quorlin {

QL_RESSOURCE(DisqueInfos, RS_PlusDeFichier, u"Il n'y a plus de fichier.")

namespace {

// The listing found no entry at all (Linux folders always hold "." so this
// stays theoretical, but the status exists).
constexpr int CodeAucuneEntree = -1;

std::string Normaliser(const String& APath) {
  std::filesystem::path p(U8(APath));
  if (p.is_relative()) {
    std::error_code ec;
    p = std::filesystem::current_path(ec) / p;
  }
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Parent(const std::string& AChemin) {
  auto i = AChemin.find_last_of('/');
  if (i == std::string::npos || i == 0) return "/";
  return AChemin.substr(0, i);
}

// True when AChemin is the root of its file system.
bool EstPointDeMontage(const std::string& AChemin, const struct stat& AEtat) {
  if (AChemin == "/") return true;
  struct stat parent;
  if (::stat(Parent(AChemin).c_str(), &parent) != 0) return false;
  return parent.st_dev != AEtat.st_dev || parent.st_ino == AEtat.st_ino;
}

// File systems that are anything but a fixed local disk: network shares and
// user-space file systems, RAM disks, optical media, the kernel's own.
bool EstTypeNonFixe(unsigned long AType) {
  switch (AType) {
    // network and user space
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x73757245:  // Coda
    case 0x01021997:  // 9P
    case 0x564C:      // NCP
    case 0x0BD00BD0:  // Lustre
    case 0x0187:      // autofs (mounts shares on demand)
    // memory
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x958458F6:  // hugetlbfs
    // optical
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
    // kernel
    case 0x9FA0:      // proc
    case 0x62656572:  // sysfs
    case 0x1CD1:      // devpts
    case 0x27E0EB:    // cgroup
    case 0x63677270:  // cgroup2
    case 0x64626720:  // debugfs
    case 0x73636673:  // securityfs
    case 0xCAFE4A11:  // bpf
    case 0x74726163:  // tracefs
    case 0x19800202:  // mqueue
      return true;
    default:
      return false;
  }
}

// The block device under the file system says it is removable (USB sticks,
// card readers).  Devices without an entry (overlay, btrfs sub-volumes) are
// not.
bool EstPeripheriqueAmovible(dev_t ADevice) {
  const std::string base = "/sys/dev/block/" + std::to_string(major(ADevice)) + ":" + std::to_string(minor(ADevice));
  for (const char* suffixe : {"/removable", "/../removable"}) {
    std::ifstream f(base + suffixe);
    char c = 0;
    if (f.get(c)) return c == '1';
  }
  return false;
}

bool EstDisqueFixeLocal(const std::string& APointDeMontage) {
  struct statfs infos;
  if (::statfs(APointDeMontage.c_str(), &infos) != 0) return false;
  if (EstTypeNonFixe(static_cast<unsigned long>(infos.f_type))) return false;
  struct stat etat;
  if (::stat(APointDeMontage.c_str(), &etat) != 0) return false;
  return !EstPeripheriqueAmovible(etat.st_dev);
}

String AvecSeparateurFinal(const String& AChemin) {
  if (!AChemin.empty() && AChemin.back() == u'/') return AChemin;
  return AChemin + u'/';
}

} // namespace

String TDisqueInfos::PartieLecteur(const String& APath) {
  std::string chemin = Normaliser(APath);
  struct stat etat;
  // Up to the nearest existing folder; any failure other than "missing" is
  // kept, so that the listing reports it.
  for (;;) {
    if (::stat(chemin.c_str(), &etat) == 0) break;
    if ((errno != ENOENT && errno != ENOTDIR) || chemin == "/") return U(chemin);
    chemin = Parent(chemin);
  }
  if (!S_ISDIR(etat.st_mode) && chemin != "/") {
    chemin = Parent(chemin);
    if (::stat(chemin.c_str(), &etat) != 0) return U(chemin);
  }
  while (!EstPointDeMontage(chemin, etat)) {
    chemin = Parent(chemin);
    if (::stat(chemin.c_str(), &etat) != 0) break;
  }
  return U(chemin);
}

EDiskStatus TDisqueInfos::StatutErreurSysteme(int ACode) {
  switch (ACode) {
    case 0: return EDiskStatus::DS_DiskHasFiles;
    case CodeAucuneEntree: return EDiskStatus::DS_DiskIsEmpty;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return EDiskStatus::DS_PathNotFound;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return EDiskStatus::DS_NoDiskInDrive;
    case EIO: return EDiskStatus::DS_DiskIsUnAccessible;
    case ENOSPC:
    case EDQUOT: return EDiskStatus::DS_DiskIsFull;
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ETIMEDOUT:
    case ENOTCONN:  // a FUSE share whose daemon is gone
    case ESTALE:    // an NFS handle the server no longer knows
      return EDiskStatus::DS_NetworkUnReachable;
    case EUCLEAN:
    case EBADMSG: return EDiskStatus::DS_DiskIsCorrupted;
    case EMEDIUMTYPE: return EDiskStatus::DS_DiskIsUnFormatted;
    case EROFS: return EDiskStatus::DS_DiskIsWriteProtected;
    default: return EDiskStatus::DS_UnKnown;
  }
}

bool TDisqueInfos::EstStatutPret(EDiskStatus AStatut) {
  switch (AStatut) {
    case EDiskStatus::DS_Success:
    case EDiskStatus::DS_FileNotFound:
    case EDiskStatus::DS_DiskHasFiles:
    case EDiskStatus::DS_DiskIsEmpty:
    case EDiskStatus::DS_DiskIsFull: return true;
    default: return false;
  }
}

EDiskStatus TDisqueInfos::GetStatutDisque(const String& AStrLecteur, String* APtrMessage, bool AEstUnLecteur) {
  // There are no critical-error pop-ups to switch off here: a missing medium
  // or share is only ever an errno.
  String lecteur = AEstUnLecteur || AStrLecteur.empty() ? AStrLecteur : PartieLecteur(AStrLecteur);
  int code;
  if (lecteur.empty()) {
    code = EINVAL;
  } else {
    DIR* d = ::opendir(U8(lecteur).c_str());
    if (!d) {
      code = errno;
    } else {
      errno = 0;
      struct dirent* e = ::readdir(d);
      code = e ? 0 : errno != 0 ? errno : CodeAucuneEntree;
      ::closedir(d);
    }
  }
  EDiskStatus statut = StatutErreurSysteme(code);
  if (APtrMessage && code != 0) {
    String texte;
    if (statut == EDiskStatus::DS_UnKnown)
      texte = Res(RS_DisqueInaccessible);
    else if (code == CodeAucuneEntree)
      texte = Res(RS_PlusDeFichier);
    else
      texte = TexteErreurSysteme(static_cast<uint32_t>(code));
    *APtrMessage = texte + u" (" + AvecSeparateurFinal(lecteur) + u")";
  }
  return statut;
}

bool TDisqueInfos::LeDisqueEstPret(const String& AStrLecteur, String* APtrMessage, bool AEstUnLecteur) {
  return EstStatutPret(GetStatutDisque(AStrLecteur, APtrMessage, AEstUnLecteur));
}

uint32_t TQLPartition::GetVolumeInformation(const String& APartionName) {
  if (APartionName.empty()) return 0;
  std::string racine = U8(TDisqueInfos::PartieLecteur(APartionName));
  if (!EstDisqueFixeLocal(racine)) return 0;
  struct statfs infos;
  if (::statfs(racine.c_str(), &infos) != 0) return 0;
  int valeurs[2];
  static_assert(sizeof(valeurs) == sizeof(infos.f_fsid));
  std::memcpy(valeurs, &infos.f_fsid, sizeof(valeurs));
  return static_cast<uint32_t>(valeurs[0]) ^ static_cast<uint32_t>(valeurs[1]);
}

bool TQLPartition::EstDisqueDistant(const String& APartionName) {
  if (APartionName.empty()) return false;
  std::string chemin = Normaliser(APartionName);
  struct stat etat;
  if (::stat(chemin.c_str(), &etat) != 0 || !S_ISDIR(etat.st_mode)) return true;
  if (!EstPointDeMontage(chemin, etat)) return true;
  return !EstDisqueFixeLocal(chemin);
}

} // namespace Quorlin
