/*
 * Makes a path's folders from the top down, and keeps one process-wide set of withheld rights,
 * shared by the umask and the modes set explicitly.
 */
#include "platform/systeme/CreationDossiers.h"

#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace Quorlin {

namespace DetailCreationDossiers {
std::atomic<uint32_t> DroitsRetenus{0};
} // namespace DetailCreationDossiers

void CreerDossiersManquants(const String& ADossier, uint32_t AMode) {
  std::string dossier = U8(ADossier);
  while (dossier.size() > 1 && dossier.back() == '/') dossier.pop_back();
  // Each slash after the first character ends one prefix: "/a/b//c" tries "/a", "/a/b", "/a/b/"
  // (EEXIST, passed over), then the whole path. An empty path makes nothing.
  for (size_t i = dossier.find('/', 1);; i = dossier.find('/', i + 1)) {
    const std::string partie = i == std::string::npos ? dossier : dossier.substr(0, i);
    if (!partie.empty() && ::mkdir(partie.c_str(), static_cast<mode_t>(AMode)) != 0 && errno != EEXIST) {
      throw EInOutError(u"Dossier \"%s\" non créé : %s", {U(partie), TexteErreurSysteme(errno)});
    }
    if (i == std::string::npos) break;
  }
}

void RetenirDroitsCreation(uint32_t AMasque) {
  // fetch_or returns the set as it was before this call, hence the second OR. With 0027 withheld,
  // DroitsCreation turns 0777 into 0750.
  const uint32_t retenus = DetailCreationDossiers::DroitsRetenus.fetch_or(AMasque & 0777) | (AMasque & 0777);
  const mode_t avant = ::umask(0);
  ::umask(avant | static_cast<mode_t>(retenus));
}

uint32_t DroitsCreation(uint32_t ADroits) { return ADroits & ~DetailCreationDossiers::DroitsRetenus.load(); }

} // namespace Quorlin
