// Worker threads.  TThread is the thread base (created suspended, Start,
// Terminate, WaitFor, the exception that ended the body); TQLThread adds the
// wake-up of a chosen waiter when it ends and the start-up handshake in which
// the creator waits until the new thread has initialised, or gets the
// exception that killed it.
//
// A derived class whose Execute uses its own members must stop the thread
// (Terminate + WaitFor, or AttendreArret) in its own destructor: by the time
// the base destructor waits, the derived part is already gone.
#pragma once

#include "foundation/I_Attente.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace Quorlin {

QL_RESSOURCE(QLThread, RS_AucunMessage, u"Aucun message")

class TThread : public TObjet {
  QL_CLASSE(TThread, TObjet)
public:
  TThread() = default;
  ~TThread() override;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  void Terminate();
  bool Terminated() const { return FTerminated.load(); }
  bool Started() const { return FDemarre; }
  bool Finished() const;
  // Blocks until the body has ended (at once when it never started).
  void WaitFor();

  // The exception that ended the body: null while the thread runs.  With
  // ADevenirProprietaire the thread forgets it (the caller raises it); with
  // ACreerSiNecessaire a finished thread without one yields "Aucun message".
  std::exception_ptr GetExceptionNonGeree(bool ADevenirProprietaire, bool ACreerSiNecessaire);
  // WaitFor, then raises the body's exception in the calling thread.
  void AttendreArret();

  // Called on the ending thread with the thread, when no waiter of its own is
  // to be woken (the main thread's loop installs one).
  using TReveilThreadPrincipal = void (*)(TThread* AThread);
  static void InstallerReveilThreadPrincipal(TReveilThreadPrincipal AReveil);

protected:
  virtual void Execute() = 0;
  // Termination handler, run on the thread after the body.
  virtual void DoTerminate() {}
  // Run exactly once on the ending thread, after DoTerminate and once the
  // thread is marked finished.
  virtual void SignalerFinThread();

  // Guards the state shared with waiting threads (finished flag, and what
  // derived classes add).
  mutable std::mutex FVerrouEtat;
  std::condition_variable FConditionEtat;
  bool FFini = false;

private:
  void Procedure();

  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  bool FDemarre = false;
  std::exception_ptr FExceptionFatale;
};

class TQLThread : public TThread {
  QL_CLASSE(TQLThread, TThread)
public:
  TQLThread(IReveilThread* AReveilThreadControle, bool AAvecInitialisation);

  // From the body, once initialisation is complete.
  void SignalerFinInitialisation();
  // From the creator after Start: returns once the body signalled, or raises
  // the exception that ended it first.
  void AttendreFinInitialisation();

protected:
  void SignalerFinThread() override;

private:
  TRef<IReveilThread> FReveilThreadControle;
  bool FAvecInitialisation;
  bool FInitialise = false;
};

} // namespace Quorlin
