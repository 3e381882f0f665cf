// Two idle-time services of the main thread that work with a secondary
// thread: a long blocking treatment whose end treatment runs on the main
// thread, and the watch of one file (inotify on its folder, then its
// last-write time) whose changes reach a handler on the main thread.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "foundation/QLThread.h"
#include "platform/rtl/Exception.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>

#include <sys/inotify.h>

namespace Quorlin {

// Runs a treatment on a secondary thread that the descendant creates and
// starts, then TraitementFin on the main thread once that thread has ended.
class TServiceTraitementLongBloquantThreadSecondaire : public TImplemente<TObjetInterfacable, IServiceQuorlin> {
  QL_CLASSE(TServiceTraitementLongBloquantThreadSecondaire, TObjetInterfacable)
public:
  ~TServiceTraitementLongBloquantThreadSecondaire() override;

  // Registers the service at idle time, so that the end is noticed.
  void SurveillerFinThread();

  // True while a thread is held; SetActif(false) waits for its end and frees it.
  bool GetActif() override { return Thread != nullptr; }
  void SetActif(bool AActif) override;
  bool Executer() override;
  bool EntrerInvocation() override { return ++CompteurEntree == 1; }
  void SortirInvocation() override { --CompteurEntree; }

protected:
  // The end treatment, on the main thread.
  virtual void TraitementFin() = 0;
  virtual void ApresTraitementFin() {}

  std::unique_ptr<TThread> Thread;
  int32_t CompteurEntree = 0;
};

struct ITraitementSurModificationFichier : IInterface {
  QL_INTERFACE(ITraitementSurModificationFichier, IInterface, "{F9C0B44C-F326-4FCD-92A9-3C487FFD629D}")
  virtual void TraiterModification(const String& AFichier) = 0;
  virtual void TraiterErreurSurveillance(const String& AFichier, const Exception& E) = 0;
};

struct IServiceQuorlinSurveillantModificationFichier : IServiceQuorlin {
  QL_INTERFACE(IServiceQuorlinSurveillantModificationFichier, IServiceQuorlin,
               "{FD275EEC-342D-4AD1-BDD2-385D62B09594}")
  // No further call reaches the handler.
  virtual void OublierTraitement() = 0;
};

// The changes that may touch a file's last-write time.
inline constexpr uint32_t KNotificationsEcritureFichier = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ATTRIB;

// Waits for changes in the file's folder and flags the file when its
// last-write time changed (the first change seen counts: the time starts
// unknown).  Changes of other files that leave it unchanged are ignored.
class TThreadNotificationsFichier : public TQLThread {
  QL_CLASSE(TThreadNotificationsFichier, TQLThread)
public:
  // AReveil (may be nil) is woken on each change of the file.
  TThreadNotificationsFichier(const String& ANomFichier, uint32_t AFlagNotifications, IReveilThread* AReveil);
  ~TThreadNotificationsFichier() override;

  // Signals the thread to stop and waits for its end.
  void Arreter();
  // Reads and clears the flag.
  bool PrendreModification() { return FFichierModifie.exchange(false); }
  bool ModificationEnAttente() const { return FFichierModifie.load(); }

protected:
  void Execute() override;

private:
  String FNomFichier;
  uint32_t FFlagNotifications;
  int FEvenementFin;  // eventfd
  TRef<IReveilThread> FReveil;
  timespec FLastWriteTime{};
  std::atomic<bool> FFichierModifie{false};
};

class TSurveillantModificationFichier
    : public TImplemente<TServiceQuorlinNonReentrant, IServiceQuorlinSurveillantModificationFichier> {
  QL_CLASSE(TSurveillantModificationFichier, TServiceQuorlinNonReentrant)
public:
  // Starts the watch at once.  AReveil (may be nil): the main thread's waiter.
  TSurveillantModificationFichier(const String& AFichier, ITraitementSurModificationFichier* ATraitement,
                                  uint32_t AFlagNotifications, IReveilThread* AReveil = nullptr);
  ~TSurveillantModificationFichier() override;

  // Main thread, idle time: reports a change, or a failure of the watch once;
  // a failed watch starts again 60 s later.
  bool Executer() override;
  void OublierTraitement() override { Traitement = nullptr; }
  // The service's state, reached through either interface.
  bool GetActif() override { return TServiceQuorlinNonReentrant::GetActif(); }
  void SetActif(bool AActif) override { TServiceQuorlinNonReentrant::SetActif(AActif); }
  bool EntrerInvocation() override { return TServiceQuorlinNonReentrant::EntrerInvocation(); }
  void SortirInvocation() override { TServiceQuorlinNonReentrant::SortirInvocation(); }

  bool ModificationEnAttente() const { return ThreadNotifications && ThreadNotifications->ModificationEnAttente(); }
  bool SurveillanceEnCours() const { return ThreadNotifications && !ThreadNotifications->Finished(); }

  static constexpr uint64_t KDelaiRelanceMs = 60000;

protected:
  // Milliseconds of a monotonic clock.
  virtual uint64_t TickCourant() const;

private:
  void Demarrer();

  std::unique_ptr<TThreadNotificationsFichier> ThreadNotifications;
  TRef<ITraitementSurModificationFichier> Traitement;
  String NomFichier;
  uint64_t TickRelance = 0;
  uint32_t FlagNotifications;
  TRef<IReveilThread> Reveil;
};

} // namespace Quorlin
