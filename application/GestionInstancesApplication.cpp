#include "application/GestionInstancesApplication.h"

#include "platform/communication/CheminTubeNomme.h"

#include "common/foundation/DossierSpecial.h"
#include "foundation/MethodesMathematique.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/systeme/DossierSur.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_instances {

std::mutex GVerrouDossierGlobal;
String GDossierGlobal;

// The machine-wide folder and the owner it must have: root by default, the
// caller when a test names another folder.
struct TDossierGlobal {
  String Chemin;
  uid_t Proprietaire = 0;
};

TDossierGlobal DossierGlobal() {
  {
    std::lock_guard verrou(GVerrouDossierGlobal);
    if (!GDossierGlobal.empty()) return {GDossierGlobal, ::geteuid()};
  }
  if (const char* dossier = std::getenv(KVariableDossierVerrous); dossier && *dossier)
    return {U(dossier), ::geteuid()};
  return {u"/run/lock/quorlin", 0};
}

// Empty when nobody but its owner (the caller or root) may remove or replace
// what is made in the folder: nobody else may write to it or, with
// AStickyAdmis, it is sticky, as /run/lock is.
std::string CauseParentNonSur(const std::string& AParent, bool AStickyAdmis) {
  struct stat etat {};
  if (AStickyAdmis && ::lstat(AParent.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode) && (etat.st_mode & S_ISVTX) != 0 &&
      (etat.st_uid == 0 || etat.st_uid == ::geteuid()))
    return std::string();
  return CauseDossierNonSur(AParent);
}

// Empty when the folder, created when missing, belongs to AProprietaire and
// nobody else may write to it; otherwise the folder at fault and why.  The
// folder above it is checked before anything is made there.
std::string CauseRefusDossier(const std::string& ADossier, uid_t AProprietaire, bool AParentStickyAdmis) {
  if (ADossier.empty() || ADossier.front() != '/') return ADossier + " : chemin non absolu";
  std::string parent = ADossier;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  parent.erase(std::max<size_t>(parent.rfind('/'), 1));
  if (std::string cause = CauseParentNonSur(parent, AParentStickyAdmis); !cause.empty()) return parent + " : " + cause;
  // Only its owner creates it: a folder made by anyone else would be refused
  // for good.
  if (::geteuid() == AProprietaire && ::mkdir(ADossier.c_str(), 0755) != 0 && errno != EEXIST)
    return ADossier + " : " + U8(TexteErreurSysteme(errno));
  std::string cause = CauseDossierNonSur(ADossier);
  struct stat etat {};
  if (cause.empty() && (::lstat(ADossier.c_str(), &etat) != 0 || etat.st_uid != AProprietaire))
    cause = "il appartient à l'utilisateur n° " + std::to_string(etat.st_uid);
  return cause.empty() ? cause : ADossier + " : " + cause;
}

bool AdresseSocket(const String& AFichier, sockaddr_un& AAdresse) {
  const std::string chemin = U8(AFichier);
  std::memset(&AAdresse, 0, sizeof AAdresse);
  AAdresse.sun_family = AF_UNIX;
  if (chemin.size() >= sizeof AAdresse.sun_path) return false;
  std::memcpy(AAdresse.sun_path, chemin.c_str(), chemin.size() + 1);
  return true;
}

String FichierSocketDe(const String& AFichierVerrou) {
  const String socket = AFichierVerrou.substr(0, AFichierVerrou.size() - 5) + u".sock";
  // A socket's name has at most 107 bytes: beyond, a short name of its
  // own beside the lock, the same for the holder and for those who wake it.
  if (U8(socket).size() < sizeof(sockaddr_un{}.sun_path)) return socket;
  const size_t barre = AFichierVerrou.rfind(u'/');
  const String dossier = barre == String::npos ? String() : AFichierVerrou.substr(0, barre + 1);
  const std::string nom = U8(AFichierVerrou.substr(barre == String::npos ? 0 : barre + 1));
  char court[16];
  std::snprintf(court, sizeof court, "%08x", unsigned(TMethodesMathematique::Crc32(nom.data(), nom.size(), 0)));
  return dossier + U(court) + u".sock";
}

} // namespace detail_instances

