#include "platform/communication/CheminTubeNomme.h"

#include "platform/systeme/DossierSur.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quorlin {

namespace {

constexpr size_t KLongueurMaxChemin = sizeof(sockaddr_un::sun_path) - 1;

std::string Encoder(const std::string& AComposant) {
  if (AComposant == ".") return "%2E";
  if (AComposant == "..") return "%2E%2E";
  static const char* KHex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : AComposant) {
    if (c == '/' || c == '%' || c == 0) {
      r += '%';
      r += KHex[c >> 4];
      r += KHex[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string Empreinte(const std::string& ATexte) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : ATexte) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char* KHex = "0123456789abcdef";
  std::string r = "~";
  for (int i = 15; i >= 0; --i) r += KHex[(h >> (i * 4)) & 15];
  return r;
}

} // namespace

std::string DossierExecutionService() { return "/run/quorlin"; }

std::string DossierExecutionUtilisateur() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) return xdg;
  if (geteuid() == 0) return DossierExecutionService();
  return "/tmp/quorlin-" + std::to_string(geteuid());
}

String ConseilDossierExecution(const std::string& ADossier) {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) return String();
  const std::string repli = "/quorlin-" + std::to_string(geteuid());
  const size_t p = ADossier.find(repli);
  if (p == std::string::npos) return String();
  const size_t fin = p + repli.size();
  return fin == ADossier.size() || ADossier[fin] == '/' ? u" ; " + Res(RS_ConseilDossierExecution) : String();
}

std::string CheminSocketTubeNomme(StringView ANom, const std::string& ADossier) {
  StringView reste = ANom;
  for (StringView prefixe : {StringView(u"\\\\.\\pipe\\"), StringView(u"\\\\?\\pipe\\")})
    if (StartsText(prefixe, reste)) {
      reste.remove_prefix(prefixe.size());
      break;
    }
  std::vector<std::string> composants;
  while (!reste.empty()) {
    size_t p = reste.find(u'\\');
    StringView c = reste.substr(0, p);
    if (!c.empty()) composants.push_back(Encoder(U8(c)));
    if (p == StringView::npos) break;
    reste.remove_prefix(p + 1);
  }
  if (composants.empty()) return {};
  std::string chemin = ADossier;
  for (const auto& c : composants) chemin += "/" + c;
  if (chemin.size() <= KLongueurMaxChemin) return chemin;
  const std::string empreinte = Empreinte(U8(ANom));
  std::string court = ADossier + "/" + composants.front() + "/" + empreinte;
  if (composants.size() > 1 && court.size() <= KLongueurMaxChemin) return court;
  return ADossier + "/" + empreinte;
}

std::string CheminEcouteTubeNomme(StringView ANom) {
  return CheminSocketTubeNomme(ANom, DossierExecutionUtilisateur());
}

std::vector<std::string> CheminsConnexionTubeNomme(StringView ANom) {
  std::vector<std::string> r;
  for (const std::string& dossier : {DossierExecutionUtilisateur(), DossierExecutionService()}) {
    std::string chemin = CheminSocketTubeNomme(ANom, dossier);
    if (!chemin.empty() && (r.empty() || r.front() != chemin)) r.push_back(chemin);
  }
  return r;
}

int32_t CreerDossiersSocket(const std::string& AChemin, const std::string& ADossier, uint32_t AModeDossier,
                            std::string* ARefus) {
  if (AChemin.compare(0, ADossier.size(), ADossier) != 0) return EINVAL;
  size_t fin = AChemin.rfind('/');
  if (fin == std::string::npos || fin < ADossier.size()) return EINVAL;
  // ADossier itself, then each folder below it.
  for (size_t p = ADossier.size();; p = AChemin.find('/', p + 1)) {
    if (p == std::string::npos || p > fin) break;
    std::string dossier = AChemin.substr(0, p);
    if (dossier.empty()) continue;
    // The runtime folder itself is its owner's alone, whichever program
    // of his makes it first (a group it is opened to is given it after).
    const uint32_t mode = p == ADossier.size() ? 0700 : AModeDossier & 07777;
    if (mkdir(dossier.c_str(), mode) == 0) {
      chmod(dossier.c_str(), mode);  // past the umask
    } else if (errno != EEXIST) {
      return errno;
    }
    if (const std::string cause = CauseDossierNonSur(dossier); !cause.empty()) {
      if (ARefus) *ARefus = dossier + " : " + cause;
      return EACCES;
    }
    if (p == fin) break;
  }
  return 0;
}

} // namespace Quorlin
