// Applications with an event loop on the main thread: the loop dispatches
// posted work, timers, watched sockets and signals, runs the idle and
// main-loop services when nothing is waiting, and sleeps otherwise.
#pragma once

#include "application/ApplicationQuorlin.h"
#include "foundation/AttenteBloquante.h"

#include <exception>
#include <thread>

namespace Quorlin {

class TBoucle;

// The main thread's wait: it sleeps inside the thread's loop, so posted work,
// timers, watched sockets and stop signals keep being handled, and any of
// them (or Reveiller from another thread) ends the sleep.  Idle services run
// at each turn.  Once the loop is asked to quit, conditions are told to give
// up.  While it sleeps it also takes over the completion loops of the
// communication services it was given (see TAttenteBloquante): a request or
// an answer wakes the main thread directly, not through the service's thread.
class TAttenteApplicationVcl : public TAttenteBloquante {
  QL_CLASSE(TAttenteApplicationVcl, TAttenteBloquante)
public:
  // Becomes the wake-up of the main thread for ending threads.
  TAttenteApplicationVcl();
  ~TAttenteApplicationVcl() override;

  void Reveiller() override;
  TBoucle& Boucle() const { return FBoucle; }
  // Ending threads no longer wake the main thread through this wait.  The
  // application calls it when it finalises: an object still holding the wait
  // past that point must not leave a thread ending at the process's exit
  // waking a loop that is already gone.
  void CesserReveilThreadPrincipal();
  // The main loop's sleep when nothing is left to do (negative: no limit):
  // the same sleep as the waits', on the loop and the communication loops.
  void DormirBouclePrincipale(int64_t ABorneMs) { Dormir(ABorneMs > 0 ? ABorneMs : 0); }

protected:
  void TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) override;
  void Dormir(int64_t ABorneMs) override;
  void DormirSansTours(int64_t ABorneMs) override;
  int DescripteurReveil() override;
  void ApresReveil(bool APret) override;
  bool ArretApplicationDemande() override;

private:
  TBoucle& FBoucle;
  // The thread whose loop it is; a wake-up it gives itself (work it queued
  // while awake, such as a channel's turn run in its sleep) cuts its next
  // sleep short without going through the loop's descriptor.
  const std::thread::id FProprietaire;
  bool FReveilLocal = false;  // the owner's alone
};

class TApplicationQuorlinVcl : public TApplicationQuorlin {
  QL_CLASSE(TApplicationQuorlinVcl, TApplicationQuorlin)
public:
  using TApplicationQuorlin::TApplicationQuorlin;
  // The services' exception handler it installed, when Finaliser did not run.
  ~TApplicationQuorlinVcl() override;

  // Registers the main thread's wait and tells the services a main loop runs.
  void Initialiser() override;
  // Start hook, loop until a stop is asked, a last pass of the main-loop
  // services, then, always, the stop hook between the stopping of the
  // main-loop and idle services.
  void Lancer() override;
  void Finaliser() override;
  // Shown through the simple messages when the message is not empty.
  void SignalerEchecInitialisation(StringView AClasse, const String& AMessage) override;
  void SignalerEchecExecution(StringView AClasse, const String& AMessage) override;

  virtual void Demarrer() {}
  virtual void Arreter() {}
  // A start hook that raised (EAbort aside): the run then ends before the
  // loop.  Shows the message when not empty.
  virtual void SignalerEchecDemarrage(const Exception& AException);
  // Called once when the loop ends on a stop request.
  virtual void SurMessageQuitter() {}

  // The main thread's loop.
  TBoucle& Boucle() const;

protected:
  // After the loop, however the run ended: the main-loop services stopped,
  // the stop hook, the idle services stopped; then AEchec (or the stop
  // hook's failure) is raised again.
  void TerminerLancement(std::exception_ptr AEchec);
  // An exception raised by work the loop ran; the loop goes on.
  virtual void GererExceptionBoucle(const Exception& AException);
  // What a service, a scheduled task or a timer of the main thread raised
  // and did not catch: written to the program's event journal.  The work
  // goes on.
  virtual void JournaliserExceptionTravail(const Exception& AException);

private:
  void ExecuterBoucle();
  TRef<IAttente> FReferenceAttente;
  TAttenteApplicationVcl* FAttente = nullptr;  // held by FReferenceAttente
  bool FGestionExceptionInstallee = false;
};

} // namespace Quorlin
