/*
 * Turns termination signals into stop requests on the thread's loop, and works out whether the
 * program was started from a remote or removable disk. Signals arrive through a descriptor watched
 * by the loop, so handlers run as ordinary loop callbacks, free of the limits of a signal handler.
 * The launch facts are computed once under a mutex, then shared by the
 * TSingletonLancementADistance accessors until its Finaliser frees them.
 */
#include "application/ArretApplication.h"

#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "platform/boucle/Boucle.h"
#include "platform/boucle/SignauxDescripteur.h"

#include <sys/epoll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Quorlin {

namespace {

// The installed handler with its signal descriptor, watched on the loop of
// the thread that installed it.
struct TArretApplicationInstallation {
  TRef<IGestionSignauxArretApp> Gestion;
  std::unique_ptr<TSignauxDescripteur> Signaux;
  TBoucle* Boucle = nullptr;
  // Meaningful only while Boucle is set; ArretApplicationDesinstaller tests Boucle, not this
  // value.
  TBoucle::TIdentifiant Surveillance = 0;
};
TArretApplicationInstallation& ArretApplicationInstallation() {
  static TArretApplicationInstallation installation;
  return installation;
}

// Does nothing harmful when no handler is installed, so InstallerGestionArret can call it
// unconditionally. The watch ends before the signal object is destroyed, because the loop must not
// keep watching a closed descriptor.
void ArretApplicationDesinstaller() {
  TArretApplicationInstallation& i = ArretApplicationInstallation();
  if (i.Boucle) i.Boucle->CesserSurveillance(i.Surveillance);
  i.Boucle = nullptr;
  i.Signaux.reset();
  i.Gestion = nullptr;
}

struct TArretApplicationLancement {
  bool EstLanceSurDisqueDistant = false;
  bool EstInitialementLanceSurDisqueDistant = false;
  String ExeOriginalDistant;
};
std::mutex GArretApplicationVerrou;
// Freed by the finaliser only: a global with a destructor could be destroyed
// at exit before the finalisation runs, which would then free it again.
TArretApplicationLancement* GArretApplicationLancement = nullptr;

// Computes the facts on the first call. The returned reference is valid only until
// TSingletonLancementADistance::Finaliser; a call after that computes them afresh and registers
// the finaliser again.
const TArretApplicationLancement& ArretApplicationLancement() {
  std::lock_guard<std::mutex> verrou(GArretApplicationVerrou);
  if (!GArretApplicationLancement) {
    // Published only once filled: if a step throws, the global stays null and the next call starts
    // over.
    auto l = std::make_unique<TArretApplicationLancement>();
    l->EstLanceSurDisqueDistant = TLigneDeCommande::ParametrePresent(u"DebugSimulerDistant") ||
                                  EstDisqueDistant(TPath::RepertoireApplication());
    l->EstInitialementLanceSurDisqueDistant = TLigneDeCommande::ParametrePresent(u"CopieLocale");
    TLigneDeCommande::ValeurParam(u"ExeOriginal", l->ExeOriginalDistant);
    GArretApplicationLancement = l.release();
    InscrireClasseFinalisable(&TSingletonLancementADistance::Finaliser,
                              TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  }
  return *GArretApplicationLancement;
}

// For device 8:1 this tries /sys/dev/block/8:1/removable, then /sys/dev/block/8:1/../removable. A
// partition has no such file itself; the entry is a symbolic link into the disk's folder, so ".."
// reaches the whole disk. The first file that can be read decides, and with neither, as for a file
// system without a block device, the answer is false.
bool ArretApplicationAmovible(const struct stat& AInfos) {
  const std::string base = "/sys/dev/block/" + std::to_string(major(AInfos.st_dev)) + ":" +
                            std::to_string(minor(AInfos.st_dev));
  for (const std::string& fichier : {base + "/removable", base + "/../removable"}) {
    std::ifstream f(fichier);
    char c = 0;
    if (f >> c) return c == '1';
  }
  return false;
}

} // namespace

// The signal code makes no difference: each request ends the loop the same way, unless
// FArretEnCours is set.
void TGestionArretAppBoucle::DemanderArret(uint32_t) {
  if (!FArretEnCours.load()) FBoucle.Quitter();
}

// Returns -1 for a signal outside the four; the caller must test for it before converting to
// unsigned, where it would become a huge code.
int32_t CodeSignalArret(int ASignal) {
  switch (ASignal) {
  case SIGINT: return KSignalArretInterruption;
  case SIGQUIT: return KSignalArretQuitter;
  case SIGHUP: return KSignalArretTerminal;
  case SIGTERM: return KSignalArretSysteme;
  default: return -1;
  }
}

// True means the code is a known stop code, even when there is no FGestionArret to pass it to.
bool TGestionSignauxArretApp::TraiterSignal(uint32_t ASignal) {
  switch (ASignal) {
  case KSignalArretInterruption:
  case KSignalArretQuitter:
  case KSignalArretTerminal:
  case KSignalArretSession:
  case KSignalArretSysteme:
    if (FGestionArret) FGestionArret->DemanderArret(ASignal);
    return true;
  default:
    return false;
  }
}

// Replaces any earlier handler; nil only uninstalls. Call it on the thread whose loop is to
// receive the signals.
void InstallerGestionArret(IGestionArretApp* AGestionArret) {
  ArretApplicationDesinstaller();
  if (!AGestionArret) return;
  TArretApplicationInstallation& i = ArretApplicationInstallation();
  i.Gestion = Nouveau<TGestionSignauxArretApp>(AGestionArret);
  // The same four signals as CodeSignalArret translates; one added here alone would be read and
  // then dropped.
  i.Signaux = std::make_unique<TSignauxDescripteur>(std::vector<int>{SIGINT, SIGQUIT, SIGHUP, SIGTERM});
  i.Boucle = &TBoucle::DuThread();
  i.Surveillance = i.Boucle->Surveiller(i.Signaux->Descripteur(), EPOLLIN, [](uint32_t) {
    TArretApplicationInstallation& installation = ArretApplicationInstallation();
    // Reads until nothing is pending, and tests Signaux on each turn because the handler just
    // called may have uninstalled everything.
    while (installation.Signaux) {
      const int signal = installation.Signaux->Lire();
      if (signal == 0) break;
      const int32_t code = CodeSignalArret(signal);
      // Keep the handler alive: it may uninstall itself.
      TRef<IGestionSignauxArretApp> gestion = installation.Gestion;
      if (code >= 0 && gestion) gestion->TraiterSignal(static_cast<uint32_t>(code));
    }
  });
}

// An empty folder means the current one, and a path that cannot be examined counts as local.
// Removable disks count as remote too.
bool EstDisqueDistant(const String& ADossier) {
  const std::string chemin = U8(ADossier.empty() ? String(u".") : ADossier);
  struct statfs fs {};
  if (statfs(chemin.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
  case 0x6969UL:      // NFS
  case 0x517BUL:      // SMB
  case 0xFF534D42UL:  // CIFS
  case 0xFE534D42UL:  // SMB2
  case 0x65735546UL:  // FUSE
  case 0x01021997UL:  // 9P
    return true;
  default:
    break;
  }
  struct stat infos {};
  return stat(chemin.c_str(), &infos) == 0 && ArretApplicationAmovible(infos);
}

bool TSingletonLancementADistance::EstLanceSurDisqueDistant() {
  return ArretApplicationLancement().EstLanceSurDisqueDistant;
}

bool TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() {
  return ArretApplicationLancement().EstInitialementLanceSurDisqueDistant;
}

String TSingletonLancementADistance::ExeOriginalDistant() { return ArretApplicationLancement().ExeOriginalDistant; }

// Rebuilds the command line around the original executable, leaving out the relaunch switches.
// With ExeOriginal giving /mnt/a, the arguments CopieLocale, ExeOriginal, /mnt/a, Contexte, c1,
// doc yield "/mnt/a doc ", trailing space included.
String TSingletonLancementADistance::LigneDeCommandeOriginale() {
  String ligne = ExeOriginalDistant() + u" ";
  // Every argument, past a "--" too: switches are recognised only before it.
  const std::vector<String> parametres = TLigneDeCommande::TousLesParametres();
  for (size_t i = 0; i < parametres.size(); ++i) {
    // IemeParametreEst counts from 1, the vector from 0.
    const int32_t indice = static_cast<int32_t>(i) + 1;
    if (TLigneDeCommande::IemeParametreEst(indice, u"CopieLocale")) continue;
    if (TLigneDeCommande::IemeParametreEst(indice, u"ExeOriginal") ||
        TLigneDeCommande::IemeParametreEst(indice, u"Contexte")) {
      // Skips the switch's value as well; the loop's own increment then moves past it.
      ++i;
      continue;
    }
    ligne += parametres[i] + u" ";
  }
  return ligne;
}

void TSingletonLancementADistance::Finaliser() {
  std::lock_guard<std::mutex> verrou(GArretApplicationVerrou);
  // The pointer is emptied as it is deleted, so a repeated call deletes nothing.
  delete std::exchange(GArretApplicationLancement, nullptr);
}

} // namespace Quorlin
