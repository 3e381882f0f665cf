// The one worker thread of a communication service: it owns the channel
// sequencer, runs its completion loop for the whole life of the
// communication, and runs there the requests that the main thread queues
// (send, close a channel, stop).
//
// While the service's own thread sleeps in a wait that takes work over, the
// worker leaves it the loop: that thread sleeps on the port itself and runs
// the turns that wake it, so that an answer or a request it waits for wakes
// it directly.  The loop has one runner at every instant (the worker, or the
// sleeping thread between its taking and its giving back); the sequencer,
// the channels' framing and closing are the runner's alone.
#pragma once

#include "communication/SequenceurCommunication.h"
#include "foundation/QLThread.h"
#include "foundation/TourEmpruntable.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace Quorlin {

class TThreadCommunication;

// Who runs the loop: the worker (Propre), nobody (Laisse: the worker waits,
// a sleeping thread may take it), the sleeping thread (Emprunte), or nobody
// for good (Fini: the loop is over).
enum class EtatTourCommunication : uint8_t { Propre, Laisse, Emprunte, Fini };

class TTourCommunication : public TImplemente<TObjetInterfacable, ITourEmpruntable> {
  QL_CLASSE(TTourCommunication, TObjetInterfacable)
public:
  TTourCommunication(TThreadCommunication* AThread, IReveilThread* AReveil) : FThread(AThread), FReveil(AReveil) {}

  // ITourEmpruntable (the service's thread)
  int Emprunter() override;
  bool Dormir(int ASignal, int64_t ABorneMs) override;
  void Rendre(bool APret) override;

  // The worker, before each of its turns: leaves the loop when asked and
  // possible, and waits until it is its own again; raises what a turn of the
  // borrower raised.
  void Reprendre();
  // The worker, once the loop is over.
  void Terminer();
  // Any thread, after queueing work for the loop: a loop left to nobody goes
  // back to the worker.
  void SignalerTravail();

private:
  TThreadCommunication* FThread;  // uncounted; not used once Fini
  TRef<IReveilThread> FReveil;
  std::mutex FVerrou;
  std::condition_variable FCondition;
  EtatTourCommunication FEtat = EtatTourCommunication::Propre;
  // A sleeping thread asked the worker to leave the loop.
  bool FDemandeLaisser = false;
  // Counts the takings: a worker left waiting sees whether the loop is
  // still used.
  uint64_t FGeneration = 0;
  std::exception_ptr FException;
  // The borrower's alone, from its sleep to its giving back: the sleep
  // looked at the channels, and what it raised.
  bool FDejaVu = false;
  std::exception_ptr FExceptionSommeil;
};

class TThreadCommunication : public TQLThread {
  QL_CLASSE(TThreadCommunication, TQLThread)
public:
  // Created suspended; raises when the endpoint is already used by a sequencer.
  TThreadCommunication(IReveilThread* AReveilThreadService, IPointDAttacheCanauxCommunication* APointDAttache,
                       IAbonneCommunication* AAbonneCommunication, bool AEncapsulerMessagesEnModeFlux);
  // Waits for the body, then cancels the requests it never ran.
  ~TThreadCommunication() override;

  // Any thread; one port signal per batch.
  void EmpilerAction(TObjetEmpilable* AAction);
  // Any thread: the message goes out at once from the calling thread when
  // nothing asked before can still be waiting; the thread sends the rest, or
  // the whole when it must wait its turn.  True when it went out whole at
  // once: the thread then reports no completion for it (AIdEchange is the
  // caller's to report).
  bool EnvoyerDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange);
  // On the thread, from the commands operation.
  bool TraiterActions();

  TProxySequenceurCommunication* ProxySequenceur() const { return FProxySequenceur.get(); }
  // What the service's wait may take over.
  TTourCommunication* Tour() const { return FTour.Get(); }
  // Finished() without taking the state lock, for a look on every turn: true
  // from just before the thread wakes its waiter for the last time.
  bool FiniSignale() const { return FFiniSignale.load(std::memory_order_acquire); }

protected:
  void Execute() override;
  void SignalerFinThread() override;

private:
  friend class TTourCommunication;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  TRef<TTourCommunication> FTour;
  std::mutex FSectionCritique;
  TPileObjetsEmpilables FPileInterne;
  TPileObjetsEmpilables FPileExterne;  // guarded by FSectionCritique
  // Queued and not yet run to their end; guarded by FSectionCritique.
  size_t FNbActionsEnCours = 0;
  std::unique_ptr<TProxySequenceurCommunication> FProxySequenceur;
  TRef<IAbonneCommunication> FAbonneCommunication;
  std::atomic<bool> FFiniSignale{false};
};

// The sequencer's commands operation: a posted signal runs the queued actions.
class TParamCommandeTraiterActions : public TParamOperationOverlapped {
  QL_CLASSE(TParamCommandeTraiterActions, TParamOperationOverlapped)
public:
  explicit TParamCommandeTraiterActions(TThreadCommunication* AThread) : FThread(AThread) {}
  void Terminer(int32_t, uint32_t) override { FThread->TraiterActions(); }

private:
  TThreadCommunication* FThread;
};

} // namespace Quorlin