TGestionInstancesApplication::TGestionInstancesApplication(IInformationApplication* AInformationApplication,
                                                           bool AGlobal, int32_t ANombreComposantsVersion,
                                                           const String& ASuffixe)
    : FGlobal(AGlobal) {
  const String texteApplication =
      AInformationApplication->GetTitreApplication() +
      TypeVersion::Create(AInformationApplication->GetVersion(), ANombreComposantsVersion, true).EnChaine(u".") +
      CodePays(AInformationApplication->GetPaysDistribution());
  FNomInstance = Format(u"%s\\%s%s", {AGlobal ? u"Global" : u"Local", texteApplication, ASuffixe});
  FNomFichier = texteApplication + ASuffixe;
  for (char16_t& c : FNomFichier)
    if (c == u'/' || c == u'\0') c = u'_';
  if (FNomFichier == u"." || FNomFichier == u"..") FNomFichier += u'_';
  // Identifiers in the range of registered window messages, one per name.
  const std::string nom = U8(FNomInstance);
  FMessage = 0xC000 + TMethodesMathematique::Crc32(nom.data(), nom.size(), 0) % 0x4000;
}

TGestionInstancesApplication::~TGestionInstancesApplication() {
  if (FSocket >= 0) {
    ::close(FSocket);
    ::unlink(U8(FFichierSocket).c_str());
  }
  if (FVerrou >= 0) ::close(FVerrou);
}

void TGestionInstancesApplication::DefinirDossierVerrousGlobal(const String& ADossier) {
  std::lock_guard verrou(detail_instances::GVerrouDossierGlobal);
  detail_instances::GDossierGlobal = ADossier;
}

String TGestionInstancesApplication::DossierVerrous(String& ACause) const {
  std::string dossier, execution;
  uid_t proprietaire = ::geteuid();
  if (FGlobal) {
    // Only root may create the slots: no user can hold the service's slot.
    const detail_instances::TDossierGlobal global = detail_instances::DossierGlobal();
    dossier = U8(global.Chemin);
    proprietaire = global.Proprietaire;
  } else {
    execution = U8(DossierExecutionProcessus());
    ::mkdir(execution.c_str(), 0700);
    dossier = execution + "/instances";
  }
  // The machine's folder lies in /run/lock, which anyone may write to but
  // where nobody removes what another made.
  const std::string cause = detail_instances::CauseRefusDossier(dossier, proprietaire, FGlobal);
  if (cause.empty()) return U(dossier);
  ACause = Format(Res(RS_DossierVerrousNonSur_S), {U(cause)});
  // The account's own slots lie in its runtime folder.
  if (!FGlobal) ACause += ConseilDossierExecution(execution);
  return String();
}

String TGestionInstancesApplication::FichierSlot(const String& ADossier, int32_t ASlot) const {
  return ADossier + u"/" + FNomFichier + (ASlot >= 2 ? IntToStr(ASlot) : String()) + u".lock";
}

int TGestionInstancesApplication::PrendreSlot(const String& ADossier, int32_t ASlot) const {
  const std::string fichier = U8(FichierSlot(ADossier, ASlot));
  int d = ::open(fichier.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A slot created by root is taken read-only by the service's own user.
  if (d < 0 && errno == EACCES) d = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (d < 0) return -1;
  struct stat etat {};
  if (::fstat(d, &etat) != 0 || !S_ISREG(etat.st_mode) ||
      (etat.st_uid != 0 && etat.st_uid != ::geteuid()) || ::flock(d, LOCK_EX | LOCK_NB) != 0) {
    ::close(d);
    return -1;
  }
  return d;
}

bool TGestionInstancesApplication::PrendreInstance(int32_t ANombreAutorise) {
  if (FVerrou >= 0) return true;
  FCauseRefus.clear();
  const String dossier = DossierVerrous(FCauseRefus);
  if (dossier.empty()) return false;
  for (int32_t slot = 1; slot <= ANombreAutorise; ++slot) {
    const int d = PrendreSlot(dossier, slot);
    if (d < 0) continue;
    FVerrou = d;
    FFichierVerrou = FichierSlot(dossier, slot);
    // The holder's pid in its lock, for the copy it refuses to name it (a
    // slot opened read-only keeps what root wrote there).
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(d, 0) == 0 && ::pwrite(d, pid.data(), pid.size(), 0) < 0) {
      // The slot is held all the same; only the name of its holder is lost.
    }
    Ecouter();
    return true;
  }
  return false;
}

