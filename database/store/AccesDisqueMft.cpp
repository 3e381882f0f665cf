#include "database/store/AccesDisqueMft.h"

#include "foundation/ExceptionSysteme.h"

#include <algorithm>
#include <cerrno>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace {

[[noreturn]] void ErreurSysteme(const char16_t* AFonction) {
  // A full disk is the administrator's to mend: said as such, not as an
  // internal error.
  if (errno == ENOSPC || errno == EDQUOT) throw EDisquePlein(Res(RS_DisquePlein));
  throw CreerExceptionDerniereErreurRes(AFonction);
}

class TFichierDisquePosix final : public TFichierDisqueMft {
public:
  explicit TFichierDisquePosix(int AFd) : FFd(AFd) {}
  ~TFichierDisquePosix() override { ::close(FFd); }

  void LireA(int64_t APosition, void* ATampon, int64_t ATaille) override {
    auto* p = static_cast<uint8_t*>(ATampon);
    while (ATaille > 0) {
      const ssize_t n = ::pread(FFd, p, static_cast<size_t>(ATaille), APosition);
      if (n < 0) {
        if (errno == EINTR) continue;
        ErreurSysteme(u"pread");
      }
      if (n == 0) throw EReadError(Res(RS_LectureIncomplete));
      p += n;
      APosition += n;
      ATaille -= n;
    }
  }
  void EcrireA(int64_t APosition, const void* ATampon, int64_t ATaille) override {
    auto* p = static_cast<const uint8_t*>(ATampon);
    while (ATaille > 0) {
      const ssize_t n = ::pwrite(FFd, p, static_cast<size_t>(ATaille), APosition);
      if (n < 0) {
        if (errno == EINTR) continue;
        ErreurSysteme(u"pwrite");
      }
      p += n;
      APosition += n;
      ATaille -= n;
    }
  }
  int64_t Taille() override {
    struct stat st;
    if (::fstat(FFd, &st) != 0) ErreurSysteme(u"fstat");
    return st.st_size;
  }
  void Redimensionner(int64_t ATaille) override {
    if (::ftruncate(FFd, ATaille) != 0) ErreurSysteme(u"ftruncate");
  }
  void ReserverA(int64_t APosition, int64_t ATaille) override {
    // Each write as large as a page: a larger one would leave a large piece
    // of cache behind it.
    static const std::vector<uint8_t> page(static_cast<size_t>(::sysconf(_SC_PAGESIZE)), 0);
    const auto taillePage = static_cast<int64_t>(page.size());
    while (ATaille > 0) {
      const int64_t n = std::min(ATaille, taillePage - APosition % taillePage);
      EcrireA(APosition, page.data(), n);
      APosition += n;
      ATaille -= n;
    }
  }
  void Vider() override {
    // Data and size: the file's dates need not reach the disk first.
    if (::fdatasync(FFd) != 0) ErreurSysteme(u"fdatasync");
  }
  void LireSansAnticiper() override {
    // Advice only: a refusal changes nothing but the speed.
    (void)::posix_fadvise(FFd, 0, 0, POSIX_FADV_RANDOM);
  }

private:
  int FFd;
};

class TAccesDisquePosix final : public TAccesDisqueMft {
public:
  std::unique_ptr<TFichierDisqueMft> Ouvrir(const String& ANom, TypeOuvertureDisqueMft AMode) override {
    int drapeaux = O_CLOEXEC;
    switch (AMode) {
      case TypeOuvertureDisqueMft::odLecture: drapeaux |= O_RDONLY; break;
      case TypeOuvertureDisqueMft::odEcriture:
      case TypeOuvertureDisqueMft::odEcritureExclusive: drapeaux |= O_RDWR | O_CREAT; break;
      case TypeOuvertureDisqueMft::odCreation: drapeaux |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    const std::string nom = ChaineVersUtf8(ANom);
    const int fd = ::open(nom.c_str(), drapeaux, 0600);
    if (fd < 0) ErreurSysteme(u"open");
    auto f = std::make_unique<TFichierDisquePosix>(fd);
    // The lock goes with the process: the kernel drops it when the owner dies.
    if (AMode == TypeOuvertureDisqueMft::odEcritureExclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) throw EInOutError(Res(RS_FichierVerrouille_S), {ANom});
      ErreurSysteme(u"flock");
    }
    return f;
  }
  bool Existe(const String& ANom) override {
    struct stat st;
    return ::stat(ChaineVersUtf8(ANom).c_str(), &st) == 0;
  }
  void Renommer(const String& AAncien, const String& ANouveau) override {
    if (::rename(ChaineVersUtf8(AAncien).c_str(), ChaineVersUtf8(ANouveau).c_str()) != 0) ErreurSysteme(u"MoveFile");
  }
  void Lier(const String& AExistant, const String& ANouveau) override {
    const std::string cible = ChaineVersUtf8(ANouveau);
    ::unlink(cible.c_str());
    if (::link(ChaineVersUtf8(AExistant).c_str(), cible.c_str()) != 0) ErreurSysteme(u"link");
  }
  bool Supprimer(const String& ANom) override {
    if (::unlink(ChaineVersUtf8(ANom).c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    ErreurSysteme(u"unlink");
  }
  void ViderDossier(const String& ADossier) override {
    const std::string nom = ADossier.empty() ? std::string(".") : ChaineVersUtf8(ADossier);
    const int fd = ::open(nom.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ErreurSysteme(u"open");
    const int r = ::fsync(fd);
    ::close(fd);
    if (r != 0) ErreurSysteme(u"fsync");
  }
};

} // namespace

void TFichierDisqueMft::ReserverA(int64_t APosition, int64_t ATaille) {
  const std::vector<uint8_t> zeros(static_cast<size_t>(ATaille), 0);
  EcrireA(APosition, zeros.data(), ATaille);
}

std::shared_ptr<TAccesDisqueMft> AccesDisqueMftSysteme() {
  static const std::shared_ptr<TAccesDisqueMft> acces = std::make_shared<TAccesDisquePosix>();
  return acces;
}

} // namespace Quorlin
