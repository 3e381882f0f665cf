/*
 * Reads a fixed-size key file and, only when it is absent, creates it and reads it again. The key
 * handed back always comes from the file, never from the creator's buffer, so processes racing to
 * create it end with the same bytes.
 */
#include "platform/crypto/CleFichier.h"

#include "platform/crypto/Crypto.h"

#include <array>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// 0 read, ENOENT absent, another errno on failure.
int LireCleFichier(const std::string& AFichier, uint8_t* ACle, size_t ATaille, bool AProprietaireSeul) {
  const int fd = ::open(AFichier.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  if (AProprietaireSeul) {
    struct stat s;
    // Checked on the open descriptor rather than the path, so the file examined is the one read
    // below even if the name is replaced meanwhile.
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::getuid() || (s.st_mode & 077) != 0) {
      ::close(fd);
      return EACCES;
    }
  }
  size_t lus = 0;
  while (lus < ATaille) {
    const ssize_t n = ::read(fd, ACle + lus, ATaille - lus);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lus += size_t(n);
  }
  uint8_t reste;
  // One more byte shows that the file is too long; a short file is caught by the count.
  const bool tropLong = ::read(fd, &reste, 1) > 0;
  ::close(fd);
  return lus != ATaille || tropLong ? EINVAL : 0;
}

int CreerCleFichier(const std::string& AFichier, size_t ATaille, bool AProprietaireSeul) {
  const size_t barre = AFichier.rfind('/');
  if (barre != std::string::npos) {
    // For "/a/b/cle" this makes "/a" then "/a/b". Results are ignored since folders usually exist;
    // a real failure shows up in the steps below.
    for (size_t i = 1; i <= barre; ++i)
      if (i == barre || AFichier[i] == '/') ::mkdir(AFichier.substr(0, i).c_str(), 0700);
    if (AProprietaireSeul && barre > 0) {
      const std::string dossier = AFichier.substr(0, barre);
      struct stat s;
      if (::lstat(dossier.c_str(), &s) != 0) return errno;
      if (!S_ISDIR(s.st_mode) || s.st_uid != ::getuid()) return EACCES;
      if ((s.st_mode & 077) != 0 && ::chmod(dossier.c_str(), 0700) != 0) return errno;
    }
  }
  std::vector<uint8_t> nouvelle(ATaille);
  RemplirAleatoireCrypto(nouvelle.data(), nouvelle.size());
  std::array<uint8_t, 8> suffixe;
  RemplirAleatoireCrypto(suffixe.data(), suffixe.size());
  std::string temporaire = AFichier + ".";
  for (uint8_t o : suffixe) temporaire += "0123456789abcdef"[o & 15];
  const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  const bool ecrit = ::write(fd, nouvelle.data(), nouvelle.size()) == ssize_t(nouvelle.size()) && ::fsync(fd) == 0;
  // Saved before close and unlink can overwrite errno.
  const int codeEcriture = errno;
  ::close(fd);
  EffacerSecret(nouvelle.data(), nouvelle.size());
  if (!ecrit) {
    ::unlink(temporaire.c_str());
    return codeEcriture ? codeEcriture : EIO;
  }
  // link refuses an existing name, where rename would replace it. EEXIST therefore counts as
  // success: another process's key is in place and must be kept.
  const int lien = ::link(temporaire.c_str(), AFichier.c_str());
  const int codeLien = errno;
  ::unlink(temporaire.c_str());
  return lien != 0 && codeLien != EEXIST ? codeLien : 0;
}

}  // namespace

int LireOuCreerCleFichier(const std::string& AFichier, uint8_t* ACle, size_t ATaille, bool AProprietaireSeul) {
  int code = LireCleFichier(AFichier, ACle, ATaille, AProprietaireSeul);
  if (code != ENOENT) return code;
  code = CreerCleFichier(AFichier, ATaille, AProprietaireSeul);
  if (code) return code;
  code = LireCleFichier(AFichier, ACle, ATaille, AProprietaireSeul);
  // ENOENT here would mean the file vanished just after creation, so it is reported as an I/O
  // error, not as an absent key.
  return code == ENOENT ? EIO : code;
}

} // namespace Quorlin