void TGestionInstancesApplication::Ecouter() {
  sockaddr_un adresse{};
  FFichierSocket = detail_instances::FichierSocketDe(FFichierVerrou);
  if (!detail_instances::AdresseSocket(FFichierSocket, adresse)) return;
  const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return;
  // The slot is ours: a socket left there belongs to a dead holder.
  ::unlink(adresse.sun_path);
  // Only the holder's own user (and root) may wake it: the socket is its
  // owner's alone from the moment it has a name, whatever the umask, and
  // the system refuses the sender of any other user.
  if (::fchmod(s, 0600) != 0 || ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
    ::close(s);
    return;
  }
  ::chmod(adresse.sun_path, 0600);
  FSocket = s;
}

bool TGestionInstancesApplication::LireSignal(uint32_t& ASession) {
  if (FSocket < 0) return false;
  uint32_t session = 0;
  const ssize_t n = ::recv(FSocket, &session, sizeof session, MSG_DONTWAIT);
  if (n != ssize_t(sizeof session)) return false;
  ASession = session;
  return true;
}

bool TGestionInstancesApplication::VerifierLancement(int32_t ANombreAutorise, String& AMessage,
                                                     bool ASignalerInstanceLancee) {
  if (PrendreInstance(ANombreAutorise)) return true;
  AMessage = ANombreAutorise == 1 ? Res(RS_LancementUnique)
                                  : Format(Res(RS_LancementMultiple_D), {ANombreAutorise});
  if (ASignalerInstanceLancee && FMessage != 0) {
    String cause;
    const String dossier = DossierVerrous(cause);
    const int s = dossier.empty() ? -1 : ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s >= 0) {
      const uint32_t session = static_cast<uint32_t>(::getsid(0));
      for (int32_t slot = 1; slot <= ANombreAutorise; ++slot) {
        sockaddr_un adresse{};
        if (detail_instances::AdresseSocket(detail_instances::FichierSocketDe(FichierSlot(dossier, slot)), adresse))
          ::sendto(s, &session, sizeof session, MSG_DONTWAIT | MSG_NOSIGNAL,
                   reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
      }
      ::close(s);
    }
  }
  return false;
}

pid_t TGestionInstancesApplication::PidDetenteur(int32_t ASlot) const {
  String cause;
  const String dossier = DossierVerrous(cause);
  if (dossier.empty()) return 0;
  const int d = ::open(U8(FichierSlot(dossier, ASlot)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (d < 0) return 0;
  char tampon[32] = {};
  const ssize_t n = ::pread(d, tampon, sizeof tampon - 1, 0);
  ::close(d);
  if (n <= 0) return 0;
  const long pid = std::strtol(tampon, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

String TGestionInstancesApplication::FichierSlotPremier() const {
  String cause;
  const String dossier = DossierVerrous(cause);
  return dossier.empty() ? String() : FichierSlot(dossier, 1);
}

bool TGestionInstancesApplication::InstanceDejaLancee(int32_t ANombreAutorise) {
  String cause;
  const String dossier = DossierVerrous(cause);
  if (dossier.empty()) return false;
  for (int32_t slot = 1; slot <= ANombreAutorise; ++slot) {
    if (FVerrou >= 0 && FFichierVerrou == FichierSlot(dossier, slot)) continue;
    const int d = PrendreSlot(dossier, slot);
    if (d < 0) return true;
    ::close(d);
  }
  return false;
}

} // namespace Quorlin
