#include "platform/rtl/FichierAtomique.h"

#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Flux.h"
#include "platform/systeme/CreationDossiers.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailFichierAtomique {

std::atomic<TInjectionPanneFichierAtomique> InjectionPanne{nullptr};

int PanneInjectee(TypeEtapeFichierAtomique AEtape, const String& ANomFichier) {
  const TInjectionPanneFichierAtomique injection = InjectionPanne.load();
  return injection ? injection(AEtape, ANomFichier) : 0;
}

} // namespace DetailFichierAtomique

TInjectionPanneFichierAtomique DefinirInjectionPanneFichierAtomique(TInjectionPanneFichierAtomique AInjection) {
  return DetailFichierAtomique::InjectionPanne.exchange(AInjection);
}

void RemplacerFichierAtomique(const String& ANomFichier, const void* ADonnees, size_t ATaille,
                              uint32_t ADroits) {
  TRemplacementFichierAtomique remplacement(ANomFichier, ADroits);
  remplacement.Ecrire(ADonnees, ATaille);
  remplacement.Valider();
}

void RemplacerFichierAtomique(const String& ANomFichier, const std::function<void(int ADescripteur)>& AEcrire,
                              uint32_t ADroits) {
  TRemplacementFichierAtomique remplacement(ANomFichier, ADroits);
  AEcrire(remplacement.Descripteur());
  remplacement.Valider();
}

void TRemplacementFichierAtomique::Ecrire(const void* ADonnees, size_t ATaille) {
  if (FDescripteur < 0) Echouer(EBADF);
  const char* p = static_cast<const char*>(ADonnees);
  size_t reste = ATaille;
  while (reste > 0) {
    const ssize_t n = ::write(FDescripteur, p, reste);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Echouer(n < 0 ? errno : EIO);
    p += n;
    reste -= static_cast<size_t>(n);
  }
}

[[noreturn]] void TRemplacementFichierAtomique::Echouer(int ACode) {
  Abandonner();
  throw EFCreateError(Res(RS_CreationFichier_SS), {FNomFichier, TexteErreurSysteme(ACode)});
}

void TRemplacementFichierAtomique::Abandonner() noexcept {
  if (FDescripteur >= 0) ::close(FDescripteur);
  FDescripteur = -1;
  if (!FTemporaire.empty()) ::unlink(FTemporaire.c_str());
  FTemporaire.clear();
}

TRemplacementFichierAtomique::TRemplacementFichierAtomique(const String& ANomFichier, uint32_t ADroits)
    : FNomFichier(ANomFichier), FCible(U8(ANomFichier)) {
  if (FCible.empty()) Echouer(ENOENT);
  std::string modele = FCible + ".~XXXXXX";
  // mkstemp creates the file 0600: no reader sees it before its mode is set,
  // less what the program withholds from all it creates.
  FDescripteur = ::mkostemp(modele.data(), O_CLOEXEC);
  if (FDescripteur < 0) Echouer(errno);
  FTemporaire = modele;
  if (::fchmod(FDescripteur, static_cast<mode_t>(DroitsCreation(ADroits))) != 0) Echouer(errno);
  if (const int e = DetailFichierAtomique::PanneInjectee(TypeEtapeFichierAtomique::efaEcriture, ANomFichier))
    Echouer(e);
}

TRemplacementFichierAtomique::~TRemplacementFichierAtomique() { Abandonner(); }

void TRemplacementFichierAtomique::Valider() {
  if (FDescripteur < 0) Echouer(EBADF);
  if (const int e = DetailFichierAtomique::PanneInjectee(TypeEtapeFichierAtomique::efaFsync, FNomFichier))
    Echouer(e);
  if (::fsync(FDescripteur) != 0) Echouer(errno);
  const int fd = FDescripteur;
  FDescripteur = -1;
  if (::close(fd) != 0) Echouer(errno);
  if (const int e = DetailFichierAtomique::PanneInjectee(TypeEtapeFichierAtomique::efaRenommage, FNomFichier))
    Echouer(e);
  if (::rename(FTemporaire.c_str(), FCible.c_str()) != 0) Echouer(errno);
  FTemporaire.clear();
  // The rename itself reaches the disk with the folder.
  const size_t barre = FCible.rfind('/');
  const std::string dossier = barre == std::string::npos ? std::string(".") : FCible.substr(0, barre ? barre : 1);
  const int fdDossier = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdDossier >= 0) {
    ::fsync(fdDossier);
    ::close(fdDossier);
  }
}

} // namespace Quorlin
