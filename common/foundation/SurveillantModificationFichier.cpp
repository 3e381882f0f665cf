#include "common/foundation/SurveillantModificationFichier.h"

#include "foundation/ExceptionSysteme.h"
#include "foundation/FinDePortee.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TServiceTraitementLongBloquantThreadSecondaire

TServiceTraitementLongBloquantThreadSecondaire::~TServiceTraitementLongBloquantThreadSecondaire() {
  if (Thread) Thread->WaitFor();
}

void TServiceTraitementLongBloquantThreadSecondaire::SurveillerFinThread() {
  TServicesApplication::Ajouter(this, TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
}

void TServiceTraitementLongBloquantThreadSecondaire::SetActif(bool AActif) {
  if (AActif || !Thread) return;
  Thread->WaitFor();
  Thread.reset();
}

bool TServiceTraitementLongBloquantThreadSecondaire::Executer() {
  if (!Thread || !Thread->Finished()) return true;
  // Keeps this object alive while it leaves the registry.
  TRef<IServiceQuorlin> moiMeme(this);
  TServicesApplication::Enlever(this);
  Thread->WaitFor();
  try {
    TraitementFin();
  } catch (...) {
    Thread.reset();
    throw;
  }
  Thread.reset();
  ApresTraitementFin();
  return true;
}

// ---------------------------------------------------------------------------
// TThreadNotificationsFichier

TThreadNotificationsFichier::TThreadNotificationsFichier(const String& ANomFichier, uint32_t AFlagNotifications,
                                                         IReveilThread* AReveil)
    : TQLThread(nullptr, false), FNomFichier(ANomFichier), FFlagNotifications(AFlagNotifications),
      FEvenementFin(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), FReveil(AReveil) {
  if (FEvenementFin < 0) throw CreerExceptionDerniereErreurRes(u"eventfd");
}

TThreadNotificationsFichier::~TThreadNotificationsFichier() {
  if (Started() && !Finished()) Arreter();
  WaitFor();
  ::close(FEvenementFin);
}

void TThreadNotificationsFichier::Arreter() {
  const uint64_t un = 1;
  (void)!::write(FEvenementFin, &un, sizeof un);
  WaitFor();
}

void TThreadNotificationsFichier::Execute() {
  const std::string fichier = U8(FNomFichier);
  const size_t barre = fichier.rfind('/');
  const std::string dossier = barre == std::string::npos ? "." : barre == 0 ? "/" : fichier.substr(0, barre);
  const int notifications = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (notifications < 0) throw CreerExceptionDerniereErreurRes(u"inotify_init1");
  TFinDePortee fermeture([notifications] { ::close(notifications); });
  if (::inotify_add_watch(notifications, dossier.c_str(), FFlagNotifications | IN_ONLYDIR) < 0)
    throw CreerExceptionDerniereErreurRes(u"inotify_add_watch");
  for (;;) {
    pollfd attente[2] = {{FEvenementFin, POLLIN, 0}, {notifications, POLLIN, 0}};
    if (::poll(attente, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw CreerExceptionDerniereErreurRes(u"poll");
    }
    if (attente[0].revents) return;
    if (!attente[1].revents) continue;
    alignas(inotify_event) char tampon[4096];
    while (::read(notifications, tampon, sizeof tampon) > 0) {
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) throw CreerExceptionDerniereErreurRes(u"read");
    struct stat etat {};
    if (::stat(fichier.c_str(), &etat) != 0) {
      // A file replaced by a rename is briefly missing: not a failure of the watch.
      if (errno == ENOENT) continue;
      throw CreerExceptionDerniereErreurRes(u"stat");
    }
    if (etat.st_mtim.tv_sec != FLastWriteTime.tv_sec || etat.st_mtim.tv_nsec != FLastWriteTime.tv_nsec) {
      FLastWriteTime = etat.st_mtim;
      FFichierModifie = true;
      if (FReveil) FReveil->Reveiller();
    }
  }
}

// ---------------------------------------------------------------------------
// TSurveillantModificationFichier

TSurveillantModificationFichier::TSurveillantModificationFichier(const String& AFichier,
                                                                 ITraitementSurModificationFichier* ATraitement,
                                                                 uint32_t AFlagNotifications, IReveilThread* AReveil)
    : Traitement(ATraitement), NomFichier(AFichier), FlagNotifications(AFlagNotifications), Reveil(AReveil) {
  Demarrer();
}

TSurveillantModificationFichier::~TSurveillantModificationFichier() {
  if (ThreadNotifications && !ThreadNotifications->Finished()) ThreadNotifications->Arreter();
}

void TSurveillantModificationFichier::Demarrer() {
  ThreadNotifications = std::make_unique<TThreadNotificationsFichier>(NomFichier, FlagNotifications, Reveil.Get());
  ThreadNotifications->Start();
}

uint64_t TSurveillantModificationFichier::TickCourant() const {
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

bool TSurveillantModificationFichier::Executer() {
  if (!Traitement) return true;
  if (ThreadNotifications) {
    if (ThreadNotifications->Finished()) {
      std::exception_ptr erreur = ThreadNotifications->GetExceptionNonGeree(true, false);
      if (!erreur) return true;
      ThreadNotifications.reset();
      TickRelance = 0;
      try {
        std::rethrow_exception(erreur);
      } catch (const Exception& e) {
        Traitement->TraiterErreurSurveillance(NomFichier, e);
      } catch (const std::exception& e) {
        Traitement->TraiterErreurSurveillance(NomFichier, Exception(MessageException(e)));
      }
    } else if (ThreadNotifications->PrendreModification()) {
      Traitement->TraiterModification(NomFichier);
    }
    return true;
  }
  const uint64_t maintenant = TickCourant();
  if (TickRelance == 0) {
    TickRelance = maintenant + KDelaiRelanceMs;
  } else if (maintenant >= TickRelance) {
    TickRelance = 0;
    Demarrer();
  }
  return true;
}

} // namespace Quorlin
