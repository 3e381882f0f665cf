#include "platform/rtl/FichierAtomique.h"

#include "platform/rtl/Flux.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailFichierAtomique {

String TexteErreurSysteme(int ACode) {
  char tampon[256];
  return U(strerror_r(ACode, tampon, sizeof tampon));
}

std::atomic<TInjectionPanneFichierAtomique> InjectionPanne{nullptr};

int PanneInjectee(TypeEtapeFichierAtomique AEtape, const String& ANomFichier) {
  const TInjectionPanneFichierAtomique injection = InjectionPanne.load();
  return injection ? injection(AEtape, ANomFichier) : 0;
}

// A failed write(2) inside the replacement, reported with the file's name.
struct TEchecEcriture {
  int Code;
};

} // namespace DetailFichierAtomique

TInjectionPanneFichierAtomique DefinirInjectionPanneFichierAtomique(TInjectionPanneFichierAtomique AInjection) {
  return DetailFichierAtomique::InjectionPanne.exchange(AInjection);
}

void RemplacerFichierAtomique(const String& ANomFichier, const void* ADonnees, size_t ATaille,
                              uint32_t ADroits) {
  RemplacerFichierAtomique(
      ANomFichier,
      [&](int fd) {
        const char* p = static_cast<const char*>(ADonnees);
        size_t reste = ATaille;
        while (reste > 0) {
          const ssize_t n = ::write(fd, p, reste);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) throw DetailFichierAtomique::TEchecEcriture{n < 0 ? errno : EIO};
          p += n;
          reste -= static_cast<size_t>(n);
        }
      },
      ADroits);
}

void RemplacerFichierAtomique(const String& ANomFichier, const std::function<void(int ADescripteur)>& AEcrire,
                              uint32_t ADroits) {
  const std::string cible = U8(ANomFichier);
  std::string temporaire = cible + ".~XXXXXX";
  auto echec = [&](int ACode, int ADescripteur) {
    if (ADescripteur >= 0) {
      ::close(ADescripteur);
      ::unlink(temporaire.c_str());
    }
    throw EFCreateError(Res(RS_CreationFichier_SS), {ANomFichier, DetailFichierAtomique::TexteErreurSysteme(ACode)});
  };
  if (cible.empty()) echec(ENOENT, -1);
  // mkstemp creates the file 0600: no reader sees it before its mode is set.
  const int fd = ::mkostemp(temporaire.data(), O_CLOEXEC);
  if (fd < 0) echec(errno, -1);
  if (::fchmod(fd, static_cast<mode_t>(ADroits)) != 0) echec(errno, fd);
  if (const int e = DetailFichierAtomique::PanneInjectee(TypeEtapeFichierAtomique::efaEcriture, ANomFichier))
    echec(e, fd);
  try {
    AEcrire(fd);
  } catch (const DetailFichierAtomique::TEchecEcriture& e) {
    echec(e.Code, fd);
  } catch (...) {
    ::close(fd);
    ::unlink(temporaire.c_str());
    throw;
  }
  if (const int e = DetailFichierAtomique::PanneInjectee(TypeEtapeFichierAtomique::efaFsync, ANomFichier))
    echec(e, fd);
  if (::fsync(fd) != 0) echec(errno, fd);
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(temporaire.c_str());
    echec(e, -1);
  }
  if (const int e = DetailFichierAtomique::PanneInjectee(TypeEtapeFichierAtomique::efaRenommage, ANomFichier)) {
    ::unlink(temporaire.c_str());
    echec(e, -1);
  }
  if (::rename(temporaire.c_str(), cible.c_str()) != 0) {
    const int e = errno;
    ::unlink(temporaire.c_str());
    echec(e, -1);
  }
  // The rename itself reaches the disk with the folder.
  const size_t barre = cible.rfind('/');
  const std::string dossier = barre == std::string::npos ? std::string(".") : cible.substr(0, barre ? barre : 1);
  const int fdDossier = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdDossier >= 0) {
    ::fsync(fdDossier);
    ::close(fdDossier);
  }
}

} // namespace Quorlin
